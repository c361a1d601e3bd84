#pragma once

#include <QDate>
#include <QString>
#include <QTime>

// The clock behind the daily stop-and-reboot of the devices. The application object ticks
// it about once a minute; it decides when to stop-and-reboot and when to restart.
//
// Every decision of a tick reads the one date and time the tick was given. Ticks may come
// late (a stalled GUI thread, a suspend, the clock stepped forward) or after the clock
// stepped back; whatever they do, devices stopped for a reboot are started again: a stop is
// taken only while its restart lies ahead, and a restart whose time has passed is carried
// out at the next tick.
class RebootSchedule
{
public:
    enum class Action { None, StopAndReboot, Restart };

    // Time texts: "h:mm:ss" fields; a field that is no number reads as 0.
    static QString addSecondsToTime(const QString &time, int seconds);
    static bool isTimeReached(const QString &now, const QString &target, int windowSec);
    static bool isTimeReachedAfterStop(const QString &now, const QString &target, int windowSec);
    // Valid: at least three fields, hour 0-23, minute and second 0-59.
    static bool isValidTime(const QString &time);

    // Starts watching from this moment: a reboot time that already passed today is not
    // made up for at start.
    void reset(const QDate &date, const QTime &now);

    // One tick. rebootTime and stopSec come from the current settings.
    // - Stop-and-reboot: at a tick within 59 s after the reboot time; at a later tick that is
    //   the first since the reboot time only while the restart time still lies ahead. Once
    //   per date and reboot time: a time moved later on the same day reboots again.
    // - Restart: at the first tick after the restart time, or at the first tick whose clock
    //   reads earlier than the stop (stepped back: the wait can no longer be measured).
    Action tick(const QDate &date, const QTime &now, const QString &rebootTime, int stopSec);

    bool inProgress() const { return m_inProgress; }

private:
    bool m_inProgress = false;
    // Wall-clock moments in ms (local date and time of day, no zone arithmetic).
    qint64 m_lastTick = 0;
    qint64 m_stoppedAt = 0;
    qint64 m_restartAt = 0;
    // The reboot last taken: its date and reboot time.
    QDate m_lastRebootDate;
    QTime m_lastRebootTime;
};
