// SPDX-License-Identifier: GPL-3.0-or-later
// What reading a data file does differently on Windows: the system's code page, its sharing
// rules, its own reason texts and its path separators. Registered once under a Czech and once
// under an English user locale.
#include "AnsiCodePage.h"
#include "DataFileNames.h"
#include "OpenError.h"
#include "TemporaryCurrentFolder.h"
#include "TextFile.h"

#include <QDir>
#include <QFile>
#include <QTest>

#include "SystemReasonWindows.h"

#include <windows.h>

#include <optional>

namespace {

// The length is passed explicitly, so the constant needs no terminating zero.
QString CommandList()
{
    return QString::fromUtf16(CommandListFileName.data(), qsizetype(CommandListFileName.size()));
}

// Builds the whole text an open error must carry, so it has to be called while the temporary
// folder is still current. A name such as "sub/x" in C:\t gives "C:\t\sub\x". The three-argument
// arg() substitutes in one pass, so a percent sign in the path is not taken for a place marker.
QString Message(const QString &name, const QString &reason)
{
    return QStringLiteral("Cannot open file \"%1\\%2\". %3")
        .arg(QDir::toNativeSeparators(QDir::currentPath()), QDir::toNativeSeparators(name), reason);
}

// Another program's hold on a file, for as long as the test runs.
class OtherProgramsHandle
{
public:
    // OPEN_EXISTING never creates the file, so it must be written first. A relative name resolves
    // against the current folder, as it does for the reader under test.
    OtherProgramsHandle(const QString &name, DWORD access, DWORD sharing)
        : m_handle(::CreateFileW(reinterpret_cast<const wchar_t *>(name.utf16()), access, sharing, nullptr,
                                 OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr))
    {
    }
    ~OtherProgramsHandle()
    {
        // CreateFileW reports failure as INVALID_HANDLE_VALUE, not null, and such a value must not
        // be closed.
        if (isOpen())
            ::CloseHandle(m_handle);
    }
    // A copy would close the same handle a second time.
    OtherProgramsHandle(const OtherProgramsHandle &) = delete;
    OtherProgramsHandle &operator=(const OtherProgramsHandle &) = delete;
    bool isOpen() const { return m_handle != INVALID_HANDLE_VALUE; }

private:
    HANDLE m_handle;
};

} // namespace

class TestDataFilesWindows : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void codePage_data();
    void codePage();
    void markBeatsCodePage();
    void sharing_data();
    void sharing();
    void openError_data();
    void openError();
    void reasonInUsersLanguage();

private:

    // Optional so that init() and cleanup() can replace the folder around each data row; what one
    // row leaves behind, such as a folder bearing the file's name, cannot reach the next.
    std::optional<TTemporaryCurrentFolder> m_folder;
};

void TestDataFilesWindows::init()
{
    m_folder.emplace();
    // A failure here makes Qt Test skip the row, so no test writes its files into the folder the
    // program was started from.
    QVERIFY(m_folder->Entered());
}

void TestDataFilesWindows::cleanup()
{
    m_folder.reset();
}

void TestDataFilesWindows::codePage_data()
{
    // The same bytes in the two code pages the tests run under: 1250 (Czech) and 1252
    // (Western European). Bytes E8 9A F8 EF mean different letters in each.
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("in1250");
    QTest::addColumn<QString>("in1252");

    // The letter a is written as \x61 after a hex escape because the escape would otherwise
    // swallow it as another hex digit.
    QTest::addRow("Czech letters") << QByteArray("P\xF8i\xF8\x61\xEFte \xE8\xEDslo \x9A\x61")
                                   << QStringLiteral(u"Přiřaďte číslo ša") << QStringLiteral(u"Pøiøaïte èíslo ša");
    // The expected text keeps \r\n, so reading must not translate line ends.
    QTest::addRow("ASCII only") << QByteArray("cin >> x;\r\n") << QStringLiteral(u"cin >> x;\r\n")
                                << QStringLiteral(u"cin >> x;\r\n");
    // Byte 80 is the euro sign in both code pages but a control character in Latin-1, so a plain
    // Latin-1 reading fails here.
    QTest::addRow("euro sign") << QByteArray("\x80") << QStringLiteral(u"€") << QStringLiteral(u"€");
    // QString compares null and empty as equal, so either result passes.
    QTest::addRow("empty") << QByteArray() << QString() << QString();
}

void TestDataFilesWindows::codePage()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, in1250);
    QFETCH(QString, in1252);

    const UINT codePage = ::GetACP();
    if (codePage != 1250 && codePage != 1252)
        QSKIP(qPrintable(QStringLiteral("no table for the code page %1; run under cs_CZ or en_US").arg(codePage)));
    QCOMPARE(AnsiCodePageName(), QStringLiteral("Windows-%1").arg(codePage));
    WriteFile(CommandList(), bytes);
    QCOMPARE(ReadTextFile(CommandList()), codePage == 1250 ? in1250 : in1252);
}

void TestDataFilesWindows::markBeatsCodePage()
{
    // Both files hold the single letter U+010D behind a byte order mark, first as UTF-8 (C4 8D),
    // then as little-endian UTF-16 (0D 01). Read by code page, either would give several
    // characters.
    WriteFile(CommandList(), QByteArray("\xEF\xBB\xBF\xC4\x8D"));
    QCOMPARE(ReadTextFile(CommandList()), QStringLiteral(u"č"));
    WriteFile(CommandList(), QByteArray("\xFF\xFE\x0D\x01", 4));
    QCOMPARE(ReadTextFile(CommandList()), QStringLiteral(u"č"));
}

void TestDataFilesWindows::sharing_data()
{
    // How another program holds the file while the drill loads it. The drill shares the file
    // for reading only, so any writer, or a reader that shares it with no one, keeps it out.
    QTest::addColumn<uint>("access");
    QTest::addColumn<uint>("sharing");
    QTest::addColumn<bool>("readable");

    QTest::addRow("read, sharing reading") << uint(GENERIC_READ) << uint(FILE_SHARE_READ) << true;
    QTest::addRow("read, sharing all") << uint(GENERIC_READ) << uint(FILE_SHARE_READ | FILE_SHARE_WRITE) << true;
    // Windows checks sharing both ways. Here the other program's handle refuses the drill's
    // reading; in the write rows below, the drill's own sharing refuses the access already held,
    // whatever the other handle shares.
    QTest::addRow("read, sharing nothing") << uint(GENERIC_READ) << 0u << false;
    QTest::addRow("write, sharing all") << uint(GENERIC_WRITE) << uint(FILE_SHARE_READ | FILE_SHARE_WRITE) << false;
    QTest::addRow("write, sharing reading") << uint(GENERIC_WRITE) << uint(FILE_SHARE_READ) << false;
}

void TestDataFilesWindows::sharing()
{
    QFETCH(uint, access);
    QFETCH(uint, sharing);
    QFETCH(bool, readable);

    WriteFile(CommandList(), "cin >> x;\n");
    // Declared outside the try block so that it stays open through the read and the checks, and
    // closes before cleanup() runs.
    const OtherProgramsHandle other(CommandList(), access, sharing);
    QVERIFY(other.isOpen());
    try {
        const QString text = ReadTextFile(CommandList());
        // Reached only when the read succeeded, so it fails the rows that expect a refusal.
        QVERIFY2(readable, "read a file another program may write");
        QCOMPARE(text, QStringLiteral("cin >> x;\n"));
    } catch (const EFOpenError &error) {
        QVERIFY2(!readable, qPrintable(error.message()));
        QCOMPARE(error.message(), Message(CommandList(), SystemReason(ERROR_SHARING_VIOLATION)));
    }
}

void TestDataFilesWindows::openError_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("setUp");  // what takes the name's place
    QTest::addColumn<QString>("reason"); // empty: the system's text for systemCode
    QTest::addColumn<uint>("systemCode");

    QTest::addRow("missing") << CommandList() << QString() << QString() << uint(ERROR_FILE_NOT_FOUND);
    // The folder exists and only the file is missing, hence "file not found"; the next row lacks
    // the folder itself and gets "path not found".
    QTest::addRow("missing, in a folder given with a slash")
        << QStringLiteral("sub/%1").arg(CommandList()) << QStringLiteral("folder sub") << QString()
        << uint(ERROR_FILE_NOT_FOUND);
    QTest::addRow("missing folder") << QStringLiteral("none/%1").arg(CommandList()) << QString() << QString()
                                    << uint(ERROR_PATH_NOT_FOUND);
    // CreateFileW refuses to open a directory as an ordinary file with "access denied".
    QTest::addRow("a folder in its place")
        << CommandList() << QStringLiteral("folder") << QString() << uint(ERROR_ACCESS_DENIED);
    // NUL opens without a system error, so the expected reason is the program's own and the code 0
    // goes unused.
    QTest::addRow("the NUL device") << QStringLiteral("NUL") << QString()
                                    << QStringLiteral("Is a character device, not a text file") << 0u;
    // One byte over the limit of 10 that openError() passes: ten digits and a line feed.
    QTest::addRow("too large") << CommandList() << QStringLiteral("11 bytes")
                               << QStringLiteral(
                                      "File too large: 11 bytes, more than the 10 bytes a data file may hold")
                               << 0u;
}

void TestDataFilesWindows::openError()
{
    QFETCH(QString, name);
    QFETCH(QString, setUp);
    QFETCH(QString, reason);
    QFETCH(uint, systemCode);

    if (setUp == QStringLiteral("folder"))
        QVERIFY(QDir().mkdir(name));
    else if (setUp == QStringLiteral("folder sub"))
        QVERIFY(QDir().mkdir(QStringLiteral("sub")));
    else if (setUp == QStringLiteral("11 bytes"))
        WriteFile(name, "0123456789\n");
    const QString expected = Message(name, reason.isEmpty() ? SystemReason(systemCode) : reason);
    // Checks the expectation itself: rows named with a slash must demand backslashes throughout.
    QVERIFY(!expected.contains(u'/'));
    try {
        ReadTextFile(name, 10);
        QFAIL("no open error");
    } catch (const EFOpenError &error) {
        QCOMPARE(error.message(), expected);
    }
}

void TestDataFilesWindows::reasonInUsersLanguage()
{
    // The reason is the system's text in the user's language, as Windows itself or Wine words it.
    QString reason;
    // No file has been written, so the read should throw. If it did not, the reason would stay
    // empty and match none of the known texts.
    try {
        ReadTextFile(CommandList());
    } catch (const EFOpenError &error) {
        // Takes everything after the first closing quote, period and space. A Windows file name
        // cannot contain a quote, so the path cannot split the message earlier.
        reason = error.message().section(QStringLiteral("\". "), 1);
    }
    // PRIMARYLANGID drops the regional part of the language. Any language other than Czech is held
    // to the English texts.
    const QStringList known = PRIMARYLANGID(::GetUserDefaultUILanguage()) == LANG_CZECH
                                  ? QStringList{QStringLiteral(u"Systém nemůže nalézt uvedený soubor"),
                                                QStringLiteral(u"Soubor nebyl nalezen")}
                                  : QStringList{QStringLiteral(u"The system cannot find the file specified"),
                                                QStringLiteral(u"File not found")};
    QVERIFY2(known.contains(reason), qPrintable(reason));
}

QTEST_GUILESS_MAIN(TestDataFilesWindows)
#include "tst_datafiles_windows.moc"
