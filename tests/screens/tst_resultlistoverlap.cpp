// ctest-label: resultlist
// A device stopped and started again from its result list row while its worker still
// finishes a slow request, followed at once by another operation in the real main window:
// the window's close, or a channel details save. The start is the worker's to carry out in
// order with the stops around it: nothing starts the device after the close has begun, and
// the save's stop, reload and restart do not overlap the start.
#include "settings/DetailsHost.h"

#include "core/MeasureResultModel.h"
#include "core/OperationGate.h"
#include "monitor/NotifyResponse.h"
#include "screens/MeasurementResultViewModel.h"
#include "support/ResultListSetup.h"
#include "support/ResultRows.h"
#include "support/SimDevices.h"
#include "support/WorkerTicks.h"

#include <QtTest>

namespace {
constexpr int Patience = 40000;
const QByteArray CommittedPlan = "0,13,473143,0,0,0,1\n";
const QByteArray CommittedAlert = "0,13,47.0,90.0,20.0,2.0E-4,-10.0,0.0,20.0\n";
const QString PassStart = QStringLiteral("SET 2.2 0");
const QString ResultGet = QStringLiteral("GET 4.1");
} // namespace

class TestResultListOverlap : public QObject
{
    Q_OBJECT

private:
    SimDevices sim;
    std::unique_ptr<DetailsHost> fx;
    LevelChecker *device = nullptr;

    QStringList requests() const { return sim.requests(1); }

    // The top row of device 1 in the result list, -1 when it has none.
    int topRow() const
    {
        return ResultRows::topRow(
            qobject_cast<MeasureResultModel *>(fx->host->find(QStringLiteral("measureResultModel"))), 1);
    }

    // The row's start / stop button as the page reports a click on it.
    void pressStartStop()
    {
        QObject *page = fx->host->find(QStringLiteral("MeasurementResult"));
        QVERIFY(page);
        const int top = topRow();
        QVERIFY(top >= 0);
        QVERIFY(QMetaObject::invokeMethod(page, "listButtonClicked",
                                          Q_ARG(QString, QStringLiteral("measurementStartButton")), Q_ARG(int, top),
                                          Q_ARG(int, 0)));
    }

    // The device measures from the result list; then every request takes slowMs, and its
    // worker is inside one of them.
    void measureSlowly(int slowMs)
    {
        fx->host->transit(QStringLiteral("MeasurementResult.qml"));
        QTRY_COMPARE(fx->topPageName(), QStringLiteral("MeasurementResult"));
        pressStartStop();
        QCOMPARE(device->measurementState(), 0);
        QTRY_VERIFY_WITH_TIMEOUT(requests().contains(ResultGet), Patience);
        QVERIFY(sim.setFault(1, SimDevices::Fault::Slow, slowMs));
        QVERIFY(sim.clearLog(1));
        QTRY_VERIFY_WITH_TIMEOUT(device->pollingLoopActive() == 1 && !requests().isEmpty(), Patience);
    }

private slots:
    void initTestCase()
    {
        QmlMessageGuard::install();
        QVERIFY2(sim.start(1), qPrintable(sim.lastError()));
    }

    void init()
    {
        fx.reset(new DetailsHost);
        // Stopped, as a registered device that was not measuring starts.
        device = fx->startOnResultList(sim, CommittedPlan, CommittedAlert);
        QVERIFY(device);
    }

    void cleanup() { DetailsHost::end(fx); }

    // Stopped and started from its row, then the window closed: the close stops the device
    // for good, and nothing starts it again once the close has begun.
    void rowRestartThenClose()
    {
        measureSlowly(800);
        if (QTest::currentTestFailed())
            return;
        pressStartStop();
        pressStartStop();
        QCOMPARE(device->measurementState(), 0);
        fx->host->frame->onButtonClicked(QStringLiteral("closewindow"));
        QVERIFY(fx->host->app->operationGate()->isClosing());
        const int atClose = requests().size();

        DeviceList *list = fx->host->app->deviceList();
        QVERIFY(list->waitForPollingLoops(0, Patience));
        // Whole worker turns after the close: a start still on its way would show by now.
        const QString ticked = WorkerTicks::waitFor(list, 0);
        QVERIFY2(ticked.isEmpty(), qPrintable(ticked));
        QVERIFY(!device->isMonitoring());
        QCOMPARE(device->pollingLoopActive(), 0);
        const QStringList after = requests().mid(atClose);
        QVERIFY2(!after.contains(PassStart), qPrintable(after.join(QLatin1Char('|'))));
    }

    // Stopped and started from its row, then its channel details saved with a new plan at
    // once: the save's stop comes after the start and wins, the plan is reloaded while no
    // loop runs, and the device measures the saved plan.
    void rowRestartThenDetailsSave()
    {
        // Slow enough that the worker still finishes the row's stop when the save begins.
        measureSlowly(1500);
        if (QTest::currentTestFailed())
            return;
        QVERIFY(fx->writePlan(1, ChannelSettingFile::Copy::Working, "0,20,515143,0,0,0,1\n"));
        const int top = topRow();
        QVERIFY(fx->open(1, QStringLiteral("本社"), ScreenMeasurementResult));
        QTRY_COMPARE(fx->topPageName(), QStringLiteral("ChannelDetails"));
        // The row's button pressed twice just before the save, as the result list's view
        // model takes it, while the worker still finishes its request.
        auto *results = qobject_cast<MeasurementResultViewModel *>(
            fx->host->frame->viewModelOf(QStringLiteral("MeasurementResult")));
        QVERIFY(results);
        results->onListButtonClicked(QStringLiteral("measurementStartButton"), top, 0);
        results->onListButtonClicked(QStringLiteral("measurementStartButton"), top, 0);
        QCOMPARE(device->measurementState(), 0);
        const int logFrom = fx->root.logLines().size();
        fx->save();

        QCOMPARE(fx->popupText(), QString());
        QCOMPARE(fx->topPageName(), QStringLiteral("MeasurementResult"));
        QVERIFY(fx->root.logMessages(logFrom).filter(QStringLiteral("設定を読み込めません")).isEmpty());
        QCOMPARE(device->channelSettingCount(), 1);
        QCOMPARE(device->channelSetting(0).channel, QStringLiteral("20"));
        QCOMPARE(device->measurementState(), 0);
        QVERIFY(device->isMonitoring());

        QVERIFY(sim.setFault(1, SimDevices::Fault::None));
        QVERIFY(sim.clearLog(1));
        QTRY_VERIFY_WITH_TIMEOUT(requests().contains(QStringLiteral("SET 3.1.6 20")), Patience);
        QTRY_VERIFY_WITH_TIMEOUT(requests().contains(ResultGet), Patience);
        QVERIFY(!requests().contains(QStringLiteral("SET 3.1.6 13")));
    }
};

QTEST_MAIN(TestResultListOverlap)
#include "tst_resultlistoverlap.moc"
