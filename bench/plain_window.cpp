// SPDX-License-Identifier: GPL-3.0-or-later
// Yardsticks for start-up and idle cost: an 800 x 600 Qt window made the plain way,
// with stock controls only, in the program's style and font. Built three ways:
//   label_window    one QLabel of Czech text
//   plain_window    the program's controls with their final places and texts, but no
//                   completer set-up, no data file read and no accessible names
//   ticking_window  plain_window whose two timers, every 1000 ms and every 100 ms,
//                   only ask to repaint one 14 x 13 rectangle each
#include "ConversionCatalogue.h"
#include "DataFileNames.h"
#include "Drill.h"
#include "FormColors.h"
#include "QtConversions.h"

#include <QApplication>
#include <QComboBox>
#include <QFontDatabase>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QResource>
#include <QTimer>
#include <QWidget>

namespace {

// The shipped data files, compiled in: the texts are the program's, the reading is not.
QString CompiledInText(std::u16string_view name)
{
    const QResource resource(QStringLiteral(":/data/") + ToQString(name));
    QString text = QString::fromUtf8(resource.uncompressedData());
    if (text.startsWith(QChar(0xFEFF)))
        text.remove(0, 1);
    return text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
}

[[maybe_unused]] void AddControls(QWidget &window)
{
    auto *inputColumn = new QGroupBox(QStringLiteral("Vstupní proměnna"), &window);
    inputColumn->setGeometry(13, 6, 121, 545);
    auto *answerColumn = new QGroupBox(QStringLiteral(" Zvolte příkaz konverze "), &window);
    answerColumn->setGeometry(139, 6, 137, 545);
    auto *outputColumn = new QGroupBox(QStringLiteral("Výstupní proměnna"), &window);
    outputColumn->setGeometry(278, 6, 121, 545);

    const QStringList commands = CompiledInText(CommandListFileName).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    QPalette prompt = window.palette();
    prompt.setColor(QPalette::Base, ToQColor(clPrompt));
    for (int row = 1; row <= RowCount; ++row) {
        const int top = 16 + 24 * (row - 1);
        const TConversionPair &pair = ConversionPairs[row - 1];
        auto *input = new QLineEdit(ToQString(pair.InputType), inputColumn);
        input->setGeometry(8, top, 105, 21);
        input->setReadOnly(true);
        auto *output = new QLineEdit(ToQString(pair.OutputType), outputColumn);
        output->setGeometry(8, top, 105, 21);
        output->setReadOnly(true);
        auto *answer = new QComboBox(answerColumn);
        answer->setEditable(true);
        answer->setGeometry(8, top, 121, 21);
        answer->addItems(commands);
        answer->setCurrentIndex(-1);
        answer->setEditText(ToQString(PromptText));
        answer->setPalette(prompt);
        answer->setToolTip(QStringLiteral("Zadejte jednu z voleb"));
    }

    auto *note = new QLabel(QStringLiteral("Poznámka:"), &window);
    note->move(400, 7);
    auto *report = new QPlainTextEdit(CompiledInText(HelpFileName), &window);
    report->setGeometry(400, 27, 385, 377);
    report->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    auto *instructions = new QPlainTextEdit(CompiledInText(InstructionsFileName), &window);
    instructions->setGeometry(400, 416, 385, 105);
    instructions->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    QPalette notePalette = instructions->palette();
    notePalette.setColor(QPalette::Base, ToQColor(clNote));
    instructions->setPalette(notePalette);
    auto *check = new QPushButton(QStringLiteral("Kontrola výsledků"), &window);
    check->setGeometry(400, 526, 133, 25);
    check->setToolTip(QStringLiteral("Provede kontrolu správnosti nastavených voleb"));
    auto *newTest = new QPushButton(QStringLiteral("Nové zadání"), &window);
    newTest->setGeometry(653, 526, 133, 25);
    newTest->setToolTip(QStringLiteral("Vygeneruje nové zadání testu"));
}

} // namespace

int main(int argc, char *argv[])
{
    QApplication application(argc, argv);
    QApplication::setStyle(QStringLiteral("Fusion"));
    QFontDatabase::addApplicationFont(QStringLiteral(TYVOREL_TAHOMA_FILE));

    QWidget window;
    window.setWindowTitle(QStringLiteral("Tyvorel datových typů"));
    QFont font(QStringLiteral("Tahoma"));
    font.setPixelSize(11);
    window.setFont(font);
    window.resize(800, 600);
#if defined(PLAIN_WINDOW_LABEL)
    auto *label = new QLabel(QStringLiteral("Tyvorel datových typů: vstupní a výstupní proměnná"), &window);
    label->move(400, 7);
#else
    AddControls(window);
#endif

#if defined(PLAIN_WINDOW_TICKING)
    // What the decorations must at least cost: a repaint of one character's cell per tick.
    QTimer rowNumbers;
    QObject::connect(&rowNumbers, &QTimer::timeout, &window, [&window] { window.update(0, 24, 14, 13); });
    rowNumbers.start(1000);
    QTimer credit;
    QObject::connect(&credit, &QTimer::timeout, &window, [&window] { window.update(264, 552, 14, 13); });
    credit.start(100);
#endif

    window.show();
    return application.exec();
}
