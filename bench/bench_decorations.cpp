// SPDX-License-Identifier: GPL-3.0-or-later
// What the decorations cost while the program idles: one credit step with the repaint
// of its cell, against one repaint of the whole window.
#include "Application.h"
#include "BenchData.h"
#include "RandomSource.h"
#include "TForm1.h"

#include <QElapsedTimer>
#include <QtTest>

#include <functional>
#include <memory>

class BenchDecorations : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void creditStep();
    void fullRepaint();
    void cleanupTestCase();

private:
    // Hands the window's pending update to its paint, there and then.
    void PaintNow() { QCoreApplication::sendPostedEvents(m_form.get(), QEvent::UpdateRequest); }
    // Times work and the paint it asks for, as QBENCHMARK runs them; also kept for the ratio.
    double NanosecondsPerRound(const std::function<void()> &work);

    BenchData m_data;
    RandomSource m_random;
    std::unique_ptr<TForm1> m_form;
    double m_creditStepNanoseconds = 0;
    double m_fullRepaintNanoseconds = 0;
};

void BenchDecorations::initTestCase()
{
    m_random.ReseedFromClock();
    m_form = std::make_unique<TForm1>(m_random);
    m_form->show();
    TForm1 &form = *m_form;
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    // Only the measured work runs: no real ticks in between.
    form.Timer1->stop();
    form.Timer2->stop();
    form.Timer1Timer();
    for (int step = 0; step < 20; ++step)
        form.Timer2Timer();
    PaintNow();
}

void BenchDecorations::creditStep()
{
    TForm1 &form = *m_form;
    m_creditStepNanoseconds = NanosecondsPerRound([&form] { form.Timer2Timer(); });
}

void BenchDecorations::fullRepaint()
{
    TForm1 &form = *m_form;
    m_fullRepaintNanoseconds = NanosecondsPerRound([&form] { form.update(); });
}

double BenchDecorations::NanosecondsPerRound(const std::function<void()> &work)
{
    qint64 rounds = 0;
    QElapsedTimer elapsed;
    elapsed.start();
    QBENCHMARK {
        work();
        PaintNow();
        ++rounds;
    }
    return double(elapsed.nsecsElapsed()) / double(rounds);
}

void BenchDecorations::cleanupTestCase()
{
    if (m_creditStepNanoseconds <= 0 || m_fullRepaintNanoseconds <= 0)
        return;
    qInfo().noquote() << QStringLiteral("credit step %1 us, full repaint %2 us: a step costs %3 of a full repaint")
                             .arg(m_creditStepNanoseconds / 1000, 0, 'f', 1)
                             .arg(m_fullRepaintNanoseconds / 1000, 0, 'f', 1)
                             .arg(m_creditStepNanoseconds / m_fullRepaintNanoseconds, 0, 'f', 3);
    m_form.reset();
}

int main(int argc, char *argv[])
{
    QApplication application(argc, argv);
    SetUpApplication();
    BenchDecorations bench;
    return QTest::qExec(&bench, argc, argv);
}

#include "bench_decorations.moc"
