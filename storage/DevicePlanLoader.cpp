/*
 * Loads a device's committed plan and thresholds through ChannelSettingFile and AlertSettingFile,
 * and builds the log lines for a plan or thresholds that failed or were not taken.
 */
#include "storage/DevicePlanLoader.h"

#include "monitor/LevelChecker.h"
#include "storage/AlertSettingFile.h"
#include "storage/ChannelSettingFile.h"

bool DevicePlanLoader::loadPlan(LevelChecker *device, int deviceNo, Naming naming, bool *named)
{
    // Cleared first so that every false return leaves *named false.
    if (named)
        *named = false;
    // Each plan starts from the first CATV variants: one device's plan never leaks into the
    // next device's variants.
    MeasuredChannelPlan plan;
    // A failed read returns before takeSettingFiles, so the device's setting file state stays as
    // it was too.
    if (!ChannelSettingFile::loadCommitted(device, deviceNo, &plan))
        return false;
    device->takeSettingFiles();
    // With PlanWithChannels an empty plan is still applied but keeps the old setting file name.
    if (naming == Naming::EveryPlan || !plan.channels.isEmpty()) {
        device->setSettingFileName(ChannelSettingFile::fileName(deviceNo));
        if (named)
            *named = true;
    }
    return true;
}

bool DevicePlanLoader::loadThresholds(LevelChecker *device, int deviceNo)
{
    return AlertSettingFile::loadCommitted(device, deviceNo);
}

QString DevicePlanLoader::planErrorText(int deviceNo)
{
    return QStringLiteral("MeasurementChannel %1.csv read ERROR").arg(deviceNo);
}

QString DevicePlanLoader::thresholdsErrorText(int deviceNo)
{
    return QStringLiteral("AlertSetting alert_%1.csv read ERROR").arg(deviceNo);
}

QString DevicePlanLoader::retiredPlanText(int deviceNo)
{
    return QStringLiteral("device %1: the plan of the removed device %1 is not taken").arg(deviceNo);
}

QString DevicePlanLoader::retiredThresholdsText(int deviceNo)
{
    return QStringLiteral("device %1: the thresholds of the removed device %1 are not taken").arg(deviceNo);
}
