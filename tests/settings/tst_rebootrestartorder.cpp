// ctest-label: settings
// The paced restart of the devices after the daily reboot, made to overlap on purpose with
// an apply of the device setting screen and with the window's close, in the real main
// window against simulated level checkers. The restart's next start waits behind the
// running operation: the apply gets every device it stops (none "停止できず"), a device the
// apply stopped leaves the series, and nothing starts once the close has begun.

#include "settings/DeviceSettingPage.h"
#include "core/OperationGate.h"
#include "monitor/LevelChecker.h"
#include "support/SimDevices.h"
#include "support/WorkerTicks.h"

#include <QtTest>

namespace {

const QByteArray Header = QStringLiteral("No,名称,IPアドレス,同軸/光,サイクル間隔,測定開始時間,測定終了時間,光波長,"
                                         "シリアルナンバー,MACアドレス,バージョン,測定状態,MER/CN(地デジ),MER/CN(CATV)\n")
                              .toUtf8();
const QByteArray PlanHeader = "'BandTabIndex,Channel,Frequency[KHz],BroadbandSystem,localFrequency[KHz],powerSupply,measuring\n";
constexpr int DeviceCount = 4;
constexpr int Patience = 30000;

} // namespace

class TestRebootRestartOrder : public QObject, DeviceSettingPage
{
    Q_OBJECT

private:
    SimDevices sim;

    // Every device measures; then the daily reboot stopped them all, and device 1 alone was
    // started again and is inside a slow request, while devices 2 to 4 wait for the paced
    // restart, which has just begun with device 2.
    void rebootRestartUnderWay()
    {
        QByteArray registration = Header;
        for (int n = 1; n <= DeviceCount; ++n) {
            registration += QStringLiteral("%1,機器%1,%2,同軸,連続,常時,常時,1550,SN%1,MAC%1,FW%1,0,MER,MER\n")
                                .arg(n)
                                .arg(sim.address(n))
                                .toUtf8();
        }
        QVERIFY(makeRoot(registration));
        for (int n = 1; n <= DeviceCount; ++n)
            QVERIFY(root->writeSetting(QStringLiteral("MeasurementChannelSetting/%1.csv").arg(n),
                                       PlanHeader + "0,13,473143,0,0,0,1\n"));
        QVERIFY(start());
        QVERIFY(openScreen());
        DeviceList *list = devices();
        QCOMPARE(list->deviceCount(), DeviceCount);
        for (int i = 0; i < DeviceCount; ++i)
            QTRY_VERIFY_WITH_TIMEOUT(list->device(i)->pollingLoopActive() == 1, Patience);

        list->stopAllForReboot();
        QVERIFY(list->waitForPollingLoops(-1, Patience));
        QVERIFY(sim.setFault(1, SimDevices::Fault::Slow, 800));
        QVERIFY(sim.clearLog(1));
        list->startMonitoringAt(0);
        QTRY_VERIFY_WITH_TIMEOUT(list->device(0)->pollingLoopActive() == 1 && !sim.requests(1).isEmpty(), Patience);
        for (int n = 2; n <= DeviceCount; ++n)
            QVERIFY(sim.clearLog(n));

        list->restartAllAfterReboot();
        QVERIFY(list->device(1)->isMonitoring());
        QVERIFY(list->device(2)->isRebootRequested());
        QVERIFY(list->device(3)->isRebootRequested());
    }

private slots:
    void initTestCase()
    {
        QmlMessageGuard::install();
        QVERIFY2(sim.start(DeviceCount), qPrintable(sim.lastError()));
    }

    void init()
    {
        for (int n = 1; n <= DeviceCount; ++n) {
            QVERIFY(sim.setFault(n, SimDevices::Fault::None));
            QVERIFY(sim.clearLog(n));
        }
    }

    void cleanup()
    {
        close();
        const QStringList bad = QmlMessageGuard::take();
        QVERIFY2(bad.isEmpty(), qPrintable(bad.join('\n')));
    }

    // Every device renamed and applied while the restart runs: the apply waits for the
    // slow device 1, and the restart's next start waits for the apply instead of starting a
    // device the apply has just stopped.
    void applyDuringRestart()
    {
        rebootRestartUnderWay();
        if (QTest::currentTestFailed())
            return;
        const int logFrom = root->logLines().size();
        for (int row = 0; row < DeviceCount; ++row)
            edit("nameinputrow", QStringLiteral("改%1").arg(row + 1), row);
        QVERIFY(vm()->applySettings(false));
        QCOMPARE(vm()->skippedDevices(), QList<int>());
        QVERIFY(root->logMessages(logFrom).filter(QStringLiteral("停止できず")).isEmpty());
        for (int i = 0; i < DeviceCount; ++i) {
            QCOMPARE(devices()->device(i)->name(), QStringLiteral("改%1").arg(i + 1));
            // Stopped by the apply, each has left the series; the apply starts it itself.
            QVERIFY(!devices()->device(i)->isRebootRequested());
        }

        QTRY_VERIFY_WITH_TIMEOUT(!vm()->isReadoutRunning(), Patience);
        QVERIFY(!devices()->isRestartingAfterReboot());
        for (int i = 0; i < DeviceCount; ++i) {
            QTRY_VERIFY_WITH_TIMEOUT(devices()->device(i)->isMonitoring(), Patience);
            QCOMPARE(devices()->device(i)->requestMode(), 0);
        }
    }

    // The window closed while the restart runs: the close stops what measures, and the
    // devices still waiting for their start are not started after the close has begun.
    void closeDuringRestart()
    {
        rebootRestartUnderWay();
        if (QTest::currentTestFailed())
            return;
        host->frame->onButtonClicked(QStringLiteral("closewindow"));
        QVERIFY(host->app->operationGate()->isClosing());
        DeviceList *list = devices();
        QVERIFY(list->waitForPollingLoops(-1, Patience));
        // Whole worker turns of the waiting devices, past the restart's pacing.
        for (int i = 2; i < DeviceCount; ++i) {
            const QString ticked = WorkerTicks::waitFor(list, i);
            QVERIFY2(ticked.isEmpty(), qPrintable(ticked));
        }
        for (int i = 0; i < DeviceCount; ++i) {
            QVERIFY2(!list->device(i)->isMonitoring(), qPrintable(QString::number(i + 1)));
            QCOMPARE(list->device(i)->pollingLoopActive(), 0);
        }
        for (int n = 3; n <= DeviceCount; ++n)
            QVERIFY2(sim.requests(n).isEmpty(), qPrintable(sim.requests(n).join(QLatin1Char('|'))));
    }
};

QTEST_MAIN(TestRebootRestartOrder)
#include "tst_rebootrestartorder.moc"
