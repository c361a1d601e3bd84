/*
 * Converts between a registered LevelChecker, the edit record the screen edits and the rows of the
 * device and identity tables. A record holds each choice (input type, cycle, wavelength) as a code
 * in text form: codeOf turns the device's choice text into that code, and textOf turns a record's
 * code back into the text the table shows. The device-based table row skips this round trip and
 * takes the texts straight from the device.
 */
#include "settings/DeviceRows.h"

#include "monitor/LevelChecker.h"
#include "storage/DeviceChoiceTables.h"
#include "storage/SettingFileText.h"

namespace {

const QString Always = QStringLiteral("常時");

} // namespace

DeviceEditRecord DeviceRows::recordOf(const LevelChecker &device, int deviceNo)
{
    DeviceEditRecord record;
    record.deviceNo = QString::number(deviceNo);
    record.name = device.name();
    // The record keeps the address in the form the screen shows, not as the device stores it.
    record.ipAddress = DeviceEditRecord::shownAddress(device.ipAddressText());
    // The code is kept as a string, like every choice field of a record, so that an edited and a
    // registered record compare alike.
    record.inputType = QString::number(DeviceChoiceTables::codeOf(inputTypeMap, device.inputTypeText()));
    record.settingFile = device.settingFileName();
    record.startTime = device.startTime();
    record.endTime = device.endTime();
    // Same valid-time form as an imported row: the always text alone, otherwise start and end
    // joined by "～".
    record.validTimeText = record.startTime == Always ? Always : record.startTime + QStringLiteral("～") + record.endTime;
    record.testCaption = QStringLiteral("テスト");
    record.cycleInterval = QString::number(DeviceChoiceTables::codeOf(cycleIntervalMap, device.cycleIntervalText()));
    record.wavelength = QString::number(DeviceChoiceTables::codeOf(hikariWaveLengthMap, device.wavelengthText()));
    record.port = device.port();
    return record;
}

// Unlike the record-only overload, this one leaves the setting-file column at its default and
// shows the device's own choice texts.
DeviceSettingRow DeviceRows::tableRowOf(const LevelChecker &device, const DeviceEditRecord &record)
{
    DeviceSettingRow row;
    row.deviceno = record.deviceNo;
    row.devicename = record.name;
    row.ipaddress = record.ipAddress;
    row.inputtype = device.inputTypeText();
    row.validtime = record.validTimeText;
    row.cycleInterval = device.cycleIntervalText();
    row.hikariWaveLength = device.wavelengthText();
    return row;
}

DeviceSettingRow DeviceRows::tableRowOf(const DeviceEditRecord &record)
{
    DeviceSettingRow row;
    row.deviceno = record.deviceNo;
    row.devicename = record.name;
    row.ipaddress = record.ipAddress;
    // Each code string is parsed before the lookup, so a record's choice fields must hold numbers
    // for a text to show.
    row.inputtype = DeviceChoiceTables::textOf(inputTypeMap, SettingFileText::toInt(record.inputType));
    row.settingfile = record.settingFile;
    row.validtime = record.validTimeText;
    row.cycleInterval = DeviceChoiceTables::textOf(cycleIntervalMap, SettingFileText::toInt(record.cycleInterval));
    row.hikariWaveLength = DeviceChoiceTables::textOf(hikariWaveLengthMap, SettingFileText::toInt(record.wavelength));
    return row;
}

InformationListRow DeviceRows::identityRowOf(const LevelChecker &device, int deviceNo)
{
    InformationListRow row;
    // The number comes from the caller's position, not from the device.
    row.infodeviceno = QString::number(deviceNo);
    row.infodevicename = device.name();
    row.infoipaddress = DeviceEditRecord::shownAddress(device.ipAddressText());
    row.infoserialnumber = device.serialNumber();
    row.infomacaddress = device.macAddress();
    row.infofwversion = device.firmwareVersion();
    return row;
}
