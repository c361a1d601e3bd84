/*
 * Handles a device's measurement-channel plan CSV in its working, pending and committed copies,
 * and keeps the pending plan and pending alert thresholds moving as a pair. read() yields every
 * plan row for editing, while readMeasured() keeps the measured rows as device settings and notes
 * the CATV variants. writePendingPair() and promotePendingPair() act on the thresholds first and
 * the plan second, using FileBefore to put the alert files back when the plan step fails.
 * settleLeftover() resolves pending files such a sequence left behind, and loadCommitted() and
 * applyTo() load a plan into a LevelChecker.
 */
#include "storage/ChannelSettingFile.h"

#include "core/SharedTypes.h"
#include "monitor/LevelChecker.h"
#include "platform/PlatformPaths.h"
#include "storage/AlertSettingFile.h"
#include "storage/RetiredDeviceFiles.h"
#include "storage/SettingFileText.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QFileInfo>
#include <QStringList>

#include <limits>

namespace {

// Every plan line has seven columns, up to measuring.
constexpr int PlanFieldCount = 7;

// Calls row(fields) for every row after the header: lines of fewer than 7 fields do not
// count, the first one that does is the header.
template <typename RowFunction>
void forEachPlanRow(const QStringList &lines, RowFunction row)
{
    bool headerSeen = false;
    for (const QString &line : lines) {
        // A blank line splits into a single field, so the field-count test skips it too; unlike
        // the alert file, a short first line is not taken as the header.
        const QStringList fields = line.split(QLatin1Char(','));
        if (fields.size() < PlanFieldCount)
            continue;
        if (!headerSeen) {
            headerSeen = true;
            continue;
        }
        row(fields);
    }
}

// The frequency the device is to use: the file's frequency minus the local oscillator,
// 0 when the difference is out of range.
int deviceFrequency(const QString &frequencyText, const QString &localText)
{
    // Both values are widened to 64 bits before subtracting, so no int overflow occurs; frequency
    // "1000" with local "300" gives 700, and a result outside int gives 0.
    const qint64 value = qint64(SettingFileText::toInt(frequencyText))
                         - qint64(SettingFileText::toInt(localText));
    if (value < std::numeric_limits<int>::min() || value > std::numeric_limits<int>::max())
        return 0;
    return static_cast<int>(value);
}

// A file's bytes before it is replaced, to put it back when a later step fails.
struct FileBefore {
    QString path;
    bool existed = false;
    QByteArray bytes;

    static FileBefore of(const QString &path)
    {
        FileBefore before;
        before.path = path;
        QFile file(path);
        // A file that cannot be opened counts as absent, so restore() removes the path instead of
        // rewriting it.
        if (QFileInfo(path).isFile() && file.open(QIODevice::ReadOnly)) {
            before.existed = true;
            before.bytes = file.readAll();
        }
        return before;
    }

    bool restore() const
    {
        // The callers here ignore this result.
        return existed ? SettingFileText::writeAtomically(path, bytes) : SettingFileText::removeFile(path);
    }
};

// The variant one CATV row shows; any row but C24 and 8 changes neither.
void noteCatvVariant(const QString &channel, const QString &frequencyText, int *c24, int *ch8)
{
    // Only a listed prefix sets the variant; any other frequency for C24 or 8 keeps the earlier
    // value, so among several such rows the last matching one wins.
    if (channel == QLatin1String("C24")) {
        if (frequencyText.startsWith(QLatin1String("231")))
            *c24 = 0;
        else if (frequencyText.startsWith(QLatin1String("233")))
            *c24 = 1;
    } else if (channel == QLatin1String("8")) {
        if (frequencyText.startsWith(QLatin1String("195")))
            *ch8 = 0;
        else if (frequencyText.startsWith(QLatin1String("191")))
            *ch8 = 1;
    }
}

} // namespace

QString ChannelSettingFile::folderPath()
{
    return PlatformPaths::toLocal(QStringLiteral(
        "C:\\VELMORA\\NRT52\\InternalReadOnly\\CheckerSettings\\MeasurementChannelSetting"));
}

QString ChannelSettingFile::fileName(int deviceNo, Copy copy)
{
    // Copy::Committed and any value outside the enum fall through to "N.csv".
    switch (copy) {
    case Copy::Working:
        return QStringLiteral("%1_sub.csv").arg(deviceNo);
    case Copy::Pending:
        return QStringLiteral("%1_new.csv").arg(deviceNo);
    case Copy::Committed:
        break;
    }
    return QStringLiteral("%1.csv").arg(deviceNo);
}

QString ChannelSettingFile::filePath(int deviceNo, Copy copy)
{
    return folderPath() + QLatin1Char('/') + fileName(deviceNo, copy);
}

QString ChannelSettingFile::templatePath()
{
    return PlatformPaths::toLocal(QStringLiteral(
        "C:\\VELMORA\\NRT52\\InternalReadOnly\\CheckerSettings\\MeasurementChannelSetting\\"
        "user_datalogger_setting_template.csv"));
}

QString ChannelSettingFile::headerLine()
{
    return QStringLiteral("'BandTabIndex,Channel,Frequency[KHz],BroadbandSystem,"
                          "localFrequency[KHz],powerSupply,measuring");
}

ChannelSettingFile::EditSources ChannelSettingFile::editSources(int deviceNo, const RetiredDeviceFiles *retired)
{
    EditSources sources;
    const auto present = [deviceNo, retired](Copy copy) {
        // A copy counts as present only when isOwnFile() accepts it for retired.
        return RetiredDeviceFiles::isOwnFile(retired, filePath(deviceNo, copy));
    };
    const bool working = present(Copy::Working);
    const bool pending = present(Copy::Pending);
    const bool committed = present(Copy::Committed);
    // The edited file is the first copy that exists, in the order working, pending, committed,
    // template. The compared one is committed, else pending, behind a working copy; committed
    // behind a pending copy; otherwise none.
    if (working) {
        sources.editedPath = filePath(deviceNo, Copy::Working);
        if (committed)
            sources.comparedPath = filePath(deviceNo, Copy::Committed);
        else if (pending)
            sources.comparedPath = filePath(deviceNo, Copy::Pending);
    } else if (pending) {
        sources.editedPath = filePath(deviceNo, Copy::Pending);
        if (committed)
            sources.comparedPath = filePath(deviceNo, Copy::Committed);
    } else if (committed) {
        sources.editedPath = filePath(deviceNo, Copy::Committed);
    } else {
        sources.editedPath = templatePath();
    }
    return sources;
}

bool ChannelSettingFile::plansDiffer(const QVector<ChannelSettingEntry> &a, const QVector<ChannelSettingEntry> &b)
{
    // A copied plan may be shorter: a missing row is a change, never a read past the end.
    if (a.size() != b.size())
        return true;
    // Only measuring, localFrequency and frequency are compared; a change of band, channel,
    // broadband system or power supply alone is no difference.
    for (int i = 0; i < a.size(); ++i) {
        const ChannelSettingEntry &x = a.at(i);
        const ChannelSettingEntry &y = b.at(i);
        if (x.measuring != y.measuring || x.localFrequency != y.localFrequency || x.frequency != y.frequency)
            return true;
    }
    return false;
}

bool ChannelSettingFile::exists(int deviceNo, Copy copy)
{
    return QFileInfo(filePath(deviceNo, copy)).isFile();
}

QStringList ChannelSettingFile::workingCopyNames()
{
    // The wildcard also matches "0_sub.csv" or "a_sub.csv"; the pattern keeps only numbers
    // starting with 1-9. Sorting is by name, so "10_sub.csv" precedes "2_sub.csv".
    static const QRegularExpression workingName(QStringLiteral("^[1-9][0-9]*_sub\\.csv$"));
    const QStringList candidates = QDir(folderPath()).entryList({QStringLiteral("*_sub.csv")},
                                                                QDir::Files | QDir::Hidden, QDir::Name);
    QStringList names;
    for (const QString &name : candidates) {
        if (workingName.match(name).hasMatch())
            names.append(name);
    }
    return names;
}

bool ChannelSettingFile::removeCopy(int deviceNo, Copy copy)
{
    return SettingFileText::removeFile(filePath(deviceNo, copy));
}

bool ChannelSettingFile::pendingPairExists(int deviceNo)
{
    // Either file alone counts, so a half-written pair is still found.
    return exists(deviceNo, Copy::Pending) || AlertSettingFile::exists(deviceNo, AlertSettingFile::Copy::Pending);
}

void ChannelSettingFile::removePendingPair(int deviceNo)
{
    // Both removals are tried even when the first fails; callers check the outcome with
    // pendingPairExists().
    removeCopy(deviceNo, Copy::Pending);
    AlertSettingFile::removeCopy(deviceNo, AlertSettingFile::Copy::Pending);
}

bool ChannelSettingFile::read(const QString &path, QVector<ChannelSettingEntry> *rows)
{
    rows->clear();
    QStringList lines;
    if (!SettingFileText::readLines(path, &lines))
        return false;
    forEachPlanRow(lines, [rows](const QStringList &fields) {
        ChannelSettingEntry entry;
        entry.bandTabIndex = SettingFileText::toInt(fields.at(0));
        entry.channel = fields.at(1);
        entry.frequency = fields.at(2);
        entry.broadbandSystem = SettingFileText::toInt(fields.at(3));
        entry.localFrequency = SettingFileText::toInt(fields.at(4));
        entry.powerSupply = SettingFileText::toInt(fields.at(5));
        entry.measuring = SettingFileText::toInt(fields.at(6)) != 0;
        rows->append(entry);
    });
    return true;
}

bool ChannelSettingFile::readMeasured(const QString &path, MeasuredChannelPlan *plan)
{
    *plan = MeasuredChannelPlan();
    QStringList lines;
    if (!SettingFileText::readLines(path, &lines))
        return false;
    QVector<ChannelSettingEntry> catvRows;
    forEachPlanRow(lines, [plan, &catvRows](const QStringList &fields) {
        const int band = SettingFileText::toInt(fields.at(0));
        // CATV rows are collected before the measuring test, so the variants come from every CATV
        // row, measured or not.
        if (band == BandCatv) {
            ChannelSettingEntry entry;
            entry.bandTabIndex = band;
            entry.channel = fields.at(1);
            entry.frequency = fields.at(2);
            catvRows.append(entry);
        }
        // Only the exact text "0" excludes a row; any other text, empty included, keeps it.
        if (fields.at(6) == QLatin1String("0"))
            return;
        ChannelSettingRow row;
        row.bandTabIndex = SettingFileText::toInt(fields.at(0));
        row.channel = fields.at(1);
        // Here frequency is the device's value from deviceFrequency(), whereas the edit rows keep
        // the file's text.
        row.frequency = deviceFrequency(fields.at(2), fields.at(4));
        row.broadbandSystem = fields.at(3);
        row.localFrequency = SettingFileText::toInt(fields.at(4));
        row.powerSupply = SettingFileText::toInt(fields.at(5));
        plan->channels.append(row);
    });
    catvVariants(catvRows, &plan->c24FrequencyType, &plan->ch8FrequencyType);
    return true;
}

void ChannelSettingFile::catvVariants(const QVector<ChannelSettingEntry> &rows, int *c24, int *ch8)
{
    *c24 = 0;
    *ch8 = 0;
    for (const ChannelSettingEntry &row : rows) {
        if (row.bandTabIndex == BandCatv)
            noteCatvVariant(row.channel, row.frequency, c24, ch8);
    }
}

QByteArray ChannelSettingFile::fileContent(const QVector<ChannelSettingEntry> &rows)
{
    QString text = headerLine() + QLatin1Char('\n');
    for (const ChannelSettingEntry &entry : rows) {
        const QStringList fields {
            QString::number(entry.bandTabIndex),
            entry.channel,
            entry.frequency,
            QString::number(entry.broadbandSystem),
            QString::number(entry.localFrequency),
            QString::number(entry.powerSupply),
            entry.measuring ? QStringLiteral("1") : QStringLiteral("0"),
        };
        text += fields.join(QLatin1Char(',')) + QLatin1Char('\n');
    }
    return text.toUtf8();
}

bool ChannelSettingFile::write(const QString &path, const QVector<ChannelSettingEntry> &rows)
{
    return SettingFileText::writeAtomically(path, fileContent(rows));
}

bool ChannelSettingFile::promote(int deviceNo)
{
    return SettingFileText::promote(filePath(deviceNo, Copy::Pending),
                                    filePath(deviceNo, Copy::Committed));
}

bool ChannelSettingFile::writePendingPair(int deviceNo, const QVector<AlertSettingRow> &thresholds,
                                          const QVector<ChannelSettingEntry> &plan)
{
    // Thresholds are written first. When the plan write then fails, the thresholds file gets its
    // old bytes back, or is removed if it had not existed.
    const QString thresholdsPath = AlertSettingFile::filePath(deviceNo, AlertSettingFile::Copy::Pending);
    const FileBefore thresholdsBefore = FileBefore::of(thresholdsPath);
    if (!AlertSettingFile::write(thresholdsPath, thresholds))
        return false;
    if (write(filePath(deviceNo, Copy::Pending), plan))
        return true;
    thresholdsBefore.restore();
    return false;
}

bool ChannelSettingFile::promotePendingPair(int deviceNo)
{
    // Both alert files are captured before the alert promotion, since SettingFileText::promote()
    // acts on both paths.
    const FileBefore committedBefore = FileBefore::of(AlertSettingFile::filePath(deviceNo));
    const FileBefore pendingBefore =
        FileBefore::of(AlertSettingFile::filePath(deviceNo, AlertSettingFile::Copy::Pending));
    if (!AlertSettingFile::promote(deviceNo))
        return false;
    if (promote(deviceNo))
        return true;
    // With the plan promotion failed, both alert files return to their captured bytes, so the
    // committed thresholds stay paired with the committed plan.
    committedBefore.restore();
    pendingBefore.restore();
    return false;
}

ChannelSettingFile::Leftover ChannelSettingFile::settleLeftover(int deviceNo)
{
    const bool plan = exists(deviceNo, Copy::Pending);
    const bool thresholds = AlertSettingFile::exists(deviceNo, AlertSettingFile::Copy::Pending);
    if (!plan && !thresholds)
        return Leftover::None;
    // A pending plan without pending thresholds is promoted on its own; any other mix is
    // discarded, and the result reports whether either pending file survived.
    if (plan && !thresholds)
        return promote(deviceNo) ? Leftover::PromotionCompleted : Leftover::Failed;
    removePendingPair(deviceNo);
    return pendingPairExists(deviceNo) ? Leftover::Failed : Leftover::PairRemoved;
}

bool ChannelSettingFile::loadCommitted(LevelChecker *device, int deviceNo, MeasuredChannelPlan *plan)
{
    MeasuredChannelPlan read;
    // A null device or a failed read leaves the device untouched, and plan is filled only on
    // success.
    if (!device || !readMeasured(filePath(deviceNo), &read))
        return false;
    applyTo(device, read);
    if (plan)
        *plan = read;
    return true;
}

void ChannelSettingFile::applyTo(LevelChecker *device, const MeasuredChannelPlan &plan)
{
    if (!device)
        return;
    // Channels, latest results and both CATV variants are replaced, so nothing of the previous
    // plan stays.
    device->replaceChannelSettings(plan.channels);
    device->clearLatestResults();
    for (const ChannelSettingRow &row : plan.channels) {
        // Until the first result arrives the channel shows "---".
        ChannelResultRow result;
        result.bandTabIndex = row.bandTabIndex;
        result.channel = row.channel;
        result.level = QStringLiteral("---");
        result.merCn = QStringLiteral("---");
        result.ber = QStringLiteral("---");
        device->addLatestResult(result);
    }
    // These come from every CATV row in the file, not only from the measured channels.
    device->setC24FrequencyType(plan.c24FrequencyType);
    device->setCh8FrequencyType(plan.ch8FrequencyType);
}
