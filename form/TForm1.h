// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "DrawingSurface.h"
#include "Drill.h"
#include "FormColors.h"
#include "IDrillView.h"
#include "WindowPlacement.h"

#include <QStringList>
#include <QWidget>

#include <array>
#include <chrono>
#include <string_view>

class QGroupBox;
class QLabel;
class QLineEdit;
class TMemo;
class QPushButton;
class QStringListModel;
class QTimer;
class RandomSource;
class TAnswerBox;
class TSpokenNotice;

// One check as graded, for whoever reports results beyond the window (web/ScoreToPage.cpp).
struct TCheckGrades
{
    struct TRow
    {
        // The catalogue's pair the row showed, and the command list's item chosen, -1 for none.
        int PairIndex = 0;
        int ChosenIndex = -1;
        bool Right = false;
    };
    std::array<TRow, RowCount> Rows{};
    int Percent = 0;
    // The deal's first check: later ones come after the report has shown every right command.
    bool FirstOfDeal = false;
};

// The drill's one window: 22 rows in three framed columns, the report and
// instructions areas and two buttons, every control placed at a fixed pixel spot.
class TForm1 : public QWidget, public IDrillView
{
    Q_OBJECT

public:
    // Creates the controls with the stored form's values, then runs FormCreate.
    explicit TForm1(RandomSource &random);
    ~TForm1() override;

    // The edit fields Edit3 ... Edit46 by their design number; a row's by its number 1 ... 22:
    // the type it converts from (Edit3 ... Edit24), its answer box (ComboBox1 ... ComboBox22)
    // and the type it converts to (Edit25 ... Edit46).
    QLineEdit *Edit(int number) const { return m_edits[number - FirstEditNumber]; }
    QLineEdit *InputField(int row) const { return Edit(2 + row); }
    TAnswerBox *ComboBox(int row) const { return m_answerBoxes[row - 1]; }
    QLineEdit *OutputField(int row) const { return Edit(24 + row); }

    // The window's outer size, frame and title bar included.
    int Width() const { return frameGeometry().width(); }
    int Height() const { return frameGeometry().height(); }

    const TDrill &Drill() const { return m_drill; }

    // The window's own drawing surface, on which the row numbers and the credit are drawn.
    const TDrawingSurface &Canvas() const { return m_canvas; }
    // The credit character drawn last, 1 ... 20; 0 before the first step.
    int CreditPos() const { return m_creditPos; }
    // Where the credit's character at position (1 ... 20) is drawn, in the client area of a form
    // laid out for formSize inside this frame (as the platform reports it; on this screen, one
    // the placement would not trust counts as none): 48 pixels above the bottom of the form's
    // outer size, centred on its width, wherever a character textHeight high lies there wholly
    // inside the form; otherwise just high enough to be whole.
    static QPoint CreditPlace(QSize formSize, const QMargins &frame, QSize screen, int textHeight, int position);

    // The timers' tick handlers; the timers call them inside the error guard.
    void Timer1Timer();
    void Timer2Timer();

    // IDrillView
    void SetRowTexts(int row, std::u16string_view inputText, std::u16string_view outputText) override;
    void ResetAnswer(int row) override;
    int GetAnswerIndex(int row) override;
    void SetAnswerColor(int row, TColor color) override;
    std::u16string GetCommandText(int pairIndex) override;
    void ClearReport() override;
    void SetReportText(std::u16string_view text) override;
    void AddReportLine(std::u16string_view text) override;
    void LoadReportFromFile(std::u16string_view fileName) override;
    void ShowNotice(std::u16string_view text) override;

    QGroupBox *GroupBox1;
    QGroupBox *GroupBox2;
    QGroupBox *GroupBox3;
    TMemo *Memo1;
    TMemo *Memo2;
    QPushButton *Button1;
    QPushButton *Button2;
    QLabel *Label4;
    QTimer *Timer1;
    QTimer *Timer2;
    // The result of the last check with its wrong rows, spoken by a screen reader as the check
    // ends, and a new test as it is dealt.
    TSpokenNotice *CheckResult;
    // The way from the first field to the answer boxes, for a listener.
    static QString RouteToAnswers();
    // How long after a deal a new test is said.
    static constexpr std::chrono::milliseconds NewTestNoticeDelay{3000};

    // The first showing decides the outer size and the centred place, once.
    void setVisible(bool visible) override;

signals:
    // After every check, once the report stands.
    void CheckGraded(const TCheckGrades &grades);

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    static constexpr int FirstEditNumber = 3;

    void CreateControls();
    QPushButton *CreateButton(const char *name, QRect geometry, QStringView hint, void (TForm1::*handler)());
    QTimer *CreateTimer(const char *name, int interval, void (TForm1::*handler)());
    void FormCreate();
    void Button1Click();
    void Button2Click();
    void AnnounceCheckResult();
    void AnimateCredit();
    void ReplaceCommands(const QStringList &commands);

    void SetOuterSize(QSize outerSize);

    RandomSource &m_random;
    TDrill m_drill;
    std::array<QLineEdit *, 2 * RowCount> m_edits{};
    std::array<TAnswerBox *, RowCount> m_answerBoxes{};
    // The command list, read once and offered by every answer box.
    QStringListModel *m_commandList = nullptr;
    // The outer size asked for before the frame is known; the first showing makes it so.
    QSize m_pendingOuterSize;
    bool m_placed = false;

    // The author credit, drawn one character per step; 16-bit characters, positions 1 ... 20.
    static constexpr std::u16string_view CreditText = u" \u00A9 Tavrin Olsk, 2012";
    int m_creditPos = 0;
    TDrawingSurface m_canvas{*this};
};

// The one window, set before its controls exist; what the browser page hangs on it finds it here.
extern TForm1 *Form1;
