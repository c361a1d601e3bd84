// ctest-label: core
#include "core/RebootSchedule.h"

#include <QtTest>

using Action = RebootSchedule::Action;
// Needed so Action, and QList<Action>, can be table columns and QFETCH values.
Q_DECLARE_METATYPE(RebootSchedule::Action)

namespace QTest {
// Makes QCOMPARE print action names on failure. QTest frees the string with delete[], hence
// qstrdup. Any value outside the three cases prints "?".
template<>
char *toString(const Action &action)
{
    switch (action) {
    case Action::None: return qstrdup("None");
    case Action::StopAndReboot: return qstrdup("StopAndReboot");
    case Action::Restart: return qstrdup("Restart");
    }
    return qstrdup("?");
}
} // namespace QTest

class TestRebootSchedule : public QObject
{
    Q_OBJECT
private slots:
    // Window is in seconds. For reached, 02:00:58 against 2:00:00 is 58 s late and true, while 59
    // s is false, so the tick must fall at or after the target and less than the window after it;
    // 00:00:30 against 23:59:50 counts as 40 s late across midnight. For after, the tick must be
    // strictly after the target: 1 s and 179 s are true, 0 s and 180 s false. Mismatched field
    // counts give false, but the invalid target 24:00:00 gives true.
    void timeHelpers_data()
    {
        QTest::addColumn<QString>("fn");
        QTest::addColumn<QString>("now");
        QTest::addColumn<QString>("target");
        QTest::addColumn<int>("window");
        QTest::addColumn<bool>("expected");
        QTest::newRow("reached across midnight") << "reached" << "00:00:30" << "23:59:50" << 59 << true;
        QTest::newRow("reached at the same second") << "reached" << "12:00:00" << "12:00:00" << 59 << true;
        QTest::newRow("reached 59 s late is too late") << "reached" << "02:00:59" << "2:00:00" << 59 << false;
        QTest::newRow("reached 58 s late") << "reached" << "02:00:58" << "2:00:00" << 59 << true;
        QTest::newRow("reached before the time") << "reached" << "01:59:59" << "2:00:00" << 59 << false;
        QTest::newRow("reached field counts differ") << "reached" << "12:00:00" << "12:00" << 59 << false;
        QTest::newRow("reached invalid target") << "reached" << "12:00:00" << "24:00:00" << 59 << true;
        QTest::newRow("after stop same second") << "after" << "12:00:00" << "12:00:00" << 180 << false;
        QTest::newRow("after stop 1 s") << "after" << "02:05:01" << "02:05:00" << 180 << true;
        QTest::newRow("after stop 179 s") << "after" << "02:07:59" << "02:05:00" << 180 << true;
        QTest::newRow("after stop 180 s") << "after" << "02:08:00" << "02:05:00" << 180 << false;
        QTest::newRow("after stop across midnight") << "after" << "00:01:00" << "23:59:30" << 180 << true;
    }

    void timeHelpers()
    {
        QFETCH(QString, fn);
        QFETCH(QString, now);
        QFETCH(QString, target);
        QFETCH(int, window);
        QFETCH(bool, expected);
        if (fn == "reached")
            QCOMPARE(RebootSchedule::isTimeReached(now, target, window), expected);
        else
            QCOMPARE(RebootSchedule::isTimeReachedAfterStop(now, target, window), expected);
    }

    // The result is zero-padded (2:00:00 plus 300 gives 02:05:00) and wraps around midnight both
    // ways. An hour of 24 gives -1:-1:-1, and a time without three fields comes back unchanged.
    void addSeconds_data()
    {
        QTest::addColumn<QString>("time");
        QTest::addColumn<int>("seconds");
        QTest::addColumn<QString>("expected");
        QTest::newRow("plain") << "2:00:00" << 300 << "02:05:00";
        QTest::newRow("midnight") << "23:58:00" << 300 << "00:03:00";
        QTest::newRow("negative") << "0:00:10" << -20 << "23:59:50";
        QTest::newRow("invalid hour") << "24:00:00" << 300 << "-1:-1:-1";
        QTest::newRow("too few fields") << "2:00" << 300 << "2:00";
    }

    void addSeconds()
    {
        QFETCH(QString, time);
        QFETCH(int, seconds);
        QFETCH(QString, expected);
        QCOMPARE(RebootSchedule::addSecondsToTime(time, seconds), expected);
    }

    // Ticks about a minute apart; each row lists the tick times and the actions expected.
    // The first time is the start of the program, every later one a tick. A time earlier
    // than the one before is on the next day, unless marked "<" (the clock stepped back on
    // the same day); "+" puts a tick on the next day; "RebootTime=..." changes the setting
    // before the next tick.
    //
    // Whatever the ticks do, the devices measuring before are measuring again at the end,
    // each restart comes at one of the first two ticks after its restart time (or earlier
    // after the clock stepped back), and no reboot time reboots twice on one day.
    void ticks_data()
    {
        QTest::addColumn<QString>("rebootTime");
        QTest::addColumn<int>("stopSec");
        QTest::addColumn<QStringList>("times");
        QTest::addColumn<QList<Action>>("actions");
        // 01:59:30 is before 2:00:00 and gives None. 02:00:31 is 31 s late, inside the 59 s
        // window, and gives the stop. 02:05:30 is past the restart time 02:05:00 and gives the
        // restart. There are five actions for six times, since the first time is the start.
        QTest::newRow("stop then restart")
            << "2:00:00" << 300
            << QStringList{"01:58:29", "01:59:30", "02:00:31", "02:01:32", "02:05:30", "02:06:31"}
            << QList<Action>{Action::None, Action::StopAndReboot, Action::None, Action::Restart, Action::None};
        // 02:01:00 is 60 s late, outside the window, yet it stops because the tick before was
        // still ahead of the reboot time.
        QTest::newRow("tick steps over the 59 s window")
            << "2:00:00" << 300
            << QStringList{"01:58:58", "01:59:59", "02:01:00", "02:02:01", "02:05:01"}
            << QList<Action>{Action::None, Action::StopAndReboot, Action::None, Action::Restart};
        // The stop at 02:04:00 still comes before 02:05:00. The tick at exactly 02:05:00 is not
        // after it, so the restart waits for 02:06:00.
        QTest::newRow("4 minutes late: the restart is still ahead")
            << "2:00:00" << 300
            << QStringList{"01:59:30", "02:04:00", "02:05:00", "02:06:00"}
            << QList<Action>{Action::StopAndReboot, Action::None, Action::Restart};
        // The first tick after the reboot time is already past the restart time 02:05:00, so the
        // devices are never stopped.
        QTest::newRow("10 minutes late: the restart is behind, no stop")
            << "2:00:00" << 300
            << QStringList{"01:59:30", "02:10:00", "02:11:00", "02:12:00"}
            << QList<Action>{Action::None, Action::None, Action::None};
        QTest::newRow("resume next morning after the reboot time")
            << "2:00:00" << 300
            << QStringList{"22:59:00", "23:00:00", "09:00:00", "09:01:00"}
            << QList<Action>{Action::None, Action::None, Action::None};
        QTest::newRow("resume next morning after a day away")
            << "2:00:00" << 300
            << QStringList{"01:55:00", "01:56:00", "+09:00:00", "09:01:00"}
            << QList<Action>{Action::None, Action::None, Action::None};
        // The restart waits at 02:05:00 and comes at the next tick, hours later.
        QTest::newRow("resume next morning while devices wait")
            << "2:00:00" << 300
            << QStringList{"01:59:30", "02:00:30", "09:00:00", "09:01:00"}
            << QList<Action>{Action::StopAndReboot, Action::Restart, Action::None};
        // The restart time 00:03:00 falls on the next day. 00:02:59 is one second short, so
        // 00:03:30 restarts.
        QTest::newRow("restart across midnight")
            << "23:58:00" << 300
            << QStringList{"23:56:29", "23:57:30", "23:58:31", "00:02:59", "00:03:30"}
            << QList<Action>{Action::None, Action::StopAndReboot, Action::None, Action::Restart};
        // The stop at 00:01:00 is three minutes late. It belongs to the reboot time of the day
        // before, and its restart is 00:03:00. The restart comes at 00:04:00, since 00:03:00
        // itself is not after it.
        QTest::newRow("midnight between a late stop and its restart")
            << "23:58:00" << 300
            << QStringList{"23:57:30", "00:01:00", "00:02:00", "00:03:00", "00:04:00"}
            << QList<Action>{Action::StopAndReboot, Action::None, Action::None, Action::Restart};
        QTest::newRow("midnight: late past the restart time")
            << "23:58:00" << 300
            << QStringList{"23:57:30", "00:10:00", "00:11:00"}
            << QList<Action>{Action::None, Action::None};
        // After the 2:00 reboot the setting moves to 10:00:00. That time stops and restarts again
        // on the same day, because a different reboot time counts as a different reboot.
        QTest::newRow("time moved later the same day after its reboot")
            << "2:00:00" << 300
            << QStringList{"01:59:30", "02:00:30", "02:05:30", "RebootTime=10:00:00", "09:59:40", "10:00:40",
                           "10:01:40", "10:05:40", "10:06:40"}
            << QList<Action>{Action::StopAndReboot, Action::Restart, Action::None, Action::StopAndReboot,
                             Action::None, Action::Restart, Action::None};
        // 10:02:00 is outside the 59 s window but still before the restart time 10:05:00, so it
        // stops; 10:05:10 restarts.
        QTest::newRow("time moved later, its window already passed by the late tick")
            << "2:00:00" << 300
            << QStringList{"01:59:30", "02:00:30", "02:05:30", "RebootTime=10:00:00", "10:02:00", "10:05:10"}
            << QList<Action>{Action::StopAndReboot, Action::Restart, Action::StopAndReboot, Action::Restart};
        // After the step back to 01:59:00, the 02:00:00 tick falls inside the window again, but
        // the day's reboot has already run.
        QTest::newRow("clock steps back after the reboot: not again that day")
            << "2:00:00" << 300
            << QStringList{"01:59:30", "02:00:30", "02:05:30", "<01:59:00", "02:00:00", "02:01:00", "02:05:30"}
            << QList<Action>{Action::StopAndReboot, Action::Restart, Action::None, Action::None, Action::None,
                             Action::None};
        // The step back to 01:30:00 restarts the waiting devices at once, before the restart time.
        QTest::newRow("clock steps back before the stop while devices wait")
            << "2:00:00" << 300
            << QStringList{"01:59:30", "02:00:30", "<01:30:00", "01:31:00"}
            << QList<Action>{Action::StopAndReboot, Action::Restart, Action::None};
        // After the step back to 02:01:00 the clock is still past the stop, so the devices wait
        // for 02:05:00. That tick is not after it, so 02:06:00 restarts.
        QTest::newRow("clock steps back, still after the stop")
            << "2:00:00" << 300
            << QStringList{"01:59:30", "02:00:10", "02:03:00", "<02:01:00", "02:05:00", "02:06:00"}
            << QList<Action>{Action::StopAndReboot, Action::None, Action::None, Action::None, Action::Restart};
        // Although isTimeReached counts the invalid target as reached, tick never stops for it.
        QTest::newRow("24:00:00 never stops the devices")
            << "24:00:00" << 300
            << QStringList{"09:59:00", "10:00:00", "10:01:00", "23:59:59", "00:00:30"}
            << QList<Action>{Action::None, Action::None, Action::None, Action::None};
        // The start time lies inside the window, but reset only records it, and the later ticks
        // are too late.
        QTest::newRow("start after the reboot time does not reboot")
            << "2:00:00" << 300
            << QStringList{"02:00:10", "02:01:10", "02:02:10"}
            << QList<Action>{Action::None, Action::None};
    }

    // Keeps a model of which devices measure and checks the invariants stated above on every tick,
    // besides the exact action list.
    void ticks()
    {
        QFETCH(QString, rebootTime);
        QFETCH(int, stopSec);
        QFETCH(QStringList, times);
        QFETCH(QList<Action>, actions);
        // Two devices measuring, one stopped by the operator.
        const QVector<bool> before{true, false, true};
        // The middle device stays off throughout. A restart may turn on only the devices that were
        // on when the stop came.
        QVector<bool> measuring = before;
        QVector<bool> marked(before.size(), false);

        RebootSchedule schedule;
        QDate date(2026, 12, 10);
        QDateTime previous;
        QDateTime restartAt;       // of the stop that waits
        // Counts ticks past the waiting restart time. It must stay below 2, so the restart lands
        // at the first or second tick after that time.
        int ticksAfterRestartTime = 0;
        // Keyed by the date the reboot time belongs to and the setting's text, so the same time
        // twice on one date fails.
        QSet<QPair<QDate, QString>> reboots;
        QList<Action> seen;
        for (const QString &entry : qAsConst(times)) {
            if (entry.startsWith("RebootTime=")) {
                // A setting change is not a tick, so it adds no action.
                rebootTime = entry.mid(int(qstrlen("RebootTime=")));
                continue;
            }
            QString text = entry;
            const bool back = text.startsWith('<');
            const bool nextDay = text.startsWith('+');
            if (back || nextDay)
                text.remove(0, 1);
            const QTime now = QTime::fromString(text, "hh:mm:ss");
            QVERIFY(now.isValid());
            // A plain time earlier than the last one starts the next day; "<" keeps the day, "+"
            // always advances.
            if (nextDay || (previous.isValid() && !back && now < previous.time()))
                date = date.addDays(1);
            const QDateTime moment(date, now);
            // The first entry only calls reset and yields no action.
            if (!previous.isValid()) {
                schedule.reset(date, now);
                previous = moment;
                continue;
            }
            // Taken before previous is overwritten; it lets a restart come early after the clock
            // stepped back.
            const bool stepBack = moment < previous;
            previous = moment;
            if (restartAt.isValid() && moment > restartAt)
                ++ticksAfterRestartTime;

            const Action action = schedule.tick(date, now, rebootTime, stopSec);
            seen << action;
            if (action == Action::StopAndReboot) {
                QVERIFY(!restartAt.isValid());
                const QTime target = QTime::fromString(rebootTime, "h:mm:ss");
                // A stop before the target time belongs to the day before. For a stop at 00:01:00
                // with the reboot time 23:58:00, the reboot date is the previous day and restartAt
                // is 23:58:00 plus 300 s, 00:03:00 today.
                const QDate rebootDate = now < target ? date.addDays(-1) : date;
                QVERIFY2(!reboots.contains({rebootDate, rebootTime}), qPrintable(entry));
                reboots.insert({rebootDate, rebootTime});
                restartAt = QDateTime(rebootDate, target).addSecs(stopSec);
                ticksAfterRestartTime = 0;
                // Remembers which devices were measuring, then stops all of them.
                for (int i = 0; i < measuring.size(); ++i) {
                    marked[i] = measuring.at(i);
                    measuring[i] = false;
                }
            } else if (action == Action::Restart) {
                QVERIFY(restartAt.isValid());
                QVERIFY2(moment >= restartAt || stepBack, qPrintable(entry));
                restartAt = QDateTime();
                // OR keeps any device that is already measuring and adds back the ones stopped by
                // the reboot.
                for (int i = 0; i < measuring.size(); ++i)
                    measuring[i] = measuring.at(i) || marked.at(i);
            }
            QVERIFY2(ticksAfterRestartTime < 2, qPrintable(entry));
        }
        QCOMPARE(seen, actions);
        // At the end no stop may still be waiting for its restart.
        QVERIFY(!schedule.inProgress());
        QCOMPARE(measuring, before);
    }

    // With stopSec 0 the restart time equals the reboot time, so 02:00:40, being after 02:00:00,
    // restarts. 02:00:50 is still inside the window but must not stop again; the next day's
    // 02:00:20 does.
    void oncePerDay()
    {
        RebootSchedule schedule;
        const QDate day(2026, 12, 10);
        schedule.reset(day, QTime(1, 59, 0));
        QCOMPARE(schedule.tick(day, QTime(2, 0, 10), "2:00:00", 0), Action::StopAndReboot);
        QCOMPARE(schedule.tick(day, QTime(2, 0, 40), "2:00:00", 0), Action::Restart);
        // Still inside the 59 s window: the day's reboot has run.
        QCOMPARE(schedule.tick(day, QTime(2, 0, 50), "2:00:00", 0), Action::None);
        QCOMPARE(schedule.tick(day.addDays(1), QTime(2, 0, 20), "2:00:00", 0), Action::StopAndReboot);
    }
};

QTEST_GUILESS_MAIN(TestRebootSchedule)
#include "tst_rebootschedule.moc"
