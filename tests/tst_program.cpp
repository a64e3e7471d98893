// SPDX-License-Identifier: GPL-3.0-or-later
// The program around the window: the texts --check and --help give and the line said without a
// display, in either language, and how an error that no part of the program handled ends it.
#include "CheckReport.h"
#include "CommandLine.h"
#include "ErrorBox.h"
#include "Messages.h"
#include "OpenError.h"
#include "ProgramFailure.h"
#include "StartupMessages.h"
#include "SystemFile.h"
#include "TemporaryCurrentFolder.h"

#include <QDir>
#include <QFile>
#include <QTest>

#include <clocale>
#include <cstdio>
#include <new>
#include <optional>
#include <stdexcept>
#include <string_view>
#include <vector>

#include <sys/stat.h>
#include <unistd.h>

namespace {

// Checks the texts a user meets outside the window by calling the functions that make them and
// comparing whole lines, or the whole output, in English or Czech. Most tests come in pairs: a
// function ending in _data fills a table of rows, and the test of the same name runs once for each
// row and fetches its columns. Around each run, init enters a new temporary folder holding three
// data files and selects English, and cleanup leaves that folder again. A test may therefore spoil
// the files, change the language or go down into deep folders without touching the next row.
enum class Setup { LongEmojiLine, CutUtf16, DeepFolder, NoReasonText };

// The whole text a stream was given, from its start.
QByteArray Written(std::FILE *stream)
{
    // Output still in the stream's buffer has to reach the file before the position moves. The
    // rewind is needed because the text was just written, so the position stands at its end and a
    // read from there would give nothing.
    std::fflush(stream);
    std::rewind(stream);
    QByteArray text;
    char buffer[256];
    // fread gives 0 at the end of the file or on an error, and either ends the loop. A text of 300
    // bytes comes as 256, then 44, then 0.
    while (const std::size_t count = std::fread(buffer, 1, sizeof buffer, stream))
        text.append(buffer, qsizetype(count));
    // Bytes are returned undecoded, so a caller can compare them exactly.
    return text;
}

// Folders nested deeper than a path of 4,096 bytes reaches, entered and left one step at a
// time: the system takes no such path whole.
constexpr int DeepLevels = 22;
// Each level adds a slash and 200 bytes to the path, so 22 levels add 22 * 201 = 4,422 bytes, past
// 4,096 whatever the temporary folder's own path is. A single name of 200 bytes stays below the
// usual limit of 255 for one name.
const QByteArray DeepName(200, 'd');

} // namespace

// Test columns are stored as QVariant, which has to know these types. The macro specializes a Qt
// template, so it stands at global scope, outside the unnamed namespace.
Q_DECLARE_METATYPE(Setup)
Q_DECLARE_METATYPE(TCommandAction)

class TestProgram : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test finds these two by their names and calls them before and after each data row, not
    // once for the whole class.
    void init();
    void cleanup();

    // The suffix _data ties a table to its test. Renaming one without the other would leave the
    // test without its rows, and its QFETCH calls would then fail.
    void reportTexts_data();
    void reportTexts();
    void helpTexts_data();
    void helpTexts();
    void argumentForms_data();
    void argumentForms();
    void countsInBothLanguages_data();
    void countsInBothLanguages();
    void noDisplayLine_data();
    void noDisplayLine();
    void failureEndsInOneLine_data();
    void failureEndsInOneLine();
    void errorBoxThatFailsWritesTheError();

private:
    // Optional, so that init can make a new folder for each row and cleanup can end its life at a
    // chosen moment, after the deep folders are gone.
    std::optional<TTemporaryCurrentFolder> m_folder;
    // How many deep folders have been entered and not yet left. It belongs to the object and not
    // to the test, so that cleanup can climb back even when a check fails halfway down and the
    // test returns early.
    int m_deepLevels = 0;
};

void TestProgram::init()
{
#ifdef LC_MESSAGES
    // This category governs the language of the C library's own messages, such as the reasons
    // strerror gives, so the user's environment cannot change them. The macro comes from POSIX and
    // not from the C standard, hence the guard.
    std::setlocale(LC_MESSAGES, "C");
#endif
    QVERIFY(UseMessageLanguage(TLanguage::English)); // a case that wants Czech says so
    m_folder.emplace();
    // The copies below go to relative names. Had the folder not been entered, they would land
    // wherever the test was started, so the check has to come first.
    QVERIFY(m_folder->Entered());
    // Each test starts from unspoilt copies of the three files and overwrites only its own copy,
    // never the source in TYVOREL_DATA_DIR.
    for (const char *name : {"TyvorObsahCombo.txt", "TyvorelNapoveda.txt", "StPoleInstr.txt"})
        QVERIFY(QFile::copy(QStringLiteral(TYVOREL_DATA_DIR "/") + QLatin1String(name), QLatin1String(name)));
}

void TestProgram::cleanup()
{
    // Climbs from the innermost folder outwards: step up, then remove the folder just left, which
    // is empty by then, as rmdir demands. A failure only warns and the count still falls, so the
    // loop ends in any case.
    for (; m_deepLevels > 0; --m_deepLevels)
        if (::chdir("..") != 0 || ::rmdir(DeepName.constData()) != 0)
            qWarning("cannot remove a deep folder");
    // Has to follow the loop: until then the current folder may lie many levels below the
    // temporary one.
    m_folder.reset();
}

void TestProgram::reportTexts_data()
{
    QTest::addColumn<Setup>("setup");
    QTest::addColumn<TLanguage>("language");
    // The placeholder is filled in by the test and not here, because the folder differs from row
    // to row and, for the deep setup, does not exist yet when the table is built.
    QTest::addColumn<QString>("line"); // %1: the folder checked

    // A line is refused by the characters in it, as the message counts them, not UTF-16 units.
    QTest::addRow("a line of 65,537 emoji")
        << Setup::LongEmojiLine << TLanguage::English
        << QStringLiteral("Cannot open file \"%1/TyvorelNapoveda.txt\". Line too long: line 1 has 65537 characters, "
                          "more than the 65536 a line may hold.");
    QTest::addRow("UTF-16 with an odd last byte")
        << Setup::CutUtf16 << TLanguage::English
        << QStringLiteral("%1/StPoleInstr.txt, line 2: bytes not valid in UTF-16 little-endian with a byte-order "
                          "mark, shown as \"\uFFFD\"");
    QTest::addRow("UTF-16 with an odd last byte, in Czech")
        << Setup::CutUtf16 << TLanguage::Czech
        << QStringLiteral("%1/StPoleInstr.txt, řádek 2: bajty neplatné v UTF-16 little-endian se značkou BOM se "
                          "zobrazí jako „\uFFFD“");
    QTest::addRow("a working folder longer than 4,096 bytes")
        << Setup::DeepFolder << TLanguage::English << QStringLiteral("Checking the drill's files in %1");
    QTest::addRow("a working folder longer than 4,096 bytes, in Czech")
        << Setup::DeepFolder << TLanguage::Czech << QStringLiteral("Kontrola souborů programu ve složce %1");
    // Where the system gives no reason, the sentence ends with the period after the path.
    QTest::addRow("no reason text from the system")
        << Setup::NoReasonText << TLanguage::English << QStringLiteral("Cannot open file \"%1/StPoleInstr.txt\".");
}

// Prepares the state the row names, obtains a report and looks for the expected line in it. Three
// setups go through the real --check command; the fourth builds its sentence directly.
void TestProgram::reportTexts()
{
    QFETCH(Setup, setup);
    QFETCH(TLanguage, language);
    QFETCH(QString, line);

    QVERIFY(UseMessageLanguage(language));
    QString report;
    switch (setup) {
    case Setup::LongEmojiLine:
        // Each emoji is one character, but four bytes in UTF-8 and two units in UTF-16. The 65,537
        // of them are one more than the limit, while a count of UTF-16 units would say 131,074.
        // The byte-order mark in front is not part of the expected count.
        WriteFile(QStringLiteral("TyvorelNapoveda.txt"),
                  "\xEF\xBB\xBF" + QStringLiteral("\U0001F600").toUtf8().repeated(65537) + "\n");
        break;
    case Setup::CutUtf16:
        WriteFile(QStringLiteral("StPoleInstr.txt"), QByteArray("\xFF\xFE"
                                                                "a\0\n\0b",
                                                                7));
        break;
    case Setup::DeepFolder:
        // The count rises only after both steps have succeeded, so it always equals the levels
        // really entered. Each call gets one short relative name, which keeps it within the
        // system's path limit.
        for (; m_deepLevels < DeepLevels; ++m_deepLevels) {
            QVERIFY(::mkdir(DeepName.constData(), 0700) == 0);
            QVERIFY(::chdir(DeepName.constData()) == 0);
        }
        // Confirms the premise of the row: with a shorter path the test could pass without having
        // tried the long case.
        QVERIFY(CurrentFolder().size() > 4096);
        break;
    // The file itself is sound here. The message is made with an empty reason, and since the
    // report is filled in this case, the --check run below is skipped.
    case Setup::NoReasonText: {
        const QString path = FullPath(QStringLiteral("StPoleInstr.txt"));
        TFileCheck check;
        check.Path = path;
        report = DescribeProblem(check, {FileProblemKind::Unreadable, 0, 0, OpenErrorMessage(path, QString())});
        break;
    }
    }
    // An empty report means the setup only prepared files or folders. The command then runs
    // without a folder argument and so checks the current one.
    if (report.isEmpty()) {
        const char *const arguments[] = {"tyvorel", "--check"};
        const std::optional<TCommandLineAnswer> answer = AnswerCommandLine(2, arguments);
        QVERIFY(answer);
        report = QString::fromStdString(answer->Text);
    }

    // Read after the setup, so that in the deep case the expected line holds the long path.
    const QString expected = line.arg(CurrentFolder());
    QStringList lines = report.split(u'\n');
    // Indentation in the report does not matter to these rows; the rest of a line has to match in
    // full.
    for (QString &each : lines)
        each = each.trimmed();
    // Both texts go to one arg call, which replaces the placeholders in a single pass, so a "%2"
    // inside the expected line would not be taken for a placeholder.
    QVERIFY2(lines.contains(expected), qPrintable(QStringLiteral("no line \"%1\" in:\n%2").arg(expected, report)));
}

void TestProgram::helpTexts_data()
{
    QTest::addColumn<TLanguage>("language");
    QTest::addColumn<QString>("line");

    QTest::addRow("usage") << TLanguage::English
                           << QStringLiteral("Usage: tyvorel [--help | --version | --check [FOLDER]]");
    QTest::addRow("usage, in Czech") << TLanguage::Czech
                                     << QStringLiteral("Použití: tyvorel [--help | --version | --check [SLOŽKA]]");
    // The roles are a table, looked up where the help is written.
    QTest::addRow("a file's role, in Czech")
        << TLanguage::Czech
        << QStringLiteral("  TyvorObsahCombo.txt  příkazy nabízené v každém poli odpovědi, jeden na řádek");
    // The expected line stops in mid-sentence. It has to equal a whole line of the help, so the
    // row also fixes where the paragraph is broken.
    QTest::addRow("where the installed files are, in Czech")
        << TLanguage::Czech
        << QStringLiteral("Spuštěn jako příkaz, běží tyvorel ve složce, kam byly nainstalovány, pokud");
    QTest::addRow("the paragraph after them, in Czech") << TLanguage::Czech << QStringLiteral("Volby:");
}

void TestProgram::helpTexts()
{
    QFETCH(TLanguage, language);
    QFETCH(QString, line);

    QVERIFY(UseMessageLanguage(language));
    const char *const arguments[] = {"tyvorel", "--help"};
    const std::optional<TCommandLineAnswer> answer = AnswerCommandLine(2, arguments);
    QVERIFY(answer);
    const QString help = QString::fromStdString(answer->Text);
    // Lines are compared untrimmed, unlike in reportTexts: the two spaces before a file's name are
    // part of what is expected.
    QVERIFY2(help.split(u'\n').contains(line), qPrintable(QStringLiteral("no line \"%1\" in:\n%2").arg(line, help)));
}

void TestProgram::argumentForms_data()
{
    QTest::addColumn<QByteArrayList>("arguments"); // after the program's name
    QTest::addColumn<TCommandAction>("action");
    // Position in argv, where 0 is the program's name; 0 therefore serves as "no folder named".
    QTest::addColumn<int>("folderIndex");
    QTest::addColumn<QByteArray>("folder"); // what of that argument names the folder
    // The complete message with its line break, or empty where the arguments are accepted.
    QTest::addColumn<QByteArray>("refusal");

    const auto drill = TCommandAction::Drill;
    const auto check = TCommandAction::Check;
    const auto refuse = TCommandAction::Refuse;
    QTest::addRow("nothing") << QByteArrayList{} << drill << 0 << QByteArray() << QByteArray();
    QTest::addRow("--check") << QByteArrayList{"--check"} << check << 0 << QByteArray() << QByteArray();
    QTest::addRow("--check DIR") << QByteArrayList{"--check", "../new"} << check << 2 << QByteArray("../new")
                                 << QByteArray();
    // The "--" takes up position 2 itself, so the folder is at 3.
    QTest::addRow("--check -- DIR") << QByteArrayList{"--check", "--", "../new"} << check << 3 << QByteArray("../new")
                                    << QByteArray();
    // The folder shares its argument with the option. Its text begins after the 8 characters of
    // "--check=", which is what FolderSkip has to say.
    QTest::addRow("--check=DIR") << QByteArrayList{"--check=../new"} << check << 1 << QByteArray("../new")
                                 << QByteArray();
    QTest::addRow("DIR --check") << QByteArrayList{"../new", "--check"} << check << 1 << QByteArray("../new")
                                 << QByteArray();
    // The "--" makes the difference: the same "--dd" without it is refused as an unknown option
    // further down.
    QTest::addRow("a folder that begins with a dash, after --")
        << QByteArrayList{"--check", "--", "--dd"} << check << 3 << QByteArray("--dd") << QByteArray();
    QTest::addRow("a lone dash is a folder")
        << QByteArrayList{"--check", "-"} << check << 2 << QByteArray("-") << QByteArray();
    QTest::addRow("the first of --help and --check decides")
        << QByteArrayList{"--check", "--help"} << check << 0 << QByteArray() << QByteArray();
    QTest::addRow("--version before --help")
        << QByteArrayList{"--version", "--help"} << TCommandAction::Version << 0 << QByteArray() << QByteArray();
    // "offscreen" has to be taken as the value of -platform. Counted as an argument of its own, it
    // would be refused like the folder without --check below.
    QTest::addRow("Qt's options for the window, with their values")
        << QByteArrayList{"-platform", "offscreen", "--style=fusion", "-reverse"} << drill << 0 << QByteArray()
        << QByteArray();
    QTest::addRow("an unknown option after --check")
        << QByteArrayList{"--check", "--dd"} << refuse << 0 << QByteArray()
        << QByteArray("tyvorel: unknown option \"--dd\" (tyvorel --help lists the options)\n");
    // The valid --help that follows does not rescue the line: the unknown option comes first and
    // is refused.
    QTest::addRow("an unknown option before --help")
        << QByteArrayList{"-h", "--help"} << refuse << 0 << QByteArray()
        << QByteArray("tyvorel: unknown option \"-h\" (tyvorel --help lists the options)\n");
    QTest::addRow("an option spelt with a capital")
        << QByteArrayList{"--Help"} << refuse << 0 << QByteArray()
        << QByteArray("tyvorel: unknown option \"--Help\" (tyvorel --help lists the options)\n");
    QTest::addRow("--help with a value") << QByteArrayList{"--help=x"} << refuse << 0 << QByteArray()
                                         << QByteArray("tyvorel: unknown option \"--help=x\" (tyvorel --help "
                                                       "lists the options)\n");
    QTest::addRow("a second folder") << QByteArrayList{"--check", "a", "b"} << refuse << 0 << QByteArray()
                                     << QByteArray("tyvorel: a second folder, \"b\": --check checks one\n");
    QTest::addRow("a second folder, after --check=")
        << QByteArrayList{"--check=a", "--", "b"} << refuse << 0 << QByteArray()
        << QByteArray("tyvorel: a second folder, \"b\": --check checks one\n");
    QTest::addRow("--check= twice") << QByteArrayList{"--check=a", "--check=b"} << refuse << 0 << QByteArray()
                                    << QByteArray("tyvorel: a second folder, \"--check=b\": --check checks one\n");
    QTest::addRow("a folder without --check")
        << QByteArrayList{"../new"} << refuse << 0 << QByteArray()
        << QByteArray("tyvorel: an argument that is no option, \"../new\": only --check takes a folder\n");
    QTest::addRow("Qt's option without its value") << QByteArrayList{"-platform"} << refuse << 0 << QByteArray()
                                                   << QByteArray("tyvorel: the option \"-platform\" needs a value\n");
    // The line break is replaced by "?", so the refusal stays a single line even when it quotes
    // such an argument.
    QTest::addRow("a line break in the argument stays out of the line")
        << QByteArrayList{"--x\ny"} << refuse << 0 << QByteArray()
        << QByteArray("tyvorel: unknown option \"--x?y\" (tyvorel --help lists the options)\n");
}

void TestProgram::argumentForms()
{
    QFETCH(QByteArrayList, arguments);
    QFETCH(TCommandAction, action);
    QFETCH(int, folderIndex);
    QFETCH(QByteArray, folder);
    QFETCH(QByteArray, refusal);

    // The pointers lead into the byte arrays of the row, which live until the test returns. No
    // null pointer closes the list; the reader is given the count.
    std::vector<const char *> argv{"tyvorel"};
    for (const QByteArray &argument : arguments)
        argv.push_back(argument.constData());
    const TCommandLine commandLine = ReadCommandLine(int(argv.size()), argv.data());
    QCOMPARE(commandLine.Action, action);
    QCOMPARE(commandLine.FolderIndex, folderIndex);
    // With index 0 there is no folder to compare, and argv[0] would give the program's name.
    // Otherwise the skip is added to the start of the argument: for "--check=../new" a skip of 8
    // leaves "../new".
    if (folderIndex > 0)
        QCOMPARE(QByteArray(argv[std::size_t(folderIndex)] + commandLine.FolderSkip), folder);
    QCOMPARE(QByteArray::fromStdString(commandLine.Refusal), refusal);
}

void TestProgram::countsInBothLanguages_data()
{
    QTest::addColumn<TLanguage>("language");
    QTest::addColumn<int>("lines");
    QTest::addColumn<QString>("said");

    // The same tail follows every English count, so the rows differ only in the number and the
    // form of the noun.
    const QString key = QStringLiteral("; the answer key needs 22, one command for each pair");
    const QString keyInCzech = QStringLiteral("; klíč odpovědí jich potřebuje 22, pro každou dvojici jeden příkaz");
    QTest::addRow("1 line") << TLanguage::English << 1 << QStringLiteral("only 1 line") + key;
    QTest::addRow("2 lines") << TLanguage::English << 2 << QStringLiteral("only 2 lines") + key;
    QTest::addRow("none") << TLanguage::English << 0 << QStringLiteral("only 0 lines") + key;
    QTest::addRow("1 řádek") << TLanguage::Czech << 1 << QStringLiteral("jen 1 řádek") + keyInCzech;
    QTest::addRow("2 řádky") << TLanguage::Czech << 2 << QStringLiteral("jen 2 řádky") + keyInCzech;
    // Czech has one form for 1, another for 2 to 4 and a third from 5 on. This row and the next
    // stand on either side of the last change.
    QTest::addRow("4 řádky") << TLanguage::Czech << 4 << QStringLiteral("jen 4 řádky") + keyInCzech;
    QTest::addRow("5 řádků") << TLanguage::Czech << 5 << QStringLiteral("jen 5 řádků") + keyInCzech;
    // The form follows the whole number and not its last digit, so 21 goes with 5 and not with 1.
    // It is also the largest count that still falls short of 22.
    QTest::addRow("21 řádků") << TLanguage::Czech << 21 << QStringLiteral("jen 21 řádků") + keyInCzech;
}

void TestProgram::countsInBothLanguages()
{
    QFETCH(TLanguage, language);
    QFETCH(int, lines);
    QFETCH(QString, said);

    QVERIFY(UseMessageLanguage(language));
    TFileCheck check;
    check.Path = QStringLiteral("/x");
    check.Readable = true;
    // The problem passed below carries only zeros, so the number in the sentence has to come from
    // the count of these lines.
    for (int line = 0; line < lines; ++line)
        check.Lines.append(QStringLiteral("c"));
    QCOMPARE(DescribeProblem(check, {FileProblemKind::TooFewLines, 0, 0, {}}), QStringLiteral("/x: ") + said);
}

void TestProgram::noDisplayLine_data()
{
    QTest::addColumn<TLanguage>("language");
    QTest::addColumn<QByteArray>("display"); // null: not set
    QTest::addColumn<QByteArray>("waylandDisplay");
    QTest::addColumn<QByteArray>("line");

    const QByteArray how = ". Start the drill on a desktop, or without one on a virtual display: xvfb-run tyvorel\n";
    const QByteArray howInCzech =
        ". Spusťte program v grafickém prostředí nebo bez něj na virtuálním displeji: xvfb-run tyvorel\n";
    QTest::addRow("no display") << TLanguage::English << QByteArray() << QByteArray()
                                << "tyvorel: cannot open the window: no display is set (DISPLAY is empty)" + how;
    // An empty but set DISPLAY gives the same kind of line as one that is not set, which the row
    // before covers.
    QTest::addRow("no display, in Czech")
        << TLanguage::Czech << QByteArray("") << QByteArray()
        << "tyvorel: okno nelze otevřít, není nastaven displej (proměnná DISPLAY)" + howInCzech;
    QTest::addRow("an X display, in Czech")
        << TLanguage::Czech << QByteArray(":399") << QByteArray()
        << "tyvorel: okno nelze otevřít, displej DISPLAY=\":399\" neodpovídá" + howInCzech;
    QTest::addRow("a Wayland display")
        << TLanguage::English << QByteArray() << QByteArray("wayland-9")
        << "tyvorel: cannot open the window: the display WAYLAND_DISPLAY=\"wayland-9\" does not answer" + how;
    QTest::addRow("both, in Czech")
        << TLanguage::Czech << QByteArray(":399") << QByteArray("wayland-9")
        << "tyvorel: okno nelze otevřít, neodpovídá displej DISPLAY=\":399\" ani WAYLAND_DISPLAY=\"wayland-9\"" +
               howInCzech;
    // The settings are bytes in no particular encoding, and a "%" in them is no placeholder.
    QTest::addRow("names with a percent sign and a byte not in UTF-8")
        << TLanguage::English << QByteArray(":1%2") << QByteArray("w\xff")
        << "tyvorel: cannot open the window: neither DISPLAY=\":1%2\" nor WAYLAND_DISPLAY=\"w\xff\" answers" + how;
}

void TestProgram::noDisplayLine()
{
    QFETCH(TLanguage, language);
    QFETCH(QByteArray, display);
    QFETCH(QByteArray, waylandDisplay);
    QFETCH(QByteArray, line);

    QVERIFY(UseMessageLanguage(language));
    // A null array is passed on as a null pointer, the way getenv reports a variable that is not
    // set. constData alone would not do: for a null array it points to an empty string, and the
    // two cases could not be told apart.
    QCOMPARE(QByteArray::fromStdString(NoDisplayLine(display.isNull() ? nullptr : display.constData(),
                                                     waylandDisplay.isNull() ? nullptr : waylandDisplay.constData())),
             line);
}

void TestProgram::failureEndsInOneLine_data()
{
    // The numbers select what the test throws: 1 std::bad_alloc, 2 EFOpenError, 3
    // std::runtime_error, 4 a plain int.
    QTest::addColumn<int>("thrown"); // 0: none, the part's own status
    QTest::addColumn<TLanguage>("language");
    QTest::addColumn<QByteArray>("whatFailed");
    // The part's own result, 1, comes through unchanged, while any error that escapes it gives 2,
    // so a caller can tell the two apart.
    QTest::addColumn<int>("status");
    QTest::addColumn<QByteArray>("written");

    // A text that is no message of the catalogue is said as it is written.
    const QByteArray checking("checking failed");
    const QByteArray checkingInCzech("kontrola selhala");
    QTest::addRow("no error: the part's status") << 0 << TLanguage::English << checking << 1 << QByteArray();
    QTest::addRow("out of memory") << 1 << TLanguage::English << checking << 2
                                   << QByteArray("tyvorel: checking failed: out of memory\n");
    QTest::addRow("out of memory, in Czech") << 1 << TLanguage::Czech << checkingInCzech << 2
                                             << QByteArray("tyvorel: kontrola selhala: nedostatek paměti\n");
    QTest::addRow("open error: its text") << 2 << TLanguage::English << checking << 2
                                          << QByteArray("tyvorel: checking failed: Cannot open file \"/ž\". Gone\n");
    QTest::addRow("another standard exception")
        << 3 << TLanguage::English << checking << 2 << QByteArray("tyvorel: checking failed: decoding\n");
    QTest::addRow("not a standard exception")
        << 4 << TLanguage::Czech << checkingInCzech << 2 << QByteArray("tyvorel: kontrola selhala: neznámá chyba\n");
    // This text is in the catalogue, so the English given is written in Czech, unlike the rows
    // above, whose Czech is passed in ready.
    QTest::addRow("what failed, from the catalogue, in Czech")
        << 1 << TLanguage::Czech << QByteArray("checking the files (--check) failed") << 2
        << QByteArray("tyvorel: kontrola souborů (--check) selhala: nedostatek paměti\n");
}

void TestProgram::failureEndsInOneLine()
{
    QFETCH(int, thrown);
    QFETCH(TLanguage, language);
    QFETCH(QByteArray, whatFailed);
    QFETCH(int, status);
    QFETCH(QByteArray, written);

    QVERIFY(UseMessageLanguage(language));
    // Static, so that the writing function can reach it without a capture. It outlives the row,
    // which is why it is cleared before each run; otherwise the output of earlier rows would be
    // compared too.
    static QByteArray text;
    text.clear();
    // The first function stands for a part of the program that may fail, the second collects what
    // would be written. Pieces are appended, so it does not matter in how many the line arrives.
    const int result = RunReportingFailure(
        whatFailed.constData(),
        [thrown]() -> int {
            switch (thrown) {
            case 1:
                throw std::bad_alloc();
            case 2:
                throw EFOpenError(OpenErrorMessage(QStringLiteral("/ž"), QStringLiteral("Gone")));
            case 3:
                throw std::runtime_error("decoding");
            case 4:
                throw 4;
            }
            return 1;
        },
        [](std::string_view piece) noexcept { text.append(piece.data(), qsizetype(piece.size())); });
    QCOMPARE(result, status);
    QCOMPARE(text, written);
}

void TestProgram::errorBoxThatFailsWritesTheError()
{
    // The box cannot be shown when memory has run out: the error goes to the standard error and
    // the guarded handler returns, where a noexcept function that let it escape would terminate.
    std::FILE *errors = std::tmpfile();
    QVERIFY(errors);
    // Text already waiting for the real standard error has to leave before the descriptor is
    // exchanged, or it would end up in the captured file.
    std::fflush(stderr);
    // A second descriptor for the original target, kept so that it can be put back afterwards.
    const int savedError = ::dup(STDERR_FILENO);
    QVERIFY(savedError >= 0);
    // Replacing the descriptor itself catches the text whether it is written through stderr or
    // straight to the descriptor. From here until the original is restored no check stands in
    // between, as a failing one would return with the output still diverted.
    QVERIFY(::dup2(::fileno(errors), STDERR_FILENO) >= 0);
    // Static for the same reason as the text above: the box function has no captures. It proves
    // that the box was tried before the error was written.
    static bool shown = false;
    const auto failingBox = [](const QString &) {
        shown = true;
        throw std::bad_alloc();
    };
    const std::runtime_error error("Cannot open file \"/x\". Gone");
    ShowCaughtError(&error, failingBox);
    // Without an exception object there is no text to quote, so "Unknown error" is expected in its
    // place.
    ShowCaughtError(nullptr, failingBox);
    // Flushed while the descriptor still leads to the temporary file; later the text would go to
    // the real standard error and be missing from the comparison.
    std::fflush(stderr);
    ::dup2(savedError, STDERR_FILENO);
    ::close(savedError);
    // The descriptor was a duplicate of this file's own and shared its position, which now stands
    // at the end. Written goes back to the start before it reads.
    const QByteArray text = Written(errors);
    // Closing also deletes the file, as tmpfile promises. The checks come after it, so a failing
    // one leaves nothing open.
    std::fclose(errors);
    QVERIFY(shown);
    QCOMPARE(text, QByteArray("tyvorel: Cannot open file \"/x\". Gone\ntyvorel: Unknown error\n"));
}

// Runs the tests with a QCoreApplication, so they need no display. The moc file is included below
// because the class with Q_OBJECT is defined in this source and not in a header.
QTEST_GUILESS_MAIN(TestProgram)
#include "tst_program.moc"
