#pragma once

#include "core/DeviceSettingRow.h"
#include "core/InformationListRow.h"
#include "settings/DeviceEditRecord.h"

class LevelChecker;

// The rows of the device setting screen's two tables, from a registered device or from an
// edited record.
class DeviceRows
{
public:
    // A registered device as the table's working copy takes it.
    static DeviceEditRecord recordOf(const LevelChecker &device, int deviceNo);
    // The device table's row of a registered device: its choice texts as the device holds them.
    static DeviceSettingRow tableRowOf(const LevelChecker &device, const DeviceEditRecord &record);
    // The device table's row of an edited record.
    static DeviceSettingRow tableRowOf(const DeviceEditRecord &record);
    // The identity table's row of a registered device.
    static InformationListRow identityRowOf(const LevelChecker &device, int deviceNo);
};
