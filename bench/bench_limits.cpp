// SPDX-License-Identifier: GPL-3.0-or-later
// What a data file at the program's limits costs a student: the window built and shown, a
// check, a new test and opening an answer list, each timed with its repaint, for one file
// made as large as the limits let it be. Run one shape per process, so that the peak memory
// that /usr/bin/time -v reports is that shape's:
//   QT_QPA_PLATFORM=offscreen /usr/bin/time -v bench/bench_limits <file> <shape>
// file: help, commands or instructions; shape: one-line (one line at the line limit),
// long-lines (lines at the line limit up to the size bound), many-lines (the most lines,
// up to the size bound) or over (one line of 63.9 MB, which the program refuses).
#include "Application.h"
#include "AnswerBox.h"
#include "BenchData.h"
#include "Memo.h"
#include "RandomSource.h"
#include "TForm1.h"
#include "TextFile.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <cstdio>
#include <functional>
#include <map>

namespace {

QByteArray Words(qsizetype length)
{
    static const QByteArray word = "IntToStr(I) ";
    QByteArray line;
    line.reserve(length);
    while (line.size() < length)
        line += word;
    line.truncate(length);
    return line;
}

// The file's bytes for a shape: Windows-1250, one byte per character, so that the size bound
// holds as many characters as it can. The command list keeps its shipped commands after a first
// long line, so that pair 0's command, shown in every check's report, is the longest.
QByteArray Content(const QByteArray &shipped, const QString &shape)
{
    constexpr qsizetype overLength = 67'000'000; // 63.9 MB
    const QByteArray shippedLines = shipped.startsWith("\xEF\xBB\xBF") ? shipped.mid(3) : shipped;
    if (shape == u"one-line")
        return QByteArray(MaxLineLength, 'x') + "\r\n" + shippedLines;
    if (shape == u"over")
        return QByteArray(overLength, 'x') + "\r\n" + shippedLines;
    QByteArray content = shippedLines;
    const qsizetype lineLength = shape == u"long-lines" ? MaxLineLength : MaxDataFileSize / MaxLineCount - 2;
    const QByteArray line = Words(lineLength) + "\r\n";
    qsizetype lines = content.count('\n');
    content.prepend(line);
    ++lines;
    while (content.size() + line.size() <= MaxDataFileSize && lines < MaxLineCount) {
        content += line;
        ++lines;
    }
    return content;
}

double Seconds(const std::function<void()> &work)
{
    QElapsedTimer timer;
    timer.start();
    work();
    QCoreApplication::processEvents(); // the repaint the student waits for as well
    return double(timer.nsecsElapsed()) / 1e9;
}

} // namespace

int main(int argc, char *argv[])
{
    QApplication application(argc, argv);
    SetUpApplication();
    const QStringList arguments = QCoreApplication::arguments();
    const std::map<QString, std::u16string_view> files{{QStringLiteral("help"), HelpFileName},
                                                       {QStringLiteral("commands"), CommandListFileName},
                                                       {QStringLiteral("instructions"), InstructionsFileName}};
    if (arguments.size() != 3 || !files.count(arguments[1])) {
        std::fprintf(stderr, "usage: bench_limits help|commands|instructions one-line|long-lines|many-lines|over\n");
        return 2;
    }

    BenchData data;
    QFile file(data.PathOf(files.at(arguments[1])));
    if (!file.open(QIODevice::ReadOnly))
        return 1;
    const QByteArray content = Content(file.readAll(), arguments[2]);
    file.close();
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(content) != content.size())
        return 1;
    file.close();
    std::printf("%s: %lld bytes, %lld lines\n", qPrintable(file.fileName()), qlonglong(content.size()),
                qlonglong(content.count('\n')));

    // Error boxes are closed as they come, and what they said is printed.
    QTimer closer;
    closer.setInterval(5);
    QObject::connect(&closer, &QTimer::timeout, [] {
        if (auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget())) {
            std::printf("  box: %s\n", qPrintable(box->text()));
            box->button(QMessageBox::Ok)->click();
        }
    });
    closer.start();

    RandomSource random;
    random.ReseedFromClock();
    std::unique_ptr<TForm1> form;
    std::printf("  window built and shown: %.3f s\n", Seconds([&] {
                    form = std::make_unique<TForm1>(random);
                    form->show();
                    if (!QTest::qWaitForWindowExposed(form.get()))
                        std::printf("  the window was not exposed\n");
                }));
    std::printf("  check:                  %.3f s\n", Seconds([&] { form->Button2->click(); }));
    std::printf("  new test:               %.3f s\n", Seconds([&] { form->Button1->click(); }));
    std::printf("  open the first list:    %.3f s\n", Seconds([&] { form->ComboBox(1)->showPopup(); }));
    form->ComboBox(1)->hidePopup();
    std::printf("  check again:            %.3f s\n", Seconds([&] { form->Button2->click(); }));
    return 0;
}
