/*
 * Converts between the device list file and RegistrationRecord rows: recordsOf takes the records
 * of a DeviceList, fileContent and write turn records into the file's text, and read parses a file
 * back into records. Reading reports skipped and over-limit lines by their 1-based line number and
 * whether the text was Shift-JIS, and checks each row with DeviceRowCheck as the screen would.
 */
#include "storage/DeviceListFile.h"

#include "monitor/DeviceList.h"
#include "monitor/LevelChecker.h"
#include "storage/DeviceRowCheck.h"
#include "storage/RegistrationFile.h"
#include "storage/SettingFileText.h"

#include <QStringList>

// Column titles in the order fileContent writes each row's eight fields.
QString DeviceListFile::headerLine()
{
    return QStringLiteral("No,名称,IPアドレス,同軸/光,サイクル間隔,測定開始時間,測定終了時間,光波長");
}

QVector<RegistrationRecord> DeviceListFile::recordsOf(const DeviceList &devices)
{
    QVector<RegistrationRecord> records;
    // Null devices are passed over, so the list can be shorter than deviceCount().
    for (int i = 0; i < devices.deviceCount(); ++i) {
        if (const LevelChecker *device = devices.device(i))
            records.append(RegistrationFile::recordOf(*device));
    }
    return records;
}

QByteArray DeviceListFile::fileContent(const QVector<RegistrationRecord> &records)
{
    QString text = headerLine() + QLatin1Char('\n');
    // The first column numbers rows 1, 2, 3 by position, not by the records' deviceNo.
    for (int i = 0; i < records.size(); ++i) {
        const RegistrationRecord &record = records.at(i);
        QString address = record.ipAddress;
        // The port is only written, after a colon, when it differs from
        // RegistrationFile::DefaultPort; otherwise the field holds the bare address.
        if (record.port != RegistrationFile::DefaultPort)
            address += QLatin1Char(':') + QString::number(record.port);
        const QStringList fields { QString::number(i + 1), record.name, address, record.inputType,
                                   record.cycleInterval, record.startTime, record.endTime, record.wavelength };
        text += fields.join(QLatin1Char(',')) + QLatin1Char('\n');
    }
    return text.toUtf8();
}

bool DeviceListFile::write(const QString &path, const QVector<RegistrationRecord> &records)
{
    return SettingFileText::writeAtomically(path, fileContent(records));
}

bool DeviceListFile::read(const QString &path, QVector<RegistrationRecord> *records, int *dropped,
                          ReadReport *report)
{
    ReadReport found;
    QStringList lines;
    // A null records or an unreadable file fails before anything is reported; on success *records
    // is replaced whole.
    if (!records
        || !SettingFileText::readLines(path, &lines, SettingFileText::Encoding::Utf8OrShiftJis, &found.shiftJis))
        return false;
    QVector<RegistrationRecord> result;
    bool headerSeen = false;
    for (int i = 0; i < lines.size(); ++i) {
        const QString &line = lines.at(i);
        const int lineNo = i + 1;
        const QStringList fields = line.split(QLatin1Char(','));
        // Short lines are left out; only those with text are reported as skipped, blank ones pass
        // silently.
        if (fields.size() < MinFields) {
            if (!SettingFileText::isBlank(line))
                found.skippedLines.append(lineNo);
            continue;
        }
        // The first line long enough to be a row is taken as the header, whatever it holds.
        if (!headerSeen) {
            headerSeen = true;
            continue;
        }
        if (fields.at(0).isEmpty() || line.contains(QChar(0))) {
            found.skippedLines.append(lineNo);
            continue;
        }
        RegistrationRecord record;
        record.lineNo = lineNo;
        record.name = DeviceRowCheck::boundedName(fields.at(1));
        RegistrationFile::splitAddressField(fields.at(2), &record.ipAddress, &record.port);
        record.inputType = fields.at(3);
        record.cycleInterval = fields.at(4);
        record.startTime = fields.at(5);
        record.endTime = fields.at(6);
        record.wavelength = SettingFileText::field(fields, 7);
        record.problem = DeviceRowCheck::fileRowProblem(record.ipAddress, record.port, record.inputType,
                                                        record.cycleInterval, record.startTime, record.endTime);
        // Refused rows are dropped before the MaxDevices check, so they never use up a place in
        // the list.
        if (!record.problem.isEmpty()) {
            found.skippedLines.append(lineNo);
            continue;
        }
        // As the screen stores a time it edits: a spreadsheet writes 09:00 back as "9:00".
        record.startTime = DeviceRowCheck::storedTime(record.startTime);
        record.endTime = DeviceRowCheck::storedTime(record.endTime);
        if (result.size() >= MaxDevices) {
            found.linesPastLimit.append(lineNo);
            continue;
        }
        record.deviceNo = result.size() + 1;
        result.append(record);
    }
    *records = result;
    // Counts only the rows past the limit, not the skipped ones.
    if (dropped)
        *dropped = found.linesPastLimit.size();
    if (report)
        *report = found;
    return true;
}
