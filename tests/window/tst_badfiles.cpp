// SPDX-License-Identifier: GPL-3.0-or-later
#include "PlainHint.h"
#include "TextFile.h"
#include "WindowFixture.h"
#include "WindowTestMain.h"

#include <QRandomGenerator>
#include <QScrollBar>
#include <QStringDecoder>
#include <QTextDocument>
#include <QtTest>

#include <atomic>
#include <thread>

#ifndef Q_OS_WIN
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

// Data files that are not what a teacher meant to save: the window opens every time,
// either with what the file holds or with one clear error box.
class TestBadFiles : public QObject
{
    Q_OBJECT

private slots:
    void startsWithBadFile_data();
    void startsWithBadFile();
    void oneBadByteCostsOneCharacter_data();
    void oneBadByteCostsOneCharacter();
    void catOfTwoMarkedFilesGradesTypedAnswers();
    void longCommandsInTheReport_data();
    void longCommandsInTheReport();
    void deletedDirectoryNamesTheFileTried();
    void hostileFolderNameShownAsItStands_data();
    void hostileFolderNameShownAsItStands();
    void hintsShowTextAsItStands_data();
    void hintsShowTextAsItStands();
};

namespace {

enum class Content {
    RandomBytes,
    OnlyNuls,
    Directory,
    BrokenLink,
    DeviceLink,
    Oversized,
    LongLine,
    ManyLines,
    LongCommand
};

// Bytes with no line break or NUL before `cut`, a NUL there, and noise after it.
QByteArray NoiseWithNulAt(qsizetype cut, qsizetype size)
{
    QRandomGenerator generator(20261215);
    QByteArray bytes(size, Qt::Uninitialized);
    for (qsizetype i = 0; i < size; ++i) {
        char byte = char(generator.bounded(256));
        if (i < cut)
            while (byte == '\0' || byte == '\r' || byte == '\n' || (i < 3 && uchar(byte) >= 0xEF))
                byte = char(generator.bounded(256));
        bytes[i] = byte;
    }
    bytes[cut] = '\0';
    return bytes;
}

} // namespace

void TestBadFiles::startsWithBadFile_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<Content>("content");
    QTest::addColumn<QString>("reason");

    for (std::u16string_view name : {HelpFileName, CommandListFileName}) {
        const QString file = ToQString(name);
        QTest::addRow("%s: random bytes", qPrintable(file)) << file << Content::RandomBytes << QString();
        QTest::addRow("%s: only NULs", qPrintable(file)) << file << Content::OnlyNuls << QString();
#ifdef Q_OS_WIN
        // Windows opens no folder as a file, and its shortcuts are files of their own.
        QTest::addRow("%s: a directory", qPrintable(file))
            << file << Content::Directory << SystemReason(ERROR_ACCESS_DENIED);
#else
        QTest::addRow("%s: a directory", qPrintable(file)) << file << Content::Directory << "Is a directory";
        QTest::addRow("%s: a broken link", qPrintable(file))
            << file << Content::BrokenLink << "No such file or directory";
        // Read, /dev/zero would never end: the window would never come.
        QTest::addRow("%s: a link to /dev/zero", qPrintable(file))
            << file << Content::DeviceLink << "Is a character device, not a text file";
#endif
        QTest::addRow("%s: larger than the bound", qPrintable(file))
            << file << Content::Oversized
            << QStringLiteral("File too large: %1 bytes, more than the %2 bytes a data file may hold")
                   .arg(MaxDataFileSize + 1)
                   .arg(MaxDataFileSize);
        // Laid out, such a file would hold the window for minutes.
        QTest::addRow("%s: a line longer than the limit", qPrintable(file))
            << file << Content::LongLine
            << QStringLiteral("Line too long: line 2 has %1 characters, more than the %2 a line may hold")
                   .arg(MaxLineLength + 1)
                   .arg(MaxLineLength);
        QTest::addRow("%s: more lines than the limit", qPrintable(file))
            << file << Content::ManyLines
            << QStringLiteral("Too many lines: more than the %1 lines a data file may hold").arg(MaxLineCount);
    }
    // Picked, a longer command would be cut by the box and no longer be its own line.
    QTest::addRow("%s: a command longer than an answer box holds", qPrintable(ToQString(CommandListFileName)))
        << ToQString(CommandListFileName) << Content::LongCommand
        << QStringLiteral("Command too long: line 2 is longer than the %1 characters an answer box holds, an emoji "
                          "counting as two")
               .arg(MaxCommandLength);
}

void TestBadFiles::startsWithBadFile()
{
    QFETCH(QString, file);
    QFETCH(Content, content);
    QFETCH(QString, reason);
    const bool isHelp = file == ToQString(HelpFileName);

    WindowFixture fixture;
    const QString path = fixture.data.PathOf(file.toStdU16String());
    QFile::remove(path);
    const QByteArray noise = NoiseWithNulAt(1000, 64 * 1024);
    switch (content) {
    case Content::RandomBytes:
    case Content::OnlyNuls: {
        QFile out(path);
        QVERIFY(out.open(QIODevice::WriteOnly));
        out.write(content == Content::RandomBytes ? noise : QByteArray(1024 * 1024, '\0'));
        break;
    }
    case Content::Directory:
        QVERIFY(QDir().mkdir(path));
        break;
    case Content::BrokenLink:
        QVERIFY(QFile::link(path + QStringLiteral(".gone"), path));
        break;
    case Content::DeviceLink:
        QVERIFY(QFile::link(QStringLiteral("/dev/zero"), path));
        break;
    case Content::Oversized: {
        QFile out(path); // sparse: nothing is written
        QVERIFY(out.open(QIODevice::WriteOnly));
        QVERIFY(out.resize(MaxDataFileSize + 1));
        break;
    }
    case Content::LongLine:
    case Content::ManyLines:
    case Content::LongCommand: {
        QFile out(path);
        QVERIFY(out.open(QIODevice::WriteOnly));
        if (content == Content::ManyLines)
            out.write(QByteArray(MaxLineCount + 1, '\n'));
        else
            out.write("IntToStr(I)\r\n" +
                      QByteArray(content == Content::LongLine ? MaxLineLength + 1 : MaxCommandLength + 1, 'x'));
        break;
    }
    }
    fixture.Build();
    TForm1 &form = *fixture.form;
    QVERIFY(form.isVisible());

    if (!reason.isEmpty()) {
        QCOMPARE(fixture.boxes.seen.size(), 1);
        QCOMPARE(fixture.boxes.seen.first().text,
                 QStringLiteral("Cannot open file \"%1\". %2.").arg(ShownPath(path), reason));
        QCOMPARE(form.Edit(3)->text(), QStringLiteral("Edit1"));
        QCOMPARE(form.ComboBox(1)->count(), isHelp ? RowCount : 0);
        return;
    }

    // Without a mark the bytes are Windows-1250 text, which any byte is; a NUL ends it.
    QVERIFY(fixture.boxes.seen.isEmpty());
#ifdef Q_OS_WIN
    // Windows reads them in the system's code page, Windows-1250 on a Czech system.
    QString beforeNul(1000, Qt::Uninitialized);
    beforeNul.truncate(
        ::MultiByteToWideChar(CP_ACP, 0, noise.constData(), 1000, reinterpret_cast<wchar_t *>(beforeNul.data()), 1000));
#else
    const QString beforeNul = QStringDecoder("windows-1250").decode(noise.left(1000));
#endif
    if (isHelp) {
        QCOMPARE(form.Memo1->Text(), content == Content::RandomBytes ? beforeNul : QString());
    } else {
        const QStringList items = content == Content::RandomBytes ? QStringList{beforeNul} : QStringList{};
        QCOMPARE(form.ComboBox(22)->count(), items.size());
        if (!items.isEmpty())
            QCOMPARE(form.ComboBox(22)->itemText(0), items.first());
        // The list is short, so the report lists empty commands, and the check still ends in a verdict.
        QTest::mouseClick(form.Button2, Qt::LeftButton);
        QVERIFY(MemoLines(form.Memo1).last().startsWith(QStringLiteral("Vaše volba vykazuje ")));
    }
}

void TestBadFiles::oneBadByteCostsOneCharacter_data()
{
    QTest::addColumn<QString>("file");
    for (std::u16string_view name : {CommandListFileName, HelpFileName, InstructionsFileName})
        QTest::addRow("%s", qPrintable(ToQString(name))) << ToQString(name);
}

void TestBadFiles::oneBadByteCostsOneCharacter()
{
    QFETCH(QString, file);

    // A byte typed in another encoding at the start of line 5 of a UTF-8 file with its mark.
    WindowFixture fixture;
    const QString path = fixture.data.PathOf(file.toStdU16String());
    QFile shipped(path);
    QVERIFY(shipped.open(QIODevice::ReadOnly));
    QByteArray bytes = shipped.readAll();
    shipped.close();
    qsizetype lineFive = 0;
    for (int line = 1; line < 5; ++line)
        lineFive = bytes.indexOf('\n', lineFive) + 1;
    QVERIFY(lineFive > 0);
    QStringList lines = FileText(path).split(u'\n');
    lines[4].prepend(QChar::ReplacementCharacter);
    const QString expected = lines.join(u'\n');
    QVERIFY(shipped.open(QIODevice::WriteOnly | QIODevice::Truncate));
    shipped.write(bytes.insert(lineFive, '\xFF'));
    shipped.close();

    fixture.Build();
    TForm1 &form = *fixture.form;

    QVERIFY(fixture.boxes.seen.isEmpty());
    if (file == ToQString(CommandListFileName)) {
        QStringList items;
        for (int item = 0; item < form.ComboBox(22)->count(); ++item)
            items << form.ComboBox(22)->itemText(item);
        QCOMPARE(items.join(u'\n') + u'\n', expected);
    } else if (file == ToQString(HelpFileName)) {
        QCOMPARE(form.Memo1->toPlainText(), expected);
    } else {
        QCOMPARE(form.Memo2->toPlainText(), expected);
    }
}

void TestBadFiles::catOfTwoMarkedFilesGradesTypedAnswers()
{
    // `cat a.txt b.txt > TyvorObsahCombo.txt` of two halves saved with marks leaves b's mark
    // at the start of line 12; typing each command as it reads must still select its line.
    WindowFixture fixture;
    const QString path = fixture.data.PathOf(CommandListFileName);
    const QStringList commands = FileLines(path);
    QByteArray first = "\xEF\xBB\xBF";
    QByteArray second = first;
    for (int line = 0; line < RowCount; ++line)
        (line < 11 ? first : second) += commands[line].toUtf8() + "\r\n";
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    QCOMPARE(file.write(first + second), first.size() + second.size());
    file.close();

    fixture.Build();
    TForm1 &form = *fixture.form;
    QVERIFY(fixture.boxes.seen.isEmpty());
    for (int row = 1; row <= RowCount; ++row)
        form.ComboBox(row)->setEditText(commands[form.Drill().Assignment[row - 1]]);
    QTest::mouseClick(form.Button2, Qt::LeftButton);
    QCOMPARE(form.Drill().Score, 100);
    QCOMPARE(form.ComboBox(1)->itemText(11), commands[11]);
}

void TestBadFiles::longCommandsInTheReport_data()
{
    QTest::addColumn<QByteArray>("firstCommand");
    QTest::addColumn<QTextOption::WrapMode>("wrapMode");
    QTest::addColumn<int>("changes"); // of the area's text during the check

    QTest::addRow("shipped commands") << QByteArray() << QTextOption::WrapAtWordBoundaryOrAnywhere << 1;
    QByteArray sentence;
    while (sentence.size() < 2000)
        sentence += "IntToStr(I) ";
    QTest::addRow("a command of many words, longer than the area")
        << sentence << QTextOption::WrapAtWordBoundaryOrAnywhere << 1;
    // Emptied first, so that neither the help text nor the report is laid out in the other mode.
    QTest::addRow("the longest command an answer box holds, without a blank")
        << QByteArray(MaxCommandLength, 'x') << QTextOption::WrapAnywhere << 2;
}

// The report is written in one update, and the student sees what writing it line by line
// showed: the same lines, the end of the report in view, the caret at the start.
void TestBadFiles::longCommandsInTheReport()
{
    QFETCH(QByteArray, firstCommand);
    QFETCH(QTextOption::WrapMode, wrapMode);
    QFETCH(int, changes);

    WindowFixture fixture;
    if (!firstCommand.isEmpty()) {
        QFile commands(fixture.data.PathOf(CommandListFileName));
        QVERIFY(commands.open(QIODevice::ReadOnly));
        const QByteArray shipped = commands.readAll();
        commands.close();
        QVERIFY(commands.open(QIODevice::WriteOnly | QIODevice::Truncate));
        commands.write(shipped.first(3) + firstCommand + '\n' + shipped.mid(3));
    }
    fixture.Build();
    TForm1 &form = *fixture.form;
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    // Scrolled away from the start, as a student reading the help may leave it.
    form.Memo1->verticalScrollBar()->setValue(form.Memo1->verticalScrollBar()->maximum());

    int changesSeen = 0;
    connect(form.Memo1->document(), &QTextDocument::contentsChange, this, [&changesSeen] { ++changesSeen; });
    QTest::mouseClick(form.Button2, Qt::LeftButton);
    QCOMPARE(changesSeen, changes);

    QStringList report{QStringLiteral("SPRÁVNÉ ODPOVĚDI:"), QStringLiteral(" "), QStringLiteral(" ")};
    for (int row = 1; row <= RowCount; ++row)
        report << QStringLiteral("\t%1\t").arg(row) + form.ComboBox(1)->itemText(form.Drill().Assignment[row - 1]);
    report << QStringLiteral(" ")
           << QStringLiteral("Vaše volba vykazuje 0% shodu se správnými odpověďmi. Nevyhovující výsledky.");
    QCOMPARE(MemoLines(form.Memo1), report);
    QCOMPARE(form.Memo1->wordWrapMode(), wrapMode);

    // The same lines written one at a time into an area like it, in the same wrap mode.
    TMemo written(&form);
    written.setGeometry(form.Memo1->geometry());
    written.setVerticalScrollBarPolicy(form.Memo1->verticalScrollBarPolicy());
    written.setHorizontalScrollBarPolicy(form.Memo1->horizontalScrollBarPolicy());
    written.setWordWrapMode(wrapMode);
    written.show();
    written.setPlainText(report.first());
    for (qsizetype line = 1; line < report.size(); ++line)
        written.appendPlainText(report[line]);
    QCOMPARE(form.Memo1->toPlainText(), written.toPlainText());
    QCOMPARE(form.Memo1->verticalScrollBar()->maximum(), written.verticalScrollBar()->maximum());
    QCOMPARE(form.Memo1->verticalScrollBar()->value(), written.verticalScrollBar()->value());
    QCOMPARE(form.Memo1->textCursor().position(), written.textCursor().position());
    if (!firstCommand.isEmpty())
        QVERIFY2(form.Memo1->verticalScrollBar()->value() > 0, "the report fits the area: this row shows nothing");

    // The help text that follows wraps at word boundaries again.
    QTest::mouseClick(form.Button1, Qt::LeftButton);
    QCOMPARE(form.Memo1->toPlainText(), FileText(fixture.data.PathOf(HelpFileName)));
    QCOMPARE(form.Memo1->wordWrapMode(), QTextOption::WrapAtWordBoundaryOrAnywhere);
    QVERIFY(fixture.boxes.seen.isEmpty());
}

void TestBadFiles::deletedDirectoryNamesTheFileTried()
{
    // Started in a folder that is deleted later, data files and all.
    WindowFixture fixture;
    fixture.Build();
    TForm1 &form = *fixture.form;
#ifdef Q_OS_WIN
    // Windows keeps a program's current folder from being deleted: only the files in it go,
    // and the box names the file in the folder that is still there.
    QVERIFY(!QDir(QDir::currentPath()).removeRecursively());
    const QString expected = OpenErrorText(fixture.data, HelpFileName);
#else
    QVERIFY(QDir(QDir::currentPath()).removeRecursively());
    const QString expected =
        QStringLiteral("Cannot open file \"%1\". %2.").arg(ToQString(HelpFileName), NoSuchFileReason());
#endif

    QTest::mouseClick(form.Button2, Qt::LeftButton);
    QTest::mouseClick(form.Button1, Qt::LeftButton);

    QCOMPARE(fixture.boxes.seen.size(), 1);
    QCOMPARE(fixture.boxes.seen.first().text, expected);
    // The deal stopped at the help text: the report area emptied, the report gone.
    QCOMPARE(form.Memo1->toPlainText(), QString());
}

WINDOW_TEST_MAIN(TestBadFiles)

void TestBadFiles::hostileFolderNameShownAsItStands_data()
{
    // Folder names, one below the other: a name holds no "/", so a tag that needs one spans two.
    QTest::addColumn<QStringList>("folders");
    QTest::addColumn<bool>("fifo"); // a FIFO named f in the last folder

#ifdef Q_OS_WIN
    // Windows allows no < > " : in a name, so no tag; an entity is all markup a name can hold.
    QTest::addRow("entities") << QStringList{"x &amp; y &#60;b&#62;"} << false;
    QTest::addRow("entities in two folders") << QStringList{"&lt;h1&gt;X", "&nbsp;"} << false;
#else
    QTest::addRow("heading") << QStringList{"<h1>X<", "h1>"} << false;
    // Loaded as an image, the FIFO held the program before any window, for ever.
    QTest::addRow("image of a FIFO in the folder") << QStringList{"<img src=\"f\">"} << true;
    QTest::addRow("image of a system file") << QStringList{"<img src=\"", "etc", "passwd\">"} << false;
    QTest::addRow("link to a folder") << QStringList{"<a href=\"file:", "etc\">x<", "a>"} << false;
    QTest::addRow("16 nested tables") << QStringList{QStringLiteral("<table><tr><td>").repeated(16)} << false;
#endif
}

void TestBadFiles::hostileFolderNameShownAsItStands()
{
    QFETCH(QStringList, folders);
    QFETCH(bool, fifo);

    WindowFixture fixture;
    for (const QString &folder : folders) {
        QVERIFY(QDir().mkdir(folder));
        QVERIFY(QDir::setCurrent(folder));
    }
#ifdef Q_OS_WIN
    // A pipe lives in \\.\pipe\, in no folder a path can name.
    Q_UNUSED(fifo);
    const bool openedByProgram = false;
#else
    // Whoever opens the FIFO for reading lets this writer's open return, and reads its end at
    // once; at the end the test opens it itself, so that the writer never outlives the test.
    std::atomic<bool> openedByProgram{false};
    std::atomic<bool> finishing{false};
    std::thread writer;
    const QByteArray fifoPath = QFile::encodeName(QDir::current().absoluteFilePath(QStringLiteral("f")));
    if (fifo) {
        QCOMPARE(::mkfifo(fifoPath.constData(), 0600), 0);
        writer = std::thread([&] {
            // Again and again: a reader may open it any number of times, and each must end.
            while (!finishing) {
                const int descriptor = ::open(fifoPath.constData(), O_WRONLY | O_CLOEXEC);
                if (!finishing)
                    openedByProgram = true;
                if (descriptor < 0)
                    return;
                ::close(descriptor);
            }
        });
    }
    const auto stopWriter = qScopeGuard([&] {
        if (!writer.joinable())
            return;
        finishing = true;
        const int reader = ::open(fifoPath.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
        writer.join();
        ::close(reader);
    });
#endif

    // No data files here: the first load fails, and the box shows the path with the names.
    fixture.Build();
    const QString path = ShownPath(QDir::currentPath() + QStringLiteral("/") + ToQString(CommandListFileName));
    QVERIFY(path.contains(ShownPath(folders.join(u'/'))));
    QCOMPARE(fixture.boxes.seen.size(), 1);
    const BoxSeen &box = fixture.boxes.seen.first();
    QCOMPARE(box.text, QStringLiteral("Cannot open file \"%1\". %2.").arg(path, NoSuchFileReason()));
    QCOMPARE(box.labelText, box.text);
    QCOMPARE(box.labelFormat, Qt::PlainText);
    QVERIFY2(!openedByProgram, "the box opened the FIFO its text names");
}

void TestBadFiles::hintsShowTextAsItStands_data()
{
    QTest::addColumn<QString>("text");

    QTest::addRow("plain words") << QStringLiteral("Zadejte jednu z voleb");
    QTest::addRow("heading") << QStringLiteral("<h1>X</h1>");
    QTest::addRow("image") << QStringLiteral("<img src=\"f\">");
    QTest::addRow("image of a system file") << QStringLiteral("<img src=\"/etc/passwd\">");
    QTest::addRow("link") << QStringLiteral("<a href=\"file:/etc\">x</a>");
    QTest::addRow("nested tables") << QStringLiteral("<table><tr><td>").repeated(16);
    QTest::addRow("blanks and lines") << QStringLiteral("<b>a</b>  b\n\tc ");
}

void TestBadFiles::hintsShowTextAsItStands()
{
    QFETCH(QString, text);

    // The document a hint's label makes of its text, recording what it would load.
    class HintDocument : public QTextDocument
    {
    public:
        QStringList loaded;

    protected:
        QVariant loadResource(int type, const QUrl &name) override
        {
            loaded << name.toString();
            return QTextDocument::loadResource(type, name);
        }
    };
    const QString hint = PlainHint(text);
    HintDocument shown;
    if (Qt::mightBeRichText(hint))
        shown.setHtml(hint);
    else
        shown.setPlainText(hint);
    QCOMPARE(shown.toPlainText(), text);
    QVERIFY(shown.loaded.isEmpty());
    QCOMPARE(shown.toHtml().contains(QStringLiteral("<a ")), false);
}

#include "tst_badfiles.moc"
