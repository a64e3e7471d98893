// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// What the window's tests share: a fresh data directory, a closer for modal boxes,
// and a window built on a known seed.

#include "AnswerBox.h"
#include "DataFileNames.h"
#include "Memo.h"
#include "QtConversions.h"
#include "RandomSource.h"
#include "TForm1.h"

#include <QApplication>
#include <QDir>
#include <QLineEdit>
#include <QTest>
#include <QFile>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>

#include <memory>

#ifdef Q_OS_WIN
#include "../SystemReasonWindows.h"
#endif

struct BoxSeen
{
    QString title;
    QString text;
    QMessageBox::Icon icon;
    int buttonCount;
    bool mouseGrabbed;
    // What the box's text label holds, and how it takes it (plain or rich text).
    QString labelText;
    Qt::TextFormat labelFormat;
};

// Closes every message box that opens while it lives, and remembers what each said.
class ModalBoxCloser
{
public:
    ModalBoxCloser()
    {
        m_timer.setInterval(5);
        QObject::connect(&m_timer, &QTimer::timeout, [this] {
            auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
            if (!box || !box->isVisible())
                return;
            const auto *label = box->findChild<QLabel *>(QStringLiteral("qt_msgbox_label"));
            seen << BoxSeen{box->windowTitle(),
                            box->text(),
                            box->icon(),
                            int(box->buttons().size()),
                            QWidget::mouseGrabber() != nullptr,
                            label ? label->text() : QString(),
                            label ? label->textFormat() : Qt::AutoText};
            box->button(QMessageBox::Ok)->click();
        });
        m_timer.start();
    }

    QList<BoxSeen> seen;

private:
    QTimer m_timer;
};

// A fresh current directory holding the shipped data files.
class DataDirectory
{
public:
    DataDirectory() : m_previous(QDir::currentPath())
    {
        // Without its files every later failure would point somewhere else.
        for (std::u16string_view name : {HelpFileName, CommandListFileName, InstructionsFileName})
            Restore(name);
        if (!QDir::setCurrent(m_dir.path()))
            qFatal("cannot enter the temporary data directory %s", qPrintable(m_dir.path()));
    }
    ~DataDirectory() { QDir::setCurrent(m_previous); }

    QString PathOf(std::u16string_view name) const { return m_dir.filePath(ToQString(name)); }
    void Remove(std::u16string_view name) const { QFile::remove(PathOf(name)); }
    void Restore(std::u16string_view name) const
    {
        if (!QFile::copy(QStringLiteral(TYVOREL_DATA_DIR "/") + ToQString(name), PathOf(name)))
            qFatal("cannot copy %s into the temporary data directory", qPrintable(ToQString(name)));
    }

private:
    QString m_previous;
    QTemporaryDir m_dir;
};

// A shipped file's text as a memo shows it: line breaks as LF, a final break kept.
inline QString FileText(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QString text = QString::fromUtf8(file.readAll());
    if (text.startsWith(QChar(0xFEFF)))
        text.remove(0, 1);
    return text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
}

inline QStringList FileLines(const QString &path)
{
    QStringList lines = FileText(path).split(QLatin1Char('\n'));
    if (lines.last().isEmpty())
        lines.removeLast();
    return lines;
}

inline QStringList MemoLines(const TMemo *memo)
{
    return memo->toPlainText().split(QLatin1Char('\n'));
}

// The pixel of a grabbed image at a point given in the widget's own (logical)
// coordinates: under a scale factor the image holds more pixels than the widget has.
inline QColor PixelAt(const QImage &image, QPoint logical)
{
    return image.pixelColor((QPointF(logical) * image.devicePixelRatio()).toPoint());
}

// The colour that fills an answer box's text area, beside the text.
inline QColor AnswerBoxFill(TAnswerBox *box)
{
    const QRect edit = box->lineEdit()->geometry();
    return PixelAt(box->grab().toImage(), QPoint(edit.right() - 3, edit.center().y()));
}

#ifdef Q_OS_WIN
// Wine's ntdll says so; its fonts stand in for Windows' own but do not measure the same.
inline bool RunningUnderWine()
{
    const HMODULE ntdll = ::GetModuleHandleW(L"ntdll.dll");
    return ntdll && ::GetProcAddress(ntdll, "wine_get_version");
}

inline QString NoSuchFileReason()
{
    return SystemReason(ERROR_FILE_NOT_FOUND);
}

// Windows' offscreen platform reads no system font, only those the program registers (Tahoma):
// the look-alikes of a missing face are tried on the windows platform (window.*.system-fonts).
inline bool OnlyRegisteredFonts()
{
    return QGuiApplication::platformName() == QLatin1String("offscreen");
}
#else
inline bool OnlyRegisteredFonts()
{
    return false;
}

inline QString NoSuchFileReason()
{
    return QStringLiteral("No such file or directory");
}
#endif

// A path as the error box shows it: with the system's separators.
inline QString ShownPath(const QString &path)
{
    return QDir::toNativeSeparators(path);
}

inline QString OpenErrorText(const DataDirectory &data, std::u16string_view name)
{
    return QStringLiteral("Cannot open file \"%1\". %2.").arg(ShownPath(data.PathOf(name)), NoSuchFileReason());
}

// A window built in the fixture's directory with a known seed.
struct WindowFixture
{
    static std::uint64_t FixedClock() { return 0; }

    DataDirectory data;
    ModalBoxCloser boxes;
    RandomSource random{&FixedClock};
    std::unique_ptr<TForm1> form;

    void Build()
    {
        form = std::make_unique<TForm1>(random);
        form->show();
    }

    // Builds the window and gives it the keyboard; false when it never becomes active.
    [[nodiscard]] bool BuildActive()
    {
        Build();
        form->activateWindow();
        return QTest::qWaitForWindowActive(form.get());
    }
};
