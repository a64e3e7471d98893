// SPDX-License-Identifier: GPL-3.0-or-later
#include "Application.h"
#include "SystemColors.h"
#include "WindowFixture.h"

#include <QGroupBox>
#include <QLabel>
#include <QAbstractItemView>
#include <QPushButton>
#include <QtTest>

#include <cmath>
#include <map>

// Every text of the window stays readable whatever palette the desktop brings: the contrast
// of text to background, read on grabbed pixels, is at least 4.5:1 (the WCAG level for
// body text). The decorations keep their fixed colours on the light window colour.
class TestColours : public QObject
{
    Q_OBJECT

private slots:
    void textIsReadable_data();
    void textIsReadable();
    void selectedItemOfOpenList_data();
    void selectedItemOfOpenList();
    void decorationsOnTheLightWindow_data();
    void decorationsOnTheLightWindow();
    void cleanupTestCase();

private:
    // The contrast of text on its background, kept as the lowest seen under this palette.
    double NoteContrast(const QColor &text, const QColor &background, const QString &paletteName);

    std::map<QString, double> m_lowestRatio;
};

namespace {

// What the platform gave before the program set anything up: under a desktop theme, the
// desktop's own scheme.
QPalette DesktopPalette;

QPalette MakePalette(QColor window, QColor text, QColor base, QColor highlight, QColor highlightedText)
{
    QPalette palette(window);
    for (QPalette::ColorRole role :
         {QPalette::WindowText, QPalette::Text, QPalette::ButtonText, QPalette::ToolTipText, QPalette::BrightText})
        palette.setColor(role, text);
    palette.setColor(QPalette::Button, window);
    palette.setColor(QPalette::Base, base);
    palette.setColor(QPalette::AlternateBase, base);
    palette.setColor(QPalette::ToolTipBase, window);
    palette.setColor(QPalette::Highlight, highlight);
    palette.setColor(QPalette::HighlightedText, highlightedText);
    return palette;
}

// The colours of a common dark desktop scheme, and a high-contrast one.
QPalette DarkPalette()
{
    return MakePalette(QColor(0x31, 0x36, 0x3b), QColor(0xfc, 0xfc, 0xfc), QColor(0x23, 0x26, 0x29),
                       QColor(0x3d, 0xae, 0xe9), QColor(0xfc, 0xfc, 0xfc));
}

QPalette HighContrastPalette()
{
    return MakePalette(Qt::black, Qt::white, Qt::black, QColor(0x1a, 0xeb, 0xff), Qt::black);
}

// A desktop scheme reaches widgets as the application's palette and, from some platform
// themes, as palettes of their own for the kinds of control.
void BringDesktopScheme(const QPalette &palette)
{
    QApplication::setPalette(palette);
    for (const char *kind : {"QLineEdit", "QComboBox", "QPlainTextEdit", "QAbstractButton", "QPushButton", "QGroupBox",
                             "QLabel", "QTextEdit", "QMessageBoxLabel"})
        QApplication::setPalette(palette, kind);
}

double Luminance(QColor colour)
{
    const auto channel = [](double value) {
        value /= 255.0;
        return value <= 0.04045 ? value / 12.92 : std::pow((value + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * channel(colour.red()) + 0.7152 * channel(colour.green()) + 0.0722 * channel(colour.blue());
}

double ContrastRatio(QColor first, QColor second)
{
    const double a = Luminance(first);
    const double b = Luminance(second);
    return (std::max(a, b) + 0.05) / (std::min(a, b) + 0.05);
}

struct TextColours
{
    QColor background;
    QColor text;
};

// In a grabbed area the background is the commonest colour, and the text the pixel that
// stands out from it most (antialiased edges stand out less than a glyph's core).
TextColours ReadText(const QImage &image, QRect logicalArea)
{
    const qreal ratio = image.devicePixelRatio();
    const QRect area =
        QRect((QPointF(logicalArea.topLeft()) * ratio).toPoint(), (QSizeF(logicalArea.size()) * ratio).toSize()) &
        image.rect();
    std::map<QRgb, int> counts;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            ++counts[image.pixel(x, y)];
    QRgb commonest = 0;
    int most = -1;
    for (const auto &[rgb, count] : counts)
        if (count > most) {
            commonest = rgb;
            most = count;
        }
    TextColours colours{QColor(commonest), QColor(commonest)};
    for (const auto &[rgb, count] : counts)
        if (ContrastRatio(QColor(rgb), colours.background) > ContrastRatio(colours.text, colours.background))
            colours.text = QColor(rgb);
    return colours;
}

QRect Inside(const QWidget *widget, int margin)
{
    return widget->rect().adjusted(margin, margin, -margin, -margin);
}

enum class Palette { Desktop, Dark, HighContrast };

// The program starts on a desktop with this scheme.
void StartUnder(Palette palette)
{
    BringDesktopScheme(palette == Palette::Dark           ? DarkPalette()
                       : palette == Palette::HighContrast ? HighContrastPalette()
                                                          : DesktopPalette);
    SetUpApplication();
}

constexpr std::pair<const char *, Palette> Palettes[] = {
    {"desktop", Palette::Desktop}, {"dark", Palette::Dark}, {"high contrast", Palette::HighContrast}};

// One row per desktop scheme, for the tests that look at the window once per scheme.
void AddPaletteRows()
{
    QTest::addColumn<Palette>("palette");
    for (const auto &[name, palette] : Palettes)
        QTest::addRow("%s", name) << palette;
}

} // namespace

Q_DECLARE_METATYPE(Palette)

void TestColours::textIsReadable_data()
{
    QTest::addColumn<Palette>("palette");
    QTest::addColumn<QString>("text");

    const QStringList texts{"input field",       "output field",  "answer box, prompt", "answer box, right",
                            "answer box, wrong", "report area",   "instructions area",  "check button",
                            "new-test button",   "frame caption", "note label"};
    for (const auto &[name, palette] : Palettes)
        for (const QString &text : texts)
            QTest::addRow("%s: %s", name, qPrintable(text)) << palette << text;
}

void TestColours::textIsReadable()
{
    QFETCH(Palette, palette);
    QFETCH(QString, text);

    if (palette == Palette::Desktop && qEnvironmentVariableIsSet("TYVOREL_DESKTOP_IS_DARK")) {
        // Without this the run under a dark desktop theme could pass on a light default.
        QVERIFY2(DesktopPalette.color(QPalette::Window).lightness() < 100, "the desktop theme gave no dark scheme");
        QVERIFY(DesktopPalette.color(QPalette::Text).lightness() > 155);
    }
    StartUnder(palette);
    WindowFixture fixture;
    fixture.Build();
    TForm1 &form = *fixture.form;
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    TAnswerBox *box = form.ComboBox(1);
    if (text.endsWith(QLatin1String("right")))
        form.SetAnswerColor(1, clRight);
    else if (text.endsWith(QLatin1String("wrong")))
        form.SetAnswerColor(1, clWrong);

    const std::map<QString, std::pair<QWidget *, QRect>> areas{
        {"input field", {form.Edit(3), Inside(form.Edit(3), 3)}},
        {"output field", {form.Edit(25), Inside(form.Edit(25), 3)}},
        {"answer box, prompt", {box, box->lineEdit()->geometry()}},
        {"answer box, right", {box, box->lineEdit()->geometry()}},
        {"answer box, wrong", {box, box->lineEdit()->geometry()}},
        {"report area", {form.Memo1, form.Memo1->viewport()->geometry()}},
        {"instructions area", {form.Memo2, form.Memo2->viewport()->geometry()}},
        {"check button", {form.Button2, Inside(form.Button2, 3)}},
        {"new-test button", {form.Button1, Inside(form.Button1, 3)}},
        {"frame caption",
         {form.GroupBox1, QRect(0, 0, form.GroupBox1->width(), form.GroupBox1->fontMetrics().height())}},
        {"note label", {form.Label4, form.Label4->rect()}},
    };
    const auto &[widget, area] = areas.at(text);
    const TextColours colours = ReadText(widget->grab().toImage(), area);
    const double ratio = NoteContrast(colours.text, colours.background,
                                      QString::fromLatin1(QTest::currentDataTag()).section(QLatin1Char(':'), 0, 0));

    QVERIFY2(ratio >= 4.5, qPrintable(QStringLiteral("%1 on %2: %3:1")
                                          .arg(colours.text.name(), colours.background.name())
                                          .arg(ratio, 0, 'f', 2)));
    // The fixed backgrounds are exact.
    if (text.startsWith(QLatin1String("answer box")))
        QCOMPARE(colours.background, box->palette().color(QPalette::Base));
    if (text == QLatin1String("instructions area"))
        QCOMPARE(colours.background, ToQColor(clNote));
    if (text == QLatin1String("answer box, prompt"))
        QCOMPARE(colours.background, ToQColor(clPrompt));
}

void TestColours::selectedItemOfOpenList_data()
{
    AddPaletteRows();
}

// The open list of an answer box is a window of its own, painted as a menu: the item under
// the keyboard or mouse is read on the highlight.
void TestColours::selectedItemOfOpenList()
{
    QFETCH(Palette, palette);
    StartUnder(palette);
    WindowFixture fixture;
    fixture.Build();
    TForm1 &form = *fixture.form;
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    TAnswerBox *box = form.ComboBox(1);
    QVERIFY(box->count() > 2);
    box->showPopup();
    QAbstractItemView *list = box->view();
    QVERIFY(QTest::qWaitForWindowExposed(list->window()));
    const QModelIndex selected = list->model()->index(1, 0);
    list->setCurrentIndex(selected);
    QCoreApplication::processEvents();

    const QRect item = list->visualRect(selected);
    const QImage image = list->viewport()->grab().toImage();
    const TextColours colours = ReadText(image, item.adjusted(2, 2, -2, -2));
    box->hidePopup();
    QVERIFY2(colours.background != list->palette().color(QPalette::Base), "the item is not highlighted");
    const double ratio = NoteContrast(colours.text, colours.background, QString::fromLatin1(QTest::currentDataTag()));
    QVERIFY2(ratio >= 4.5, qPrintable(QStringLiteral("%1 on %2: %3:1")
                                          .arg(colours.text.name(), colours.background.name())
                                          .arg(ratio, 0, 'f', 2)));
}

void TestColours::decorationsOnTheLightWindow_data()
{
    AddPaletteRows();
}

void TestColours::decorationsOnTheLightWindow()
{
    QFETCH(Palette, palette);
    StartUnder(palette);
    WindowFixture fixture;
    fixture.Build();
    TForm1 &form = *fixture.form;
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    form.Timer1->stop();
    form.Timer2->stop();
    // Before the first credit step the numbers are in the window-text colour.
    form.Timer1Timer();
    QCoreApplication::sendPostedEvents(&form, QEvent::UpdateRequest);

    const TextColours number = ReadText(form.grab().toImage(), QRect(0, 24, 13, 13));
    QCOMPARE(number.background, ToQColor(clBtnFace));
    // A glyph's core at this size is a shade off the pen's colour.
    const QColor pen = ToQColor(clWindowText);
    QVERIFY2(std::abs(number.text.red() - pen.red()) <= 16 && std::abs(number.text.green() - pen.green()) <= 16 &&
                 std::abs(number.text.blue() - pen.blue()) <= 16,
             qPrintable(number.text.name()));
    QCOMPARE(form.palette().color(QPalette::Window), ToQColor(clBtnFace));
}

double TestColours::NoteContrast(const QColor &text, const QColor &background, const QString &paletteName)
{
    const double ratio = ContrastRatio(text, background);
    const auto [lowest, first] = m_lowestRatio.try_emplace(paletteName, ratio);
    if (!first)
        lowest->second = std::min(lowest->second, ratio);
    return ratio;
}

void TestColours::cleanupTestCase()
{
    for (const auto &[palette, ratio] : m_lowestRatio)
        qInfo().noquote() << QStringLiteral("lowest contrast, %1 palette: %2:1").arg(palette).arg(ratio, 0, 'f', 2);
}

int main(int argc, char *argv[])
{
    QApplication application(argc, argv);
    DesktopPalette = QApplication::palette();
    TestColours tests;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&tests, argc, argv);
}

#include "tst_colours.moc"
