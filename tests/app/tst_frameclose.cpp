// ctest-label: frame
// The window close: the quit question, the stop of the polling devices, and the
// registration written back byte for byte (ports kept, replaced as a whole).
#include "screens/FrameHost.h"

#include "core/OperationGate.h"
#include "monitor/DeviceList.h"
#include "monitor/LevelChecker.h"
#include "screens/HomeViewModel.h"
#include "support/SimDevices.h"
#include "support/TestFiles.h"

#include <QElapsedTimer>
#include <QJSValue>
#include <QQuickItem>

namespace {

const QString Header14 = QString::fromUtf8(TestFiles::registrationHeader());
const QString Header11 = QStringLiteral(
    "No,名称,IPアドレス,同軸/光,サイクル間隔,測定開始時間,測定終了時間,"
    "シリアルナンバー,MACアドレス,バージョン,測定状態\n");

QByteArray crlf(const QString &text)
{
    return text.toUtf8().replace("\n", "\r\n");
}

// Has the frame make `screen` in slices, as it makes its start-up pages.
bool makePageLater(const FrameHost &host, const QString &screen)
{
    // Gone before the engine is.
    const QJSValue then = host.engine->evaluate(QStringLiteral("(function() {})"));
    return QMetaObject::invokeMethod(host.window, "pushScreenOnlyLater", Q_ARG(QVariant, screen),
                                     Q_ARG(QVariant, QVariant::fromValue(then)));
}

void click(QQuickWindow *window, QQuickItem *item)
{
    const QPointF centre = item->mapToScene(QPointF(item->width() / 2, item->height() / 2));
    QTest::mouseClick(window, Qt::LeftButton, Qt::NoModifier, centre.toPoint());
}

} // namespace

class TestFrameClose : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<FrameRoot> root;

    // The registration of `count` simulated devices, measuring, each with a one-channel plan.
    void measuringDevices(SimDevices &sim, int count, QString *registration)
    {
        *registration = Header14;
        for (int n = 1; n <= count; ++n) {
            *registration += QStringLiteral("%1,機器%1,%2,同軸,連続,常時,常時,1550,---,---,---,0,MER,MER\n")
                                 .arg(n)
                                 .arg(sim.address(n));
            QVERIFY(root->writeSetting(QStringLiteral("MeasurementChannelSetting/%1.csv").arg(n),
                                       TestFiles::planHeader() + "0,13,473142,0,0,0,1\n"));
        }
    }

private slots:
    void initTestCase()
    {
        QmlMessageGuard::install();
    }

    void init()
    {
        root.reset(new FrameRoot);
        QVERIFY(root->prepare());
    }

    void cleanup()
    {
        root.reset();
        const QStringList bad = QmlMessageGuard::take();
        QVERIFY2(bad.isEmpty(), qPrintable(bad.join(QLatin1Char('\n'))));
    }

    void writesTheRegistration_data()
    {
        QTest::addColumn<QByteArray>("input");
        QTest::addColumn<QByteArray>("expected");

        // Read with CR LF, a port and a blank line; written with LF, numbered by position,
        // the port kept, the real states.
        QTest::newRow("14 columns")
            << crlf(Header14 + "1,光受信点,127.0.0.2:1161,光,連続,常時,常時,1310,SN1,MAC1,FW1,0,CNR,MER\n"
                               "\n"
                               "2,衛星,127.0.0.3,同軸,5分,08:00,20:00,1625,SN2,MAC2,FW2,1,MER,CNR\n"
                               "3,無アドレス,0.0.0.0,同軸,60分,常時,常時,1490,---,---,---,0,MER,MER\n")
            << (Header14 + "1,光受信点,127.0.0.2:1161,光,連続,常時,常時,1310,SN1,MAC1,FW1,0,CNR,MER\n"
                           "2,衛星,127.0.0.3,同軸,5分,08:00,20:00,1625,SN2,MAC2,FW2,1,MER,CNR\n"
                           "3,無アドレス,0.0.0.0,同軸,60分,常時,常時,1490,---,---,---,0,MER,MER\n")
                   .toUtf8();
        QTest::newRow("11 columns become 14")
            << crlf(Header11 + "1,A,127.0.0.2,同軸,15分,常時,常時,SN1,MAC1,FW1,1\n")
            << (Header14 + "1,A,127.0.0.2,同軸,15分,常時,常時,1550,SN1,MAC1,FW1,1,MER,MER\n").toUtf8();
        QTest::newRow("no device") << crlf(Header14) << Header14.toUtf8();
    }

    void writesTheRegistration()
    {
        QFETCH(QByteArray, input);
        QFETCH(QByteArray, expected);
        QVERIFY(root->writeSetting("DeviceRegistSetting.csv", input));
        {
            FrameHost host;
            QVERIFY(host.isValid());
            const int from = root->logLines().size();
            QMetaObject::invokeMethod(host.window, "buttonClicked", Q_ARG(QString, QStringLiteral("closewindow")));
            QCOMPARE(root->readFile(root->registrationPath()), expected);
            const QStringList messages = root->logMessages(from);
            QCOMPARE(messages.value(0), QStringLiteral("[MainFrameViewModel] ウィンドウを閉じる"));
            QCOMPARE(messages.value(1), QStringLiteral("[MainFrameViewModel] 測定中のレベルチェッカーを停止する"));
        }
        // What the close wrote is what the next start reads: the port is kept.
        ApplicationModel app(0, nullptr);
        HomeViewModel home(ScreenHome, &app, nullptr);
        if (input.contains("1161")) {
            QCOMPARE(app.deviceList()->device(0)->port(), 1161);
            QCOMPARE(app.deviceList()->device(0)->ipAddress(), QStringLiteral("127.0.0.2"));
        }
    }

    void quitQuestion()
    {
        const QByteArray registration = crlf(Header14 + "1,A,127.0.0.2,同軸,15分,常時,常時,1550,,,,1,MER,MER\n");
        QVERIFY(root->writeSetting("DeviceRegistSetting.csv", registration));
        FrameHost host;
        QVERIFY(host.isValid());
        QTRY_VERIFY(host.window->isVisible());
        QObject *question = host.child("messagePopup");
        QVERIFY(question);

        // A close request opens the question and is refused.
        host.window->close();
        QVERIFY(host.window->isVisible());
        QTRY_VERIFY(question->property("opened").toBool());
        click(host.window, qobject_cast<QQuickItem *>(host.child("quitNoButton")));
        QTRY_VERIFY(!question->property("opened").toBool());
        QVERIFY(host.window->isVisible());
        QCOMPARE(root->readFile(root->registrationPath()), registration);
        QCOMPARE(host.quitRequests, 0);

        // "はい": the registration is written before the quit is asked for.
        host.window->close();
        QTRY_VERIFY(question->property("opened").toBool());
        click(host.window, qobject_cast<QQuickItem *>(host.child("quitYesButton")));
        QTRY_VERIFY(!question->property("opened").toBool());
        QCOMPARE(root->readFile(root->registrationPath()),
                 (Header14 + "1,A,127.0.0.2,同軸,15分,常時,常時,1550,,,,1,MER,MER\n").toUtf8());
        QTRY_COMPARE(host.quitRequests, 1);
    }

    // "はい" while an operation runs and work waits behind it: the close waits its turn, and
    // the program ends only after it has stopped the devices and written their states.
    // A second "はい" meanwhile changes nothing.
    void quitFollowsAQueuedClose()
    {
        SimDevices sim;
        QVERIFY2(sim.start(2), qPrintable(sim.lastError()));
        QString registration;
        measuringDevices(sim, 2, &registration);
        if (QTest::currentTestFailed())
            return;
        // Read with CR LF, written by the close with LF.
        QVERIFY(root->writeSetting("DeviceRegistSetting.csv", crlf(registration)));

        auto host = std::make_unique<FrameHost>();
        QVERIFY(host->isValid());
        DeviceList *devices = host->app->deviceList();
        QTRY_VERIFY_WITH_TIMEOUT(devices->device(0)->pollingLoopActive() == 1
                                     && devices->device(1)->pollingLoopActive() == 1,
                                 20000);
        QTRY_VERIFY(host->window->isVisible());
        QObject *question = host->child("messagePopup");
        host->window->close();
        QTRY_VERIFY(question->property("opened").toBool());

        // What the program has done by the moment it would end.
        QByteArray writtenAtQuit;
        QList<int> loopsAtQuit;
        host->atQuit = [&] {
            writtenAtQuit = root->readFile(root->registrationPath());
            loopsAtQuit = {devices->device(0)->pollingLoopActive(), devices->device(1)->pollingLoopActive()};
        };
        OperationGate *gate = host->app->operationGate();
        bool queuedRan = false;
        auto running = std::make_unique<OperationGate::Scope>(gate, "test operation");
        gate->runOrQueue(host->frame, "test work", [&queuedRan] { queuedRan = true; });
        click(host->window, qobject_cast<QQuickItem *>(host->child("quitYesButton")));
        QTRY_VERIFY(!question->property("opened").toBool());
        // A second "はい" while the first close waits.
        host->window->close();
        QTRY_VERIFY(question->property("opened").toBool());
        click(host->window, qobject_cast<QQuickItem *>(host->child("quitYesButton")));
        QTRY_VERIFY(!question->property("opened").toBool());
        QTest::qWait(300);
        QCOMPARE(host->quitRequests, 0);
        QCOMPARE(root->readFile(root->registrationPath()), crlf(registration));

        running.reset();
        QTRY_COMPARE_WITH_TIMEOUT(host->quitRequests, 1, MainFrameViewModel::StopWaitMs + 5000);
        QVERIFY(queuedRan);
        QCOMPARE(writtenAtQuit, registration.toUtf8());
        QCOMPARE(loopsAtQuit, (QList<int> {0, 0}));
        QVERIFY(sim.requests(1).contains(QStringLiteral("SET 3.1.6 0")));
        QTest::qWait(300);
        QCOMPARE(host->quitRequests, 1);
        QCOMPARE(root->logMessages().count("[MainFrameViewModel] 測定中のレベルチェッカーを停止する"), 1);
        host.reset();
    }

    // The window goes while a page is still being made (a close in the first seconds, while
    // the start-up pages are made): the making's late end must not act on the gone window.
    void closeWhileAPageIsMade_data()
    {
        QTest::addColumn<int>("afterMs");
        QTest::newRow("at once") << 0;
        QTest::newRow("after a slice") << 5;
        QTest::newRow("later") << 60;
    }

    void closeWhileAPageIsMade()
    {
        QFETCH(int, afterMs);
        QVERIFY(root->writeSetting("DeviceRegistSetting.csv", crlf(Header14)));
        auto host = std::make_unique<FrameHost>(false);
        QVERIFY(host->isValid());
        QVERIFY(makePageLater(*host, QStringLiteral("MeasurementResult.qml")));
        if (afterMs > 0)
            QTest::qWait(afterMs);
        host.reset();
        // Events still due for the gone window find nothing of it.
        QTest::qWait(100);
    }

    // The close comes while a page is being built: the build is finished before the program
    // may end, and no other page is begun. Cut short by the window's end, the build would leave
    // parts of the page unfreed (seen by the sanitizer build at the test's end).
    void closeFinishesThePageBeingBuilt()
    {
        QVERIFY(root->writeSetting("DeviceRegistSetting.csv", crlf(Header14)));
        FrameHost host(false);
        QVERIFY(host.isValid());
        // Made once, the page's file is compiled; made again, the page itself is built, in
        // slices between events: the close comes before the first.
        QVERIFY(makePageLater(host, QStringLiteral("DeviceSetting.qml")));
        QTRY_COMPARE_WITH_TIMEOUT(host.currentPageName(), QStringLiteral("DeviceSetting"), 30000);
        QObject *firstPage = host.child("stackView")->property("currentItem").value<QObject *>();
        QVERIFY(makePageLater(host, QStringLiteral("DeviceSetting.qml")));
        QCOMPARE(host.child("stackView")->property("currentItem").value<QObject *>(), firstPage);

        host.frame->closeAfterRunningOperation();
        QCOMPARE(host.quitRequests, 1);
        QObject *secondPage = host.child("stackView")->property("currentItem").value<QObject *>();
        QVERIFY(secondPage && secondPage != firstPage);
        QCOMPARE(secondPage->objectName(), QStringLiteral("DeviceSetting"));
        // No page is begun after the close.
        QVERIFY(makePageLater(host, QStringLiteral("MeasurementResult.qml")));
        QTest::qWait(500);
        QCOMPARE(host.currentPageName(), QStringLiteral("DeviceSetting"));
    }

    void failedWriteIsLoggedAndKeepsTheOldFile()
    {
        // The registration file, read at the start, cannot be replaced at the close: a folder
        // has taken its place since.
        QVERIFY(root->writeSetting("DeviceRegistSetting.csv", crlf(Header14)));
        FrameHost host;
        QVERIFY(host.isValid());
        QVERIFY(QFile::remove(root->registrationPath()));
        QVERIFY(QDir().mkpath(root->registrationPath()));
        host.frame->onButtonClicked(QStringLiteral("closewindow"));
        QVERIFY(QFileInfo(root->registrationPath()).isDir());
        QVERIFY(root->logMessages().contains("[MainFrameViewModel] DeviceRegistSetting.csv write ERROR"));
    }

    void closeWhileDevicesPoll()
    {
        // Two answering devices and a silent one, all measuring when the window closes.
        SimDevices sim;
        QVERIFY2(sim.start(3), qPrintable(sim.lastError()));
        QVERIFY(sim.setFault(3, SimDevices::Fault::Silent));
        QString registration;
        measuringDevices(sim, 3, &registration);
        if (QTest::currentTestFailed())
            return;
        QVERIFY(root->writeSetting("DeviceRegistSetting.csv", registration.toUtf8()));

        auto host = std::make_unique<FrameHost>();
        QVERIFY(host->isValid());
        DeviceList *devices = host->app->deviceList();
        QCOMPARE(devices->deviceCount(), 3);
        QTRY_VERIFY_WITH_TIMEOUT(devices->device(0)->pollingLoopActive() == 1
                                     && devices->device(1)->pollingLoopActive() == 1
                                     && devices->device(2)->pollingLoopActive() == 1,
                                 20000);
        QTRY_VERIFY_WITH_TIMEOUT(sim.requests(1).contains(QStringLiteral("GET 4.1")), 20000);

        QElapsedTimer elapsed;
        elapsed.start();
        host->frame->onButtonClicked(QStringLiteral("closewindow"));
        // Bounded however long the silent device keeps its worker.
        QVERIFY2(elapsed.elapsed() < MainFrameViewModel::StopWaitMs + 3000, qPrintable(QString::number(elapsed.elapsed())));
        QCOMPARE(devices->device(0)->pollingLoopActive(), 0);
        QCOMPARE(devices->device(1)->pollingLoopActive(), 0);
        // The answering devices were sent their stop selection.
        QVERIFY(sim.requests(1).contains(QStringLiteral("SET 3.1.6 0")));
        // Every device measuring at the close starts again at the next start.
        QCOMPARE(root->readFile(root->registrationPath()), registration.toUtf8());

        // main's end: the devices go only after every worker has left its loop.
        host.reset();
    }
};

QTEST_MAIN(TestFrameClose)
#include "tst_frameclose.moc"
