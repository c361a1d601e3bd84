// ctest-label: resultlist
// Benchmark, reports figures only: the GUI thread's work in the result list's status popup
// when the operator selects a channel row, when one more alert of that channel arrives (a
// silent device's failed poll, through the response handler as a reply reaches it) and when
// the operator resets the channel's error, with 0, 1,000, 5,760 (a day of a silent device,
// one alert every 15 s) and 23,040 (the four days held before the nightly purge) messages
// held. Each figure runs from the request until the window has been laid out and drawn
// again: the wall time, and how much of it the GUI thread spent on a core (the rest is
// waiting for the scheduler on a loaded machine). Selecting and alerts report the longest
// of a few runs.

#include "ResultListFixture.h"

#include <QQuickWindow>

#include <algorithm>

#include <time.h>

namespace {
constexpr int kSelections = 3;
constexpr int kAlerts = 5;
// The rows: the device's top row, then its two channels.
constexpr int kSelectedRow = 1;
constexpr int kOtherRow = 2;

qint64 threadCpuNs()
{
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return qint64(now.tv_sec) * 1000000000LL + now.tv_nsec;
}

struct Work
{
    qint64 wall = 0;
    qint64 cpu = 0;

    void keepLonger(const Work &other)
    {
        if (other.wall > wall)
            *this = other;
    }
};
} // namespace

class BenchStatusPopup : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        QCoreApplication::setOrganizationName(QStringLiteral("VELMORA"));
        QCoreApplication::setOrganizationDomain(QStringLiteral("velmora.example"));
        QVERIFY(m_fx.prepare());
        // Never started: its alerts are handed to the response handler as the failed polls
        // of a silent device reach it.
        m_device = m_fx.addDevice(QStringLiteral("中継局"), QStringLiteral("127.0.0.2"));
        ResultListFixture::addChannel(m_device, 0, QStringLiteral("13"), 473143);
        ResultListFixture::addChannel(m_device, 0, QStringLiteral("21"), 521143);
        m_handler = m_fx.createHandler();
        m_fx.createViewModel();
        m_page = m_fx.showPage();
        QVERIFY(m_page);
        m_window = qobject_cast<QQuickWindow *>(m_fx.window());
        QVERIFY(m_window);
        m_window->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_window));
        QVERIFY(QMetaObject::invokeMethod(m_page, "statusPopupOpen"));
        drawn();
    }

    void cleanupTestCase() { m_fx.teardown(); }

    void statusPopupWork_data()
    {
        QTest::addColumn<int>("messages");
        for (int messages : {0, 1000, 5760, 23040})
            QTest::addRow("%d messages", messages) << messages;
    }

    void statusPopupWork()
    {
        QFETCH(int, messages);
        hold(messages);

        Work select;
        for (int i = 0; i < kSelections; ++i) {
            selectRow(kOtherRow);
            drawn();
            select.keepLonger(measure([this]() { selectRow(kSelectedRow); }));
        }
        Work alert;
        for (int i = 0; i < kAlerts; ++i)
            alert.keepLonger(measure([this]() { m_handler->onNotifyResponse(0, QStringLiteral("Error,0\n")); }));
        QCOMPARE(m_device->errorMessageCount(0), messages + kAlerts);

        QVERIFY(QMetaObject::invokeMethod(m_page, "listButtonClicked", Q_ARG(QString, QStringLiteral("statusPopupCheckBox")),
                                          Q_ARG(int, kSelectedRow), Q_ARG(int, 1)));
        const Work reset = measure([this]() {
            QMetaObject::invokeMethod(m_page, "buttonClicked", Q_ARG(QString, QStringLiteral("errorReset")));
        });
        QCOMPARE(m_device->errorMessageCount(0), 0);

        qInfo("%5d messages: selecting the row %.1f ms (on a core %.1f ms), one alert %.1f ms (%.1f ms), "
              "error reset %.1f ms (%.1f ms)",
              messages, select.wall / 1e6, select.cpu / 1e6, alert.wall / 1e6, alert.cpu / 1e6,
              reset.wall / 1e6, reset.cpu / 1e6);
    }

private:
    // The selected channel holds that many alerts, each with its message, and both channels
    // are in error, so that the popup lists them.
    void hold(int messages)
    {
        m_device->clearAlertRecords();
        m_device->clearErrorMessages();
        const QDateTime first = QDateTime::currentDateTime().addSecs(-15LL * messages);
        for (int i = 0; i < messages; ++i) {
            AlertRecord record;
            record.band = QStringLiteral("地デジ");
            record.channel = QStringLiteral("13");
            record.dateTime = first.addSecs(15LL * i).toString(QStringLiteral("yyyy/MM/dd hh:mm:ss"));
            record.level = record.merCn = record.ber = record.hikariLevel = QStringLiteral("---");
            record.levelMin = QStringLiteral("40");
            record.levelMax = QStringLiteral("90");
            record.merCnThreshold = QStringLiteral("20");
            record.berThreshold = QStringLiteral("1.0E-3");
            record.hikariLevelMin = QStringLiteral("-9");
            record.hikariLevelMax = QStringLiteral("1");
            record.connectionError = record.levelError = record.merCnError = record.berError =
                record.hikariLevelError = true;
            m_device->addAlertRecord(record, 0);
            m_device->addErrorMessage(NotifyResponse::statusErrorMessage(record), 0);
        }
        MeasureResultModel *model = m_fx.model();
        for (int row : {kSelectedRow, kOtherRow})
            model->setData(model->index(row), 3, MeasureResultModel::ChannelStatusRole);
        selectRow(kOtherRow);
        drawn();
    }

    void selectRow(int row)
    {
        QMetaObject::invokeMethod(m_page, "listButtonClicked",
                                  Q_ARG(QString, QStringLiteral("statusPopupRowSelectionSingleClicke")),
                                  Q_ARG(int, row), Q_ARG(int, 0));
    }

    // Whatever the request left for later, then the window laid out and drawn.
    void drawn()
    {
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        m_window->grabWindow();
    }

    template <class Request>
    Work measure(Request request)
    {
        drawn();
        QElapsedTimer clock;
        const qint64 cpu = threadCpuNs();
        clock.start();
        request();
        drawn();
        return Work{clock.nsecsElapsed(), threadCpuNs() - cpu};
    }

    ResultListFixture m_fx;
    LevelChecker *m_device = nullptr;
    NotifyResponse *m_handler = nullptr;
    QQuickItem *m_page = nullptr;
    QQuickWindow *m_window = nullptr;
};

QTEST_MAIN(BenchStatusPopup)
#include "tst_bench_statuspopup.moc"
