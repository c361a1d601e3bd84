#include "storage/RegistrationFile.h"

#include "monitor/LevelChecker.h"
#include "platform/PlatformPaths.h"
#include "storage/DeviceRowCheck.h"
#include "storage/SettingFileText.h"

#include <QFile>
#include <QFileInfo>
#include <QStringList>

namespace {

// A line of the file needs more fields than this to count at all.
constexpr int MinimumFieldsExclusive = 10;

// The registration of a record without its identity and measurement state, which a device
// gets from its readout and its operator without its line being changed.
QString registeredKey(const RegistrationRecord &record)
{
    // Leaves out identity and state, which the readout changes. The NUL separator keeps name "a"
    // with address "bc" apart from name "ab" with address "c", provided no field holds a NUL.
    return QStringList { record.name, record.ipAddress, QString::number(record.port), record.inputType,
                         record.cycleInterval, record.startTime, record.endTime, record.wavelength,
                         record.terrestrialMerCn, record.catvMerCn }
        .join(QChar(0));
}

// The line of an earlier record polled at record's address and port; 0 when none is.
int addressHolderLine(const QVector<RegistrationRecord> &earlier, const RegistrationRecord &record)
{
    if (record.ipAddress == QLatin1String("0.0.0.0"))
        return 0;
    for (const RegistrationRecord &other : earlier) {
        // The first earlier record wins; records with a problem already lost their address.
        if (other.problem.isEmpty() && other.ipAddress == record.ipAddress && other.port == record.port)
            return other.lineNo;
    }
    return 0;
}

QString dottedAddress(const std::array<quint8, 4> &bytes)
{
    return QStringLiteral("%1.%2.%3.%4").arg(bytes[0]).arg(bytes[1]).arg(bytes[2]).arg(bytes[3]);
}

} // namespace

QString RegistrationFile::filePath()
{
    return PlatformPaths::toLocal(QStringLiteral(
        "C:\\VELMORA\\NRT52\\InternalReadOnly\\CheckerSettings\\DeviceRegistSetting.csv"));
}

QString RegistrationFile::headerLine()
{
    // The eighth name (index 7) is the one that read() looks for to tell the layouts apart.
    return QStringLiteral("No,名称,IPアドレス,同軸/光,サイクル間隔,測定開始時間,測定終了時間,光波長,"
                          "シリアルナンバー,MACアドレス,バージョン,測定状態,MER/CN(地デジ),MER/CN(CATV)");
}

bool RegistrationFile::read(const QString &path, QVector<RegistrationRecord> *records, ReadReport *report)
{
    // Cleared and reset first, so a failed read leaves empty records and a fresh report; unused
    // lets the code below fill found without checking for null.
    records->clear();
    ReadReport unused;
    ReadReport &found = report ? *report : unused;
    found = ReadReport();
    QStringList lines;
    if (!SettingFileText::readLines(path, &lines, SettingFileText::Encoding::Utf8OrShiftJis, &found.shiftJis))
        return false;

    bool headerSeen = false;
    bool currentLayout = true;
    for (int i = 0; i < lines.size(); ++i) {
        const QString &line = lines.at(i);
        // One-based and counting blank lines, so the number matches the line in the file.
        const int lineNo = i + 1;
        if (SettingFileText::isBlank(line))
            continue;
        const QStringList fields = line.split(QLatin1Char(','));
        if (!headerSeen) {
            // A short line before the header is only reported, and a rewrite drops it (see
            // losesLines()).
            if (fields.size() <= MinimumFieldsExclusive) {
                found.linesBeforeHeader.append(lineNo);
                continue;
            }
            headerSeen = true;
            bool numbered = false;
            // A size above 10 makes fields.at(7) valid here.
            fields.at(0).trimmed().toInt(&numbered);
            if (!numbered) {
                currentLayout = fields.at(7).contains(QStringLiteral("光波長"));
                continue;
            }
            // No header: this is the first device line; its length tells the layout.
            found.headerMissing = true;
            // Exactly 11 fields means the older layout; 12 or more is read as the current one,
            // with the missing columns empty.
            currentLayout = fields.size() != MinimumFieldsExclusive + 1;
        }
        // Lines with a problem count too, because they are appended, so the 51st device line and
        // all later ones are reported and dropped.
        if (records->size() >= MaxDevices) {
            found.linesPastLimit.append(lineNo);
            continue;
        }

        auto at = [&fields](int index) { return SettingFileText::field(fields, index); };
        RegistrationRecord record;
        record.deviceNo = records->size() + 1;
        record.lineNo = lineNo;
        // The first failing check names the problem. For the second device line, " 2" passes after
        // trimming, but "02" gives: number "02" is not the line's place 2.
        if (fields.size() <= MinimumFieldsExclusive)
            record.problem = QStringLiteral("too few fields");
        else if (fields.at(0).isEmpty())
            record.problem = QStringLiteral("no device number");
        else if (line.contains(QChar(0)))
            record.problem = QStringLiteral("NUL byte");
        else if (fields.at(0).trimmed() != QString::number(record.deviceNo))
            // The number names the device's plan and thresholds: a device at another position
            // would take another number's files.
            record.problem = QStringLiteral("number \"%1\" is not the line's place %2")
                                 .arg(fields.at(0))
                                 .arg(record.deviceNo);
        if (!record.problem.isEmpty()) {
            // A damaged line stands for its device without settings of its own.
            record.name = at(1);
            // Keeps a NUL out of the name and out of registeredKey().
            record.name.remove(QChar(0));
            record.inputType = QStringLiteral("同軸");
            record.cycleInterval = QStringLiteral("連続");
            record.startTime = QStringLiteral("常時");
            record.endTime = QStringLiteral("常時");
            record.wavelength = QStringLiteral("1550");
            record.heldLine = line;
            records->append(record);
            continue;
        }

        record.name = at(1);
        splitAddressField(at(2), &record.ipAddress, &record.port);
        record.inputType = at(3);
        record.cycleInterval = at(4);
        record.startTime = at(5);
        record.endTime = at(6);
        // The older layout has no wavelength column, so serial, MAC, version and state sit one
        // column to the left, and there are no MER/CN columns.
        if (currentLayout) {
            record.wavelength = at(7);
            record.serialNumber = at(8);
            record.macAddress = at(9);
            record.firmwareVersion = at(10);
            record.measurementState = SettingFileText::toInt(at(11));
            record.terrestrialMerCn = at(12);
            record.catvMerCn = at(13);
        } else {
            record.wavelength = QStringLiteral("1550");
            record.serialNumber = at(7);
            record.macAddress = at(8);
            record.firmwareVersion = at(9);
            record.measurementState = SettingFileText::toInt(at(10));
            record.terrestrialMerCn = QStringLiteral("MER");
            record.catvMerCn = QStringLiteral("MER");
        }
        record.problem = DeviceRowCheck::fileRowProblem(record.ipAddress, record.port, record.inputType,
                                                        record.cycleInterval, record.startTime, record.endTime);
        // The held line keeps the refused values in the file while the record carries none of
        // them.
        if (!record.problem.isEmpty()) {
            // Nothing is polled with values the screen refuses, and nothing rewrites them.
            record.ipAddress = QStringLiteral("0.0.0.0");
            record.port = DefaultPort;
            record.measurementState = int(MeasurementState::Stopped);
            record.heldLine = line;
        }
        // As the device record will show it.
        record.ipAddress = dottedAddress(record.addressBytes());
        if (record.problem.isEmpty()) {
            // Times as the screen stores them: "9:00" would compare after "18:00".
            record.startTime = DeviceRowCheck::storedTime(record.startTime);
            record.endTime = DeviceRowCheck::storedTime(record.endTime);
            // Only the lines before this one are checked, so the first line keeps the address and
            // each later line at it is held.
            const int holder = addressHolderLine(*records, record);
            if (holder > 0) {
                // Two devices at one address would each take the other's replies.
                record.problem = QStringLiteral("address %1:%2 already on line %3")
                                     .arg(record.ipAddress)
                                     .arg(record.port)
                                     .arg(holder);
                record.ipAddress = QStringLiteral("0.0.0.0");
                record.port = DefaultPort;
                record.measurementState = int(MeasurementState::Stopped);
                record.heldLine = line;
            }
        }
        records->append(record);
    }
    return true;
}

QString RegistrationFile::asidePath(const QString &path)
{
    return path + QStringLiteral(".damaged");
}

RegistrationFile::Aside RegistrationFile::keepAside(const QString &path, bool replace)
{
    const QString aside = asidePath(path);
    if (!replace && QFileInfo::exists(aside))
        return Aside::EarlierKept;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return Aside::Failed;
    const QByteArray bytes = file.readAll();
    // An incomplete read is never copied aside; a failed write leaves any earlier copy.
    return file.error() == QFileDevice::NoError && SettingFileText::writeAtomically(aside, bytes) ? Aside::Kept
                                                                                                 : Aside::Failed;
}

QByteArray RegistrationFile::fileContent(const QVector<RegistrationRecord> &records,
                                         PortColumn portColumn)
{
    // Always the current 14-column header with LF ends, so an older-layout file is rewritten in
    // the new layout, apart from its held lines.
    QString text = headerLine() + QLatin1Char('\n');
    for (int i = 0; i < records.size(); ++i) {
        const RegistrationRecord &record = records.at(i);
        // Written as they stand, with their own first field; the other lines get position numbers.
        if (!record.heldLine.isEmpty()) {
            text += record.heldLine + QLatin1Char('\n');
            continue;
        }
        QString address = record.ipAddress;
        if (portColumn == PortColumn::Always || record.port != DefaultPort)
            address += QLatin1Char(':') + QString::number(record.port);
        const QStringList fields {
            QString::number(i + 1),
            record.name,
            address,
            record.inputType,
            record.cycleInterval,
            record.startTime,
            record.endTime,
            record.wavelength,
            record.serialNumber,
            record.macAddress,
            record.firmwareVersion,
            QString::number(record.measurementState),
            record.terrestrialMerCn,
            record.catvMerCn,
        };
        text += fields.join(QLatin1Char(',')) + QLatin1Char('\n');
    }
    // Always UTF-8, so a file that was read as Shift-JIS is stored as UTF-8.
    return text.toUtf8();
}

bool RegistrationFile::write(const QString &path, const QVector<RegistrationRecord> &records,
                             PortColumn portColumn)
{
    return SettingFileText::writeAtomically(path, fileContent(records, portColumn));
}

void RegistrationFile::splitAddressField(const QString &field, QString *address, int *port)
{
    // A colon at index 0 does not split: ":8" stays the address, with port 161.
    const int colon = field.indexOf(QLatin1Char(':'));
    if (colon > 0) {
        *address = field.left(colon);
        bool ok = false;
        const uint value = field.mid(colon + 1).toUInt(&ok);
        *port = ok ? static_cast<int>(value) : 0;
    } else {
        *address = field;
        *port = DefaultPort;
    }
}

RegistrationRecord RegistrationFile::recordOf(const LevelChecker &device)
{
    RegistrationRecord record;
    record.deviceNo = device.deviceNo();
    record.name = device.name();
    record.ipAddress = device.ipAddress();
    record.port = device.port();
    record.inputType = device.inputTypeText();
    record.cycleInterval = device.cycleIntervalText();
    record.startTime = device.startTime();
    record.endTime = device.endTime();
    record.wavelength = device.wavelengthText();
    record.serialNumber = device.serialNumber();
    record.macAddress = device.macAddress();
    record.firmwareVersion = device.firmwareVersion();
    record.measurementState = device.measurementState();
    // Written beside the setting files, whose choice it is even before the device took them.
    record.terrestrialMerCn = device.settingTerrestrialMerCnText();
    record.catvMerCn = device.settingCatvMerCnText();
    // Any change to a field in the key, such as name, address or times, makes the fields be
    // written instead of the held line.
    if (!device.heldRegistrationLine().isEmpty() && registeredKey(record) == device.heldRegistrationKey())
        record.heldLine = device.heldRegistrationLine();
    return record;
}

void RegistrationFile::holdLine(LevelChecker *device, const RegistrationRecord &record)
{
    if (!device || record.heldLine.isEmpty())
        return;
    // The key comes from the device as registered, not from record, so that recordOf() compares
    // like with like.
    device->holdRegistrationLine(record.heldLine, registeredKey(recordOf(*device)));
}

void RegistrationFile::applyTo(LevelChecker *device, const RegistrationRecord &record)
{
    if (!device)
        return;
    device->setSerialNumber(record.serialNumber);
    device->setMacAddress(record.macAddress);
    device->setFirmwareVersion(record.firmwareVersion);
    device->setTerrestrialMerCn(record.terrestrialMerCnCode());
    device->setCatvMerCn(record.catvMerCnCode());
    // The state is set after the identity and the MER/CN modes.
    device->setMeasurementState(record.measurementState);
}
