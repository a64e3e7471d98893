// SPDX-License-Identifier: GPL-3.0-or-later
#include "AnsiCodePage.h"
#include "DataFileNames.h"
#include "OpenError.h"
#include "QtText.h"
#include "TemporaryCurrentFolder.h"
#include "TextFile.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <QStringDecoder>
#include <QTest>

#include <algorithm>
#include <clocale>
#include <cstring>
#include <filesystem>
#include <functional>
#include <optional>
#include <stdexcept>
#include <string_view>

#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// Whole literals, embedded NULs included, unit for unit: fromUtf16 would drop a leading
// U+FEFF and QStringLiteral would not keep a lone surrogate.
template <std::size_t N>
QString Units(const char16_t (&units)[N])
{
    // N counts the NUL that ends the literal, so N - 1 is the text's own length: u"a\0b" has N = 4
    // and gives three units. The view only points at the literal; toString makes the copy that is
    // returned.
    return QStringView(units, qsizetype(N - 1)).toString();
}

template <std::size_t N>
QByteArray Bytes(const char (&bytes)[N])
{
    // Without the explicit length QByteArray would stop at the first NUL, and "A\0B" would become
    // one byte instead of three.
    return QByteArray(bytes, qsizetype(N - 1));
}

// The iterator's own descriptor is open while it walks the directory and is counted too, so the
// result is one too high. That does not matter as long as two results are compared with each
// other, never one with a fixed number.
int OpenDescriptorCount()
{
    int count = 0;
    for ([[maybe_unused]] const auto &entry : std::filesystem::directory_iterator("/proc/self/fd"))
        ++count;
    return count;
}

// Whether process is blocked in openat(), as a FIFO's writer is until a reader opens it: the
// kernel shows a blocked task's system call as its number first (a running one as "running").
bool BlockedInOpen(pid_t process)
{
    const QByteArray path = "/proc/" + QByteArray::number(process) + "/syscall";
    // A process that has ended has no such file. The answer is then false, which to the polling
    // caller means no more than "not yet".
    const int descriptor = ::open(path.constData(), O_RDONLY | O_CLOEXEC);
    if (descriptor < 0)
        return false;
    char text[32] = {};
    const ssize_t length = ::read(descriptor, text, sizeof text - 1);
    ::close(descriptor);
    // The blank ends the number, so that a longer one starting with the same digits does not
    // match: with 257 for openat, "2570 " is not taken for it.
    const QByteArray expected = QByteArray::number(SYS_openat) + ' ';
    // The length is tested first because a failed read gives -1, which QByteArray would take as a
    // request to measure the text itself.
    return length > 0 && QByteArray(text, qsizetype(length)).startsWith(expected);
}

// What failedLoad puts in the way of a file before loading it. A new value needs a case in that
// function's switch and a row in failedLoad_data.
enum class Obstacle {
    Missing,
    Directory,
    BrokenLink,
    Unreadable,
    LockedExclusively,
    CharacterDevice,
    BlockDevice,
    Socket,
    DeletedDirectory
};

// Where the file kind sits that a test needs, or an empty path when this machine has none.
std::filesystem::path FirstBlockDevice()
{
    // With an error_code, a /dev that cannot be opened gives an empty walk instead of an
    // exception. The result is then the empty path, and the test that asked is skipped.
    std::error_code error;
    for (const auto &entry : std::filesystem::directory_iterator("/dev", error))
        if (entry.is_block_file(error))
            return entry.path();
    return {};
}

// How a load in a child process ended, passed back as its exit status.
enum class LoadOutcome { EmptyText = 0, Threw = 1, Other = 2, ReadAsExpected = 3 };

} // namespace

// Test data columns and QFETCH need these types known to Qt's meta-type system. The macro
// specialises a Qt template, so it has to stand outside the unnamed namespace.
Q_DECLARE_METATYPE(Obstacle)
Q_DECLARE_METATYPE(TextEncoding)
Q_DECLARE_METATYPE(LoadOutcome)

class TestDataFiles : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test calls this one once, before the first test.
    void initTestCase();
    // init and cleanup run around each test function, and for one with data around each of its
    // rows, so a row starts in an empty folder and meets nothing the row before it left behind.
    void init();
    void cleanup();

    void decodeText_data();
    void decodeText();
    void encodingWithoutMark_data();
    void encodingWithoutMark();
    void ansiCodePageAgreesWithIcu();
    void lineRules_data();
    void lineRules();
    void openErrorMessage_data();
    void openErrorMessage();

    void failedLoad_data();
    void failedLoad();
    void fifoDoesNotBlock_data();
    void fifoDoesNotBlock();
    void fifoWithWriter_data();
    void fifoWithWriter();
    void sizeBound_data();
    void sizeBound();
    void lineLimits_data();
    void lineLimits();
    void outOfMemoryNamesTheFile();
    void readLines();
    void readMemoText_data();
    void readMemoText();
    void everyLoadReadsAnew();
    void readsLargeFileWhole();

    void shippedCommandList();
    void shippedTexts_data();
    void shippedTexts();

private:
    // Runs load in a child process, so that a load that blocks cannot hang the test and a
    // limit set for it stays there; outcome is what the child returned.
    void runInChild(const std::function<LoadOutcome()> &load, LoadOutcome &outcome, int timeoutMs = 5000);

    // Optional, so that init can make a new folder for a row and cleanup can remove it at a set
    // moment, rather than when the test object dies.
    std::optional<TTemporaryCurrentFolder> m_folder;
    // A descriptor a test must keep open while the load runs: one that holds a lock, or one that
    // stands for a FIFO's writer. It is -1 when there is none, as 0 is a valid descriptor. cleanup
    // closes it.
    int m_lockingDescriptor = -1;
    // The forked process that writes into a FIFO, or -1 when there is none. It must never reach
    // kill() as -1, which would signal every process this user may signal; hence the test for a
    // positive number in cleanup.
    pid_t m_writer = -1;
};

// Called after the application object exists. That object's constructor takes the locale from the
// environment, so a setting made earlier would be overwritten.
void TestDataFiles::initTestCase()
{
    // The open error quotes the system's own text; pin its language so the full message can be checked.
    std::setlocale(LC_MESSAGES, "C");
}

void TestDataFiles::init()
{
    m_folder.emplace();
    // A failure here keeps the test function from running, so it cannot write its files into the
    // directory the tests were started from.
    QVERIFY(m_folder->Entered());
}

// QVERIFY, QCOMPARE, QFAIL and QSKIP leave a test function by returning from it, so whatever a
// test still holds at that point is given back here and not at the function's end.
void TestDataFiles::cleanup()
{
    // Closing the descriptor also gives up the flock() taken through it.
    if (m_lockingDescriptor >= 0) {
        ::close(m_lockingDescriptor);
        m_lockingDescriptor = -1;
    }
    // The writer may still be asleep for many seconds, so it is killed before it is waited for. If
    // it has ended already, the signal does nothing and waitpid just collects it.
    if (m_writer > 0) {
        ::kill(m_writer, SIGKILL);
        ::waitpid(m_writer, nullptr, 0);
        m_writer = -1;
    }
    // This returns to the previous current directory even if the test moved on to another one, and
    // then removes the folder with the files in it.
    m_folder.reset();
}

// Each row pairs a file's raw bytes with the text DecodeText must make of them. The mark at the
// start chooses between UTF-8 and the two byte orders of UTF-16; the rows without a mark hold
// bytes that are not well-formed UTF-8, or ASCII alone, and are read as Windows-1250.
void TestDataFiles::decodeText_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("text");

    const QByteArray utf8Mark = Bytes("\xEF\xBB\xBF");
    const QByteArray czechUtf8 = QStringLiteral("Převod čísla").toUtf8();

    QTest::addRow("empty file") << QByteArray() << QString();
    QTest::addRow("UTF-8 mark alone") << utf8Mark << QString();
    QTest::addRow("UTF-8 Czech text") << utf8Mark + czechUtf8 << QStringLiteral("Převod čísla");
    // Only one mark is taken off. What follows it is content, even when it is the same three bytes
    // again.
    QTest::addRow("UTF-8 second mark is text") << utf8Mark + utf8Mark + "a" << Units(u"\uFEFFa");
    QTest::addRow("UTF-8 four-byte sequence") << utf8Mark + Bytes("\xF0\x9F\x98\x80") << Units(u"\U0001F600");
    // Decoding does not cut at a NUL. The cut belongs to the line rules, which lineRules_data
    // covers.
    QTest::addRow("UTF-8 NUL kept") << utf8Mark + Bytes("a\0b") << Units(u"a\0b");

    // Every sequence length at both ends of its range, and the edges of the surrogate gap.
    QTest::addRow("UTF-8 first and last code point of every length")
        << utf8Mark + Bytes("\x01\x7F"
                            "\xC2\x80\xDF\xBF"
                            "\xE0\xA0\x80\xEF\xBF\xBF"
                            "\xED\x9F\xBF\xEE\x80\x80"
                            "\xF0\x90\x80\x80\xF4\x8F\xBF\xBF")
        << Units(u"\x01\x7F\u0080\u07FF\u0800\uFFFF\uD7FF\uE000\U00010000\U0010FFFF");

    // An ill-formed sequence costs one U+FFFD per maximal subpart; the text around it stays.
    const QString czech = QStringLiteral("Převod čísla");
    // FF occurs in no UTF-8 sequence, so it costs exactly one character and the text on both sides
    // of it comes out whole.
    QTest::addRow("UTF-8 invalid byte FF")
        << utf8Mark + czechUtf8 + Bytes("\xFF") + czechUtf8 << czech + Units(u"\uFFFD") + czech;
    // The literal is split because a \x escape takes in all the hexadecimal digits that follow:
    // "\x80b" would be read as one escape with the value 80b. The other split literals here avoid
    // the same trap.
    QTest::addRow("UTF-8 stray continuation byte") << utf8Mark + Bytes("a\x80"
                                                                       "b")
                                                   << Units(u"a\uFFFDb");
    // F5, FE and FF can begin no sequence, and 80 continues none here, so the four bytes cost one
    // U+FFFD each.
    QTest::addRow("UTF-8 lead bytes F5 to FF")
        << utf8Mark + Bytes("\xF5\x80\xFE\xFF") << Units(u"\uFFFD\uFFFD\uFFFD\uFFFD");
    // C0 can begin no well-formed sequence, so it is replaced alone. AF is then a continuation
    // byte without a lead and is replaced as well.
    QTest::addRow("UTF-8 overlong C0 AF: two") << utf8Mark + Bytes("\xC0\xAF"
                                                                   "a")
                                               << Units(u"\uFFFD\uFFFDa");
    // After E0 the second byte must lie in A0 to BF. 80 does not, so E0 is a subpart by itself and
    // each 80 is another: three in all.
    QTest::addRow("UTF-8 overlong E0 80 80: three") << utf8Mark + Bytes("\xE0\x80\x80") << Units(u"\uFFFD\uFFFD\uFFFD");
    // After F0 the second byte must be at least 90, so here too no two bytes belong together.
    QTest::addRow("UTF-8 F0 80 80: three") << utf8Mark + Bytes("\xF0\x80\x80") << Units(u"\uFFFD\uFFFD\uFFFD");
    // After ED the second byte may be 9F at most; A0 would begin the surrogates. The lead and the
    // two bytes after it are replaced one by one.
    QTest::addRow("UTF-8 encoded surrogate ED A0 80: three")
        << utf8Mark + Bytes("\xED\xA0\x80") << Units(u"\uFFFD\uFFFD\uFFFD");
    // After F4 the second byte may be 8F at most, which is where U+10FFFF ends. With 90 there,
    // none of the four bytes belongs to another.
    QTest::addRow("UTF-8 beyond U+10FFFF: four")
        << utf8Mark + Bytes("\xF4\x90\x80\x80") << Units(u"\uFFFD\uFFFD\uFFFD\uFFFD");
    // E1 80 is the right beginning of a three-byte sequence, so the two bytes together cost one
    // U+FFFD. The A that breaks it off is read anew and not swallowed.
    QTest::addRow("UTF-8 E1 80 then A: one, then A") << utf8Mark + Bytes("\xE1\x80"
                                                                         "A")
                                                     << Units(u"\uFFFDA");
    QTest::addRow("UTF-8 four-byte sequence cut before a letter") << utf8Mark + Bytes("\xF0\x9F\x98"
                                                                                      "A")
                                                                  << Units(u"\uFFFDA");
    // The second C3 ends the first one's sequence and starts its own: C3 AD is U+00ED. A decoder
    // that skipped a byte after the error would lose that letter.
    QTest::addRow("UTF-8 cut sequence before another sequence")
        << utf8Mark + Bytes("\xC3\xC3\xAD") << Units(u"\uFFFD\u00ED");
    // The end of the input must not drop a sequence that has begun: E2 82 lacks its third byte and
    // still shows as one U+FFFD.
    QTest::addRow("UTF-8 sequence cut off at the end")
        << utf8Mark + czechUtf8 + Bytes("\xE2\x82") << czech + Units(u"\uFFFD");
    // The example of the Unicode standard's chapter 3 on U+FFFD substitution.
    QTest::addRow("UTF-8 Unicode's example: 61 F1 80 80 E1 80 C2 62 80 63 80 BF 64")
        << utf8Mark + Bytes("\x61\xF1\x80\x80\xE1\x80\xC2\x62\x80\x63\x80\xBF\x64")
        << Units(u"a\uFFFD\uFFFD\uFFFDb\uFFFDc\uFFFD\uFFFDd");

    QTest::addRow("UTF-16 LE mark alone") << Bytes("\xFF\xFE") << QString();
    // Low byte first: 59 01 is U+0159 and 0D 01 is U+010D.
    QTest::addRow("UTF-16 LE Czech text") << Bytes("\xFF\xFE"
                                                   "P\x00\x59\x01\x0D\x01")
                                          << QStringLiteral("Přč");
    // Half a unit is a copy cut short, shown where it stands.
    QTest::addRow("UTF-16 LE odd last byte shown as U+FFFD") << Bytes("\xFF\xFE"
                                                                      "P\x00\x59")
                                                             << Units(u"P\uFFFD");
    QTest::addRow("UTF-16 LE mark and one byte") << Bytes("\xFF\xFE"
                                                          "A")
                                                 << Units(u"\uFFFD");
    QTest::addRow("UTF-16 LE second mark is text") << Bytes("\xFF\xFE\xFF\xFE"
                                                            "A\x00")
                                                   << Units(u"\uFEFFA");
    // 3D D8 is the unit D83D and 00 DE is DE00. Together they give 10000 + 3D * 400 + 200 = 1F600,
    // all in hexadecimal.
    QTest::addRow("UTF-16 LE surrogate pair") << Bytes("\xFF\xFE\x3D\xD8\x00\xDE") << Units(u"\U0001F600");
    // Only the surrogate is replaced. The unit after it, which shows that the pair is broken, is
    // kept as the letter it is.
    QTest::addRow("UTF-16 LE high surrogate without its low one") << Bytes("\xFF\xFE\x3D\xD8"
                                                                           "A\x00")
                                                                  << Units(u"\uFFFDA");
    QTest::addRow("UTF-16 LE low surrogate alone") << Bytes("\xFF\xFE"
                                                            "A\x00\x00\xDE")
                                                   << Units(u"A\uFFFD");
    // The low half comes first and has nothing before it, and the high half then meets the end of
    // the text, so each of the two is replaced.
    QTest::addRow("UTF-16 LE pair in the wrong order") << Bytes("\xFF\xFE\x00\xDE\x3D\xD8") << Units(u"\uFFFD\uFFFD");
    // Two faults, two characters: the high surrogate waiting for its partner, and the half unit
    // after it. They must not melt into one.
    QTest::addRow("UTF-16 LE high surrogate, then the odd last byte")
        << Bytes("\xFF\xFE\x3D\xD8\x00") << Units(u"\uFFFD\uFFFD");
    QTest::addRow("UTF-16 BE mark alone") << Bytes("\xFE\xFF") << QString();
    QTest::addRow("UTF-16 BE Czech text") << Bytes("\xFE\xFF\x00P\x01\x59\x01\x0D") << QStringLiteral("Přč");
    QTest::addRow("UTF-16 BE odd last byte shown as U+FFFD") << Bytes("\xFE\xFF\x00P\x01") << Units(u"P\uFFFD");
    QTest::addRow("UTF-16 BE surrogate pair and a lone one")
        << Bytes("\xFE\xFF\xD8\x3D\xDE\x00\xD8\x3D") << Units(u"\U0001F600\uFFFD");

    // F8 can begin no UTF-8 sequence, so without a mark the whole text is read as Windows-1250,
    // where F8 is ř.
    QTest::addRow("no mark: Windows-1250 Czech text") << Bytes("P\xF8"
                                                               "evod \xE8\xED"
                                                               "sla")
                                                      << QStringLiteral("Převod čísla");
    QTest::addRow("no mark: Windows-1250 letters where Latin-1 has control codes") << Bytes("\x8E"
                                                                                            "LU\x8D"
                                                                                            "OU\xC8"
                                                                                            "K\xDD"
                                                                                            " K\xD9\xD2")
                                                                                   << QStringLiteral("ŽLUŤOUČKÝ KŮŇ");
    QTest::addRow("no mark: undefined bytes keep their value")
        << Bytes("\x81\x83\x88\x90\x98") << Units(u"\u0081\u0083\u0088\u0090\u0098");
    // Only the whole three-byte mark counts. Its first two bytes alone are ordinary letters of the
    // code page, and nothing is taken off.
    QTest::addRow("no mark: UTF-8 mark cut short") << Bytes("\xEF\xBB"
                                                            "A")
                                                   << Units(u"\u010F\u00BB"
                                                            u"A");
    // FF FE is a mark at the very start only. One byte later the two are the letters U+02D9 and
    // U+0163.
    QTest::addRow("no mark: a mark after the first byte") << Bytes("A\xFF\xFE") << Units(u"A\u02D9\u0163");
    QTest::addRow("no mark: NUL kept") << Bytes("A\0B") << Units(u"A\0B");
}

void TestDataFiles::decodeText()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, text);

    QCOMPARE(DecodeText(bytes), text);
}

// The rows pin down how text without a mark is judged: it counts as UTF-8 if all of it is well
// formed and it has at least one sequence beyond ASCII. Otherwise the answer is AnsiCodePage, and
// the expected text is what that code page makes of the bytes.
void TestDataFiles::encodingWithoutMark_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<TextEncoding>("encoding");
    QTest::addColumn<QString>("text");

    const QString sentence = QStringLiteral("Přiřaďte ke každé dvojici typů správný příkaz.");
    QTest::addRow("UTF-8 Czech") << sentence.toUtf8() << TextEncoding::Utf8WithoutMark << sentence;
    // One sequence is enough, and it need not be a Czech letter.
    QTest::addRow("UTF-8 one four-byte emoji")
        << Bytes("ok \xF0\x9F\x98\x80") << TextEncoding::Utf8WithoutMark << Units(u"ok \U0001F600");
    QTest::addRow("UTF-8 with a NUL") << Bytes("\xC4\x8D\0a") << TextEncoding::Utf8WithoutMark << Units(u"\u010D\0a");
    // Upper-case letters are lead bytes and many others continuation bytes, so two such
    // letters can happen to make one sequence; the lower-case ones around it cannot.
    QTest::addRow("Windows-1250 Czech") << Bytes("P\xF8i\xF8"
                                                 "a\xEF"
                                                 "te ke ka\x9E"
                                                 "d\xE9 dvojici typ\xF9 spr\xE1vn\xFD p\xF8\xED"
                                                 "kaz.")
                                        << TextEncoding::AnsiCodePage << sentence;
    // C8 8A would be a valid two-byte sequence, but F9 and F2 can begin none. One ill-formed byte
    // decides for the whole text, so C8 8A is read as two letters as well.
    QTest::addRow("Windows-1250 one valid sequence among invalid ones")
        << Bytes("\xC8\x8A a k\xF9\xF2") << TextEncoding::AnsiCodePage << QStringLiteral("ČŠ a kůň");
    // The same four bytes would also be text in Windows-1250, as the next row shows. Where both
    // readings are possible, UTF-8 wins.
    QTest::addRow("Windows-1250 bytes that are all well-formed UTF-8 read as UTF-8")
        << Bytes("\xC4\x8D\xC3\xAD") << TextEncoding::Utf8WithoutMark << QStringLiteral("čí");
    // The single E8 at the end makes the whole text Windows-1250. The two letters before it then
    // come out as four characters, because the encodings are not mixed within one text.
    QTest::addRow("UTF-8 text with one Windows-1250 letter added")
        << QStringLiteral("čí ").toUtf8() + Bytes("\xE8") << TextEncoding::AnsiCodePage << QStringLiteral("ÄŤĂ­ č");
    // Both encodings read ASCII alike, so AnsiCodePage means here only that nothing spoke for
    // UTF-8.
    QTest::addRow("ASCII only") << Bytes("X := I\r\n") << TextEncoding::AnsiCodePage << QStringLiteral("X := I\r\n");
    QTest::addRow("empty") << QByteArray() << TextEncoding::AnsiCodePage << QString();
    // Only the well-formed sequences count: these are what a decoder with a mark replaces.
    QTest::addRow("encoded surrogate") << Bytes("a\xED\xA0\x80") << TextEncoding::AnsiCodePage
                                       << Units(u"a\u00ED\u00A0\u20AC");
    QTest::addRow("overlong slash") << Bytes("\xC0\xAF") << TextEncoding::AnsiCodePage << Units(u"\u0154\u017B");
    QTest::addRow("beyond U+10FFFF") << Bytes("\xF4\x90\x80\x80") << TextEncoding::AnsiCodePage
                                     << Units(u"\u00F4\u0090\u20AC\u20AC");
    // A sequence that lacks its end counts as ill-formed, even as the last thing in the text.
    QTest::addRow("sequence cut off at the end")
        << QStringLiteral("čí").toUtf8() + Bytes("\xE2\x82") << TextEncoding::AnsiCodePage
        << Units(u"\u00C4\u0164\u0102\u00AD\u00E2\u201A");

    // The shipped files must read the same after losing their mark, so their text with the mark is
    // the expected text without it.
    for (const std::u16string_view name : {CommandListFileName, HelpFileName, InstructionsFileName}) {
        const QString fileName = ToQString(name);
        QFile file(QStringLiteral(TYVOREL_DATA_DIR "/") + fileName);
        QVERIFY2(file.open(QIODevice::ReadOnly), qPrintable(file.errorString()));
        const QByteArray shipped = file.readAll();
        // This also makes sure of the three bytes that sliced(3) needs to be there.
        QVERIFY(shipped.startsWith("\xEF\xBB\xBF"));
        // The command list is plain ASCII, the same text in either encoding.
        const QByteArray withoutMark = shipped.sliced(3);
        // Where char is signed, a byte such as C4 is negative and would pass as smaller than 80
        // without the cast, and a file with accented letters would be taken for ASCII.
        const bool ascii =
            std::all_of(withoutMark.cbegin(), withoutMark.cend(), [](char byte) { return uchar(byte) < 0x80; });
        // The encoding expected follows from what the file holds and not from its name, so an
        // accented letter added to the command list changes the expectation with it.
        QTest::addRow("shipped %s without its mark", qPrintable(fileName))
            << withoutMark << (ascii ? TextEncoding::AnsiCodePage : TextEncoding::Utf8WithoutMark)
            << DecodeText(shipped);
    }
}

void TestDataFiles::encodingWithoutMark()
{
    QFETCH(QByteArray, bytes);
    QFETCH(TextEncoding, encoding);
    QFETCH(QString, text);

    TextEncoding used{};
    // The call fills in used, so this comparison has to come before the one that looks at it.
    QCOMPARE(DecodeText(bytes, used), text);
    QCOMPARE(used, encoding);
}

// The table stands in for ICU's converter, which the browser's Qt lacks: every byte must read
// as it did through ICU, undefined ones included.
void TestDataFiles::ansiCodePageAgreesWithIcu()
{
    // Stateless, so that no byte leaves anything behind for the next call: each of the 256 is
    // decoded as if it were a whole text.
    QStringDecoder icu("windows-1250", QStringDecoder::Flag::Stateless);
    if (!icu.isValid())
        QSKIP("This Qt has no ICU to compare with.");
    // The counter is an int because a char cannot reach 256, and the loop would not end.
    for (int value = 0; value < 256; ++value) {
        const char byte = char(value);
        // The length is given because byte 0 is tested too, and it would end a plain C string
        // before its first character.
        const QString ours = DecodeAnsiCodePage(QByteArrayView(&byte, 1));
        const QString theirs = icu.decode(QByteArrayView(&byte, 1));
        QVERIFY2(ours == theirs,
                 qPrintable(QStringLiteral("byte 0x%1: U+%2, ICU U+%3")
                                .arg(value, 2, 16, QLatin1Char('0'))
                                .arg(ours.isEmpty() ? 0 : ours.at(0).unicode(), 4, 16, QLatin1Char('0'))
                                .arg(theirs.isEmpty() ? 0 : theirs.at(0).unicode(), 4, 16, QLatin1Char('0'))));
    }
}

// Each row gives one text and what two functions make of it: the items of SplitLines and the memo
// text of NormaliseLineBreaks. A final break ends the last line without opening another, but stays
// in the memo text: "a\nb\n" gives two items and "a\r\nb\r\n".
void TestDataFiles::lineRules_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("items");
    QTest::addColumn<QString>("memo");

    QTest::addRow("empty text") << QString() << QStringList() << QString();
    QTest::addRow("one line without a break") << "abc" << QStringList{"abc"} << "abc";
    QTest::addRow("CR LF with a final break") << "a\r\nb\r\n" << QStringList{"a", "b"} << "a\r\nb\r\n";
    QTest::addRow("LF with a final break") << "a\nb\n" << QStringList{"a", "b"} << "a\r\nb\r\n";
    QTest::addRow("CR with a final break") << "a\rb\r" << QStringList{"a", "b"} << "a\r\nb\r\n";
    QTest::addRow("breaks mixed") << "a\r\nb\nc\rd" << QStringList{"a", "b", "c", "d"} << "a\r\nb\r\nc\r\nd";
    // Only CR LF counts as a pair. In the reverse order LF ends "a" and CR ends an empty line,
    // which makes three items.
    QTest::addRow("LF CR ends a line and an empty line") << "a\n\rb" << QStringList{"a", "", "b"} << "a\r\n\r\nb";
    QTest::addRow("LF CR at the end") << "a\n\r" << QStringList{"a", ""} << "a\r\n\r\n";
    // The first CR is a break by itself, since no LF follows it directly. The second CR and the LF
    // are one break, which ends the empty line.
    QTest::addRow("CR CR LF ends a line and an empty line") << "a\r\r\nb" << QStringList{"a", "", "b"} << "a\r\n\r\nb";
    // One empty line, in contrast to the empty text, which has no line at all.
    QTest::addRow("a break alone") << "\n" << QStringList{""} << "\r\n";
    QTest::addRow("blank lines kept") << "a\n\n\nb" << QStringList{"a", "", "", "b"} << "a\r\n\r\n\r\nb";
    // The cut comes before the lines are counted: what remains is "a\nb", whose last line has no
    // break.
    QTest::addRow("NUL in the middle ends the text") << Units(u"a\nb\0c\nd") << QStringList{"a", "b"} << "a\r\nb";
    // The break before the NUL is kept, and no empty line is added after it.
    QTest::addRow("NUL right after a break") << Units(u"a\r\n\0b\r\n") << QStringList{"a"} << "a\r\n";
    QTest::addRow("NUL first") << Units(u"\0a\nb") << QStringList() << QString();
    QTest::addRow("blanks and tabs kept") << " a \t\n\tb  \r\n  \n"
                                          << QStringList{" a \t", "\tb  ", "  "} << " a \t\r\n\tb  \r\n  \r\n";
    // A byte-order mark repeated by `cat` of two marked files stands at the start of a line.
    QTest::addRow("marks at the start of lines dropped")
        << Units(u"\uFEFFa\n\uFEFF\uFEFFb\r\uFEFF\n") << QStringList{"a", "b", ""} << "a\r\nb\r\n\r\n";
    // The second line starts with a blank, so the mark behind it is no longer at the line's start
    // and stays.
    QTest::addRow("a mark within a line kept")
        << Units(u"a\uFEFFb\n \uFEFF") << QStringList{Units(u"a\uFEFFb"), Units(u" \uFEFF")}
        << Units(u"a\uFEFFb\r\n \uFEFF");
    QTest::addRow("other separators are not breaks")
        << Units(u"a\v\fb\u0085c\u2028d") << QStringList{Units(u"a\v\fb\u0085c\u2028d")}
        << Units(u"a\v\fb\u0085c\u2028d");
}

void TestDataFiles::lineRules()
{
    QFETCH(QString, text);
    QFETCH(QStringList, items);
    QFETCH(QString, memo);

    // Both functions are held to the same text, so that a list and a memo showing one file agree
    // on where its lines end.
    QCOMPARE(SplitLines(text), items);
    QCOMPARE(NormaliseLineBreaks(text), memo);
}

void TestDataFiles::openErrorMessage_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QByteArray>("reason"); // a null array stands for "the system has no text"
    QTest::addColumn<QString>("message");

    const QString path = QStringLiteral("/home/žák/TyvorObsahCombo.txt");
    const QString start = QStringLiteral("Cannot open file \"/home/žák/TyvorObsahCombo.txt\". ");

    QTest::addRow("reason as it is") << path << QByteArray("No such file or directory")
                                     << start + "No such file or directory";
    QTest::addRow("final period removed") << path << QByteArray("Access is denied.") << start + "Access is denied";
    // The trimming goes on through a mixed run of characters. From the end, the control codes, the
    // tab, a period, the line break, a blank and another period all go, until the last letter of
    // "denied" stops it.
    QTest::addRow("final blanks, breaks, control codes and periods removed")
        << path << QByteArray("Access is denied. \r\n.\t\x01\x1F") << start + "Access is denied";
    QTest::addRow("inner periods and blanks kept")
        << path << QByteArray("Err. 5 ... occurred.") << start + "Err. 5 ... occurred";
    // Its code is 160, beyond the control codes and the blank that are trimmed.
    QTest::addRow("no-break space is not trimmed")
        << path << QByteArray("Busy\xC2\xA0") << start + Units(u"Busy\u00A0");
    QTest::addRow("Czech reason") << path << QStringLiteral("Adresář nebo soubor neexistuje.").toUtf8()
                                  << start + QStringLiteral("Adresář nebo soubor neexistuje");
    // Without a reason the message still ends in the period and the blank after the path. The two
    // rows after this one expect the same where the reason is empty or is trimmed away to nothing.
    QTest::addRow("no reason") << path << QByteArray() << start;
    QTest::addRow("empty reason") << path << QByteArray("") << start;
    QTest::addRow("reason of periods and blanks only") << path << QByteArray(". .\n") << start;
    // Putting the reason in with a second arg() call would hit the %1 inside the path. Both parts
    // must come out as they went in.
    QTest::addRow("path with percent signs") << QStringLiteral("/tmp/%1 a %2/x.txt") << QByteArray("Busy")
                                             << QStringLiteral("Cannot open file \"/tmp/%1 a %2/x.txt\". Busy");
}

void TestDataFiles::openErrorMessage()
{
    QFETCH(QString, path);
    QFETCH(QByteArray, reason);
    QFETCH(QString, message);

    // The accented reasons in the rows are UTF-8 bytes, so the local encoding must be UTF-8 for
    // these rows to pass.
    QCOMPARE(OpenErrorMessage(path, QString::fromLocal8Bit(reason)), message);
}

// The reasons are partly the system's own error texts, which match only because initTestCase
// pinned their language, and partly sentences of the program for file kinds that the system would
// open without complaint.
void TestDataFiles::failedLoad_data()
{
    QTest::addColumn<QString>("fileName");
    QTest::addColumn<Obstacle>("obstacle");
    QTest::addColumn<QString>("reason");

    const QString commandList = ToQString(CommandListFileName);
    QTest::addRow("missing file") << commandList << Obstacle::Missing << "No such file or directory";
    QTest::addRow("missing file with a Czech name")
        << QStringLiteral("Pokyny č. 2.txt") << Obstacle::Missing << "No such file or directory";
    // On Linux a directory can be opened for reading, so a successful open() does not yet mean
    // that there is a file.
    QTest::addRow("directory in its place") << commandList << Obstacle::Directory << "Is a directory";
    QTest::addRow("broken symbolic link") << commandList << Obstacle::BrokenLink << "No such file or directory";
    QTest::addRow("not readable") << commandList << Obstacle::Unreadable << "Permission denied";
    // The system's text for a lock that is asked for without waiting and is already taken.
    QTest::addRow("locked exclusively by another program")
        << commandList << Obstacle::LockedExclusively << "Resource temporarily unavailable";
    // Read, a device could run without end (/dev/zero), or act on being opened.
    QTest::addRow("link to a character device")
        << commandList << Obstacle::CharacterDevice << "Is a character device, not a text file";
    QTest::addRow("link to a block device")
        << commandList << Obstacle::BlockDevice << "Is a block device, not a text file";
    QTest::addRow("socket in its place") << commandList << Obstacle::Socket << "Is a socket, not a text file";
    QTest::addRow("current directory deleted")
        << commandList << Obstacle::DeletedDirectory << "No such file or directory";
}

// Puts the obstacle in place, then holds all three ways of loading to the same behaviour: an
// EFOpenError, no descriptor left open and no file created by the attempt. The full message is
// compared for ReadTextFile.
void TestDataFiles::failedLoad()
{
    QFETCH(QString, fileName);
    QFETCH(Obstacle, obstacle);
    QFETCH(QString, reason);

    switch (obstacle) {
    case Obstacle::Missing:
        break;
    case Obstacle::Directory:
        QVERIFY(QDir().mkdir(fileName));
        break;
    case Obstacle::BrokenLink:
        // The first argument is the target, the second the link. The target does not exist in the
        // new folder, so the link leads nowhere.
        QVERIFY(QFile::link(QStringLiteral("nowhere.txt"), fileName));
        break;
    case Obstacle::Unreadable:
        if (::geteuid() == 0)
            QSKIP("root reads files regardless of their permissions");
        WriteFile(fileName, "a\n");
        // The owner keeps the right to write but not to read. Removing the file later depends on
        // the folder's permissions and not on these.
        QVERIFY(QFile::setPermissions(fileName, QFileDevice::WriteOwner));
        break;
    case Obstacle::LockedExclusively:
        WriteFile(fileName, "a\n");
        // flock() belongs to the open file and not to the process. A second open in this same
        // process is therefore refused just as another program's would be, as long as this
        // descriptor stays open.
        m_lockingDescriptor = ::open(QFile::encodeName(fileName).constData(), O_RDONLY | O_CLOEXEC);
        QVERIFY(m_lockingDescriptor >= 0);
        // LOCK_NB lets a lock that cannot be had fail the test at once instead of hanging it.
        QCOMPARE(::flock(m_lockingDescriptor, LOCK_EX | LOCK_NB), 0);
        break;
    case Obstacle::CharacterDevice:
        QVERIFY(QFile::link(QStringLiteral("/dev/zero"), fileName));
        break;
    case Obstacle::BlockDevice: {
        const std::filesystem::path device = FirstBlockDevice();
        if (device.empty())
            QSKIP("this machine has no block device in /dev");
        QVERIFY(QFile::link(QString::fromStdString(device.string()), fileName));
        break;
    }
    case Obstacle::Socket: {
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        const QByteArray path = QFile::encodeName(QDir::current().absoluteFilePath(fileName));
        // Strictly smaller, so that at least one of the zeros set above remains to end the path.
        QVERIFY(std::size_t(path.size()) < sizeof address.sun_path);
        std::memcpy(address.sun_path, path.constData(), std::size_t(path.size()));
        const int listener = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        QVERIFY(listener >= 0);
        // bind() is what creates the socket in the folder. It stays there after the descriptor is
        // closed, since only unlinking removes it. The result is checked after closing, so that a
        // failed check leaves no descriptor open.
        const int bound = ::bind(listener, reinterpret_cast<const sockaddr *>(&address), sizeof address);
        ::close(listener);
        QCOMPARE(bound, 0);
        break;
    }
    case Obstacle::DeletedDirectory:
        QVERIFY(QDir().mkdir(QStringLiteral("gone")));
        QVERIFY(QDir::setCurrent(QStringLiteral("gone")));
        // The absolute path is asked for while the directory still exists. Linux allows a process
        // to remove its own current directory, and after that relative names no longer resolve.
        QVERIFY(QDir().rmdir(QDir::currentPath()));
        break;
    }

    // Without a current directory, the name as the program tried it, never a made-up path.
    const QString path = obstacle == Obstacle::DeletedDirectory ? fileName : QDir::currentPath() + '/' + fileName;
    const QString message = "Cannot open file \"" + path + "\". " + reason;
    // Counted after the obstacle is in place, because a lock's descriptor is open by now and stays
    // open through the loads.
    const int descriptorsBefore = OpenDescriptorCount();

    try {
        ReadTextFile(fileName);
        QFAIL("ReadTextFile raised no error");
    } catch (const EFOpenError &error) {
        QCOMPARE(error.message(), message);
        // what() must carry the message as UTF-8 bytes; the row with the Czech name would show a
        // loss.
        QCOMPARE(QString::fromUtf8(error.what()), message);
    }
    QVERIFY_THROWS_EXCEPTION(EFOpenError, ReadLinesFile(fileName));
    QVERIFY_THROWS_EXCEPTION(EFOpenError, ReadMemoText(fileName));
    // Three loads have failed by now, and one that forgot its descriptor would show here.
    QCOMPARE(OpenDescriptorCount(), descriptorsBefore);
    if (obstacle == Obstacle::Missing || obstacle == Obstacle::BrokenLink)
        QVERIFY2(!QFileInfo::exists(fileName), "a failed load created the file");
}

void TestDataFiles::fifoDoesNotBlock_data()
{
    QTest::addColumn<bool>("writerOpen");
    QTest::addColumn<LoadOutcome>("outcome");

    // No writer: opening must not wait for one, and a writer that never comes is reported as
    // one that sends nothing.
    QTest::addRow("no writer -> open error") << false << LoadOutcome::Threw;
    // A writer that sends nothing: reading waits for data a few seconds, not without end.
    QTest::addRow("silent writer -> open error") << true << LoadOutcome::Threw;
}

// The load runs in a child process, and only the child's exit status comes back. The message is
// therefore compared inside the child, where Threw means "threw with exactly this message" and a
// wrong message counts as Other.
void TestDataFiles::fifoDoesNotBlock()
{
    QFETCH(bool, writerOpen);
    QFETCH(LoadOutcome, outcome);

    const QString fileName = ToQString(CommandListFileName);
    const QByteArray encodedName = QFile::encodeName(fileName);
    QCOMPARE(::mkfifo(encodedName.constData(), 0600), 0);
    if (writerOpen) {
        // Read-write never waits on Linux and counts as a writer that never writes.
        m_lockingDescriptor = ::open(encodedName.constData(), O_RDWR | O_CLOEXEC);
        QVERIFY(m_lockingDescriptor >= 0);
    }
    const QString message = "Cannot open file \"" + QDir::currentPath() + '/' + fileName +
                            "\". The program writing into this FIFO sent nothing for 5 seconds";

    LoadOutcome result = LoadOutcome::Other;
    // The load itself waits five seconds before it gives up, so the usual limit of five would kill
    // the child just as it is about to answer. Hence the 15 seconds.
    runInChild(
        [&] {
            try {
                if (ReadTextFile(fileName).isEmpty())
                    return LoadOutcome::EmptyText;
            } catch (const EFOpenError &error) {
                if (error.message() == message)
                    return LoadOutcome::Threw;
            }
            return LoadOutcome::Other;
        },
        result, 15000);
    QCOMPARE(result, outcome);
}

void TestDataFiles::fifoWithWriter_data()
{
    QTest::addColumn<QByteArrayList>("pieces");
    QTest::addColumn<int>("pauseMs"); // before each piece
    QTest::addColumn<int>("holdMs");  // after the last piece, before the writer closes
    QTest::addColumn<int>("wholeMs"); // the whole read's deadline; 0: the drill's own
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("reason"); // empty: the text is read

    // As `cat TyvorObsahCombo.txt > fifo` started before the program: the writer waits in
    // open() for a reader, so the first read may come before any data.
    QTest::addRow("writer waiting for the reader -> its whole text")
        << QByteArrayList{"IntToStr(I)\r\nRound(X)\r\n"} << 0 << 0 << 0 << "IntToStr(I)\r\nRound(X)\r\n"
        << QString();
    // Three pauses of 800 ms make 2.4 seconds in all, yet no single silence comes near the
    // five-second limit. The wait has to start anew with each piece.
    QTest::addRow("writer pausing between pieces -> every piece")
        << QByteArrayList{"a\n", "b\n", "c"} << 800 << 0 << 0 << "a\nb\nc" << QString();
    // The writer holds the FIFO open for 20 seconds, well past the five allowed. The piece that
    // did arrive must not be passed off as the whole text.
    QTest::addRow("writer stalling after a piece -> error that says so")
        << QByteArrayList{"a\n"} << 0 << 20000 << 0 << QString()
        << "The program writing into this FIFO sent nothing for 5 seconds";
    // A byte now and then, never silent for long, must not hold the read without end; the
    // deadline is shortened here so that the test does not wait the drill's ten seconds.
    QTest::addRow("writer trickling a byte at a time -> error at the whole read's deadline")
        << QByteArrayList(40, "x") << 50 << 0 << 600 << QString()
        << "The program writing into this FIFO did not finish its text within 0.6 seconds";
    // A writer that closes marks the end of the text, which is then simply empty. That differs
    // from a writer that stays silent, which is an error.
    QTest::addRow("writer that closes without a byte -> empty text")
        << QByteArrayList{} << 0 << 0 << 0 << QStringLiteral("") << QString();
    // Four pauses of 50 ms take about 0.2 seconds of the two allowed.
    QTest::addRow("writer done before the deadline -> its whole text")
        << QByteArrayList(4, "x") << 50 << 0 << 2000 << "xxxx" << QString();
}

// Three processes take part: the test, the writer it forks and the child that loads. The FIFO is
// made first, so that both children find it.
void TestDataFiles::fifoWithWriter()
{
    QFETCH(QByteArrayList, pieces);
    QFETCH(int, pauseMs);
    QFETCH(int, holdMs);
    QFETCH(int, wholeMs);
    QFETCH(QString, text);
    QFETCH(QString, reason);

    const QString fileName = ToQString(CommandListFileName);
    TFifoLimits limits;
    // The trickling row needs at least 40 * 50 ms = 2 seconds, against a deadline of 0.6. As no
    // silence lasts longer than about 50 ms, only the deadline for the whole read can end it. With
    // 0 the default limits stay as they are.
    if (wholeMs > 0)
        limits.Whole = std::chrono::milliseconds(wholeMs);
    const QByteArray encodedName = QFile::encodeName(fileName);
    QCOMPARE(::mkfifo(encodedName.constData(), 0600), 0);
    // In the child this member becomes 0. The child must leave through _exit on every path, or it
    // would return into Qt Test and go on as a second test run.
    m_writer = ::fork();
    if (m_writer == 0) {
        // Waits here until the loading child opens the other end; BlockedInOpen looks for just
        // this state.
        const int descriptor = ::open(encodedName.constData(), O_WRONLY | O_CLOEXEC);
        for (const QByteArray &piece : pieces) {
            ::usleep(useconds_t(pauseMs) * 1000);
            // Leaving early closes the FIFO, so the reader gets less than the expected text and
            // the comparison fails there.
            if (descriptor < 0 || ::write(descriptor, piece.constData(), std::size_t(piece.size())) != piece.size())
                ::_exit(1);
        }
        ::usleep(useconds_t(holdMs) * 1000);
        ::_exit(0);
    }
    QVERIFY(m_writer > 0);
    // The read must find the writer there: opened first, it would see a FIFO nobody writes to.
    QVERIFY(QTest::qWaitFor([this] { return BlockedInOpen(m_writer); }, 5000));
    const QString message = "Cannot open file \"" + QDir::currentPath() + '/' + fileName + "\". " + reason;

    LoadOutcome result = LoadOutcome::Other;
    runInChild(
        [&] {
            try {
                // A text that arrives where an error was expected counts as Other, even if it
                // equals the column's empty text; the catch below has the same guard the other way
                // round.
                if (DecodeText(ReadFileBytes(fileName, MaxDataFileSize, limits)) == text && reason.isEmpty())
                    return LoadOutcome::ReadAsExpected;
            } catch (const EFOpenError &error) {
                if (error.message() == message && !reason.isEmpty())
                    return LoadOutcome::Threw;
            }
            return LoadOutcome::Other;
        },
        result, 15000);
    QCOMPARE(result, reason.isEmpty() ? LoadOutcome::ReadAsExpected : LoadOutcome::Threw);
}

// Nothing that load changes in memory reaches the caller, as the child works on a copy. The exit
// status is the only way back, which is why LoadOutcome has small fixed numbers.
void TestDataFiles::runInChild(const std::function<LoadOutcome()> &load, LoadOutcome &outcome, int timeoutMs)
{
    const pid_t child = ::fork();
    if (child == 0) {
        LoadOutcome result = LoadOutcome::Other;
        try {
            // An exception must not climb out of the child's copy of this function into the test
            // framework. It is swallowed, and the result stays Other. _exit then skips destructors
            // and buffers, so the child does not remove the folder the parent is still using.
            result = load();
        } catch (...) {
        }
        ::_exit(int(result));
    }
    // A failed check returns from this function only, and the caller goes on. Its result then
    // still holds Other, which its own comparison refuses.
    QVERIFY(child > 0);

    int status = 0;
    pid_t finished = 0;
    const QDeadlineTimer deadline(timeoutMs);
    // With WNOHANG, waitpid returns 0 while the child runs, its number once it has ended and -1 on
    // an error. The child is asked before the clock, so one that ends at the last moment still
    // counts.
    while ((finished = ::waitpid(child, &status, WNOHANG)) == 0 && !deadline.hasExpired())
        QTest::qSleep(10);
    if (finished == 0) {
        ::kill(child, SIGKILL);
        ::waitpid(child, &status, 0);
        QFAIL("the load blocked: it did not return in time");
    }
    QCOMPARE(finished, child);
    // A child that a signal ended has no exit status, and WEXITSTATUS would yield a number that
    // looks like an outcome.
    QVERIFY2(WIFEXITED(status), "the child did not exit normally");
    outcome = LoadOutcome(WEXITSTATUS(status));
}

void TestDataFiles::sizeBound_data()
{
    QTest::addColumn<bool>("fifo");
    QTest::addColumn<qint64>("size");
    QTest::addColumn<qint64>("limit");
    QTest::addColumn<QString>("reason"); // empty: the file loads

    QTest::addRow("a file of exactly the bound loads") << false << qint64(10) << qint64(10) << QString();
    QTest::addRow("a file one byte over the bound")
        << false << qint64(11) << qint64(10)
        << QStringLiteral("File too large: 11 bytes, more than the 10 bytes a data file may hold");
    // Its size is known only by reading it; the read stops at the bound.
    QTest::addRow("a FIFO delivering more than the bound")
        << true << qint64(11) << qint64(10)
        << QStringLiteral("File too large: more than the 10 bytes a data file may hold");
    // Sparse, so the test writes nothing: the size alone turns it away, before any read.
    QTest::addRow("the program's bound") << false << MaxDataFileSize + 1 << MaxDataFileSize
                                         << QStringLiteral(
                                                "File too large: %1 bytes, more than the %2 bytes a data file may hold")
                                                .arg(MaxDataFileSize + 1)
                                                .arg(MaxDataFileSize);
}

void TestDataFiles::sizeBound()
{
    QFETCH(bool, fifo);
    QFETCH(qint64, size);
    QFETCH(qint64, limit);
    QFETCH(QString, reason);

    const QString fileName = ToQString(HelpFileName);
    if (fifo) {
        QCOMPARE(::mkfifo(QFile::encodeName(fileName).constData(), 0600), 0);
        // Opened for reading and writing, the FIFO waits for nobody. The few bytes fit into its
        // buffer, so the write below returns before anyone reads.
        m_lockingDescriptor = ::open(QFile::encodeName(fileName).constData(), O_RDWR | O_CLOEXEC);
        QVERIFY(m_lockingDescriptor >= 0);
        const QByteArray bytes(size, 'a');
        QCOMPARE(::write(m_lockingDescriptor, bytes.constData(), std::size_t(size)), ssize_t(size));
    } else {
        QFile file(fileName);
        QVERIFY(file.open(QIODevice::WriteOnly));
        // Growing an empty file fills it with zero bytes, which is why the text expected below is
        // made of NUL characters.
        QVERIFY(file.resize(size));
    }
    const QString message = "Cannot open file \"" + QDir::currentPath() + '/' + fileName + "\". " + reason;

    try {
        // With the program's own bound the argument is left out, so that the default is what gets
        // tested.
        const QString text = limit == MaxDataFileSize ? ReadTextFile(fileName) : ReadTextFile(fileName, limit);
        QVERIFY2(reason.isEmpty(), "the file was read");
        QCOMPARE(text, QString(size, QChar(u'\0')));
    } catch (const EFOpenError &error) {
        // In a row that should load, the reason is empty, so this message ends after the path and
        // an error with any reason fails the comparison.
        QCOMPARE(error.message(), message);
    }

    if (limit == MaxDataFileSize) {
        // Both loads use the program's bound.
        QVERIFY_THROWS_EXCEPTION(EFOpenError, ReadLinesFile(fileName));
        QVERIFY_THROWS_EXCEPTION(EFOpenError, ReadMemoText(fileName));
    }
}

void TestDataFiles::lineLimits_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("reason"); // empty: the file loads

    const QByteArray longest(MaxLineLength, 'x');
    // The three places are left open for each row to fill in, while the sentence about too many
    // lines is complete as it stands.
    const QString tooLong =
        QStringLiteral("Line too long: line %1 has %2 characters, more than the %3 a line may hold");
    const QString tooMany =
        QStringLiteral("Too many lines: more than the %1 lines a data file may hold").arg(MaxLineCount);
    // The break is not part of the line's length.
    QTest::addRow("a line at the limit loads") << longest + "\r\n" << QString();
    QTest::addRow("a line one character longer")
        << longest + "x" << tooLong.arg(1).arg(MaxLineLength + 1).arg(MaxLineLength);
    // Lines are counted from 1, empty ones included: "a", an empty one, then the line that is two
    // characters over. The fourth is too long as well but is not the one reported.
    QTest::addRow("the first long line is named")
        << "a\r\n\r\n" + longest + "xx\n" + longest + "x" << tooLong.arg(3).arg(MaxLineLength + 2).arg(MaxLineLength);
    // Code units, not bytes: each character here takes two in the file.
    QTest::addRow("UTF-16 at the limit loads") << "\xFF\xFE" + QByteArray(2 * MaxLineLength, 'x') << QString();
    // Characters, not UTF-16 units: an emoji is one character of two units, and the refusal
    // counts what the limit counts.
    const QByteArray emoji = QStringLiteral("\U0001F600").toUtf8();
    QTest::addRow("emoji at the limit load") << "\xEF\xBB\xBF" + emoji.repeated(MaxLineLength) << QString();
    // The count reported is one over the limit and not twice that, although each emoji takes two
    // units in memory.
    QTest::addRow("one emoji more") << "\xEF\xBB\xBF" + emoji.repeated(MaxLineLength + 1)
                                    << tooLong.arg(1).arg(MaxLineLength + 1).arg(MaxLineLength);
    // So many breaks make just as many empty lines, since nothing follows the last one.
    QTest::addRow("the most lines load") << QByteArray(MaxLineCount, '\n') << QString();
    QTest::addRow("CR LF is one break") << QByteArray(MaxLineCount, '\n').replace("\n", "\r\n") << QString();
    QTest::addRow("one empty line more") << QByteArray(MaxLineCount + 1, '\r') << tooMany;
    // The single x after the last break is a line of its own and so the one too many.
    QTest::addRow("a last line without a break counts") << QByteArray(MaxLineCount, '\n') + "x" << tooMany;
    // Behind the NUL stand both a line that is too long and too many breaks. Neither may cause an
    // error, so the cut has to come before the counting.
    QTest::addRow("nothing after the first NUL counts")
        << Bytes("a\0") + longest + "x" + QByteArray(MaxLineCount, '\n') << QString();
}

void TestDataFiles::lineLimits()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, reason);

    const QString fileName = ToQString(HelpFileName);
    WriteFile(fileName, bytes);
    const QString message = "Cannot open file \"" + QDir::currentPath() + '/' + fileName + "\". " + reason;
    try {
        // The text itself does not matter here, only whether the load accepts it.
        ReadTextFile(fileName);
        QVERIFY2(reason.isEmpty(), "the file was read");
    } catch (const EFOpenError &error) {
        QCOMPARE(error.message(), message);
    }
}

void TestDataFiles::outOfMemoryNamesTheFile()
{
    // Memory cannot be made to run out reliably at the bound (an arena's reserved space serves a
    // load of a few megabytes under any address-space limit), so the step itself runs out.
    const QString fileName = ToQString(InstructionsFileName);
    const QString message = "Cannot open file \"" + QDir::currentPath() + '/' + fileName + "\". Cannot allocate memory";
    try {
        // A std::bad_alloc from the step must come out as the open error that names the file, with
        // the system's text for exhausted memory as its reason.
        ReportingOutOfMemory(fileName, [] { throw std::bad_alloc(); });
        QFAIL("the step's error was lost");
    } catch (const EFOpenError &error) {
        QCOMPARE(error.message(), message);
    }
    // Any other error passes as it is.
    QVERIFY_THROWS_EXCEPTION(std::runtime_error,
                             ReportingOutOfMemory(fileName, [] { throw std::runtime_error("other"); }));
    // What the step returns is handed through unchanged.
    QCOMPARE(ReportingOutOfMemory(fileName, [] { return 7; }), 7);
}

void TestDataFiles::readLines()
{
    WriteFile(ToQString(CommandListFileName),
              Bytes("\xEF\xBB\xBF") + QStringLiteral("IntToStr(I)\r\n  Ord(Z)\t\r\n\r\nDegToRad(Úhel)\r\n").toUtf8());
    const int descriptorsBefore = OpenDescriptorCount();

    QCOMPARE(ReadLinesFile(ToQString(CommandListFileName)),
             (QStringList{"IntToStr(I)", "  Ord(Z)\t", "", QStringLiteral("DegToRad(Úhel)")}));

    // Nothing of the read stays behind: no descriptor, and no lock that would keep a writer out.
    QCOMPARE(OpenDescriptorCount(), descriptorsBefore);
    // Opened only after the count above, which it would otherwise upset. A shared lock left over
    // from the read would make the exclusive one below fail at once.
    m_lockingDescriptor = ::open(QFile::encodeName(ToQString(CommandListFileName)).constData(), O_RDONLY | O_CLOEXEC);
    QVERIFY(m_lockingDescriptor >= 0);
    QCOMPARE(::flock(m_lockingDescriptor, LOCK_EX | LOCK_NB), 0);
}

void TestDataFiles::readMemoText_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("text");

    QTest::addRow("breaks made CR LF") << Bytes("\xEF\xBB\xBF") + QStringLiteral("první\ndruhý\n").toUtf8()
                                       << QStringLiteral("první\r\ndruhý\r\n");
    QTest::addRow("CR LF stays") << QByteArray("a\r\nb") << "a\r\nb";
    QTest::addRow("a final break stays") << QByteArray("a\nb\n") << "a\r\nb\r\n";
    QTest::addRow("empty file") << QByteArray() << QString();
    // The replaced byte must not take the break after it along.
    QTest::addRow("invalid UTF-8 costs one character") << Bytes("\xEF\xBB\xBF"
                                                                "a\xFF\nb")
                                                       << Units(u"a\uFFFD\r\nb");
    QTest::addRow("text up to the first NUL") << Bytes("a\nb\0c\n") << "a\r\nb";
}

void TestDataFiles::readMemoText()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, text);

    const QString fileName = ToQString(HelpFileName);
    WriteFile(fileName, bytes);
    QCOMPARE(ReadMemoText(fileName), text);
}

void TestDataFiles::everyLoadReadsAnew()
{
    const QString fileName = ToQString(InstructionsFileName);

    WriteFile(fileName, "first\n");
    QCOMPARE(ReadLinesFile(fileName), QStringList{"first"});
    QCOMPARE(ReadMemoText(fileName), QStringLiteral("first\r\n"));

    // The same name with new content: a load that kept the earlier lines or text would return
    // "first" again.
    WriteFile(fileName, "second\nthird");
    QCOMPARE(ReadLinesFile(fileName), (QStringList{"second", "third"}));
    QCOMPARE(ReadMemoText(fileName), QStringLiteral("second\r\nthird"));

    // The bare name follows the current directory as it is at the moment of loading.
    QVERIFY(QDir().mkdir(QStringLiteral("jinde")));
    QVERIFY(QDir::setCurrent(QStringLiteral("jinde")));
    WriteFile(fileName, "elsewhere");
    // The outer folder still holds a file of this name with other lines, so a load that had
    // remembered the first folder would be noticed.
    QCOMPARE(ReadLinesFile(fileName), QStringList{"elsewhere"});
}

void TestDataFiles::readsLargeFileWhole()
{
    constexpr int lineCount = int(MaxLineCount); // the most lines, some 290 KB: more than one read returns
    QByteArray bytes;
    for (int line = 0; line < lineCount; ++line)
        bytes += QByteArray::number(line) + '\n';
    WriteFile(ToQString(CommandListFileName), bytes);

    const QStringList lines = ReadLinesFile(ToQString(CommandListFileName));

    QCOMPARE(lines.size(), lineCount);
    QCOMPARE(lines.constFirst(), QStringLiteral("0"));
    // A line from the middle shows whether a stretch was lost or repeated where one read ended and
    // the next began.
    QCOMPARE(lines.at(12345), QStringLiteral("12345"));
    QCOMPARE(lines.constLast(), QString::number(lineCount - 1));
}

void TestDataFiles::shippedCommandList()
{
    // The files are loaded by their bare names, so the data folder becomes the current one.
    // cleanup leads back from there.
    QVERIFY(QDir::setCurrent(QStringLiteral(TYVOREL_DATA_DIR)));
    const QStringList expected{
        "X := I",   // celé číslo -> desetinné číslo
        "Round(X)", // desetinné číslo -> celé číslo
        "IntToStr(I)",    "FloatToStr(X)", "Format('%.2f', [X])", "CurrToStr(C)",     "Format('%m', [C])",
        "DateToStr(D)",   "TimeToStr(T)",  "DateTimeToStr(DT)",   "StrToInt(S)",      "StrToFloat(S)",
        "StrToCurr(S)",   "StrToDate(S)",  "StrToTime(S)",        "StrToDateTime(S)", "Ord(Z)",
        "Chr(N)",         "Str(X, S)",     "Val(S, X, Kod)",      "IntToHex(I, 4)",
        "DegToRad(Uhel)", // stupně -> radiány
    };

    const QStringList lines = ReadLinesFile(ToQString(CommandListFileName));

    QCOMPARE(lines, expected);
    // The set drops repeated entries, so 22 means that no command occurs twice. The number has to
    // change along with the list above.
    QCOMPARE(QSet<QString>(lines.cbegin(), lines.cend()).size(), 22);
}

void TestDataFiles::shippedTexts_data()
{
    QTest::addColumn<QString>("fileName");
    QTest::addColumn<QStringList>("mentions");

    QTest::addRow("help") << ToQString(HelpFileName)
                          << QStringList{QStringLiteral("Kontrola výsledků"), QStringLiteral("Nové zadání"),
                                         QStringLiteral("Zvolte příkaz konverze")};
    QTest::addRow("instructions") << ToQString(InstructionsFileName)
                                  << QStringList{QStringLiteral("Kontrola výsledků"), QStringLiteral("Nové zadání")};
}

void TestDataFiles::shippedTexts()
{
    QFETCH(QString, fileName);
    QFETCH(QStringList, mentions);

    QVERIFY(QDir::setCurrent(QStringLiteral(TYVOREL_DATA_DIR)));
    const QString text = ReadMemoText(fileName);

    // The button names are only found if the accented letters decoded rightly.
    for (const QString &mention : mentions)
        QVERIFY2(text.contains(mention), qPrintable(mention));
}

// Builds a QCoreApplication without a GUI, so these tests need no display. The class with Q_OBJECT
// stands in a source file, which is why its generated .moc is included after it.
QTEST_GUILESS_MAIN(TestDataFiles)
#include "tst_datafiles.moc"
