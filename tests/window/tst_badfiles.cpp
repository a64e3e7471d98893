// SPDX-License-Identifier: GPL-3.0-or-later
#include "WindowFixture.h"
#include "WindowTestMain.h"

#include <QRandomGenerator>
#include <QStringDecoder>
#include <QtTest>

// Data files that are not what a teacher meant to save: the window opens every time,
// either with what the file holds or with one clear error box.
class TestBadFiles : public QObject
{
    Q_OBJECT

private slots:
    void startsWithBadFile_data();
    void startsWithBadFile();
};

namespace {

enum class Content { RandomBytes, OnlyNuls, Directory, BrokenLink };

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
        QTest::addRow("%s: a broken link", qPrintable(file)) << file << Content::BrokenLink << "No such file or directory";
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

WINDOW_TEST_MAIN(TestBadFiles)

#include "tst_badfiles.moc"
