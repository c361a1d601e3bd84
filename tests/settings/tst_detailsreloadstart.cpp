// ctest-label: settings
// A channel details save from the result list whose wait for the device's worker gave up
// has put the new plan and thresholds into the files only. The device's next start from
// the result list, by its row's button or by 一括　測定開始, reads them first: it measures
// the new plan's channels in the MER/CN mode saved with them and judges by the new
// thresholds, and the registration written at the close holds that mode. A start given
// while the worker still holds the device, or while its plan cannot be read, is not made,
// and the operator is told so.
#include "DetailsHost.h"

#include "core/ChannelStatus.h"
#include "core/MeasureResultModel.h"
#include "monitor/NotifyResponse.h"
#include "monitor/SnmpLibrary.h"
#include "storage/RegistrationFile.h"
#include "support/ResultRows.h"
#include "support/SimDevices.h"

#include <QQuickWindow>
#include <QRegularExpression>
#include <QtTest>

#include <functional>
#include <future>
#include <mutex>
#include <thread>

namespace {
constexpr int Patience = 40000;
// 13 measured, its level about 68 dBµV; 20 and 14 listed for the channel setting page.
const QByteArray CommittedPlan = "0,20,515143,0,0,0,0\n0,13,473143,0,0,0,1\n0,14,479143,0,0,0,0\n";
const QByteArray CommittedAlert = "0,13,47.0,90.0,20.0,2.0E-4,-10.0,0.0,20.0\n";
const QByteArray NewPlan = "0,20,515143,0,0,0,1\n0,13,473143,0,0,0,1\n0,14,479143,0,0,0,0\n";

// Holds the SNMP library's session lock from a thread of its own until it ends: a worker
// that begins or ends a request meanwhile waits inside its loop, as one blocked on a device
// that does not answer, however long the wait.
class LibraryHold
{
public:
    LibraryHold()
    {
        std::promise<void> held;
        std::future<void> isHeld = held.get_future();
        std::future<void> released = release.get_future();
        thread = std::thread([held = std::move(held), released = std::move(released)]() mutable {
            const std::lock_guard<std::recursive_mutex> lock(SnmpLibrary::sessionMutex());
            held.set_value();
            released.wait();
        });
        isHeld.wait();
    }
    ~LibraryHold() { end(); }
    LibraryHold(const LibraryHold &) = delete;
    LibraryHold &operator=(const LibraryHold &) = delete;

    void end()
    {
        if (!thread.joinable())
            return;
        release.set_value();
        thread.join();
    }

private:
    std::promise<void> release;
    std::thread thread;
};
} // namespace

class TestDetailsReloadStart : public QObject
{
    Q_OBJECT

    SimDevices sim;
    std::unique_ptr<DetailsHost> fx;
    LevelChecker *device = nullptr;

    MeasureResultModel *results() const
    {
        return qobject_cast<MeasureResultModel *>(fx->host->find(QStringLiteral("measureResultModel")));
    }

    // Device 1's row of the channel in the result list; an empty row when there is none.
    MeasureResultRow channelRow(const QString &channel) const { return ResultRows::channelRow(results(), 1, channel); }

    QStringList resultChannels() const { return ResultRows::channels(results(), 1); }

    QObject *resultPage() const { return fx->host->find(QStringLiteral("MeasurementResult")); }

    // The result list's message, empty while its pop-up is closed.
    QString messageShown() const
    {
        QObject *page = resultPage();
        QObject *popup = page ? page->findChild<QObject *>(QStringLiteral("messagePopup")) : nullptr;
        return popup && popup->property("opened").toBool() ? page->property("messagePopupText").toString()
                                                           : QString();
    }

    // A click in the middle of the shown item of that name, once the window has drawn it.
    void clickShown(const char *name) const
    {
        QQuickItem *item = nullptr;
        QTRY_VERIFY2((item = fx->host->visibleItem(QLatin1String(name))) && item->width() > 0, name);
        QSignalSpy drawn(fx->host->window, &QQuickWindow::frameSwapped);
        fx->host->window->update();
        QVERIFY(drawn.wait(5000));
        const QPointF centre = item->mapToScene(QPointF(item->width() / 2, item->height() / 2));
        QTest::mouseClick(fx->host->window, Qt::LeftButton, Qt::NoModifier, centre.toPoint());
    }

    void openResultList() const
    {
        fx->host->transit(QStringLiteral("MeasurementResult.qml"));
        QTRY_COMPARE(fx->topPageName(), QStringLiteral("MeasurementResult"));
    }

    // The row's start button, or 一括　測定開始 for every device.
    void pressStart(bool bulk) const
    {
        if (!bulk) {
            clickShown("startStopButton");
            return;
        }
        clickShown("bulkStartButton");
        clickShown("allDevicesRadio");
        clickShown("startStopYesButton");
    }

    // From the result list: channel setting, 換算CN for 地デジ when asked, 20 ticked beside
    // 13, 次へ, and on the details page 13's lower level typed as 75.0, above what the device
    // measures.
    void editFromResultList(bool convertedCn) const
    {
        openResultList();
        clickShown("settingButton");
        QTRY_COMPARE(fx->topPageName(), QStringLiteral("ChannelSetting"));
        if (convertedCn) {
            clickShown("radioButton6");
            QTRY_VERIFY(fx->host->visibleItem(QStringLiteral("radioButton6"))->property("checked").toBool());
        }
        clickShown("tick_0_20");
        clickShown("nextButton");
        QTRY_COMPARE(fx->topPageName(), QStringLiteral("ChannelDetails"));
        QCOMPARE(fx->model()->rowCount(), 2);
        QCOMPARE(fx->modelRow(1).at(2), QStringLiteral("13"));
        auto *levelMin = qobject_cast<QQuickItem *>(
            DetailsHost::find(fx->pageChild(QStringLiteral("channelRow1")), QStringLiteral("detailsLevelMinTextInput")));
        QVERIFY(levelMin);
        QTest::mouseClick(fx->host->window, Qt::LeftButton, Qt::NoModifier,
                          levelMin->mapToScene(QPointF(levelMin->width() / 2, levelMin->height() / 2)).toPoint());
        QTRY_VERIFY(levelMin->hasActiveFocus());
        QTest::keyClick(fx->host->window, Qt::Key_A, Qt::ControlModifier);
        for (const char key : QByteArray("75.0"))
            QTest::keyClick(fx->host->window, key);
        QCOMPARE(fx->details()->shownRows().at(1).LevelMin, QStringLiteral("75.0"));
    }

    // 完了 while the worker cannot get through a request: the save gives up waiting, says
    // so, and the files hold the new plan. whileHeld runs before the hold ends; the worker
    // is waited for after it.
    void saveWhileWorkerHeld(const std::function<void()> &whileHeld = {}) const
    {
        {
            LibraryHold hold;
            clickShown("nextbutton");
            QTRY_VERIFY_WITH_TIMEOUT(fx->popupText().startsWith(QStringLiteral("機器の測定を停止できなかったため")),
                                     Patience);
            QCOMPARE(device->measurementState(), 1);
            QCOMPARE(TestFiles::readBytes(fx->planPath(1, ChannelSettingFile::Copy::Committed)),
                     DetailsHost::planHeader() + NewPlan);
            clickShown("popupOkButton");
            QTRY_VERIFY(fx->popupText().isEmpty());
            if (whileHeld)
                whileHeld();
            if (QTest::currentTestFailed())
                return;
        }
        QVERIFY(fx->host->app->deviceList()->waitForPollingLoops(0, Patience));
    }

    // The row's start button and 一括　測定開始, one row each.
    static void startButtonRows()
    {
        QTest::addColumn<bool>("bulk");
        QTest::newRow("row button") << false;
        QTest::newRow("一括　測定開始") << true;
    }

    // The start refused with the start-failure message: the device stays stopped.
    void verifyStartRefused() const
    {
        QTRY_COMPARE(messageShown(),
                     QStringLiteral("機器No.1の測定を開始できませんでした。\n前回の測定の停止が終わっていません。もう一度開始してください。"));
        QCOMPARE(device->measurementState(), 1);
        QVERIFY(!device->isMonitoring());
        QCOMPARE(results()->row(0).measurementStart, QStringLiteral("停止中"));
        clickShown("messageOkButton");
        QTRY_VERIFY(messageShown().isEmpty());
    }

    // The last 地デジ MER/CN mode the device was sent since its log was cleared.
    QString lastTerrestrialModeSent() const
    {
        const QStringList sets = sim.requests(1).filter(QRegularExpression(QStringLiteral("^SET 2\\.7\\.1 ")));
        return sets.isEmpty() ? QString() : sets.last();
    }

    // Device 1's MER/CN modes (地デジ, CATV) in the registration the window's close writes.
    QStringList registeredModesAtClose() const
    {
        fx->host->frame->onButtonClicked(QStringLiteral("closewindow"));
        QVector<RegistrationRecord> records;
        if (!RegistrationFile::read(fx->root.registrationPath(), &records) || records.isEmpty())
            return {};
        return {records.first().terrestrialMerCn, records.first().catvMerCn};
    }

private slots:
    void initTestCase()
    {
        QmlMessageGuard::install();
        QVERIFY2(sim.start(1), qPrintable(sim.lastError()));
    }

    // Device 1 measures its committed plan (地デジ 13, lower level 47.0).
    void init()
    {
        fx.reset(new DetailsHost);
        device = fx->startOnResultList(sim, CommittedPlan, CommittedAlert);
        QVERIFY(device);
        device->setMeasurementState(0);
        fx->host->app->deviceList()->startMonitoringAt(0);
    }

    void cleanup() { DetailsHost::end(fx); }

    void startAfterSaveNotLoaded_data() { startButtonRows(); }

    void startAfterSaveNotLoaded()
    {
        QFETCH(bool, bulk);
        QTRY_VERIFY_WITH_TIMEOUT(!channelRow(QStringLiteral("13")).datatime.isEmpty(), Patience);
        QCOMPARE(channelRow(QStringLiteral("13")).channelStatus, int(ChannelStatus::Normal));

        editFromResultList(false);
        if (QTest::currentTestFailed())
            return;
        // Started while the worker still holds the device: not started, and said so.
        saveWhileWorkerHeld([this, bulk] {
            openResultList();
            pressStart(bulk);
            verifyStartRefused();
        });
        if (QTest::currentTestFailed())
            return;

        // The worker got through and let the device go; the operator starts it again.
        QVERIFY(sim.clearLog(1));
        pressStart(bulk);
        QTRY_COMPARE(device->measurementState(), 0);
        QCOMPARE(results()->row(0).measurementStart, QStringLiteral("測定中"));
        QCOMPARE(resultChannels(), (QStringList {"20", "13"}));
        // It measures the new plan, and 13's level is below its new lower level.
        QTRY_VERIFY_WITH_TIMEOUT(sim.requests(1).contains(QStringLiteral("SET 3.1.6 20")), Patience);
        QTRY_VERIFY_WITH_TIMEOUT(channelRow(QStringLiteral("13")).channelStatus == int(ChannelStatus::Abnormal),
                                 Patience);
        QVERIFY(channelRow(QStringLiteral("13")).errorLevel);
        QCOMPARE(messageShown(), QString());
    }

    // 換算CN chosen for 地デジ with the plan: after a save whose wait failed the next start
    // measures the new plan in CN mode, as a save whose wait succeeded does at once, and the
    // close registers CNR.
    void convertedCnGoesWithTheFiles_data()
    {
        QTest::addColumn<bool>("waitFails");
        QTest::addColumn<bool>("bulk");
        QTest::newRow("wait failed, row button") << true << false;
        QTest::newRow("wait failed, 一括　測定開始") << true << true;
        QTest::newRow("wait succeeded") << false << false;
    }

    void convertedCnGoesWithTheFiles()
    {
        QFETCH(bool, waitFails);
        QFETCH(bool, bulk);
        QTRY_VERIFY_WITH_TIMEOUT(!channelRow(QStringLiteral("13")).datatime.isEmpty(), Patience);
        QCOMPARE(device->terrestrialMerCnText(), QStringLiteral("MER"));

        editFromResultList(true);
        if (QTest::currentTestFailed())
            return;
        if (waitFails) {
            saveWhileWorkerHeld();
            if (QTest::currentTestFailed())
                return;
            // Stopped on its former plan, whose replies are still read as MER.
            QCOMPARE(device->terrestrialMerCnText(), QStringLiteral("MER"));
            QVERIFY(sim.clearLog(1));
            openResultList();
            pressStart(bulk);
        } else {
            QVERIFY(sim.clearLog(1));
            clickShown("nextbutton");
            QTRY_COMPARE(fx->topPageName(), QStringLiteral("MeasurementResult"));
        }
        QTRY_COMPARE(device->measurementState(), 0);
        QCOMPARE(resultChannels(), (QStringList {"20", "13"}));
        QCOMPARE(device->terrestrialMerCnText(), QStringLiteral("CNR"));
        // The last mode pushed is CN (a pass of the former run may have pushed MER before
        // the save stopped it).
        QTRY_COMPARE_WITH_TIMEOUT(lastTerrestrialModeSent(), QStringLiteral("SET 2.7.1 1"), Patience);
        // Its new results are labelled and read as converted C/N.
        QTRY_VERIFY_WITH_TIMEOUT(channelRow(QStringLiteral("20")).band.endsWith(QStringLiteral("(換算)")), Patience);
        QCOMPARE(registeredModesAtClose(), (QStringList {"CNR", "MER"}));
    }

    // A plan that cannot be read at the start after such a save: the device does not run
    // its former plan by the new thresholds; the start is refused and it stays stopped,
    // still behind its files, which the next start reads once they can be.
    void unreadablePlanRefusesTheStart_data() { startButtonRows(); }

    void unreadablePlanRefusesTheStart()
    {
        QFETCH(bool, bulk);
        QTRY_VERIFY_WITH_TIMEOUT(!channelRow(QStringLiteral("13")).datatime.isEmpty(), Patience);
        editFromResultList(true);
        if (QTest::currentTestFailed())
            return;
        saveWhileWorkerHeld();
        if (QTest::currentTestFailed())
            return;

        // A folder in the plan's place: it cannot be read.
        const QString plan = fx->planPath(1, ChannelSettingFile::Copy::Committed);
        const QByteArray planBytes = TestFiles::readBytes(plan);
        QVERIFY(QFile::remove(plan));
        QVERIFY(QDir().mkpath(plan));
        QVERIFY(sim.clearLog(1));
        openResultList();
        pressStart(bulk);
        verifyStartRefused();
        if (QTest::currentTestFailed())
            return;
        QCOMPARE(resultChannels(), (QStringList {"13"}));
        QCOMPARE(device->alertSetting(0).levelMin, QStringLiteral("47.0"));
        QCOMPARE(device->terrestrialMerCnText(), QStringLiteral("MER"));
        QVERIFY(device->isBehindSettingFiles());
        QVERIFY(sim.requests(1).isEmpty());

        // The plan back: the next start reads plan, thresholds and mode.
        QVERIFY(QDir(plan).removeRecursively());
        QVERIFY(TestFiles::writeBytes(plan, planBytes));
        pressStart(bulk);
        QTRY_COMPARE(device->measurementState(), 0);
        QCOMPARE(resultChannels(), (QStringList {"20", "13"}));
        QCOMPARE(device->terrestrialMerCnText(), QStringLiteral("CNR"));
        QTRY_VERIFY_WITH_TIMEOUT(channelRow(QStringLiteral("13")).channelStatus == int(ChannelStatus::Abnormal),
                                 Patience);
    }
};

QTEST_MAIN(TestDetailsReloadStart)
#include "tst_detailsreloadstart.moc"
