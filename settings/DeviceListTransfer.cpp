/*
 * Moves the device list between the device setting screen and a file. Export writes the registered
 * devices' records as DeviceListFile gives them. Import reads a file into registration records,
 * logs a Shift-JIS fallback and any skipped lines, turns the records into edit records numbered
 * from 1 and hands them to the screen as its new table. Each failure reaches the operator by
 * setting the page's "settingok" and "settngtext" properties and then opening the message pop-up.
 */
#include "settings/DeviceListTransfer.h"

#include "monitor/DeviceList.h"
#include "screens/ResultSaveWriter.h"
#include "settings/DeviceEditRecord.h"
#include "settings/DeviceSettingViewModel.h"
#include "storage/DeviceChoiceTables.h"
#include "storage/DeviceListFile.h"
#include "storage/DeviceRowCheck.h"
#include "storage/RegistrationRecord.h"

#include <QFileInfo>

namespace {

const QString Always = QStringLiteral("常時");
const QString NotSet = QStringLiteral("未設定");

// The screen's pop-up that shows a message with its OK button.
constexpr int PopupApplying = 4;

} // namespace

DeviceListTransfer::DeviceListTransfer(DeviceSettingViewModel &screen)
    : screen(screen)
{
}

QVector<DeviceEditRecord> DeviceListTransfer::importedRecords(const QVector<RegistrationRecord> &records)
{
    QVector<DeviceEditRecord> result;
    for (const RegistrationRecord &imported : records) {
        DeviceEditRecord record;
        // The file's own order sets the number: the first record becomes "1", the second "2",
        // whatever numbers the file held.
        record.deviceNo = QString::number(result.size() + 1);
        record.name = DeviceRowCheck::boundedName(imported.name);
        record.ipAddress = imported.ipAddress;
        record.port = imported.port;
        // A choice text missing from its table is kept as the code -1, written as "-1".
        record.inputType = QString::number(inputTypeMap.value(imported.inputType, -1));
        record.cycleInterval = QString::number(cycleIntervalMap.value(imported.cycleInterval, -1));
        // A list without the wavelength column gets the wavelength of a new row.
        const int wavelength = hikariWaveLengthMap.value(imported.wavelength, -1);
        record.wavelength = wavelength < 0 ? DeviceEditRecord::blank(0).wavelength : QString::number(wavelength);
        // A file carries no setting file, so every imported row starts as not set.
        record.settingFile = NotSet;
        record.startTime = imported.startTime;
        record.endTime = imported.endTime;
        // An always-valid start shows alone; any other joins start and end, as "08:00～17:00".
        record.validTimeText = imported.startTime == Always ? Always
                                                            : imported.startTime + QStringLiteral("～") + imported.endTime;
        result.append(record);
    }
    return result;
}

// An export writes the devices as they are registered, not the table's unapplied edits.
void DeviceListTransfer::exportTo(const QString &url)
{
    screen.log(url);
    const QString path = ResultSaveWriter::localPath(url);
    DeviceList *list = screen.devices();
    // With no device list, an empty record list is passed to the writer.
    const QVector<RegistrationRecord> records = list ? DeviceListFile::recordsOf(*list) : QVector<RegistrationRecord>();
    if (DeviceListFile::write(path, records))
        return;
    screen.log(QStringLiteral("device list export: %1 cannot be written").arg(path), LogError);
    // The flag and the text are set before the pop-up opens, so that it opens with this message.
    screen.setPageProperty("settingok", true);
    screen.setPageProperty("settngtext", QStringLiteral("%1を保存できませんでした。").arg(QFileInfo(path).fileName()));
    emit screen.openPopup(PopupApplying);
}

// A file that cannot be read, or holds no device line, changes nothing: an empty table
// would make the next apply delete every device.
void DeviceListTransfer::importFrom(const QString &url)
{
    const QString path = ResultSaveWriter::localPath(url);
    screen.log(path);
    QVector<RegistrationRecord> records;
    int dropped = 0;
    DeviceListFile::ReadReport report;
    const QString fileName = QFileInfo(path).fileName();
    // Import's three messages share this, so that each sets the same two properties before opening
    // the pop-up.
    const auto showMessage = [this](const QString &text) {
        screen.setPageProperty("settingok", true);
        screen.setPageProperty("settngtext", text);
        emit screen.openPopup(PopupApplying);
    };
    if (!DeviceListFile::read(path, &records, &dropped, &report)) {
        screen.log(QStringLiteral("device list import: %1 cannot be read").arg(path), LogError);
        showMessage(QStringLiteral("%1を読み込めませんでした。").arg(fileName));
        return;
    }
    if (report.shiftJis)
        screen.log(QStringLiteral("device list import: %1 is no UTF-8: read as Shift-JIS").arg(path));
    QStringList skipped;
    // Unparsable lines go to the error log; lines past the row limit are only counted in the log
    // below, yet join this list for the pop-up.
    for (int lineNo : qAsConst(report.skippedLines))
        skipped.append(QString::number(lineNo));
    if (!skipped.isEmpty())
        screen.log(QStringLiteral("device list import: lines %1 skipped").arg(skipped.join(QLatin1Char(','))), LogError);
    if (dropped > 0)
        screen.log(QStringLiteral("device list import: %1 devices beyond the %2th left out").arg(dropped).arg(DeviceSettingViewModel::MaxRows));
    for (int lineNo : qAsConst(report.linesPastLimit))
        skipped.append(QString::number(lineNo));
    // A long list names its first lines only.
    constexpr int NamedLines = 10;
    QString skippedText;
    if (!skipped.isEmpty()) {
        const bool more = skipped.size() > NamedLines;
        skippedText = QStringLiteral("%1%2行目は読み込めませんでした。")
                          .arg(QStringList(skipped.mid(0, NamedLines)).join(QStringLiteral("、")),
                               more ? QStringLiteral("…") : QString());
    }
    // The skipped-lines note rides along with the no-device message, so the operator learns why
    // the file yielded nothing.
    if (records.isEmpty()) {
        screen.log(QStringLiteral("device list import: %1 holds no device line").arg(path), LogError);
        QString text = QStringLiteral("%1に機器の行がありません。").arg(fileName);
        if (!skippedText.isEmpty())
            text += QLatin1Char('\n') + skippedText;
        showMessage(text);
        return;
    }
    // Only the table's working copy changes here; the devices themselves stay as registered until
    // an apply.
    screen.setImportedRecords(importedRecords(records));
    // One added-device entry per row the table can hold, so rows past MaxRows get none.
    for (int i = 0; i < records.size() && i < DeviceSettingViewModel::MaxRows; ++i)
        DeviceSettingViewModel::writeDeviceLog(i, WorkLogDeviceAdded);
    // A clean import opens no pop-up.
    if (!skippedText.isEmpty())
        showMessage(skippedText);
}
