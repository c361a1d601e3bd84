// ctest-label: resultlist
// The operator's stops on the result list while the devices wait for their restart after the
// daily reboot, in the real main window against simulated level checkers: a device stopped
// from its row or with 一括　測定停止 stays stopped through the restart (no request, its row
// 停止中, stopped in the registration the close writes), while a device left measuring
// restarts; and a daily stop that finds no running loop leaves no reboot for a later stop.
#include "screens/FrameHost.h"

#include "core/MeasureResultModel.h"
#include "core/OperationGate.h"
#include "monitor/DeviceList.h"
#include "monitor/LevelChecker.h"
#include "monitor/SNMPMonitor.h"
#include "support/ResultListSetup.h"
#include "support/ResultRows.h"
#include "support/SimDevices.h"
#include "support/TestFiles.h"
#include "support/WorkerTicks.h"

#include <QQuickItem>
#include <QSignalSpy>
#include <QtTest>

#include <functional>

namespace {
constexpr int DeviceCount = 3;
constexpr int Patience = 40000;
constexpr int StateColumn = 11;   // 測定状態 of a registration line
const QString PassStart = QStringLiteral("SET 2.2 0");
const QString StopChannel = QStringLiteral("SET 3.1.6 0");
const QString ResultGet = QStringLiteral("GET 4.1");
const QString RebootSet = QStringLiteral("SET 3.11 1");
} // namespace

class TestResultListReboot : public QObject
{
    Q_OBJECT

private:
    SimDevices sim;
    std::unique_ptr<FrameRoot> root;
    std::unique_ptr<FrameHost> host;

    DeviceList *devices() const { return host->app->deviceList(); }
    MeasureResultModel *model() const
    {
        return qobject_cast<MeasureResultModel *>(host->find(QStringLiteral("measureResultModel")));
    }
    QQuickItem *page() const { return qobject_cast<QQuickItem *>(host->find(QStringLiteral("MeasurementResult"))); }

    // The top row of the device's block in the result list, -1 when it has none.
    int topRow(int deviceNo) const { return ResultRows::topRow(model(), deviceNo); }

    QString shownState(int deviceNo) const
    {
        const int top = topRow(deviceNo);
        return top < 0 ? QString() : model()->row(top).measurementStart;
    }

    // Every device of the registration measuring one channel, the result list on show.
    void measuringOnTheResultList()
    {
        root.reset(new FrameRoot);
        QVERIFY(root->prepare());
        // Fast settling, and no reboot clock of its own: the test gives the daily stop.
        QVERIFY(ResultListSetup::writeSettings(QStringLiteral("C:\\VELMORA\\NRT52\\Data"), 0, 0));
        QByteArray registration = TestFiles::registrationHeader();
        for (int n = 1; n <= DeviceCount; ++n) {
            registration += QStringLiteral("%1,機器%1,%2,同軸,連続,常時,常時,1550,---,---,---,0,MER,MER\n")
                                .arg(n)
                                .arg(sim.address(n))
                                .toUtf8();
            QVERIFY(root->writeSetting(QStringLiteral("MeasurementChannelSetting/%1.csv").arg(n),
                                       TestFiles::planHeader() + "0,13,473143,0,0,0,1\n"));
        }
        QVERIFY(root->writeSetting(QStringLiteral("DeviceRegistSetting.csv"), registration));
        host.reset(new FrameHost);
        QVERIFY(host->isValid());
        QVERIFY(host->waitForBoot());
        host->transit(QStringLiteral("MeasurementResult.qml"));
        QTRY_COMPARE(host->currentPageName(), QStringLiteral("MeasurementResult"));
        QCOMPARE(devices()->deviceCount(), DeviceCount);
        for (int n = 1; n <= DeviceCount; ++n) {
            QTRY_VERIFY_WITH_TIMEOUT(sim.requests(n).contains(ResultGet), Patience);
            QCOMPARE(shownState(n), QStringLiteral("測定中"));
        }
    }

    // As the reboot clock gives them: an operation of the gate.
    void dailyStop() { throughGate([this] { devices()->stopAllForReboot(); }); }
    void restart() { throughGate([this] { devices()->restartAllAfterReboot(); }); }
    void throughGate(std::function<void()> step)
    {
        QCOMPARE(host->app->operationGate()->enter(host->app, "daily reboot", std::move(step)),
                 OperationGate::Entry::Ran);
    }

    // A control clicked where it is drawn: its row lays it out only when the next frame is made.
    void clickDrawn(QQuickItem *item) const
    {
        QVERIFY(item);
        QSignalSpy drawn(host->window, &QQuickWindow::frameSwapped);
        host->window->update();
        QVERIFY(drawn.wait(5000));
        QTRY_VERIFY(item->isVisible() && item->width() > 0);
        const QPointF centre = item->mapToScene(QPointF(item->width() / 2, item->height() / 2));
        QTest::mouseClick(host->window, Qt::LeftButton, Qt::NoModifier, centre.toPoint());
    }

    void clickOnPage(const char *name) const
    {
        QQuickItem *item = nullptr;
        QTRY_VERIFY2((item = page()->findChild<QQuickItem *>(QLatin1String(name))) && item->isVisible(), name);
        clickDrawn(item);
    }

    // The start / stop button of the device's row.
    void clickRowButton(int deviceNo) const
    {
        auto *list = page()->findChild<QQuickItem *>(QStringLiteral("resultList"));
        QVERIFY(list);
        const int top = topRow(deviceNo);
        QVERIFY(top >= 0);
        QQuickItem *row = nullptr;
        QTRY_VERIFY(QMetaObject::invokeMethod(list, "itemAtIndex", Q_RETURN_ARG(QQuickItem *, row), Q_ARG(int, top))
                    && row);
        clickDrawn(FrameHost::visibleItemBelow(row, QStringLiteral("startStopButton")));
    }

    void bulkStopAll() const
    {
        clickOnPage("bulkStopButton");
        clickOnPage("allDevicesRadio");
        clickOnPage("startStopYesButton");
    }

    // The 測定状態 of every device in the registration as it is on disk.
    QStringList registeredStates() const
    {
        QStringList states;
        const QStringList lines = QString::fromUtf8(root->readFile(root->registrationPath())).split(QLatin1Char('\n'));
        for (const QString &line : lines.mid(1)) {
            if (!line.isEmpty())
                states.append(line.split(QLatin1Char(',')).value(StateColumn));
        }
        return states;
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
        if (host && !host->app->operationGate()->isClosing()) {
            host->app->stopDevices();
            devices()->waitForPollingLoops(-1, Patience);
        }
        host.reset();
        root.reset();
        const QStringList bad = QmlMessageGuard::take();
        QVERIFY2(bad.isEmpty(), qPrintable(bad.join(QLatin1Char('\n'))));
    }

    void stopWhileWaitingForTheRestart_data()
    {
        QTest::addColumn<bool>("bulk");
        QTest::addColumn<QList<int>>("stopped");
        QTest::newRow("row button") << false << QList<int> {1};
        QTest::newRow("bulk stop of all devices") << true << QList<int> {1, 2, 3};
    }

    // Stopped by the operator between the daily stop and the restart: the restart leaves the
    // device stopped, as its row, its state and the registration written at the close say;
    // a device left measuring is started again with a new pass.
    void stopWhileWaitingForTheRestart()
    {
        QFETCH(bool, bulk);
        QFETCH(QList<int>, stopped);
        measuringOnTheResultList();
        if (QTest::currentTestFailed())
            return;
        DeviceList *list = devices();
        dailyStop();
        QVERIFY(list->waitForPollingLoops(-1, Patience));
        for (int n = 1; n <= DeviceCount; ++n) {
            QVERIFY2(sim.requests(n).contains(RebootSet), qPrintable(sim.requests(n).join(QLatin1Char('|'))));
            // Nothing on the row tells of the wait.
            QCOMPARE(shownState(n), QStringLiteral("測定中"));
        }

        if (bulk)
            bulkStopAll();
        else
            clickRowButton(1);
        for (int n = 1; n <= DeviceCount; ++n) {
            const bool stop = stopped.contains(n);
            QTRY_COMPARE(shownState(n), stop ? QStringLiteral("停止中") : QStringLiteral("測定中"));
            QCOMPARE(list->device(n - 1)->measurementState(), stop ? 1 : 0);
            QVERIFY(sim.clearLog(n));
        }

        restart();
        QTRY_VERIFY_WITH_TIMEOUT(!list->isRestartingAfterReboot(), Patience);
        for (int n = 1; n <= DeviceCount; ++n) {
            if (stopped.contains(n))
                continue;
            QVERIFY(list->device(n - 1)->isMonitoring());
            QTRY_VERIFY_WITH_TIMEOUT(sim.requests(n).contains(PassStart) && sim.requests(n).contains(ResultGet),
                                     Patience);
        }
        for (int n : qAsConst(stopped)) {
            // Whole worker turns after the restart: a start given to it would show by now.
            // (A worker in its loop does not tick.)
            const QString ticked = WorkerTicks::waitFor(list, n - 1);
            const QStringList sent = sim.requests(n);
            QVERIFY2(ticked.isEmpty() && sent.isEmpty(),
                     qPrintable(QStringLiteral("device %1 sent: %2; %3").arg(n).arg(sent.join(QLatin1Char('|')), ticked)));
            QVERIFY(!list->device(n - 1)->isMonitoring());
            QCOMPARE(list->device(n - 1)->pollingLoopActive(), 0);
            QCOMPARE(shownState(n), QStringLiteral("停止中"));
        }

        host->frame->onButtonClicked(QStringLiteral("closewindow"));
        QStringList expected;
        for (int n = 1; n <= DeviceCount; ++n)
            expected.append(stopped.contains(n) ? QStringLiteral("1") : QStringLiteral("0"));
        QCOMPARE(registeredStates(), expected);
    }

    // A stop and a start from the row and the daily stop, all given while the worker is
    // inside a slow request, so that it takes them together: the stop ends the loop, and the
    // daily stop finds none to reboot. Its reboot is not kept for later: the restart and the
    // operator's next stop send the device none either.
    void dailyStopThatFindsNoLoopRebootsNothing()
    {
        measuringOnTheResultList();
        if (QTest::currentTestFailed())
            return;
        DeviceList *list = devices();
        LevelChecker *device = list->device(0);
        QVERIFY(sim.setFault(1, SimDevices::Fault::Slow, 4000));
        QVERIFY(sim.clearLog(1));
        QTRY_VERIFY_WITH_TIMEOUT(device->pollingLoopActive() == 1 && !sim.requests(1).isEmpty(), Patience);
        const quint64 turns = list->monitor(0)->turnCount();

        clickRowButton(1);
        clickRowButton(1);
        dailyStop();
        // Taken together: the worker has begun no turn since.
        QCOMPARE(list->monitor(0)->turnCount(), turns);
        QCOMPARE(device->measurementState(), 0);
        QVERIFY(device->isRebootRequested());
        QVERIFY(sim.setFault(1, SimDevices::Fault::None));
        QVERIFY(list->waitForPollingLoops(0, Patience));
        QVERIFY(sim.requests(1).contains(StopChannel));

        restart();
        QTRY_VERIFY_WITH_TIMEOUT(!list->isRestartingAfterReboot(), Patience);
        QVERIFY(device->isMonitoring());
        const int restarted = sim.requests(1).size();
        QTRY_VERIFY_WITH_TIMEOUT(sim.requests(1).mid(restarted).contains(ResultGet), Patience);

        clickRowButton(1);
        QCOMPARE(shownState(1), QStringLiteral("停止中"));
        QVERIFY(list->waitForPollingLoops(0, Patience));
        const QStringList requests = sim.requests(1);
        QVERIFY2(requests.mid(restarted).contains(StopChannel), qPrintable(requests.join(QLatin1Char('|'))));
        QVERIFY2(!requests.contains(RebootSet), qPrintable(requests.join(QLatin1Char('|'))));
    }
};

QTEST_MAIN(TestResultListReboot)
#include "tst_resultlistreboot.moc"
