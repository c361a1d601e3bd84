/*
 * Judges measured value texts against alert limits and a daily alert window. Every judging method
 * first looks for the range markers and the no-value text, and only then compares numbers read by
 * number(). inAlertWindow compares "hh:mm" texts and allows a window that runs past midnight. All
 * functions are static and keep no state, so they can be called in any order.
 */
#include "monitor/ThresholdJudge.h"

#include <QTime>

namespace {
const QString kNoValue = QStringLiteral("---");
const QChar kBelow = QLatin1Char('<');
const QChar kAbove = QLatin1Char('>');
}

double ThresholdJudge::number(const QString &text)
{
    bool ok = false;
    // A failed read gives 0. An empty or non-numeric threshold therefore acts as 0: with min and
    // max both empty, any level above 0 is broken.
    const double value = text.toDouble(&ok); // QString::toDouble always uses the C locale
    return ok ? value : 0.0;
}

bool ThresholdJudge::inAlertWindow(const QString &dateTime, const QString &startText,
                                   const QString &endText)
{
    if (startText == QStringLiteral("常時"))
        return true;
    // Characters 11 to 15 of "yyyy/MM/dd hh:mm:ss" are its "hh:mm" part, so "…/… 09:30:00" gives
    // "09:30".
    const QString time = dateTime.mid(11, 5);
    // Compared as "hh:mm" texts: a window time "9:00" would sort after "18:00".
    const auto hhmm = [](const QString &text) {
        const QTime parsed = QTime::fromString(text, QStringLiteral("h:m"));
        // A text that does not read as a time is compared as it stands.
        return parsed.isValid() ? parsed.toString(QStringLiteral("hh:mm")) : text;
    };
    const QString start = hhmm(startText);
    const QString end = hhmm(endText);
    // With 08:00 to 17:00, both ends count as inside and 12:00 is in.
    if (start < end)
        return start <= time && time <= end;
    // An end before the start wraps past midnight: with 22:00 to 06:00, 23:10 and 05:00 are in and
    // 12:00 is not.
    if (end < start)
        return time >= start || time <= end;
    // Equal start and end give no window at all.
    return false;
}

bool ThresholdJudge::levelBroken(const QString &value, const QString &min, const QString &max)
{
    if (value.contains(kBelow) || value.contains(kAbove) || value.contains(kNoValue))
        return true;
    const double v = number(value);
    // Both bounds pass: with min 10 and max 20, the values 10 and 20 are good and 9.9 is broken.
    return v < number(min) || v > number(max);
}

bool ThresholdJudge::merCnBroken(const QString &value, const QString &threshold)
{
    QString text = value;
    // The "<" is dropped, so "<20" is judged as 20 against the threshold.
    text.remove(kBelow);
    if (text.contains(kNoValue))
        return true;
    if (text.contains(kAbove))
        return false;
    return number(text) < number(threshold);
}

bool ThresholdJudge::berBroken(const QString &value, const QString &threshold)
{
    QString text = value;
    // The ">" is dropped, so ">1E-3" is compared as 1E-3.
    text.remove(kAbove);
    if (text.contains(kNoValue))
        return true;
    return number(text) > number(threshold);
}

bool ThresholdJudge::noValues(const QString &level, const QString &merCn, const QString &ber,
                              const QString &hikariLevel)
{
    // A single value present among the four makes this false.
    return level.contains(kNoValue) && merCn.contains(kNoValue) && ber.contains(kNoValue)
           && hikariLevel.contains(kNoValue);
}

bool ThresholdJudge::isMerBerExemptBand(const QString &bandText)
{
    return bandText == QStringLiteral("PILOT") || bandText == QStringLiteral("CATV上り")
           || bandText == QStringLiteral("LTE") || bandText == QStringLiteral("FM");
}
