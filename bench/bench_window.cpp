// SPDX-License-Identifier: GPL-3.0-or-later
// What a student waits for: building the window with its data files, a check, a check
// whose command list starts with a 1 MB line, a new test, and loading the largest help
// file the program reads.
#include "Application.h"
#include "BenchData.h"
#include "Memo.h"
#include "QtConversions.h"
#include "Drill.h"
#include "RandomSource.h"
#include "TForm1.h"
#include "TextFile.h"

#include <QFile>
#include <QPushButton>
#include <QtTest>

class BenchWindow : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();

    void construction();
    void checkRequest();
    void checkWithMegabyteCommand_data();
    void checkWithMegabyteCommand();
    void newTestRequest();
    void helpFileAtTheBound();

private:
    BenchData m_data;
    RandomSource m_random;
};

void BenchWindow::initTestCase()
{
    SetUpApplication();
    m_random.ReseedFromClock();
}

void BenchWindow::construction()
{
    QBENCHMARK {
        TForm1 form(m_random);
    }
}

void BenchWindow::checkRequest()
{
    TForm1 form(m_random);
    QBENCHMARK {
        form.Button2->click();
    }
}

void BenchWindow::checkWithMegabyteCommand_data()
{
    QTest::addColumn<QByteArray>("word");

    // A whole document pasted into the first line, and the worst case for wrapping.
    QTest::addRow("words") << QByteArray("IntToStr(I) ");
    QTest::addRow("no blank") << QByteArray("IntToStr(I)x");
}

void BenchWindow::checkWithMegabyteCommand()
{
    QFETCH(QByteArray, word);

    QFile commands(m_data.PathOf(CommandListFileName));
    QVERIFY(commands.open(QIODevice::ReadOnly));
    const QByteArray shipped = commands.readAll();
    commands.close();
    QByteArray longLine;
    while (longLine.size() < 1024 * 1024)
        longLine += word;
    QVERIFY(commands.open(QIODevice::WriteOnly | QIODevice::Truncate));
    commands.write(shipped.first(3) + longLine + "\r\n" + shipped.mid(3)); // after the byte-order mark
    commands.close();

    // Shown, as the student sees it: a hidden area lays out nothing.
    TForm1 form(m_random);
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    QBENCHMARK_ONCE {
        form.Button2->click();
        QCoreApplication::processEvents(); // and the repaint the student waits for as well
    }
    QCOMPARE(form.Memo1->document()->blockCount(), 27);

    QVERIFY(commands.open(QIODevice::WriteOnly | QIODevice::Truncate));
    commands.write(shipped);
}

void BenchWindow::newTestRequest()
{
    TForm1 form(m_random);
    // A drill of its own on the same window, so that every round can start checked.
    TDrill drill(m_random, form, HelpFileName);
    QBENCHMARK {
        drill.CheckDone = 1;
        drill.NewTestRequest();
    }
}

void BenchWindow::helpFileAtTheBound()
{
    TForm1 form(m_random);
    QFile help(m_data.PathOf(HelpFileName));
    QVERIFY(help.open(QIODevice::ReadOnly));
    const QByteArray text = help.readAll();
    help.close();
    QVERIFY(help.open(QIODevice::WriteOnly | QIODevice::Truncate));
    help.write(text);
    const QByteArray body = text.mid(3); // without the byte-order mark
    qsizetype lines = text.count('\n');
    while (help.size() + body.size() <= MaxDataFileSize) {
        help.write(body);
        lines += body.count('\n');
    }
    // Filled up to the very bound with empty lines.
    const qsizetype rest = qsizetype(MaxDataFileSize - help.size());
    help.write(QByteArray(rest, '\n'));
    lines += rest;
    help.close();
    QCOMPARE(help.size(), MaxDataFileSize);

    QBENCHMARK_ONCE {
        form.LoadReportFromFile(HelpFileName);
    }
    // Every line, and the empty one after the final break.
    QCOMPARE(form.Memo1->document()->blockCount(), lines + 1);

    QVERIFY(help.open(QIODevice::WriteOnly | QIODevice::Truncate));
    help.write(text);
}

QTEST_MAIN(BenchWindow)
#include "bench_window.moc"
