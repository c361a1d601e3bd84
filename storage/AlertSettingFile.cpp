/*
 * Reads, matches, writes and promotes a device's alert-threshold CSV, and loads its committed copy
 * into a LevelChecker. read() parses the rows and records the file line of each. matchRows() pairs
 * the plan's channels with rows by band and channel. applyTo() gives those matches to the device
 * and returns the rows no channel took. loadCommitted() chains the two and logs the damaged and
 * unused rows, while fileContent(), write() and promote() produce and move the files through
 * SettingFileText.
 */
#include "storage/AlertSettingFile.h"

#include "core/ConstantTables.h"
#include "core/SharedTypes.h"
#include "core/SystemLog.h"
#include "monitor/LevelChecker.h"
#include "platform/PlatformPaths.h"
#include "storage/SettingFileText.h"

#include <QFileInfo>
#include <QStringList>

namespace {

// A row needs the six columns up to BER; a header or row with fewer than FullRowFields marks the
// older layout.
constexpr int MinimumRowFields = 6;
constexpr int FullRowFields = 9;

// text is taken by value, so remove() strips every occurrence of mark from a copy, not only a
// leading one.
QString without(QString text, QChar mark)
{
    return text.remove(mark);
}

} // namespace

QString AlertSettingFile::folderPath()
{
    return PlatformPaths::toLocal(
        QStringLiteral("C:\\VELMORA\\NRT52\\InternalReadOnly\\CheckerSettings\\AlertSetting"));
}

QString AlertSettingFile::fileName(int deviceNo, Copy copy)
{
    return copy == Copy::Pending ? QStringLiteral("alert_%1_new.csv").arg(deviceNo)
                                 : QStringLiteral("alert_%1.csv").arg(deviceNo);
}

QString AlertSettingFile::filePath(int deviceNo, Copy copy)
{
    return folderPath() + QLatin1Char('/') + fileName(deviceNo, copy);
}

QString AlertSettingFile::headerLine()
{
    // read() never checks this text, only its field count; nine fields here mean files from
    // fileContent() read back in the full layout.
    return QStringLiteral("'BandTabIndex,Channel,LevelMin,LevelMax,MER/CN,BER,HikariLevelMin,"
                          "HikariLevelMax,ConvertCNR");
}

bool AlertSettingFile::exists(int deviceNo, Copy copy)
{
    return QFileInfo(filePath(deviceNo, copy)).isFile();
}

bool AlertSettingFile::removeCopy(int deviceNo, Copy copy)
{
    return SettingFileText::removeFile(filePath(deviceNo, copy));
}

bool AlertSettingFile::read(const QString &path, QVector<AlertSettingRow> *rows, ReadNotes *notes)
{
    rows->clear();
    ReadNotes unused;
    // A null notes is served by the local, so the loop below needs no null tests; either way the
    // notes are reset and never carry entries from an earlier read.
    ReadNotes &found = notes ? *notes : unused;
    found = ReadNotes();
    QStringList lines;
    if (!SettingFileText::readLines(path, &lines))
        return false;

    const QChar less(QLatin1Char('<'));
    const QChar greater(QLatin1Char('>'));
    bool headerSeen = false;
    bool olderLayout = false;
    for (int i = 0; i < lines.size(); ++i) {
        const QString &line = lines.at(i);
        // A blank line is no header and must not switch the layout of the lines after it.
        if (SettingFileText::isBlank(line))
            continue;
        const QStringList fields = line.split(QLatin1Char(','));
        if (!headerSeen) {
            headerSeen = true;
            // The header sets the starting layout: an 8-field header makes every row take the
            // defaults, even rows with 9 fields.
            olderLayout = fields.size() < FullRowFields;
            continue;
        }
        // A line of 1 to 5 fields is recorded by its 1-based number and skipped; it neither makes
        // a row nor changes the layout.
        if (fields.size() < MinimumRowFields) {
            found.damagedLines.append(i + 1);
            continue;
        }
        if (fields.size() < FullRowFields)
            olderLayout = true;

        AlertSettingRow row;
        row.bandTabIndex = SettingFileText::toInt(fields.at(0));
        row.channel = without(fields.at(1), QLatin1Char(' '));
        row.levelMin = without(fields.at(2), less);
        row.levelMax = without(fields.at(3), greater);
        row.merCn = without(fields.at(4), less);
        row.ber = without(fields.at(5), greater);
        if (olderLayout) {
            row.hikariLevelMin = QStringLiteral("-10.0");
            row.hikariLevelMax = QStringLiteral("0.0");
            row.convertCnr = row.bandTabIndex == BandTerrestrial || row.bandTabIndex == BandCatv
                                 ? QStringLiteral("21.0")
                                 : QStringLiteral("---");
        } else {
            row.hikariLevelMin = without(fields.at(6), less);
            row.hikariLevelMax = without(fields.at(7), greater);
            row.convertCnr = without(fields.at(8), less);
        }
        rows->append(row);
        // rowLines stays index-aligned with rows, which lets loadCommitted() turn an unused row
        // index back into its file line.
        found.rowLines.append(i + 1);
    }
    return true;
}

QVector<int> AlertSettingFile::matchRows(const QVector<QPair<int, QString>> &channels,
                                         const QVector<AlertSettingRow> &rows)
{
    // The reader drops the blanks the plan's names keep ("UL 1").
    const auto key = [](int band, QString channel) {
        // channel is a by-value copy, so the caller's text keeps its blanks; band 5 with "UL 1"
        // gives the key "5,UL1".
        return QStringLiteral("%1,%2").arg(band).arg(channel.remove(QLatin1Char(' ')));
    };
    QVector<QString> rowKeys;
    rowKeys.reserve(rows.size());
    for (const AlertSettingRow &row : rows)
        rowKeys.append(key(row.bandTabIndex, row.channel));
    // taken makes each row usable once: two channels with the same key get the first and second
    // such rows in file order, and a third gets -1.
    QVector<bool> taken(rows.size(), false);
    QVector<int> matches;
    matches.reserve(channels.size());
    for (const auto &channel : channels) {
        const QString wanted = key(channel.first, channel.second);
        int match = -1;
        for (int i = 0; i < rowKeys.size() && match < 0; ++i) {
            if (!taken.at(i) && rowKeys.at(i) == wanted)
                match = i;
        }
        if (match >= 0)
            taken[match] = true;
        matches.append(match);
    }
    return matches;
}

QByteArray AlertSettingFile::fileContent(const QVector<AlertSettingRow> &rows)
{
    QString text = headerLine() + QLatin1Char('\n');
    for (const AlertSettingRow &row : rows) {
        const QStringList fields {
            QString::number(row.bandTabIndex),
            row.channel,
            row.levelMin,
            row.levelMax,
            row.merCn,
            row.ber,
            row.hikariLevelMin,
            row.hikariLevelMax,
            row.convertCnr,
        };
        text += fields.join(QLatin1Char(',')) + QLatin1Char('\n');
    }
    return text.toUtf8();
}

bool AlertSettingFile::write(const QString &path, const QVector<AlertSettingRow> &rows)
{
    return SettingFileText::writeAtomically(path, fileContent(rows));
}

int AlertSettingFile::bandTabIndexOfName(const QString &bandName)
{
    QString name = bandName;
    // Only these two converted-C/N names are mapped to their base band's name; any other name is
    // looked up as given.
    if (name == QStringLiteral("地デジ(換算)"))
        name = BandNameTable.value(BandTerrestrial);
    else if (name == QStringLiteral("CATV(換算)"))
        name = BandNameTable.value(BandCatv);
    for (auto it = BandNameTable.cbegin(); it != BandNameTable.cend(); ++it) {
        if (it.value() == name)
            return it.key();
    }
    return 0;
}

bool AlertSettingFile::promote(int deviceNo)
{
    return SettingFileText::promote(filePath(deviceNo, Copy::Pending),
                                    filePath(deviceNo, Copy::Committed));
}

bool AlertSettingFile::loadCommitted(LevelChecker *device, int deviceNo)
{
    QVector<AlertSettingRow> rows;
    ReadNotes notes;
    // A null device or a failed read returns before applyTo(), so the device keeps its thresholds.
    if (!device || !read(filePath(deviceNo), &rows, &notes))
        return false;
    // Damaged lines are logged first, then the rows applyTo() left unused.
    const QVector<int> unused = applyTo(device, rows);
    SystemLog *log = SystemLog::instance();
    const QString source = QStringLiteral("AlertSettingFile");
    for (int lineNo : qAsConst(notes.damagedLines))
        log->write(source, QStringLiteral("%1 line %2: damaged row, not used").arg(fileName(deviceNo)).arg(lineNo),
                   LogError);
    for (int index : unused) {
        // index comes from applyTo() and indexes rows, and rowLines is aligned with rows, so
        // rowLines.at(index) is that row's file line.
        const AlertSettingRow &row = rows.at(index);
        log->write(source,
                   QStringLiteral("%1 line %2 (band %3, channel %4): no measured channel, not used")
                       .arg(fileName(deviceNo))
                       .arg(notes.rowLines.at(index))
                       .arg(row.bandTabIndex)
                       .arg(row.channel),
                   LogError);
    }
    return true;
}

QVector<int> AlertSettingFile::applyTo(LevelChecker *device, const QVector<AlertSettingRow> &rows)
{
    if (!device)
        return {};
    QVector<QPair<int, QString>> channels;
    // The channels come from the device's current plan, so with no plan loaded every row comes
    // back unused.
    const int count = device->channelSettingCount();
    for (int i = 0; i < count; ++i) {
        const ChannelSettingRow setting = device->channelSetting(i);
        channels.append(qMakePair(setting.bandTabIndex, setting.channel));
    }
    const QVector<int> matches = matchRows(channels, rows);
    QVector<bool> used(rows.size(), false);
    // Clearing first leaves exactly one alert entry per plan channel, in plan order.
    device->clearAlertSettings();
    for (int match : matches) {
        if (match < 0) {
            // The placeholder keeps the alert list aligned with the channel list for a channel
            // without a row.
            device->addMissingAlertSetting();
            continue;
        }
        used[match] = true;
        device->addAlertSetting(rows.at(match));
    }
    QVector<int> unused;
    for (int i = 0; i < rows.size(); ++i) {
        if (!used.at(i))
            unused.append(i);
    }
    return unused;
}
