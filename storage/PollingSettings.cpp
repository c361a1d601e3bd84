/*
 * Reads the polling intervals and the monitoring flag from the settings file, applies their
 * bounds, writes them back, compares them and copies them into device settings. The key table and
 * intervalFields() list the twelve intervals in the same order, so every loop pairs key i with
 * field i. read() applies the bounds to what readUnbounded() got from QSettings. write() hands
 * decimal texts to IniKeyWriter, which keeps the rest of the file. channelCountFlg is read and
 * copied, but it is never written or compared.
 */
#include "storage/PollingSettings.h"

#include "monitor/DeviceList.h"
#include "monitor/LevelChecker.h"
#include "storage/IniKeyWriter.h"

#include <QSettings>

#include <algorithm>
#include <array>

namespace {

const char *const IntervalGroup = "PollingInterval";
// Must stay in the order of intervalFields(); indexes 0 and 1 take the short lower bound in
// read().
const char *const IntervalKeys[] = { "FirstRecv", "PowerRecv", "UhfRecv", "BsRecv", "CsRecv", "CatvRecv",
                                     "SkyperfectvRecv", "JcsatRecv", "SccRecv", "LteRecv", "FmRecv",
                                     "PilotRecv" };
// Twelve, which must match the std::array size that intervals() returns.
constexpr int IntervalCount = int(sizeof IntervalKeys / sizeof IntervalKeys[0]);
const char *const MonitoringKey = "ChMonitoring/ChMonitoring";

// "Group/Key" of the interval at index, as the settings reader names it.
QString keyOf(int index)
{
    // Index 2 gives "PollingInterval/UhfRecv".
    return QStringLiteral("%1/%2").arg(QLatin1String(IntervalGroup), QLatin1String(IntervalKeys[index]));
}

int bounded(int value, int low, int high)
{
    // Expects low <= high: bounded(0, 1000, 10000) gives 1000, and bounded(12000, 1000, 10000)
    // gives 10000.
    return std::max(low, std::min(value, high));
}

// The twelve intervals in key order, so that reading, writing and copying walk one table.
template <typename Settings>
auto intervalFields(Settings &s)
{
    // For a const Settings the element type is const int *, so write() and differingKeys() only
    // get read-only pointers.
    return std::array<decltype(&s.firstRecv), IntervalCount> {
        &s.firstRecv, &s.powerRecv, &s.uhfRecv, &s.bsRecv, &s.csRecv, &s.catvRecv,
        &s.skyperfectvRecv, &s.jcsatRecv, &s.sccRecv, &s.lteRecv, &s.fmRecv, &s.pilotRecv };
}

} // namespace

PollingSettings PollingSettings::read(const QString &iniPath)
{
    PollingSettings result = readUnbounded(iniPath);
    const auto fields = intervalFields(result);
    // A missing key read as 0 becomes 1000 for FirstRecv and 4000 for UhfRecv.
    for (int i = 0; i < IntervalCount; ++i)
        *fields[i] = bounded(*fields[i], i < 2 ? ShortIntervalMin : BandIntervalMin, IntervalMax);
    // Any other value is clamped: 5 reads as 1 and -3 reads as 0.
    result.chMonitoring = bounded(result.chMonitoring, 0, 1);
    return result;
}

PollingSettings PollingSettings::readUnbounded(const QString &iniPath)
{
    PollingSettings result;
    QSettings ini(iniPath, QSettings::IniFormat);
    // Keys and values are decoded as UTF-8.
    ini.setIniCodec("UTF-8");
    const auto fields = intervalFields(result);
    // A missing key or a text that is no number gives 0.
    for (int i = 0; i < IntervalCount; ++i)
        *fields[i] = ini.value(keyOf(i)).toInt();
    result.chMonitoring = ini.value(QLatin1String(MonitoringKey)).toInt();
    // Not clamped here or in read(): it is only passed on.
    result.channelCountFlg = ini.value(QStringLiteral("ChannelCountChange/ChannelCountFlg")).toInt();
    return result;
}

bool PollingSettings::write(const QString &iniPath, QStringList *concerned) const
{
    QVector<IniKeyWriter::Key> keys;
    const auto fields = intervalFields(*this);
    // The values are written as they are held, without the bounds that read() applies.
    for (int i = 0; i < IntervalCount; ++i)
        keys.append({IntervalGroup, IntervalKeys[i], QByteArray::number(*fields[i])});
    keys.append({"ChMonitoring", "ChMonitoring", QByteArray::number(chMonitoring)});
    return IniKeyWriter::write(iniPath, keys, concerned);
}

void PollingSettings::copyInto(ApplicationSetting *setting) const
{
    if (!setting)
        return;
    const auto from = intervalFields(*this);
    const auto to = intervalFields(*setting);
    for (int i = 0; i < IntervalCount; ++i)
        *to[i] = *from[i];
    setting->chMonitoring = chMonitoring;
    setting->channelCountFlg = channelCountFlg;
}

void PollingSettings::copyIntoDevices(DeviceList *devices) const
{
    if (!devices)
        return;
    for (int i = 0; i < devices->deviceCount(); ++i) {
        LevelChecker *device = devices->device(i);
        if (!device)
            continue;
        // Takes a copy, changes it and sets it back, so fields other than these stay as the device
        // had them.
        ApplicationSetting setting = device->applicationSetting();
        copyInto(&setting);
        device->setApplicationSetting(setting);
    }
}

bool PollingSettings::sameIntervalsAndMode(const PollingSettings &other) const
{
    // Only the intervals and chMonitoring are compared; channelCountFlg is not.
    return differingKeys(other).isEmpty();
}

QStringList PollingSettings::differingKeys(const PollingSettings &other) const
{
    QStringList keys;
    const auto left = intervalFields(*this);
    const auto right = intervalFields(other);
    for (int i = 0; i < IntervalCount; ++i) {
        if (*left[i] != *right[i])
            keys.append(keyOf(i));
    }
    if (chMonitoring != other.chMonitoring)
        keys.append(QLatin1String(MonitoringKey));
    return keys;
}

std::array<int *, 12> PollingSettings::intervals()
{
    return intervalFields(*this);
}
