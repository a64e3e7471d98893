// SPDX-License-Identifier: GPL-3.0-or-later
#include "TForm1.h"

#include "AnswerBox.h"
#include "DataFileNames.h"
#include "ErrorBox.h"
#include "FontFaces.h"
#include "Memo.h"
#include "PlainHint.h"
#include "QtConversions.h"
#include "RandomSource.h"
#include "SpokenNotice.h"
#include "StoredForm.h"
#include "TextFile.h"
#include "WindowPlacement.h"

#include <QGroupBox>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPaintEvent>
#include <QPushButton>
#include <QScreen>
#include <QStringListModel>
#include <QTextBlock>
#include <QTextDocument>
#include <QWindow>
#include <QTimer>

#include <algorithm>
#include <utility>

TForm1 *Form1 = nullptr;

namespace {

QGroupBox *CreateGroupBox(QWidget *parent, const char *name, QRect geometry)
{
    auto *box = new QGroupBox(QString::fromLatin1(name), parent);
    box->setObjectName(QLatin1String(name));
    box->setGeometry(geometry);
    return box;
}

TMemo *SetUpMemo(TMemo *memo, const char *name, QRect geometry, Qt::ScrollBarPolicy vertical,
                 const QString &accessibleName)
{
    memo->setObjectName(QLatin1String(name));
    memo->setGeometry(geometry);
    memo->setVerticalScrollBarPolicy(vertical);
    memo->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Tab leaves a memo, so the whole window can be worked by keyboard.
    memo->setTabChangesFocus(true);
    memo->setAccessibleName(accessibleName);
    return memo;
}

} // namespace

TForm1::TForm1(RandomSource &random) : m_random(random), m_drill(random, *this, HelpFileName)
{
    Form1 = this;
    CreateControls();
    RunGuarded([this] { FormCreate(); });
}

TForm1::~TForm1()
{
    if (Form1 == this)
        Form1 = nullptr;
}

void TForm1::CreateControls()
{
    setObjectName(QStringLiteral("Form1"));
    setWindowTitle(StoredForm::Title.toString());
    QFont font;
    SetFontFamily(font, StoredForm::FontFamily.toString());
    font.setPixelSize(StoredForm::FontPixelSize);
    setFont(font);
    resize(StoredForm::ClientSize);

    GroupBox1 = CreateGroupBox(this, "GroupBox1", StoredForm::GroupBox1);
    GroupBox2 = CreateGroupBox(this, "GroupBox2", StoredForm::GroupBox2);
    GroupBox3 = CreateGroupBox(this, "GroupBox3", StoredForm::GroupBox3);

    m_commandList = new QStringListModel(this);
    for (int row = 1; row <= RowCount; ++row) {
        const int left = row == 1 ? StoredForm::RowOneLeft : 0;
        auto *input = new QLineEdit(StoredForm::InputFieldText.toString(), GroupBox1);
        input->setObjectName(QStringLiteral("Edit%1").arg(2 + row));
        input->setGeometry(QRect(QPoint(left, 0), StoredForm::EditSize));
        input->setAccessibleName(QStringLiteral("Řádek %1, vstupní datový typ").arg(row));
        // Said once, in the field where the focus starts: the answers are far down the Tab order.
        if (row == 1)
            input->setAccessibleDescription(RouteToAnswers());
        m_edits[2 + row - FirstEditNumber] = input;

        auto *output = new QLineEdit(StoredForm::OutputFieldText.toString(), GroupBox2);
        output->setObjectName(QStringLiteral("Edit%1").arg(24 + row));
        output->setGeometry(QRect(QPoint(0, 0), StoredForm::EditSize));
        output->setAccessibleName(QStringLiteral("Řádek %1, výstupní datový typ").arg(row));
        m_edits[24 + row - FirstEditNumber] = output;

        auto *answer = new TAnswerBox(m_commandList, GroupBox3);
        answer->setObjectName(QStringLiteral("ComboBox%1").arg(row));
        answer->setGeometry(QRect(QPoint(left, 0), StoredForm::AnswerBoxSize));
        answer->setEditText(StoredForm::AnswerBoxText.toString());
        answer->SetAccessibleRow(row);
        m_answerBoxes[row - 1] = answer;
    }

    Memo1 = SetUpMemo(new TMemo(this), "Memo1", StoredForm::Memo1, Qt::ScrollBarAlwaysOn, QStringLiteral("Poznámka"));
    Memo2 = SetUpMemo(new TMemo(StoredForm::Memo2Text.toString(), this), "Memo2", StoredForm::Memo2,
                      Qt::ScrollBarAlwaysOff, QStringLiteral("Pokyny"));

    Button1 = CreateButton("Button1", StoredForm::Button1, StoredForm::Button1Hint, &TForm1::Button1Click);
    Button2 = CreateButton("Button2", StoredForm::Button2, StoredForm::Button2Hint, &TForm1::Button2Click);

    Label4 = new QLabel(QStringLiteral("Label4"), this);
    Label4->setTextFormat(Qt::PlainText);
    Label4->setObjectName(QStringLiteral("Label4"));
    Label4->move(StoredForm::Label4);
    Label4->adjustSize();

    CheckResult = new TSpokenNotice(this);
    CheckResult->setObjectName(QStringLiteral("CheckResult"));

    // Focus runs down the input column, then the output column, then the answers.
    QWidget *previous = nullptr;
    const auto chain = [&previous](QWidget *next) {
        if (previous)
            setTabOrder(previous, next);
        previous = next;
    };
    for (QLineEdit *edit : m_edits)
        chain(edit);
    for (TAnswerBox *answer : m_answerBoxes)
        chain(answer);
    for (QWidget *widget : {static_cast<QWidget *>(Memo1), static_cast<QWidget *>(Memo2),
                            static_cast<QWidget *>(Button1), static_cast<QWidget *>(Button2)})
        chain(widget);

    m_canvas.SetFont(QWidget::font());
    // Started with the controls, before FormCreate: an error box during construction
    // runs its own loop, and the decorations go on in it.
    Timer1 = CreateTimer("Timer1", StoredForm::Timer1Interval, &TForm1::Timer1Timer);
    Timer2 = CreateTimer("Timer2", StoredForm::Timer2Interval, &TForm1::Timer2Timer);
}

QPushButton *TForm1::CreateButton(const char *name, QRect geometry, QStringView hint, void (TForm1::*handler)())
{
    auto *button = new QPushButton(QString::fromLatin1(name), this);
    button->setObjectName(QLatin1String(name));
    button->setGeometry(geometry);
    button->setToolTip(PlainHint(hint.toString()));
    connect(button, &QPushButton::clicked, this,
            [this, handler] { RunGuarded([this, handler] { (this->*handler)(); }); });
    return button;
}

QTimer *TForm1::CreateTimer(const char *name, int interval, void (TForm1::*handler)())
{
    auto *timer = new QTimer(this);
    timer->setObjectName(QLatin1String(name));
    timer->setInterval(interval);
    connect(timer, &QTimer::timeout, this, [this, handler] { RunGuarded([this, handler] { (this->*handler)(); }); });
    timer->start();
    return timer;
}

void TForm1::FormCreate()
{
    // Each step reads what the steps before it set, and a failing load ends construction
    // there: the order decides what the window shows when a data file is missing.
    m_drill.CheckDone = 0;
    // The catalogue is a constant table, complete before anything runs.
    for (int row = 1; row <= RowCount; ++row)
        InputField(row)->setReadOnly(true);
    for (int row = 2; row <= RowCount; ++row)
        InputField(row)->move(InputField(1)->x(), InputField(row)->y());
    for (int row = 1, top = 16; row <= RowCount; ++row, top += 24)
        InputField(row)->move(InputField(row)->x(), top);
    for (int row = 1, top = 16; row <= RowCount; ++row, top += 24)
        OutputField(row)->move(OutputField(row)->x(), top);
    for (int row = 1; row <= RowCount; ++row)
        OutputField(row)->setReadOnly(true);
    for (int row = 1; row <= RowCount; ++row)
        OutputField(row)->move(InputField(1)->x(), OutputField(row)->y());
    for (int row = 2; row <= RowCount; ++row)
        ComboBox(row)->move(ComboBox(1)->x(), ComboBox(row)->y());
    for (int row = 1, top = 16; row <= RowCount; ++row, top += 24)
        ComboBox(row)->move(ComboBox(row)->x(), top);
    // Qt shows a hint wherever one is set, so switching hints on is setting the text.
    for (int row = 1; row <= RowCount; ++row)
        ComboBox(row)->setToolTip(PlainHint(QStringLiteral("Zadejte jednu z voleb")));
    // Read once: every box offers the same lines, and 22 reads of a large file cost 22 times.
    const QString commandListFile = ToQString(CommandListFileName);
    const QStringList commands = ReadLinesFile(commandListFile);
    ReportingOutOfMemory(commandListFile, [&] { ReplaceCommands(commands); });
    SetOuterSize(QSize(800, Height()));
    SetOuterSize(QSize(Width(), 600));
    setWindowTitle(QStringLiteral("Tyvorel datových typů"));
    QPalette notePalette = Memo2->palette();
    notePalette.setColor(QPalette::Base, ToQColor(clNote));
    Memo2->setPalette(notePalette);
    Memo2->LoadFromFile(ToQString(InstructionsFileName));
    Label4->move(400, 7);
    Label4->setText(QStringLiteral("Poznámka:"));
    Label4->adjustSize();
    Button1->setText(QStringLiteral("Nové zadání"));
    Button2->setText(QStringLiteral("Kontrola výsledků"));
    Memo1->setGeometry(Label4->x(), Label4->y() + 20, 385, Memo1->height());
    GroupBox1->move(13, 6);
    GroupBox2->move(GroupBox1->x() + 265, GroupBox1->y());
    GroupBox3->move(GroupBox1->x() + 126, GroupBox1->y());
    GroupBox1->setTitle(QStringLiteral("Vstupní proměnna"));
    GroupBox2->setTitle(QStringLiteral("Výstupní proměnna"));
    GroupBox3->setTitle(QStringLiteral(" Zvolte příkaz konverze "));
    m_drill.GenerateAssignment();
}

void TForm1::ReplaceCommands(const QStringList &commands)
{
    // Each box keeps the text of its edit field and is redrawn once, when the list is in.
    std::array<QString, RowCount> texts;
    for (int row = 1; row <= RowCount; ++row) {
        texts[row - 1] = ComboBox(row)->currentText();
        ComboBox(row)->setUpdatesEnabled(false);
    }
    m_commandList->setStringList(commands);
    for (int row = 1; row <= RowCount; ++row) {
        ComboBox(row)->Reset(texts[row - 1]);
        ComboBox(row)->setUpdatesEnabled(true);
    }
}

void TForm1::Button1Click()
{
    const bool deals = m_drill.CheckDone == 1;
    m_drill.NewTestRequest();
    // The rows change out of sight of a listener, whose focus stays on the button. Said once a
    // screen reader has had the deal's some 400 changes: Orca 43 drops a notification that
    // comes while more than 50 events wait, and took 1.2 s to receive them and 0.9 s more to
    // work through them on the two-core test machine.
    if (deals)
        CheckResult->SayLater(QStringLiteral("Nové zadání: %1 nových dvojic").arg(RowCount), NewTestNoticeDelay);
}

void TForm1::Button2Click()
{
    TCheckGrades grades;
    grades.FirstOfDeal = m_drill.CheckDone == 0;
    // The check writes its report line by line; the area shows it in one update at the end.
    {
        const TMemo::Batch report(*Memo1);
        m_drill.CheckRequest();
    }
    AnnounceCheckResult();
    for (int row = 1; row <= RowCount; ++row) {
        TCheckGrades::TRow &graded = grades.Rows[row - 1];
        graded.PairIndex = m_drill.Assignment[row - 1];
        graded.ChosenIndex = GetAnswerIndex(row);
        graded.Right = graded.ChosenIndex == graded.PairIndex;
    }
    grades.Percent = m_drill.Score;
    emit CheckGraded(grades);
}

void TForm1::AnnounceCheckResult()
{
    // The report's last line holds the percentage and the verdict as the student sees them;
    // the wrong rows follow, which the eye finds by their colour.
    QStringList wrong;
    for (int row = 1; row <= RowCount; ++row)
        if (ComboBox(row)->palette().color(QPalette::Base) == ToQColor(clWrong))
            wrong << QString::number(row);
    QString spoken = Memo1->document()->lastBlock().text();
    if (wrong.size() == RowCount)
        spoken += QStringLiteral(" Chybně: všechny řádky.");
    else if (wrong.size() > 1)
        spoken += QStringLiteral(" Chybně: řádky %1.").arg(wrong.join(QStringLiteral(", ")));
    else if (wrong.size() == 1)
        spoken += QStringLiteral(" Chybně: řádek %1.").arg(wrong.constFirst());
    CheckResult->Say(spoken);
}

QString TForm1::RouteToAnswers()
{
    // Row 1's input field is where the focus starts; the Tab order runs down the input and
    // output columns first.
    return QStringLiteral("Odpovědi: %1krát Shift+Tab na řádek %2, %3krát Tab na řádek 1.")
        .arg(QString::number(5), QString::number(RowCount), QString::number(2 * RowCount));
}

void TForm1::Timer1Timer()
{
    for (int k = 1; k <= RowCount; ++k)
        m_canvas.TextOut(0, 24 * k, QString::number(k));
}

void TForm1::Timer2Timer()
{
    AnimateCredit();
}

void TForm1::AnimateCredit()
{
    static_assert(CreditText.size() == 20);
    m_canvas.SetFontName(QStringLiteral("Courier New"));
    ++m_creditPos;
    if (m_creditPos > int(CreditText.size())) {
        m_creditPos = 1;
        // v taken as $00BBGGRR: red v, green and blue 0.
        const TColor v = m_random.NextRandom(256);
        m_canvas.SetFontColor(ToQColor(v));
    }
    const QString character = QString(QChar(CreditText[m_creditPos - 1]));
    // Placed on the form as laid out, also where a screen smaller than the window cuts it.
    const QMargins frame = windowHandle() ? windowHandle()->frameMargins() : QMargins();
    const QSize screenSize = screen() ? screen()->virtualSize() : QSize();
    const QPoint at =
        CreditPlace(LaidOutSize(*this), frame, screenSize, m_canvas.TextExtent(character).height(), m_creditPos);
    m_canvas.TextOut(at.x(), at.y(), character);
}

QPoint TForm1::CreditPlace(QSize formSize, const QMargins &frame, QSize screen, int textHeight, int position)
{
    // The frame as the placement trusts it: a window manager's absurd extents would move the
    // credit off the form, or past int.
    const QMargins sane = SaneFrame(frame, screen);
    // The drill reckons from the outer size, so a taller title bar than it was made for would
    // cut the credit at the bottom edge.
    const QSize outer = formSize + QSize(sane.left() + sane.right(), sane.top() + sane.bottom());
    return QPoint(outer.width() / 2 - 150 + 14 * position,
                  std::min(outer.height() - 48, formSize.height() - textHeight));
}

void TForm1::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // A resized window is painted anew, so what the ticks drew is gone until they draw
    // again; keeping it would leave a credit at a height that is never drawn again.
    m_canvas.Clear();
}

void TForm1::paintEvent(QPaintEvent *event)
{
    QPainter painter(this);
    m_canvas.Paint(painter, event->region());
}

void TForm1::SetOuterSize(QSize outerSize)
{
    // Construction runs before the first showing, when the frame is not known: it counts as
    // nothing until then, and the first showing takes it off the client area.
    resize(outerSize);
    m_pendingOuterSize = outerSize;
}

void TForm1::setVisible(bool visible)
{
    if (visible && !m_placed) {
        m_placed = true;
        ShowPlaced(
            *this, std::exchange(m_pendingOuterSize, QSize()), [this] { QWidget::setVisible(true); },
            [this](QPoint origin) { m_canvas.SetOrigin(origin); });
        return;
    }
    QWidget::setVisible(visible);
}

void TForm1::SetRowTexts(int row, std::u16string_view inputText, std::u16string_view outputText)
{
    // Show a long type from its beginning, as a freshly set field does elsewhere.
    InputField(row)->setText(ToQString(inputText));
    InputField(row)->setCursorPosition(0);
    OutputField(row)->setText(ToQString(outputText));
    OutputField(row)->setCursorPosition(0);
    ComboBox(row)->SetAccessiblePair(InputField(row)->text(), OutputField(row)->text());
}

void TForm1::ResetAnswer(int row)
{
    ComboBox(row)->Reset(ToQString(PromptText));
    ComboBox(row)->SetColor(clPrompt);
}

int TForm1::GetAnswerIndex(int row)
{
    return ComboBox(row)->ChosenIndex();
}

void TForm1::SetAnswerColor(int row, TColor color)
{
    ComboBox(row)->SetColor(color);
}

std::u16string TForm1::GetCommandText(int pairIndex)
{
    if (pairIndex < 0 || pairIndex >= ComboBox(1)->count())
        return {};
    return ComboBox(1)->itemText(pairIndex).toStdU16String();
}

void TForm1::ClearReport()
{
    Memo1->SetText({});
}

void TForm1::SetReportText(std::u16string_view text)
{
    Memo1->SetText(ToQString(text));
}

void TForm1::AddReportLine(std::u16string_view text)
{
    Memo1->AppendLine(ToQString(text));
}

void TForm1::LoadReportFromFile(std::u16string_view fileName)
{
    Memo1->LoadFromFile(ToQString(fileName));
}

void TForm1::ShowNotice(std::u16string_view text)
{
    ShowNoticeBox(ToQString(text));
}
