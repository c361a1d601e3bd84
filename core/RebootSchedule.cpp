/*
 * Parses "hh:mm:ss" texts and decides, tick by tick, when a daily reboot stops the devices and
 * when they start again. The static helpers compare and shift times as milliseconds of the day,
 * wrapping at midnight. tick keeps its state on a wall clock of Julian day times day length plus
 * time of day, so moments compare across midnight; reset must set it first. tick returns
 * StopAndReboot at most once for each reboot moment, then Restart once the restart time is passed
 * or the clock went back.
 */
#include "core/RebootSchedule.h"

#include <QStringList>

namespace {
constexpr int kDayMs = 86400000;
constexpr int kRebootWindowSec = 59;

int field(const QStringList &fields, int i)
{
    return fields.value(i).toInt(); // not a number reads as 0
}

bool fieldsValid(const QStringList &f)
{
    // Fewer than three fields are invalid; fields past the third are ignored.
    if (f.size() < 3)
        return false;
    const int h = field(f, 0), m = field(f, 1), s = field(f, 2);
    return h >= 0 && h <= 23 && m >= 0 && m <= 59 && s >= 0 && s <= 59;
}

int msOfDay(const QStringList &f)
{
    return ((field(f, 0) * 60 + field(f, 1)) * 60 + field(f, 2)) * 1000;
}

qint64 wallMs(const QDate &date, const QTime &time)
{
    return date.toJulianDay() * kDayMs + time.msecsSinceStartOfDay();
}

QTime toTime(const QString &text)
{
    const QStringList f = text.split(QLatin1Char(':'));
    if (!fieldsValid(f))
        return QTime();
    return QTime(field(f, 0), field(f, 1), field(f, 2));
}
} // namespace

bool RebootSchedule::isValidTime(const QString &time)
{
    return fieldsValid(time.split(QLatin1Char(':')));
}

QString RebootSchedule::addSecondsToTime(const QString &time, int seconds)
{
    const QStringList f = time.split(QLatin1Char(':'));
    if (f.size() < 3)
        return time;
    if (!fieldsValid(f))
        return QStringLiteral("-1:-1:-1");
    qint64 ms = msOfDay(f) + qint64(seconds) * 1000;
    // Wraps around the day both ways: "23:59:30" plus 45 gives "00:00:15", and "00:00:10" minus 60
    // gives "23:59:10".
    ms %= kDayMs;
    if (ms < 0)
        ms += kDayMs;
    const int total = int(ms / 1000);
    return QString::asprintf("%02d:%02d:%02d", total / 3600, (total / 60) % 60, total % 60);
}

bool RebootSchedule::isTimeReached(const QString &now, const QString &target, int windowSec)
{
    const QStringList n = now.split(QLatin1Char(':'));
    const QStringList t = target.split(QLatin1Char(':'));
    if (n.size() != t.size() || n.size() <= 2)
        return false;
    // An invalid target counts as reached.
    if (!fieldsValid(t))
        return true;
    const int a = msOfDay(n);
    const int b = msOfDay(t);
    // Milliseconds since the target, counted back at most a day: now 10:00:30 against 10:00:00
    // gives 30000, under a 59 s window; now 09:59:59 gives 86399000, not reached.
    const int d = b <= a ? a - b : kDayMs - (b - a);
    return d < windowSec * 1000;
}

bool RebootSchedule::isTimeReachedAfterStop(const QString &now, const QString &target, int windowSec)
{
    const QStringList n = now.split(QLatin1Char(':'));
    const QStringList t = target.split(QLatin1Char(':'));
    if (n.size() != t.size() || n.size() <= 2)
        return false;
    int d = msOfDay(n) - msOfDay(t);
    // An invalid time makes the difference 0, which is never reached; an exact match is not
    // reached either.
    if (!fieldsValid(n) || !fieldsValid(t))
        d = 0;
    const int window = windowSec * 1000;
    // A target just before midnight is still found: now 00:00:10 against 23:59:50 gives minus
    // 86380000, plus a day 20000, inside a 59 s window.
    return (d > 0 && d < window) || (d < 0 && d + kDayMs < window);
}

void RebootSchedule::reset(const QDate &date, const QTime &now)
{
    m_inProgress = false;
    m_lastTick = wallMs(date, now);
    m_stoppedAt = 0;
    m_restartAt = 0;
    m_lastRebootDate = QDate();
    m_lastRebootTime = QTime();
}

RebootSchedule::Action RebootSchedule::tick(const QDate &date, const QTime &now,
                                            const QString &rebootTime, int stopSec)
{
    Action action = Action::None;
    const qint64 nowMs = wallMs(date, now);
    if (!m_inProgress) {
        // An invalid time (such as 24:00:00) never reboots: it would stop every device at
        // the first tick and never bring them back.
        const QTime target = toTime(rebootTime);
        if (target.isValid()) {
            // The latest reboot moment at or before now.
            const QDate rebootDate = now < target ? date.addDays(-1) : date;
            const qint64 rebootAt = wallMs(rebootDate, target);
            const qint64 restartAt = rebootAt + qint64(stopSec) * 1000;
            // On time means within 59 s after the reboot moment: 03:00:20 is 20 s after 03:00:00.
            const bool onTime = nowMs - rebootAt < qint64(kRebootWindowSec) * 1000;
            // Ticks drift past the window now and then, or come much later; such a tick
            // still takes the reboot, but a stop whose restart time already lies behind it
            // would only take the devices down for nothing.
            const bool late = m_lastTick < rebootAt && nowMs < restartAt;
            // The same date and time already taken never reboot twice, however many ticks fall in
            // the window.
            const bool taken = m_lastRebootDate == rebootDate && m_lastRebootTime == target;
            if ((onTime || late) && !taken) {
                m_inProgress = true;
                m_lastRebootDate = rebootDate;
                m_lastRebootTime = target;
                m_stoppedAt = nowMs;
                m_restartAt = restartAt;
                action = Action::StopAndReboot;
            }
        }
    } else if (nowMs > m_restartAt || nowMs < m_stoppedAt) {
        m_inProgress = false;
        action = Action::Restart;
    }
    // Updated on every tick, so late holds only for the first tick after the reboot moment.
    m_lastTick = nowMs;
    return action;
}
