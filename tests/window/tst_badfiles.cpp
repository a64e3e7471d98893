// SPDX-License-Identifier: GPL-3.0-or-later
#include "TextFile.h"
#include "WindowFixture.h"
#include "WindowTestMain.h"

#include <QRandomGenerator>
#include <QScrollBar>
#include <QStringDecoder>
#include <QTextDocument>
#include <QtTest>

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
    void longCommandsInTheReport_data();
    void longCommandsInTheReport();
    void deletedDirectoryNamesTheFileTried();
};

namespace {

enum class Content { RandomBytes, OnlyNuls, Directory, BrokenLink, DeviceLink, Oversized };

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
        QTest::addRow("%s: a directory", qPrintable(file)) << file << Content::Directory << "Is a directory";
        QTest::addRow("%s: a broken link", qPrintable(file))
            << file << Content::BrokenLink << "No such file or directory";
        // Read, /dev/zero would never end: the window would never come.
        QTest::addRow("%s: a link to /dev/zero", qPrintable(file))
            << file << Content::DeviceLink << "Is a character device, not a text file";
        QTest::addRow("%s: larger than the bound", qPrintable(file))
            << file << Content::Oversized
            << QStringLiteral("File too large: %1 bytes, more than the %2 bytes a data file may hold")
                   .arg(MaxDataFileSize + 1)
                   .arg(MaxDataFileSize);
    }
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
    }
    fixture.Build();
    TForm1 &form = *fixture.form;
    QVERIFY(form.isVisible());

    if (!reason.isEmpty()) {
        QCOMPARE(fixture.boxes.seen.size(), 1);
        QCOMPARE(fixture.boxes.seen.first().text, QStringLiteral("Cannot open file \"%1\". %2.").arg(path, reason));
        QCOMPARE(form.Edit(3)->text(), QStringLiteral("Edit1"));
        return;
    }

    // Without a mark the bytes are Windows-1250 text, which any byte is; a NUL ends it.
    QVERIFY(fixture.boxes.seen.isEmpty());
    const QString beforeNul = QStringDecoder("windows-1250").decode(noise.left(1000));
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
    QTest::addRow("a 64 KB command without a blank") << QByteArray(64 * 1024, 'x') << QTextOption::WrapAnywhere << 2;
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
    QVERIFY(QDir(QDir::currentPath()).removeRecursively());

    QTest::mouseClick(form.Button2, Qt::LeftButton);
    QTest::mouseClick(form.Button1, Qt::LeftButton);

    QCOMPARE(fixture.boxes.seen.size(), 1);
    QCOMPARE(fixture.boxes.seen.first().text,
             QStringLiteral("Cannot open file \"%1\". No such file or directory.").arg(ToQString(HelpFileName)));
    // The deal stopped at the help text: the report area emptied, the report gone.
    QCOMPARE(form.Memo1->toPlainText(), QString());
}

WINDOW_TEST_MAIN(TestBadFiles)

#include "tst_badfiles.moc"
