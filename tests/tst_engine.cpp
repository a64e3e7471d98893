// SPDX-License-Identifier: GPL-3.0-or-later
#include "ConversionCatalogue.h"
#include "Drill.h"
#include "DrillColors.h"
#include "IDrillView.h"
#include "RandomSource.h"

#include <QtTest>

#include <algorithm>
#include <stdexcept>

namespace {

// The length is passed explicitly because a string view need not end in a zero character.
QString Q(std::u16string_view text)
{
    return QString::fromUtf16(text.data(), qsizetype(text.size()));
}

// Not the shipped name: the drill must load whatever help file the window names.
constexpr std::u16string_view HelpFileName = u"nápověda pro test.txt";

// RecordingView throws this from LoadReportFromFile, and testCycle catches this type alone, so an
// exception of another type still fails the test instead of passing for a failed load.
struct FileMissing : std::runtime_error
{
    FileMissing() : std::runtime_error("help file missing") {}
};

// A window that remembers what it shows and logs every call in order.
class RecordingView final : public IDrillView
{
public:
    // The starting values differ from what the drill sets: no answer is chosen (-1) and colour 0
    // is none of the three answer colours, so a colour found later was set by a call. The commands
    // are named by pair index, from "Command0" to "Command21", which lets a report line show which
    // pair it was built from.
    RecordingView()
    {
        chosen.fill(-1);
        colors.fill(0);
        for (int pair = 0; pair < RowCount; ++pair)
            commands << QStringLiteral("Command%1").arg(pair);
    }

    // Rows count from 1 in the calls but from 0 in the arrays, hence row - 1 here and in the other
    // row methods. The texts are copied into QStrings, so the record does not depend on how long
    // the caller's views stay valid.
    void SetRowTexts(int row, std::u16string_view inputText, std::u16string_view outputText) override
    {
        calls << QStringLiteral("SetRowTexts %1").arg(row);
        rowTexts[row - 1] = {Q(inputText), Q(outputText)};
    }
    // A reset touches three things at once: the text in the box, the choice and the colour. The
    // tests look at each of them separately after a deal.
    void ResetAnswer(int row) override
    {
        calls << QStringLiteral("ResetAnswer %1").arg(row);
        boxTexts[row - 1] = Q(PromptText);
        chosen[row - 1] = -1;
        colors[row - 1] = clPrompt;
    }
    // The result is an index from 0 into the list of commands, or -1 when nothing is chosen, so it
    // can be compared directly with a pair index in Assignment.
    int GetAnswerIndex(int row) override
    {
        calls << QStringLiteral("GetAnswerIndex %1").arg(row);
        return chosen[row - 1];
    }
    void SetAnswerColor(int row, TColor color) override
    {
        calls << QStringLiteral("SetAnswerColor %1").arg(row);
        colors[row - 1] = color;
    }
    // An index outside the list gives an empty text rather than an access out of bounds;
    // checkWithShortCommandList relies on this. The call is logged in either case.
    std::u16string GetCommandText(int pairIndex) override
    {
        calls << QStringLiteral("GetCommandText %1").arg(pairIndex);
        return pairIndex >= 0 && pairIndex < commands.size() ? commands[pairIndex].toStdU16String() : std::u16string();
    }
    void ClearReport() override
    {
        calls << QStringLiteral("ClearReport");
        report.clear();
    }
    // This replaces the whole report with a single line, while AddReportLine appends. A second
    // check therefore starts a new report instead of growing the old one.
    void SetReportText(std::u16string_view text) override
    {
        calls << QStringLiteral("SetReportText");
        report = QStringList{Q(text)};
    }
    void AddReportLine(std::u16string_view text) override
    {
        calls << QStringLiteral("AddReportLine");
        report << Q(text);
    }
    // The call is logged before the throw, so a failed attempt still appears in the list of calls.
    // The report is left as it was at that moment, and no real file is read: helpLines stands for
    // its content.
    void LoadReportFromFile(std::u16string_view fileName) override
    {
        calls << QStringLiteral("LoadReportFromFile ") + Q(fileName);
        if (helpFileMissing)
            throw FileMissing();
        report = helpLines;
    }
    void ShowNotice(std::u16string_view text) override { calls << QStringLiteral("ShowNotice ") + Q(text); }

    // Tests that care only about a later step clear this list after their setup; otherwise the 46
    // calls of the first deal would stand in front.
    QStringList calls;
    QStringList report;
    QStringList commands;
    QStringList helpLines{QStringLiteral("Nápověda"), QStringLiteral("druhý řádek")};
    // Tests set this only after a first successful deal, because a deal loads the help file too.
    bool helpFileMissing = false;
    std::array<int, RowCount> chosen{};
    std::array<TColor, RowCount> colors{};
    std::array<QString, RowCount> boxTexts{};
    std::array<std::pair<QString, QString>, RowCount> rowTexts{};
};

// A fresh drill around a recording view, as the program has one.
struct DrillFixture
{
    // The seed is set in the body, once all members exist. With the default of 0 the first deal is
    // the one in DealFromSeedZero, which many tests use as their expected order.
    explicit DrillFixture(std::uint32_t seed = 0) { random.Seed = seed; }

    // The two halves of the value differ, so a test can tell that the seed came from the lower
    // one, 0x9ABCDEF0, and not from the upper one, 0x12345678.
    static std::uint64_t FixedClock() { return 0x1234'5678'9ABC'DEF0ull; }

    // Members are constructed in the order they are declared. The drill is given the random source
    // and the view and goes on using them after its construction, so both have to stand before it;
    // they are then also destroyed after it.
    RandomSource random{&FixedClock};
    RecordingView view;
    TDrill drill{random, view, HelpFileName};

    // Call this after a deal, since it copies the right answers out of Assignment. Rows 1 to
    // rightCount get their own pair and the rest get -1, so ChooseRight(5) leaves rows 6 to 22
    // without an answer. It writes to the view directly and leaves no trace in the list of calls.
    void ChooseRight(int rightCount)
    {
        for (int row = 1; row <= RowCount; ++row)
            view.chosen[row - 1] = row <= rightCount ? drill.Assignment[row - 1] : -1;
    }
};

// QCOMPARE can print the elements of a QList when a comparison fails, which makes a wrong deal
// readable in the log.
QList<int> ToList(const std::array<std::int32_t, RowCount> &values)
{
    return QList<int>(values.begin(), values.end());
}

// How many draws took the seed from `from` to `to`.
int DrawsBetween(std::uint32_t from, std::uint32_t to)
{
    RandomSource counter;
    counter.Seed = from;
    // The seed is compared before each step, so equal seeds give 0 and the largest count that can
    // be returned is 999. If the target does not turn up by then the result is -1, which no test
    // expects.
    for (int draws = 0; draws < 1000; ++draws) {
        if (counter.Seed == to)
            return draws;
        // The range does not matter here, because a draw moves the seed by one step whatever the
        // range is; nextRandom checks that.
        counter.NextRandom(1);
    }
    return -1;
}

// The position is the row less one and the value is the pair: row 1 holds pair 0, row 2 pair 18,
// row 22 pair 2. It follows the draws listed in nextRandom_data, 0, 0, 18, 4, 6 and so on, with
// repeated values left out.
const QList<int> DealFromSeedZero{0, 18, 4, 6, 14, 7, 3, 8, 9, 1, 10, 20, 17, 15, 5, 19, 21, 11, 13, 16, 12, 2};

// What a completed deal asks of the view, in order.
QStringList ExpectedDealCalls()
{
    // The help file is loaded before any row is touched, which is why a failed load can leave the
    // rows alone. Then come all 22 texts, and only after them all 22 resets, making 46 calls in
    // total.
    QStringList calls{QStringLiteral("ClearReport"), QStringLiteral("LoadReportFromFile ") + Q(HelpFileName)};
    for (int row = 1; row <= RowCount; ++row)
        calls << QStringLiteral("SetRowTexts %1").arg(row);
    for (int row = 1; row <= RowCount; ++row)
        calls << QStringLiteral("ResetAnswer %1").arg(row);
    return calls;
}

// How a check opens: each row's choice is read and its box coloured before the next row.
QStringList ExpectedColourCalls()
{
    QStringList calls;
    for (int row = 1; row <= RowCount; ++row)
        calls << QStringLiteral("GetAnswerIndex %1").arg(row) << QStringLiteral("SetAnswerColor %1").arg(row);
    return calls;
}

} // namespace

// Each test builds its own DrillFixture or RandomSource, so no state passes from one test to
// another and they can run singly or in any order. The usual path is to deal from a known seed,
// put choices into the view, ask the drill to check or to deal again, and compare the view's
// record with the expected calls, texts and colours. The slots ending in _data supply the rows for
// the slot of the same name.
class TestEngine : public QObject
{
    Q_OBJECT

private slots:
    void catalogue_data();
    void catalogue();
    void catalogueHasDistinctPairs();
    void answerColours();
    void nextRandom_data();
    void nextRandom();
    void nextRandomStaysInRange();
    void reseedTakesLowerBitsOfClock();
    void deal_data();
    void deal();
    void dealCallsViewInOrder();
    void dealResetsCheckedBoxes();
    void failedDealChangesNothingButReport();
    void check_data();
    void check();
    void checkReport();
    void checkCallOrder();
    void checkTwiceGivesSameReport();
    void checkWithShortCommandList();
    void checkBeforeFirstDeal();
    void testCycle_data();
    void testCycle();
    void checkThenTwoNewTests();
};

// The texts are written out rather than taken from the catalogue, so a reordered or altered entry
// fails here. The order matters because a pair's index is also the index of its command in the
// list of answers.
void TestEngine::catalogue_data()
{
    QTest::addColumn<int>("pairIndex");
    QTest::addColumn<QString>("inputType");
    QTest::addColumn<QString>("outputType");

    QTest::addRow("pair 0") << 0 << QStringLiteral("celé číslo") << QStringLiteral("desetinné číslo");
    QTest::addRow("pair 1") << 1 << QStringLiteral("desetinné číslo") << QStringLiteral("celé číslo");
    QTest::addRow("pair 2") << 2 << QStringLiteral("celé číslo") << QStringLiteral("znakový řetězec");
    QTest::addRow("pair 3") << 3 << QStringLiteral("desetinné číslo") << QStringLiteral("znakový řetězec");
    QTest::addRow("pair 4") << 4 << QStringLiteral("desetinné číslo") << QStringLiteral("form. znak. řetězec");
    QTest::addRow("pair 5") << 5 << QStringLiteral("měna") << QStringLiteral("znakový řetězec");
    QTest::addRow("pair 6") << 6 << QStringLiteral("měna") << QStringLiteral("form. znakový řetězec");
    QTest::addRow("pair 7") << 7 << QStringLiteral("datum") << QStringLiteral("znakový řetězec");
    QTest::addRow("pair 8") << 8 << QStringLiteral("čas") << QStringLiteral("znakový řetězec");
    QTest::addRow("pair 9") << 9 << QStringLiteral("datum a čas") << QStringLiteral("znakový řetězec");
    QTest::addRow("pair 10") << 10 << QStringLiteral("znakový řetězec") << QStringLiteral("celé číslo");
    QTest::addRow("pair 11") << 11 << QStringLiteral("znakový řetězec") << QStringLiteral("desetinné číslo");
    QTest::addRow("pair 12") << 12 << QStringLiteral("znakový řetězec") << QStringLiteral("měna");
    QTest::addRow("pair 13") << 13 << QStringLiteral("znakový řetězec") << QStringLiteral("datum");
    QTest::addRow("pair 14") << 14 << QStringLiteral("znakový řetězec") << QStringLiteral("čas");
    QTest::addRow("pair 15") << 15 << QStringLiteral("znakový řetězec") << QStringLiteral("datum a čas");
    QTest::addRow("pair 16") << 16 << QStringLiteral("znak") << QStringLiteral("hodnota ASCII");
    QTest::addRow("pair 17") << 17 << QStringLiteral("hodnota ASCII") << QStringLiteral("znak");
    QTest::addRow("pair 18") << 18 << QStringLiteral("číslo") << QStringLiteral("řetězec (procedura)");
    QTest::addRow("pair 19") << 19 << QStringLiteral("řetězec") << QStringLiteral("číslo s ošetřením");
    QTest::addRow("pair 20") << 20 << QStringLiteral("celé číslo") << QStringLiteral("číslo hexadecimálně");
    QTest::addRow("pair 21") << 21 << QStringLiteral("stupně") << QStringLiteral("radiány");
}

void TestEngine::catalogue()
{
    QFETCH(int, pairIndex);
    QFETCH(QString, inputType);
    QFETCH(QString, outputType);

    // at() throws on an index outside the catalogue, where the plain index operator would read
    // past its end.
    const TConversionPair &pair = ConversionPairs.at(std::size_t(pairIndex));
    QCOMPARE(Q(pair.InputType), inputType);
    QCOMPARE(Q(pair.OutputType), outputType);
}

void TestEngine::catalogueHasDistinctPairs()
{
    // The size is checked first because the loops below index the catalogue up to RowCount without
    // a bounds check. They compare 22 * 21 / 2 = 231 couples; a difference in either text is
    // enough, so pairs 0 and 2 may share their input type.
    QCOMPARE(ConversionPairs.size(), std::size_t(22));
    // Every pair is a different conversion, even where the two texts repeat elsewhere.
    for (int first = 0; first < RowCount; ++first)
        for (int second = first + 1; second < RowCount; ++second)
            QVERIFY2(ConversionPairs[first].InputType != ConversionPairs[second].InputType ||
                         ConversionPairs[first].OutputType != ConversionPairs[second].OutputType,
                     qPrintable(QStringLiteral("pairs %1 and %2").arg(first).arg(second)));
}

// The other tests compare colours with the named constants and would not notice a changed value.
// Only here are the numbers themselves fixed.
void TestEngine::answerColours()
{
    QCOMPARE(clPrompt, TColor(0xC8FFFF));
    QCOMPARE(clRight, TColor(0xC8FFC8));
    QCOMPARE(clWrong, TColor(0xC8C8FF));
}

void TestEngine::nextRandom_data()
{
    QTest::addColumn<quint32>("seed");
    QTest::addColumn<quint32>("range");
    QTest::addColumn<QList<quint32>>("expected");

    // One step multiplies the seed by 134775813 and adds 1, and the result is the seed times the
    // range, divided by 2^32. From 0 the seed becomes 1 and then 134775814. Times 22 both stay
    // below 2^32 and give 0, while times 256 the second gives 8, as the next row expects.
    QTest::addRow("range 22 from 0") << 0u << 22u << QList<quint32>{0, 0, 18, 4, 6, 14, 7, 3, 8, 9, 1, 10};
    QTest::addRow("range 256 from 0") << 0u << 256u << QList<quint32>{0, 8, 220, 51, 69};
    QTest::addRow("range 1 from 0") << 0u << 1u << QList<quint32>{0, 0, 0};
    // 0xFFFFFFFF * 134775813 + 1, kept to 32 bits, is 2^32 - 134775812 = 4160191484. With range
    // 256 the result is the top byte of that number, 0xF7.
    QTest::addRow("wraps past 2^32") << 0xFFFFFFFFu << 256u << QList<quint32>{0xF7};
}

void TestEngine::nextRandom()
{
    QFETCH(quint32, seed);
    QFETCH(quint32, range);
    QFETCH(QList<quint32>, expected);

    RandomSource random;
    random.Seed = seed;
    QList<quint32> drawn;
    for (qsizetype i = 0; i < expected.size(); ++i)
        drawn << random.NextRandom(range);
    QCOMPARE(drawn, expected);

    // Every draw is one step of the generator, whatever the range.
    RandomSource other;
    other.Seed = seed;
    for (qsizetype i = 0; i < expected.size(); ++i)
        other.NextRandom(256);
    QCOMPARE(random.Seed, other.Seed);
    // A range of 1 yields only zeros, so the drawn values alone could not show that the generator
    // moved at all.
    QVERIFY(random.Seed != seed);
}

void TestEngine::nextRandomStaysInRange()
{
    // The largest state, 0xFFFFFFFF, gives the largest result: range - 1, never range.
    std::uint32_t inverse = 134775813u;
    // This finds the number which, multiplied by 134775813, gives 1 in 32-bit arithmetic. An odd
    // number is its own inverse in the lowest 3 bits, and each round doubles the count of right
    // bits: 6, 12, 24, 48. Four rounds thus cover 32 bits and the fifth changes nothing. The
    // arithmetic must stay unsigned, since it relies on wrapping.
    for (int i = 0; i < 5; ++i)
        inverse *= 2u - 134775813u * inverse;
    // This runs one step backwards: the seed sought satisfies seed * 134775813 + 1 = 0xFFFFFFFF,
    // so 1 is subtracted and the rest multiplied by the inverse.
    const std::uint32_t beforeLargest = (0xFFFFFFFFu - 1u) * inverse;
    for (std::uint32_t range : {1u, 22u, 256u}) {
        RandomSource random;
        random.Seed = beforeLargest;
        // For range 22 the product is 22 * 2^32 - 22, and dividing by 2^32 leaves 21.
        QCOMPARE(random.NextRandom(range), range - 1);
        QCOMPARE(random.Seed, 0xFFFFFFFFu);
    }
}

void TestEngine::reseedTakesLowerBitsOfClock()
{
    RandomSource random(&DrillFixture::FixedClock);
    // A seed and a draw come first so that there is an earlier state to replace. The result must
    // depend on the clock alone, not on a mixture with that state.
    random.Seed = 7;
    random.NextRandom(22);
    random.ReseedFromClock();
    QCOMPARE(random.Seed, 0x9ABCDEF0u);

    // The real clock runs fast enough that two reads differ.
    RandomSource clocked;
    clocked.ReseedFromClock();
    const std::uint32_t first = clocked.Seed;
    bool changed = false;
    // Two reads may fall within the same tick, so the test tries up to 1000 times and stops at the
    // first change instead of requiring the second read to differ.
    for (int i = 0; i < 1000 && !changed; ++i) {
        clocked.ReseedFromClock();
        changed = clocked.Seed != first;
    }
    QVERIFY(changed);
}

void TestEngine::deal_data()
{
    QTest::addColumn<quint32>("seed");
    QTest::addColumn<QList<int>>("pairs");
    QTest::addColumn<int>("draws");

    // A draw that repeats a pair already dealt is thrown away. Of the 83 draws 22 are kept, so 61
    // were repeats.
    QTest::addRow("seed 0") << 0u << DealFromSeedZero << 83;
    // The first two draws from seed 0 are both 0; starting one step later skips the repeat.
    QTest::addRow("seed 1") << 1u << DealFromSeedZero << 82;
}

void TestEngine::deal()
{
    QFETCH(quint32, seed);
    QFETCH(QList<int>, pairs);
    QFETCH(int, draws);

    DrillFixture fixture(seed);
    // Neither belongs to the deal: values a fresh drill would not have show that it leaves them alone.
    fixture.drill.CheckDone = 1;
    fixture.drill.Score = 55;
    fixture.drill.GenerateAssignment();

    QCOMPARE(ToList(fixture.drill.Assignment), pairs);
    QCOMPARE(DrawsBetween(seed, fixture.random.Seed), draws);
    for (int row = 1; row <= RowCount; ++row) {
        const TConversionPair &pair = ConversionPairs[pairs[row - 1]];
        QCOMPARE(fixture.view.rowTexts[row - 1].first, Q(pair.InputType));
        QCOMPARE(fixture.view.rowTexts[row - 1].second, Q(pair.OutputType));
    }
    // Row 2 holds pair 18. Its text is spelled out here because the loop above takes its expected
    // texts from the same catalogue the drill uses.
    QCOMPARE(fixture.view.rowTexts[1].second, QStringLiteral("řetězec (procedura)"));
    QCOMPARE(fixture.view.report, fixture.view.helpLines);
    QCOMPARE(fixture.drill.CheckDone, 1);
    QCOMPARE(fixture.drill.Score, 55);

    // Any seed gives a permutation.
    for (std::uint32_t other : {2u, 12345u, 0xDEADBEEFu}) {
        // The same drill deals again, so this also shows that a deal does not depend on the
        // assignment it replaces.
        fixture.random.Seed = other;
        fixture.drill.GenerateAssignment();
        // auto makes a copy here, so sorting does not disturb the drill's own order. Sorted, a
        // permutation has to read 0, 1, 2 up to 21; a repeated or absent pair would shift the
        // values.
        auto sorted = fixture.drill.Assignment;
        std::sort(sorted.begin(), sorted.end());
        for (int pair = 0; pair < RowCount; ++pair)
            QCOMPARE(sorted[pair], pair);
    }
}

void TestEngine::dealCallsViewInOrder()
{
    DrillFixture fixture;
    fixture.drill.GenerateAssignment();

    // The whole list is compared, so an extra call fails the test just as a wrong order does.
    QCOMPARE(fixture.view.calls, ExpectedDealCalls());
}

void TestEngine::dealResetsCheckedBoxes()
{
    DrillFixture fixture;
    fixture.drill.GenerateAssignment();
    // After the check, rows 1 to 10 are coloured right and rows 11 to 22 wrong. No box still has
    // the prompt colour, so the second deal has to reset all of them for the test to pass.
    fixture.ChooseRight(10);
    fixture.drill.CheckAnswers();
    fixture.drill.GenerateAssignment();

    for (int row = 0; row < RowCount; ++row) {
        QCOMPARE(fixture.view.colors[row], clPrompt);
        QCOMPARE(fixture.view.chosen[row], -1);
        // The prompt is spelled out because ResetAnswer fills the box from PromptText; comparing
        // with that constant would not notice a changed wording.
        QCOMPARE(fixture.view.boxTexts[row], QStringLiteral("Zadejte příkaz"));
    }
    QCOMPARE(fixture.view.report, fixture.view.helpLines);
}

void TestEngine::failedDealChangesNothingButReport()
{
    DrillFixture fixture;
    fixture.drill.GenerateAssignment();
    // Five right answers give a mixture of colours and choices, so both an unwanted reset and an
    // unwanted recolouring would show. The copies below are taken after the check, just before the
    // load is made to fail.
    fixture.ChooseRight(5);
    fixture.drill.CheckAnswers();
    const auto assignment = fixture.drill.Assignment;
    const auto colors = fixture.view.colors;
    const auto chosen = fixture.view.chosen;
    const std::uint32_t seed = fixture.random.Seed;

    fixture.view.helpFileMissing = true;
    fixture.view.calls.clear();
    QVERIFY_THROWS_EXCEPTION(FileMissing, fixture.drill.GenerateAssignment());

    QCOMPARE(fixture.view.calls,
             (QStringList{QStringLiteral("ClearReport"), QStringLiteral("LoadReportFromFile ") + Q(HelpFileName)}));
    // ClearReport has run by the time the load throws, so the earlier report is gone. That loss is
    // the one change the caller sees.
    QVERIFY(fixture.view.report.isEmpty());
    QCOMPARE(fixture.drill.Assignment, assignment);
    QCOMPARE(fixture.view.colors, colors);
    QCOMPARE(fixture.view.chosen, chosen);
    // An unchanged seed shows that no pair was drawn before the load succeeded.
    QCOMPARE(fixture.random.Seed, seed);
}

void TestEngine::check_data()
{
    QTest::addColumn<int>("rightCount");
    QTest::addColumn<int>("percent");
    QTest::addColumn<QString>("verdict");

    // Each text starts with the percent sign because the check puts the number directly in front
    // of it.
    const QString low = QStringLiteral("% shodu se správnými odpověďmi. Nevyhovující výsledky.");
    const QString poor = QStringLiteral("% shodu se správnými odpověďmi. Velmi špatné výsledky.");
    const QString weak = QStringLiteral("% shodu se správnými odpověďmi. Ještě slabé výsledky.");
    const QString good = QStringLiteral("% shodu se správnými odpověďmi. Vyhovující výsledky.");

    // The percentage is cut down, not rounded: 1 right of 22 is 4.5 and gives 4, 16 right is 72.7
    // and gives 72. The rows cover both sides of each change of verdict: 15 and 16, 17 and 18, 20
    // and 21. The sign is doubled in the row names because addRow reads them as printf formats.
    QTest::addRow("none chosen -> 0 %%") << 0 << 0 << low;
    QTest::addRow("1 right -> 4 %%") << 1 << 4 << low;
    QTest::addRow("15 right -> 68 %%") << 15 << 68 << low;
    QTest::addRow("16 right -> 72 %%") << 16 << 72 << poor;
    QTest::addRow("17 right -> 77 %%") << 17 << 77 << poor;
    QTest::addRow("18 right -> 81 %%") << 18 << 81 << weak;
    QTest::addRow("20 right -> 90 %%") << 20 << 90 << weak;
    QTest::addRow("21 right -> 95 %%") << 21 << 95 << good;
    QTest::addRow("all right -> 100 %%") << 22 << 100 << good;
}

void TestEngine::check()
{
    QFETCH(int, rightCount);
    QFETCH(int, percent);
    QFETCH(QString, verdict);

    DrillFixture fixture;
    fixture.drill.GenerateAssignment();
    fixture.ChooseRight(rightCount);
    fixture.drill.CheckAnswers();

    QCOMPARE(fixture.drill.Score, percent);
    // A full report has a heading, two spacer lines, 22 commands, another spacer and the verdict.
    // The command of row n is therefore at index 2 + n and the verdict at index 26.
    QCOMPARE(fixture.view.report.size(), 27);
    QCOMPARE(fixture.view.report.last(), QStringLiteral("Vaše volba vykazuje %1").arg(percent) + verdict);
    // A row without a choice is coloured wrong, the same as a row with a wrong choice.
    for (int row = 1; row <= RowCount; ++row)
        QCOMPARE(fixture.view.colors[row - 1], row <= rightCount ? clRight : clWrong);
    // The check reads choices, never changes them.
    for (int row = 1; row <= RowCount; ++row)
        QCOMPARE(fixture.view.chosen[row - 1], row <= rightCount ? fixture.drill.Assignment[row - 1] : -1);
}

void TestEngine::checkReport()
{
    DrillFixture fixture;
    fixture.drill.GenerateAssignment();
    fixture.ChooseRight(22);
    // An item beyond the catalogue is never right, nor is a wrong pair.
    fixture.view.chosen[0] = 22;
    // Row 2 holds pair 18, so 19 is chosen. The remainder keeps the index within the catalogue, as
    // pair 21 would turn into 0.
    fixture.view.chosen[1] = (fixture.drill.Assignment[1] + 1) % RowCount;
    fixture.drill.CheckAnswers();

    QStringList expected{QStringLiteral("SPRÁVNÉ ODPOVĚDI:"), QStringLiteral(" "), QStringLiteral(" ")};
    // The report lists the right command of each row, not the one chosen: row 2 reads Command18
    // although 19 was chosen. With two rows spoiled 20 are right, which gives 90 %.
    for (int row = 1; row <= RowCount; ++row)
        expected << QStringLiteral("\t%1\tCommand%2").arg(row).arg(DealFromSeedZero[row - 1]);
    expected << QStringLiteral(" ")
             << QStringLiteral("Vaše volba vykazuje 90% shodu se správnými odpověďmi. Ještě slabé výsledky.");
    QCOMPARE(fixture.view.report, expected);
    QCOMPARE(fixture.view.colors[0], clWrong);
    QCOMPARE(fixture.view.colors[1], clWrong);
    QCOMPARE(fixture.view.colors[2], clRight);
}

void TestEngine::checkCallOrder()
{
    DrillFixture fixture;
    fixture.drill.GenerateAssignment();
    fixture.view.calls.clear();
    fixture.drill.CheckAnswers();

    QStringList expected = ExpectedColourCalls();
    // SetReportText writes the heading and the two lines after it are spacers. The last two calls
    // below are the closing spacer and the verdict. Nothing is written until all rows have been
    // coloured.
    expected << QStringLiteral("SetReportText") << QStringLiteral("AddReportLine") << QStringLiteral("AddReportLine");
    for (int row = 1; row <= RowCount; ++row)
        expected << QStringLiteral("GetCommandText %1").arg(DealFromSeedZero[row - 1])
                 << QStringLiteral("AddReportLine");
    expected << QStringLiteral("AddReportLine") << QStringLiteral("AddReportLine");
    QCOMPARE(fixture.view.calls, expected);
}

void TestEngine::checkTwiceGivesSameReport()
{
    DrillFixture fixture;
    fixture.drill.GenerateAssignment();
    fixture.ChooseRight(16);
    fixture.drill.CheckAnswers();
    const QStringList firstReport = fixture.view.report;
    fixture.drill.CheckAnswers();
    QCOMPARE(fixture.view.report, firstReport);
    QCOMPARE(fixture.drill.Score, 72);

    // A changed answer moves the score and the verdict, never the list of commands.
    fixture.view.chosen[0] = -1;
    fixture.drill.CheckAnswers();
    QCOMPARE(fixture.drill.Score, 68);
    QCOMPARE(fixture.view.colors[0], clWrong);
    // The first 26 lines run from the heading to the closing spacer; only the verdict, at index
    // 26, may differ.
    QCOMPARE(fixture.view.report.mid(0, 26), firstReport.mid(0, 26));
    QVERIFY(fixture.view.report.last().endsWith(QStringLiteral("Nevyhovující výsledky.")));
}

void TestEngine::checkWithShortCommandList()
{
    DrillFixture fixture;
    fixture.drill.GenerateAssignment();
    // Commands 0 to 9 stay. The 12 rows whose pair is 10 or higher get an empty command, but they
    // keep their line and their number, so the later rows do not move up.
    fixture.view.commands.resize(10);
    fixture.drill.CheckAnswers();

    for (int row = 1; row <= RowCount; ++row) {
        const int pair = DealFromSeedZero[row - 1];
        const QString line = fixture.view.report[2 + row];
        if (pair < 10)
            QCOMPARE(line, QStringLiteral("\t%1\tCommand%2").arg(row).arg(pair));
        else
            QCOMPARE(line, QStringLiteral("\t%1\t").arg(row));
    }
    QVERIFY(fixture.view.report.last().startsWith(QStringLiteral("Vaše volba vykazuje 0%")));
}

void TestEngine::checkBeforeFirstDeal()
{
    // Until a deal completes every row stands for pair 0.
    DrillFixture fixture;
    // Assignment holds zeros before a deal, so choosing item 0 in each row counts as right
    // everywhere and the score is 100.
    fixture.view.chosen.fill(0);
    fixture.drill.CheckAnswers();
    QCOMPARE(fixture.drill.Score, 100);
    for (int row = 1; row <= RowCount; ++row)
        QCOMPARE(fixture.view.report[2 + row], QStringLiteral("\t%1\tCommand0").arg(row));
}

void TestEngine::testCycle_data()
{
    // A row gives the state before, the request and whether the load fails, followed by the calls,
    // the exception and the state expected after. For a check expectedCalls holds only the opening
    // calls, for a new test the complete list.
    QTest::addColumn<int>("checkDoneBefore");
    QTest::addColumn<QString>("request");
    QTest::addColumn<bool>("helpFileMissing");
    QTest::addColumn<QStringList>("expectedCalls");
    QTest::addColumn<bool>("throws");
    QTest::addColumn<bool>("dealt");
    QTest::addColumn<int>("checkDoneAfter");

    const QString load = QStringLiteral("LoadReportFromFile ") + Q(HelpFileName);
    const QString notice = QStringLiteral("ShowNotice Nebyl proveden test");
    const QStringList dealCalls = ExpectedDealCalls();
    const QStringList checkCalls = ExpectedColourCalls();

    QTest::addRow("0, check") << 0 << "check" << false << checkCalls << false << false << 1;
    QTest::addRow("1, check again") << 1 << "check" << false << checkCalls << false << false << 1;
    // Without a check since the last deal, a new test is refused: the notice appears, the help
    // text is loaded again and the assignment stays.
    QTest::addRow("0, new test -> notice")
        << 0 << "new test" << false << QStringList{notice, load} << false << false << 0;
    // The help file is loaded twice here, once at the start of the deal and once more after it.
    QTest::addRow("1, new test -> deal") << 1 << "new test" << false << dealCalls + QStringList{load} << false << true
                                         << 0;
    // The deal fails before anything is dealt and CheckDone stays 1, so a later request can still
    // deal instead of showing the notice.
    QTest::addRow("1, new test, help missing")
        << 1 << "new test" << true << QStringList{QStringLiteral("ClearReport"), load} << true << false << 1;
    QTest::addRow("0, new test, help missing")
        << 0 << "new test" << true << QStringList{notice, load} << true << false << 0;
}

void TestEngine::testCycle()
{
    QFETCH(int, checkDoneBefore);
    QFETCH(QString, request);
    QFETCH(bool, helpFileMissing);
    QFETCH(QStringList, expectedCalls);
    QFETCH(bool, throws);
    QFETCH(bool, dealt);
    QFETCH(int, checkDoneAfter);

    DrillFixture fixture(0);
    fixture.drill.GenerateAssignment();
    const auto before = fixture.drill.Assignment;
    // The state is set directly, so each row starts exactly where its name says, without the calls
    // or colours a real check would add.
    fixture.drill.CheckDone = checkDoneBefore;
    fixture.view.helpFileMissing = helpFileMissing;
    fixture.view.calls.clear();
    // Seed 99 is neither the one left by the first deal nor the one the fixed clock gives, so a
    // request that did not reseed can be told apart below.
    fixture.random.Seed = 99;

    bool threw = false;
    try {
        if (request == QLatin1String("check"))
            fixture.drill.CheckRequest();
        else
            fixture.drill.NewTestRequest();
    } catch (const FileMissing &) {
        threw = true;
    }

    QCOMPARE(threw, throws);
    QCOMPARE(fixture.view.calls.mid(0, expectedCalls.size()), expectedCalls);
    // A check goes on to write its report after the colouring calls, so its list is longer than
    // the expected part. A new test must make no further call.
    if (request != QLatin1String("check"))
        QCOMPARE(fixture.view.calls.size(), expectedCalls.size());
    QCOMPARE(fixture.drill.CheckDone, checkDoneAfter);
    if (request == QLatin1String("new test")) {
        // Every new-test request reseeds; a deal then draws from the fresh seed.
        RandomSource reseeded(&DrillFixture::FixedClock);
        reseeded.ReseedFromClock();
        const int draws = DrawsBetween(reseeded.Seed, fixture.random.Seed);
        // A deal needs at least one draw for each of the 22 rows. Without a deal the seed has to
        // be exactly the fresh one, also when the load failed.
        if (dealt)
            QVERIFY(draws >= RowCount);
        else
            QCOMPARE(draws, 0);
    }
    QCOMPARE(fixture.drill.Assignment != before, dealt);
}

void TestEngine::checkThenTwoNewTests()
{
    DrillFixture fixture;
    fixture.drill.GenerateAssignment();
    // CheckDone is set here by a real check, not by hand as in testCycle. The first new test uses
    // it up, so the second one is refused.
    fixture.drill.CheckRequest();
    fixture.view.calls.clear();
    fixture.drill.NewTestRequest();
    QVERIFY(!fixture.view.calls.contains(QStringLiteral("ShowNotice Nebyl proveden test")));
    QCOMPARE(fixture.view.report, fixture.view.helpLines);
    QCOMPARE(fixture.drill.CheckDone, 0);

    fixture.view.calls.clear();
    fixture.drill.NewTestRequest();
    QCOMPARE(fixture.view.calls.first(), QStringLiteral("ShowNotice Nebyl proveden test"));
}

// This main creates no application object, as the drill and the recording view need none. The moc
// file is included below because the class with Q_OBJECT is declared in a source file, not in a
// header.
QTEST_APPLESS_MAIN(TestEngine)
#include "tst_engine.moc"
