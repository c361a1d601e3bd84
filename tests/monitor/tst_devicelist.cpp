// ctest-label: monitor
// The device list: reply relays, index edge cases, start/stop/reboot control of every
// device, and teardown (rebuild, deletion, destruction) with workers stuck on silent devices.
#include "PollingFixture.h"

#include "core/SharedTypes.h"
#include "monitor/SNMPMonitor.h"
#include "monitor/ThreadBase.h"

#include <QElapsedTimer>
#include <QPointer>
#include <QSignalSpy>
#include <QtTest>

#include <memory>

namespace {
// Simulator device numbers for sim.host, sim.port and sim.setFault: initTestCase makes 2 and 3
// silent, so device 1 is the only one that answers in every test.
constexpr int Healthy = 1;
constexpr int SilentA = 2;
constexpr int SilentB = 3;

// A single terrestrial channel "13", the plan most devices in these tests are registered with.
const QList<ChannelSettingRow> OneChannel = {PollingFixture::row(BandTerrestrial, QStringLiteral("13"))};
} // namespace

// QtTest runs the slots in declaration order. The three simulated devices are started once in
// initTestCase and shared by every test, while each test builds and tears down its own DeviceList.
class TestDeviceList : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();

    void relaysFindTheDevice_data();
    void relaysFindTheDevice();
    void indexEdgeCases();
    void startAndStopEveryDevice();
    void rebootTouchesOnlyMonitoringDevices();
    void restartAfterRebootIsPacedByATimer();
    void restartLeavesWhatWasStoppedSince_data();
    void restartLeavesWhatWasStoppedSince();
    void rebuildWithSilentDevices();
    void deleteWhileWorkerBusyKeepsDevice();
    void removeLastWhileWorkerBusyKeepsDevice();
    void destroyWhileSilentDevicesPoll();

private:
    // Its path is put into NRT52_ROOT and receives the installed MIB, so it must stay valid for
    // the whole run.
    QTemporaryDir root;
    SimDevices sim;
};

void TestDeviceList::initTestCase()
{
    QVERIFY(root.isValid());
    // Set before the MIB install and the simulator start, so anything in this process that later
    // reads NRT52_ROOT gets the temporary directory.
    qputenv("NRT52_ROOT", root.path().toUtf8());
    QVERIFY(!SimDevices::installMib(root.path()).isEmpty());
    QVERIFY2(sim.start(3), qPrintable(sim.lastError()));
    // Nothing clears these faults, so devices 2 and 3 never answer in any test of this class.
    QVERIFY(sim.setFault(SilentA, SimDevices::Fault::Silent));
    QVERIFY(sim.setFault(SilentB, SimDevices::Fault::Silent));
}

void TestDeviceList::cleanupTestCase()
{
    QVERIFY2(sim.stop(), qPrintable(sim.lastError()));
}

void TestDeviceList::relaysFindTheDevice_data()
{
    QTest::addColumn<QString>("peer");
    QTest::addColumn<int>("index");
    QTest::newRow("address and port") << QStringLiteral("127.0.0.2:161") << 0;
    QTest::newRow("address without port") << QStringLiteral("127.0.0.2") << 0;
    QTest::newRow("first with the address, any port") << QStringLiteral("127.0.0.3") << 1;
    QTest::newRow("port picks the device") << QStringLiteral("127.0.0.3:1161") << 2;
    QTest::newRow("same address and port: first wins") << QStringLiteral("127.0.0.4:161") << 4;
    QTest::newRow("unknown port") << QStringLiteral("127.0.0.3:162") << -1;
    QTest::newRow("unknown address") << QStringLiteral("127.0.0.9:161") << -1;
    QTest::newRow("no session") << QStringLiteral("adress_err") << -1;
    QTest::newRow("colon first") << QStringLiteral(":161") << -1;
    QTest::newRow("port not a number reads 0") << QStringLiteral("127.0.0.2:abc") << -1;
    QTest::newRow("port 0 matches port 0") << QStringLiteral("0.0.0.0:x") << 6;
}

void TestDeviceList::relaysFindTheDevice()
{
    QFETCH(QString, peer);
    QFETCH(int, index);

    // Positions 0 to 6, with duplicates at 2/3 and 4/5 to show that the first match wins and a
    // port-0 device at 6.
    DeviceList list(2, nullptr, nullptr);
    PollingFixture::addDevice(list, QStringLiteral("127.0.0.2"), 161);
    PollingFixture::addDevice(list, QStringLiteral("127.0.0.3"), 161);
    PollingFixture::addDevice(list, QStringLiteral("127.0.0.3"), 1161);
    PollingFixture::addDevice(list, QStringLiteral("127.0.0.3"), 1161);
    PollingFixture::addDevice(list, QStringLiteral("127.0.0.4"), 161);
    PollingFixture::addDevice(list, QStringLiteral("127.0.0.4"), 161);
    PollingFixture::addDevice(list, QStringLiteral("0.0.0.0"), 0);

    // The relays are called directly, so these spies see only what the list itself emits; no
    // simulator traffic is involved.
    QSignalSpy measurement(&list, &DeviceList::notifyResponse);
    QSignalSpy information(&list, &DeviceList::notifyInfomation);
    list.notifyRcvSnmp(peer, QStringLiteral("m"));
    list.notifyRcvInfomationSnmp(peer, QStringLiteral("i"));
    if (index < 0) {
        QCOMPARE(measurement.size(), 0);
        QCOMPARE(information.size(), 0);
        return;
    }
    QCOMPARE(measurement.size(), 1);
    // The first argument is the device position and the second the text, passed on unchanged.
    QCOMPARE(measurement.at(0).at(0).toUInt(), uint(index));
    QCOMPARE(measurement.at(0).at(1).toString(), QStringLiteral("m"));
    QCOMPARE(information.size(), 1);
    QCOMPARE(information.at(0).at(0).toUInt(), uint(index));
    QCOMPARE(information.at(0).at(1).toString(), QStringLiteral("i"));
}

void TestDeviceList::indexEdgeCases()
{
    DeviceList list(2, nullptr, nullptr);
    // A null device is refused and leaves the count at 0.
    QVERIFY(!list.addDevice(nullptr));
    QCOMPARE(list.deviceCount(), 0);
    LevelChecker *first = PollingFixture::addDevice(list, sim.host(Healthy), sim.port(Healthy), 0, 0, 3, OneChannel);
    // An unset address still gets its worker and thread.
    LevelChecker *unset = PollingFixture::addDevice(list, QStringLiteral("0.0.0.0"), 161);
    QCOMPARE(unset->ipAddressText(), QStringLiteral("0.0.0.0"));
    QCOMPARE(list.deviceCount(), 2);
    // The worker made for the second device runs on its own started thread named "SNMP Monitor",
    // and its index equals the device's position.
    QVERIFY(list.monitor(1));
    QVERIFY(list.monitor(1)->attachedThread());
    QVERIFY(list.monitor(1)->attachedThread()->isRunning());
    QCOMPARE(list.monitor(1)->attachedThread()->objectName(), QStringLiteral("SNMP Monitor"));
    QCOMPARE(list.monitor(1)->index(), 1);

    // Positions outside 0..count-1 give null for both devices and workers.
    QCOMPARE(list.device(-1), nullptr);
    QCOMPARE(list.device(2), nullptr);
    QCOMPARE(list.device(0), first);
    QCOMPARE(list.monitor(2), nullptr);

    // Position 2 is past the end, and 7 even more so: these calls must change no device, which the
    // next two checks confirm.
    list.startMonitoringAt(2);
    list.stopMonitoringAt(2);
    list.stopMeasurementAt(7);
    QVERIFY(!first->isMonitoring());
    QVERIFY(!unset->isMonitoring());

    // A device that was never added cannot be removed. Removing unset leaves first at position 0.
    LevelChecker stranger(9, QStringLiteral("x"), nullptr, 0, QString(), 0, QString(), QString(), 3);
    QVERIFY(!list.removeDevice(&stranger));
    QVERIFY(list.removeDevice(unset));
    QCOMPARE(list.deviceCount(), 1);
    QCOMPARE(list.device(0), first);
}

void TestDeviceList::startAndStopEveryDevice()
{
    DeviceList list(2, nullptr, nullptr);
    LevelChecker *a = PollingFixture::addSimDevice(list, sim, Healthy, 0, 0, 3, OneChannel);
    LevelChecker *b = PollingFixture::addSimDevice(list, sim, SilentA, 0, 0, 3, OneChannel);
    QSignalSpy relayed(&list, &DeviceList::notifyResponse);

    // The start of every device is expected to take at least 500 ms per device here: with two
    // devices that is 1000 ms, less 20 ms of slack.
    QElapsedTimer clock;
    clock.start();
    list.startMonitoringAt(-1);
    QVERIFY(clock.elapsed() >= 2 * 500 - 20);
    QVERIFY(a->isMonitoring());
    QVERIFY(b->isMonitoring());
    QVERIFY(!a->isRebootRequested());

    // A device still monitoring is never reported as out of its loop.
    QVERIFY(!list.waitForPollingLoops(0, 100));

    // A second start of a monitoring device adds no second relay.
    list.startMonitoringAt(1);
    // Emitting b's signal by hand stands for an answer. Exactly one relay, at index 1, shows that
    // the second start connected nothing more.
    emit b->notifyRcvToList(sim.address(SilentA), QStringLiteral("text"));
    QCOMPARE(relayed.size(), 1);
    QCOMPARE(relayed.at(0).at(0).toUInt(), 1u);

    // -1 addresses every device.
    list.stopMeasurementAt(-1);
    QVERIFY(!a->isMonitoring());
    QVERIFY(!b->isMonitoring());
    // The devices' own relays are gone; the list's slot still serves others.
    emit a->notifyRcvToList(sim.address(Healthy), QStringLiteral("late"));
    emit b->notifyRcvToList(sim.address(SilentA), QStringLiteral("late"));
    QCOMPARE(relayed.size(), 1);
    // The silent device may still be inside an unanswered request, hence the 15 s bound.
    QVERIFY(list.waitForPollingLoops(-1, 15000));
    QCOMPARE(a->pollingLoopActive(), 0);
    QCOMPARE(b->pollingLoopActive(), 0);
}

void TestDeviceList::rebootTouchesOnlyMonitoringDevices()
{
    DeviceList list(2, nullptr, nullptr);
    LevelChecker *running = PollingFixture::addSimDevice(list, sim, Healthy, 0, 0, 3, OneChannel);
    LevelChecker *idle = PollingFixture::addSimDevice(list, sim, Healthy, 0, 0, 3, OneChannel);
    QSignalSpy relayed(&list, &DeviceList::notifyResponse);
    // Only running is started and recorded as measuring. idle is never started, so the reboot stop
    // must leave it unmarked.
    running->setMeasurementState(0);
    list.startMonitoringAt(0);

    list.stopAllForReboot();
    QVERIFY(running->isRebootRequested());
    // A reboot stop keeps isMonitoring true, which is how the restart knows which devices to bring
    // back.
    QVERIFY(running->isMonitoring());
    QVERIFY(!idle->isRebootRequested());
    // Answers during the stop and the reboot reach nobody.
    emit running->notifyRcvToList(sim.address(Healthy), QStringLiteral("during reboot"));
    QCOMPARE(relayed.size(), 0);
    QVERIFY(list.waitForPollingLoops(-1, 15000));

    // The restart clears the mark and brings back only the marked device, which is shown by
    // whether each worker is using its device.
    list.restartAllAfterReboot();
    QVERIFY(!running->isRebootRequested());
    QVERIFY(running->isMonitoring());
    QVERIFY(!idle->isMonitoring());
    QVERIFY(list.monitor(0)->isUsingDevice());
    QVERIFY(!list.monitor(1)->isUsingDevice());

    // Cleanup, so that no loop outlives the list at the end of the test.
    list.stopMonitoringAt(-1);
    QVERIFY(list.waitForPollingLoops(-1, 15000));
}

// The marked devices start again in list order, 500 ms apart, without the call holding the
// GUI thread; an unmarked device in between is skipped, and a stop of every device ends the
// series.
void TestDeviceList::restartAfterRebootIsPacedByATimer()
{
    // Four devices on the same healthy simulator, all recorded as measuring. Devices 0, 2 and 3
    // are marked for restart; device 1 is not.
    DeviceList list(2, nullptr, nullptr);
    QList<LevelChecker *> devices;
    for (int i = 0; i < 4; ++i) {
        devices << PollingFixture::addSimDevice(list, sim, Healthy, 0, 0, 3, OneChannel);
        devices.last()->setMeasurementState(0);
    }
    for (int i : {0, 2, 3})
        devices.at(i)->setRebootRequested(true);

    QElapsedTimer clock;
    clock.start();
    list.restartAllAfterReboot();
    // A bound below the 500 ms pacing shows that the call returned before the second start was
    // due.
    QVERIFY2(clock.elapsed() < 400, "the call waited for the pacing");
    QVERIFY(devices.at(0)->isMonitoring());
    QVERIFY(!devices.at(2)->isMonitoring());

    QTRY_VERIFY_WITH_TIMEOUT(devices.at(2)->isMonitoring(), 10000);
    const qint64 second = clock.elapsed();
    // One pacing step of 500 ms, less 50 ms of slack.
    QVERIFY2(second >= 450, qPrintable(QString::number(second)));
    QVERIFY(!devices.at(1)->isMonitoring());
    QVERIFY(!devices.at(2)->isRebootRequested());
    // A stop of every device before the last start ends the series.
    if (!devices.at(3)->isMonitoring()) {
        list.stopMonitoringAt(-1);
        // A timer of the pacing's 500 ms started after the stop fires after any paced start
        // that was still due.
        QTimer paced;
        paced.setSingleShot(true);
        paced.setTimerType(Qt::PreciseTimer);
        QSignalSpy due(&paced, &QTimer::timeout);
        paced.start(500);
        QVERIFY(due.wait(10000));
        // Delivers whatever was queued alongside the timeout before device 3 is checked.
        QCoreApplication::processEvents();
        QVERIFY(!devices.at(3)->isMonitoring());
        // The ended series never reached device 3, so its mark stays.
        QVERIFY(devices.at(3)->isRebootRequested());
    }
    QVERIFY(!devices.at(1)->isMonitoring());
    // Needed again because the branch is skipped when device 3 had already started.
    list.stopMonitoringAt(-1);
    QVERIFY(list.waitForPollingLoops(-1, 15000));
}

// After the daily stop, a device the operator stopped (recorded as stopped, whatever stop
// went with it) is left out of the restart and no longer waits for it; one stopped on the
// way by an operation that still has it measuring restarts, as the device left measuring.
void TestDeviceList::restartLeavesWhatWasStoppedSince_data()
{
    // stop names the call made on device 1 after the reboot stop, empty for none. recorded means
    // the device is set to state 1, which the rows treat as recorded as stopped.
    QTest::addColumn<QString>("stop");
    QTest::addColumn<bool>("recorded");
    QTest::newRow("stop of the measurement, recorded") << QStringLiteral("stopMeasurement") << true;
    QTest::newRow("stop of the monitoring, recorded") << QStringLiteral("stopMonitoring") << true;
    QTest::newRow("recorded as stopped") << QString() << true;
    QTest::newRow("stopped, still measuring") << QStringLiteral("stopMeasurement") << false;
}

void TestDeviceList::restartLeavesWhatWasStoppedSince()
{
    QFETCH(QString, stop);
    QFETCH(bool, recorded);
    DeviceList list(2, nullptr, nullptr);
    LevelChecker *kept = PollingFixture::addSimDevice(list, sim, Healthy, 0, 0, 3, OneChannel);
    LevelChecker *other = PollingFixture::addSimDevice(list, sim, Healthy, 0, 0, 3, OneChannel);
    kept->setMeasurementState(0);
    other->setMeasurementState(0);
    list.startMonitoringAt(0);
    list.startMonitoringAt(1);
    list.stopAllForReboot();
    // Both loops must have ended so that the later stop calls meet an idle worker.
    QVERIFY(list.waitForPollingLoops(-1, 15000));
    QVERIFY(other->isRebootRequested());

    // State 1 is the record of being stopped; state 0, set above, is measuring.
    if (recorded)
        other->setMeasurementState(1);
    if (stop == QLatin1String("stopMeasurement"))
        list.stopMeasurementAt(1);
    else if (stop == QLatin1String("stopMonitoring"))
        list.stopMonitoringAt(1);
    list.restartAllAfterReboot();
    // The restart is paced by a timer, so the checks wait until its series has ended.
    QTRY_VERIFY_WITH_TIMEOUT(!list.isRestartingAfterReboot(), 10000);
    QVERIFY(kept->isMonitoring());
    QVERIFY(list.monitor(0)->isUsingDevice());
    // other is monitoring exactly when its stop was not recorded.
    QCOMPARE(other->isMonitoring(), !recorded);
    QVERIFY(!other->isRebootRequested());
    if (recorded)
        QVERIFY(!list.monitor(1)->isUsingDevice());
    else
        QTRY_VERIFY_WITH_TIMEOUT(list.monitor(1)->isUsingDevice(), 10000);

    list.stopMonitoringAt(-1);
    QVERIFY(list.waitForPollingLoops(-1, 15000));
}

void TestDeviceList::rebuildWithSilentDevices()
{
    DeviceList list(2, SystemLog::instance(), nullptr);
    // QPointer turns null when the device is deleted, which is how the teardown checks below see
    // deletion.
    QPointer<LevelChecker> silentA = PollingFixture::addSimDevice(list, sim, SilentA, 0, 0, 3, OneChannel);
    QPointer<LevelChecker> silentB = PollingFixture::addSimDevice(list, sim, SilentB, 1, 0, 3, OneChannel);
    QPointer<LevelChecker> healthy = PollingFixture::addSimDevice(list, sim, Healthy, 0, 0, 3, OneChannel);
    list.startMonitoringAt(-1);
    // Both silent devices must be inside their loops so that the teardown meets workers blocked on
    // unanswered requests.
    QTRY_VERIFY_WITH_TIMEOUT(silentA->pollingLoopActive() == 1 && silentB->pollingLoopActive() == 1, 10000);

    // The order the device settings screen uses.
    list.stopAll(true, true);
    // The workers go right after the stop, before their loops have ended. The wait that follows
    // must still succeed, and the loops must be left.
    list.clearMonitors();
    QCOMPARE(list.monitor(0), nullptr);
    QVERIFY(list.waitForPollingLoops());
    QCOMPARE(silentA->pollingLoopActive(), 0);
    // Deletes all three devices, so every QPointer turns null.
    list.deleteAllDevices();
    QCOMPARE(list.deviceCount(), 0);
    QVERIFY(silentA.isNull());
    QVERIFY(silentB.isNull());
    QVERIFY(healthy.isNull());

    // Registered again, the devices work as before.
    LevelChecker *again = PollingFixture::addSimDevice(list, sim, Healthy, 0, 0, 3, OneChannel);
    // A fresh worker has no monitored device until it is started.
    QCOMPARE(list.monitor(0)->monitoredDevice(), nullptr);
    list.startMonitoringAt(0);
    QTRY_COMPARE_WITH_TIMEOUT(again->pollingLoopActive(), 1, 10000);
    list.stopMeasurementAt(0);
    QVERIFY(list.waitForPollingLoops());
}

void TestDeviceList::deleteWhileWorkerBusyKeepsDevice()
{
    DeviceList list(2, SystemLog::instance(), nullptr);
    QPointer<LevelChecker> silent = PollingFixture::addSimDevice(list, sim, SilentA, 0, 0, 3, OneChannel);
    list.startMonitoringAt(0);
    QTRY_COMPARE_WITH_TIMEOUT(silent->pollingLoopActive(), 1, 10000);

    // No wait between the stop and the deletion: the worker is still in its request.
    list.stopAll(true, true);
    list.clearMonitors();
    // Sampled before the deletion. Whether the worker is still inside its request depends on
    // timing, so the survival check only applies when it was.
    const bool inUse = list.isDeviceInUse(silent);
    list.deleteAllDevices();
    QCOMPARE(list.deviceCount(), 0);
    if (inUse)
        QVERIFY(!silent.isNull());
    // Deleted once the worker has let go of it.
    QTRY_VERIFY_WITH_TIMEOUT(silent.isNull(), 15000);
}

void TestDeviceList::removeLastWhileWorkerBusyKeepsDevice()
{
    DeviceList list(2, SystemLog::instance(), nullptr);
    LevelChecker *healthy = PollingFixture::addSimDevice(list, sim, Healthy, 0, 0, 3, OneChannel);
    QPointer<LevelChecker> silent = PollingFixture::addSimDevice(list, sim, SilentA, 0, 0, 3, OneChannel);
    // Held to see the removed device's thread end.
    QPointer<ThreadBase> thread = list.monitor(1)->attachedThread();
    list.startMonitoringAt(1);
    QTRY_COMPARE_WITH_TIMEOUT(silent->pollingLoopActive(), 1, 10000);

    // No wait between the stop and the removal: the worker is still in its request.
    list.stopMonitoringAt(1);
    const bool inUse = list.isDeviceInUse(silent);
    // Removes the silent device at position 1. healthy keeps position 0 and its worker.
    QVERIFY(list.removeLastDevice());
    QCOMPARE(list.deviceCount(), 1);
    QCOMPARE(list.device(0), healthy);
    QVERIFY(list.monitor(0));
    QCOMPARE(list.monitor(1), nullptr);
    if (inUse)
        QVERIFY(!silent.isNull());
    // Deleted once the worker has let go of it; its thread ends.
    QTRY_VERIFY_WITH_TIMEOUT(silent.isNull(), 15000);
    // Either outcome passes: the thread object is deleted, or it has finished.
    QTRY_VERIFY_WITH_TIMEOUT(thread.isNull() || thread->isFinished(), 15000);

    // The device left keeps its worker.
    list.startMonitoringAt(0);
    QTRY_COMPARE_WITH_TIMEOUT(healthy->pollingLoopActive(), 1, 10000);
    list.stopMeasurementAt(0);
    QVERIFY(list.waitForPollingLoops());
    // The first call empties the list; a removal on an empty list returns false.
    QVERIFY(list.removeLastDevice());
    QVERIFY(!list.removeLastDevice());
}

void TestDeviceList::destroyWhileSilentDevicesPoll()
{
    // Held by unique_ptr so the destructor runs at a chosen, timed point.
    auto list = std::make_unique<DeviceList>(2, SystemLog::instance(), nullptr);
    QPointer<LevelChecker> a = PollingFixture::addSimDevice(*list, sim, SilentA, 0, 0, 3, OneChannel);
    QPointer<LevelChecker> b = PollingFixture::addSimDevice(*list, sim, SilentB, 0, 0, 3, OneChannel);
    QPointer<LevelChecker> c = PollingFixture::addSimDevice(*list, sim, Healthy, 0, 0, 3, OneChannel);
    // Watched to show that the destructor deletes the first device's worker and its thread.
    QPointer<SNMPMonitor> worker = list->monitor(0);
    QPointer<ThreadBase> thread = list->monitor(0)->attachedThread();
    list->startMonitoringAt(-1);
    QTRY_VERIFY_WITH_TIMEOUT(a->pollingLoopActive() == 1 && b->pollingLoopActive() == 1, 10000);

    // Never stopped: the destructor ends the loops and joins the threads itself.
    QElapsedTimer clock;
    clock.start();
    list.reset();
    // Destruction completes within DeviceList::ThreadJoinMs, even with two workers stuck on silent
    // devices.
    QVERIFY(clock.elapsed() < DeviceList::ThreadJoinMs);
    QVERIFY(a.isNull());
    QVERIFY(b.isNull());
    QVERIFY(c.isNull());
    // Joined threads leave nothing behind.
    QVERIFY(worker.isNull());
    QVERIFY(thread.isNull());
}

// The .moc include is needed because the Q_OBJECT class is declared in this .cpp file.
QTEST_MAIN(TestDeviceList)
#include "tst_devicelist.moc"
