// ctest-label: settings
// A CATV plan switched on the channel setting screen to "設定2" or "設定4" with only a moved
// channel other than C24 or 8 measured, saved through the details screen, reaches the
// simulated level checker at the next start: the device is configured with the variant the
// channel setting page shows.
#include "DetailsHost.h"

#include "support/SimDevices.h"

namespace {
// Timeout in milliseconds for the second start, as QTRY_VERIFY_WITH_TIMEOUT takes it. It bounds
// the wait until the simulated device has received the request ending in 13, the plan's one
// measured terrestrial channel.
constexpr int Patience = 40000;

// Every switched CATV row in its first variant, none measured; 13 measured.
const QByteArray Plan = "0,13,473143,0,0,0,1\n"
                        "5,C24,231000,3,0,0,0\n5,C25,237000,3,0,0,0\n5,C26,243000,3,0,0,0\n5,C27,249000,3,0,0,0\n"
                        "5,8,195000,3,0,0,0\n5,9,201000,3,0,0,0\n5,10,207000,3,0,0,0\n5,11,213000,3,0,0,0\n"
                        "5,12,219000,3,0,0,0\n";

// Builds the registration file: the header row and one row for device 1 at the simulator's
// address, with state in the 測定状態 column. The first start writes 1 and the second writes 0, which
// the test's own comment calls the measuring start.
QByteArray registration(const QString &address, int state)
{
    // %1 takes the address and %2 the state; the result is written as UTF-8 bytes.
    return QStringLiteral("No,名称,IPアドレス,同軸/光,サイクル間隔,測定開始時間,測定終了時間,光波長,"
                          "シリアルナンバー,MACアドレス,バージョン,測定状態,MER/CN(地デジ),MER/CN(CATV)\n"
                          "1,受信点,%1,同軸,連続,常時,常時,1550,,,,%2,MER,MER\n")
        .arg(address)
        .arg(state)
        .toUtf8();
}
} // namespace

// One data-driven test. Each row runs two full starts of the main window against one simulated
// device, so the rows are slow.
class TestCatvVariantStart : public QObject
{
    Q_OBJECT

private slots:
    // Installed once for the whole run, so QML warnings from every row are gathered.
    void initTestCase() { QmlMessageGuard::install(); }

    // Fails the row that just ran if any QML warning was gathered, listing the warnings one per
    // line.
    void cleanup()
    {
        const QStringList bad = QmlMessageGuard::take();
        QVERIFY2(bad.isEmpty(), qPrintable(bad.join(QLatin1Char('\n'))));
    }

    // One row per variant switch. Each row has the switch slot to call, the one CATV channel to
    // tick, the frequency that channel must have in the saved plan, and the requests the device
    // must receive.
    void movedVariantReachesTheDevice_data()
    {
        QTest::addColumn<QString>("setting");   // the page's switch
        QTest::addColumn<QString>("channel");   // the only CATV channel ticked
        QTest::addColumn<QString>("frequency"); // its moved frequency in the saved plan
        QTest::addColumn<QStringList>("sets");  // what the device is configured with
        // C25 moves from 237000 in Plan to 239000 (+2000), and the device must get 2.4 set to 1
        // and 2.5 set to 0. For 設定4, channel 9 moves from 201000 to 197000 (−4000) and the two
        // values swap.
        QTest::newRow("設定2, only C25") << "catvSetting2" << "C25" << "239000"
                                         << QStringList {"SET 2.4 1", "SET 2.5 0"};
        QTest::newRow("設定4, only 9") << "catvSetting4" << "9" << "197000"
                                       << QStringList {"SET 2.4 0", "SET 2.5 1"};
    }

    // The first window has the registration in its non-measuring state; it edits and saves the
    // plan and is destroyed. The saved file is then checked. A second window with the measuring
    // state must send the device the variant's requests.
    void movedVariantReachesTheDevice()
    {
        QFETCH(QString, setting);
        QFETCH(QString, channel);
        QFETCH(QString, frequency);
        QFETCH(QStringList, sets);
        SimDevices sim;
        // Starts one simulated device; on failure its own error text is the message.
        QVERIFY2(sim.start(1), qPrintable(sim.lastError()));
        FrameRoot root;
        QVERIFY(root.prepare());
        // The template plan is installed before the device's own plan is written over it.
        QVERIFY(TestFiles::installTemplatePlan());
        QVERIFY(root.writeSetting(QStringLiteral("DeviceRegistSetting.csv"), registration(sim.address(1), 1)));
        // Device 1's plan file is the shared header followed by Plan, where only 13 is measured.
        QVERIFY(TestFiles::writeBytes(ChannelSettingFile::filePath(1), DetailsHost::planHeader() + Plan));

        {
            // This window lives only inside the braces. It is gone before the saved file is read
            // and before the second FrameHost is made, so the two windows never exist together.
            FrameHost host;
            QVERIFY(host.isValid());
            QVERIFY(host.waitForBoot());
            auto *screen = qobject_cast<ChannelSettingViewModel *>(host.frame->viewModelOf(QStringLiteral("ChannelSetting")));
            QVERIFY(screen);
            // Gives the channel setting view model device 1, the name 受信点 used in the registration
            // row, and ScreenMeasurementResult before the page is shown.
            screen->onDataPassDeviceData(1, QStringLiteral("受信点"), ScreenMeasurementResult);
            host.transit(QStringLiteral("ChannelSetting.qml"));
            QObject *page = host.find(QStringLiteral("ChannelSetting"));
            QVERIFY(page);
            // Band 5 holds the CATV rows of Plan: C24 to C27 and 8 to 12.
            QVERIFY(QMetaObject::invokeMethod(page, "bandChange", Q_ARG(int, 5)));
            // Calls the slot named by the row, catvSetting2 or catvSetting4, switching the page to
            // that variant.
            QVERIFY(QMetaObject::invokeMethod(page, setting.toLatin1().constData(), Q_ARG(bool, true)));
            // Ticks only the row's channel, so the other switched rows stay unmeasured in the
            // saved plan.
            QVERIFY(QMetaObject::invokeMethod(page, "channelSignal", Q_ARG(int, 5), Q_ARG(QString, channel),
                                              Q_ARG(bool, true)));
            QVERIFY(QMetaObject::invokeMethod(page, "bandChange", Q_ARG(int, 5)));
            // With 設定2 the page's shb property must be true, with 設定4 its vhf property. This is
            // the variant the page shows, and it must reach the device.
            QVERIFY(page->property(setting == QLatin1String("catvSetting2") ? "shb" : "vhf").toBool());
            // Saving on the channel setting screen leads to the channel details screen, where the
            // plan is written by its next button.
            QVERIFY(QMetaObject::invokeMethod(page, "saveSignal", Q_ARG(bool, true)));
            QTRY_COMPARE(host.currentPageName(), QStringLiteral("ChannelDetails"));
            QQuickItem *button = host.visibleItem(QStringLiteral("nextbutton"));
            QVERIFY(button);
            const QPointF centre = button->mapToScene(QPointF(button->width() / 2, button->height() / 2));
            // A real mouse click in the button's centre, so the page's own handler runs.
            QTest::mouseClick(host.window, Qt::LeftButton, Qt::NoModifier, centre.toPoint());
            QTRY_COMPARE(host.currentPageName(), QStringLiteral("MeasurementResult"));
            // Back to Home before the braces end, so the window closes from its start page.
            host.transit(QStringLiteral("Home.qml"));
            QTRY_COMPARE(host.currentPageName(), QStringLiteral("Home"));
        }
        // Read after the first window is destroyed.
        const QByteArray saved = TestFiles::readBytes(ChannelSettingFile::filePath(1));
        // The saved row must carry band 5, the channel, its moved frequency, standard 3, and 1 in
        // the last column, the measured flag that was 0 in Plan. For C25 that is
        // "5,C25,239000,3,0,0,1".
        QVERIFY2(saved.contains(QStringLiteral("5,%1,%2,3,0,0,1\n").arg(channel, frequency).toUtf8()), saved.constData());

        // The next start, measuring.
        QVERIFY(root.writeSetting(QStringLiteral("DeviceRegistSetting.csv"), registration(sim.address(1), 0)));
        // Clears the simulator's request log so the checks below only see requests from the second
        // start.
        QVERIFY(sim.clearLog(1));
        FrameHost host;
        QVERIFY(host.isValid());
        QVERIFY(host.waitForBoot());
        // Waits up to Patience for the request ending in 13. Only then are the variant requests
        // looked for, so the check does not run while the device is still being configured.
        QTRY_VERIFY_WITH_TIMEOUT(sim.requests(1).contains(QStringLiteral("SET 3.1.6 13")), Patience);
        const QStringList requests = sim.requests(1);
        // Every expected request must be present; on failure the message lists every request
        // received.
        for (const QString &set : qAsConst(sets))
            QVERIFY2(requests.contains(set), qPrintable(requests.join(QLatin1Char('\n'))));
        // Devices are stopped, and their polling loops waited for up to 30000 ms, before the
        // window is destroyed at the end of the scope.
        host.app->stopDevices();
        QVERIFY(host.app->deviceList()->waitForPollingLoops(-1, 30000));
    }
};

// Builds the test executable's main for this class.
QTEST_MAIN(TestCatvVariantStart)
#include "tst_catvvariantstart.moc"
