// SPDX-License-Identifier: GPL-3.0-or-later
// What a student waits for: building the window with its data files, a check, a new
// test, and loading a help file of 100 MB.
#include "Application.h"
#include "BenchData.h"
#include "Memo.h"
#include "QtConversions.h"
#include "Drill.h"
#include "RandomSource.h"
#include "TForm1.h"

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
    void newTestRequest();
    void helpFileOf100MB();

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

void BenchWindow::helpFileOf100MB()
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
    while (help.size() < 100 * 1024 * 1024) {
        help.write(body);
        lines += body.count('\n');
    }
    help.close();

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
