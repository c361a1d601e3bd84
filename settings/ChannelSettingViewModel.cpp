/*
 * Lets the operator choose which channels of one device are measured, and leads on to the details
 * screen. activate reads the device's working copy into workingPlan, keeps loadedPlan as a
 * snapshot and reads committedPlan when the sources name a compared file. Band tabs are drawn from
 * workingPlan into one to four column lists, which are rebuilt on each tab change. Ticks are held
 * under maxChannels. CATV presets and local frequencies rewrite rows in place, and typed
 * frequencies are checked through the shared validationOk flag. onSaveSignal re-checks every
 * ticked row, writes the working copy and hands the device and MER/CN modes to the details screen;
 * leaving asks before discarding and removes editing files by origin.
 */
#include "settings/ChannelSettingViewModel.h"

#include "core/ConstantTables.h"
#include "core/ValueFormat.h"
#include "monitor/ApplicationModel.h"
#include "monitor/DeviceList.h"
#include "monitor/LevelChecker.h"
#include "storage/AlertSettingFile.h"
#include "storage/ChannelSettingFile.h"
#include "storage/RetiredDeviceFiles.h"
#include "storage/SettingFileText.h"

#include <QCoreApplication>
#include <QDir>

#include <cmath>
#include <iterator>

namespace {

// The page connections, in the order they are made: sender is the page (true) or the view
// model, then the two signatures.
const AbstractViewModel::PageConnection kPageConnections[] = {
    {true, SIGNAL(bandChange(int)), SLOT(onBandChanged(int))},
    {true, SIGNAL(channelSignal(int, QString, bool)), SLOT(onChannelSignal(int, QString, bool))},
    {true, SIGNAL(allCheckInfo(int, bool)), SLOT(onAllChecked(int, bool))},
    {true, SIGNAL(broadbandChange(int, int)), SLOT(onBroadbandChange(int, int))},
    {true, SIGNAL(catvSetting2(bool)), SLOT(onCatvSetting2(bool))},
    {true, SIGNAL(catvSetting4(bool)), SLOT(onCatvSetting4(bool))},
    {true, SIGNAL(frequencyChange(int, QString, QString)), SLOT(onFrequencyChange(int, QString, QString))},
    {true, SIGNAL(resetSignal(bool)), SLOT(onResetSignal(bool))},
    {true, SIGNAL(saveSignal(bool)), SLOT(onSaveSignal(bool))},
    {false, SIGNAL(openPopup(QVariant)), SLOT(onOpenPopup(QVariant))},
    {false, SIGNAL(transWindow(QVariant)), SLOT(transit(QVariant))},
    {true, SIGNAL(changeDestroy()), SLOT(onChangeDestroy())},
    {true, SIGNAL(notChangeDestroy()), SLOT(onNotChangeDestroy())},
    {true, SIGNAL(channelFileSelect(int, QString)), SLOT(onChannelFileSelect(int, QString))},
    {true, SIGNAL(returnSignal()), SLOT(onReturnSignal())},
    {true, SIGNAL(convertMerCnr(int, QString)), SLOT(onConvertMerCnr(int, QString))},
};

// The only label in the plan-file list when the device list has no devices. It has no file name
// beside it, so choosing it loads nothing.
const QString kNoFile = QStringLiteral("読み込めるファイルがありません");
// The two MER/CN mode texts. setMerCnRadio ticks a radio only for one of these, and
// onConvertMerCnr stores 換算CN as CNR.
const QString kMer = QStringLiteral("MER");
const QString kCnr = QStringLiteral("CNR");

// Rows the column all-check never ticks: beyond the rows the page shows of CATV上り and FM.
const QStringList kSkippedRows {
    QStringLiteral("UL 8"), QStringLiteral("UL 9"), QStringLiteral("UL 10"), QStringLiteral("UL 11"),
    QStringLiteral("UL 12"), QStringLiteral("FM 9"), QStringLiteral("FM 10"), QStringLiteral("FM 11"),
    QStringLiteral("FM 12"),
};

// Caps on how many rows onBandChanged puts into the FM and CATV上り columns, counted in plan order.
constexpr int kFmRows = 8;
constexpr int kUpstreamRows = 7;

// One CATV channel of a preset: the name matched against the plan row, and its whole MHz for each
// of the two settings.
struct CatvPlanRow {
    const char *channel;
    int first;  // MHz of the first setting
    int second; // MHz of the second setting
};

// SHB: "設定1" / "設定2".
const CatvPlanRow kShbPlan[] = {{"C24", 231, 233}, {"C25", 237, 239}, {"C26", 243, 245}, {"C27", 249, 251}};
// VHF: "設定3" / "設定4".
const CatvPlanRow kVhfPlan[] = {{"8", 195, 191}, {"9", 201, 197}, {"10", 207, 203}, {"11", 213, 209}, {"12", 219, 215}};

// Writes one CATV frequency plan into the CATV rows of plan, up to and including the row
// lastChannel when one is given.
void applyCatvPlan(QVector<ChannelSettingEntry> *plan, const CatvPlanRow *rows, int count, bool second,
                   const QString &lastChannel)
{
    // Example: setting 2 turns an ISDB-C row C24 into "233000" and an ISDB-T row C24 into
    // "233143". Rows of any other broadband system keep their frequency.
    for (ChannelSettingEntry &entry : *plan) {
        if (entry.bandTabIndex != BandCatv)
            continue;
        for (int i = 0; i < count; ++i) {
            if (entry.channel != QLatin1String(rows[i].channel))
                continue;
            const QString mhz = QString::number(second ? rows[i].second : rows[i].first);
            // ISDB-C rows sit on the whole MHz, ISDB-T rows 143 kHz above; others stay.
            if (entry.broadbandSystem == 3)
                entry.frequency = mhz + QStringLiteral("000");
            else if (entry.broadbandSystem == 0)
                entry.frequency = mhz + QStringLiteral("143");
        }
        // Only a CATV row can end the walk, because other rows leave through the continue above.
        // The row named lastChannel has already been rewritten when the walk ends.
        if (!lastChannel.isEmpty() && entry.channel == lastChannel)
            break;
    }
}

// Bounds in kHz, compared against the text typedMhzToKhz produces. The step is tested by
// remainder, so 10025 fails a step of 50.
struct FrequencyLimit {
    int band;
    int lowest;
    int highest;
    int step;  // 0: none
    int popup; // pop-up of a step fault
};

// Only these three bands have typed frequencies checked. onFrequencyChange takes every other band
// as valid and does not store its text.
const FrequencyLimit kFrequencyLimits[] = {
    {BandCatvUpstream, 10000, 60000, 50, ChannelSettingViewModel::PopupStep005},
    {BandFm, 70000, 95000, 0, 0},
    {BandPilot, 70000, 996000, 250, ChannelSettingViewModel::PopupStep025},
};

// The page column (1-4) of a band within its group.
int columnOfBand(int band)
{
    // previewList uses the result to pick the countTrueN and allcheckStateN properties. With 0 it
    // writes only the summary.
    switch (band) {
    case 0: case 1: case 5: case 6: case 7: case 8: case 12: case 16: case 18:
        return 1;
    case 2: case 9: case 13: case 17:
        return 2;
    case 3: case 10: case 14:
        return 3;
    case 4: case 11: case 15:
        return 4;
    default:
        return 0;
    }
}

// MHz text as typed to kHz text, by its length and the position of its point.
QString typedMhzToKhz(const QString &text)
{
    // Only a point as the second, third or fourth character counts. Text of four to six characters
    // with no such point is taken as kHz already and returned as it is, e.g. "76500".
    const int length = text.size();
    if (length >= 4 && length <= 6) {
        for (int position = 1; position <= 3; ++position) {
            if (text.at(position) != QLatin1Char('.'))
                continue;
            QString result = text;
            if (position == 1) {
                // Below 10 MHz: the digit after the point goes too; every band rejects it.
                result.remove(1, length == 4 ? 1 : 2);
                return result;
            }
            result.remove(position, 1);
            // Pads the fraction to three digits. "76.5" has one fraction digit, so zeros is 2 and
            // the result is "76500"; "123.45" gives "123450".
            const int zeros = 3 - (length - 1 - position);
            return result + QString(qMax(0, zeros), QLatin1Char('0'));
        }
        return text;
    }
    // A trailing point, or a whole number of up to three digits, gets three zeros: "76." and "76"
    // both give "76000", and "100" gives "100000".
    if (length == 3) {
        if (text.at(2) == QLatin1Char('.'))
            return text.left(2) + QStringLiteral("000");
        return text + QStringLiteral("000");
    }
    if (length == 1 || length == 2)
        return text + QStringLiteral("000");
    // Empty text and text longer than six characters pass unchanged. Empty text later reads as 0
    // and fails every range.
    return text;
}

// True for an empty list, so a column or band without rows shows as all checked.
bool allTrue(const QVariantList &flags)
{
    for (const QVariant &flag : flags) {
        if (!flag.toBool())
            return false;
    }
    return true;
}

} // namespace

ChannelSettingViewModel::ChannelSettingViewModel(ScreenId screenId, ApplicationModel *applicationModel, QObject *parent)
    : AbstractViewModel(screenId, applicationModel, parent)
{
    setObjectName(QStringLiteral("ChannelSettingViewModel"));
    logEnter("ChannelSettingViewModel");
    logLeave("ChannelSettingViewModel");
}

ChannelSettingViewModel::~ChannelSettingViewModel() = default;

// --- Screen life cycle ---

void ChannelSettingViewModel::resume()
{
    logEnter("resume");
    logLeave("resume");
}

void ChannelSettingViewModel::suspend()
{
    logEnter("suspend");
    logLeave("suspend");
}

void ChannelSettingViewModel::createConnection(QObject *newPage, QObject *newFrame)
{
    logEnter("createConnection");
    // A page left connected from an earlier visit would deliver every signal twice.
    connectPage(false);
    AbstractViewModel::createConnection(newPage, newFrame);
    connectPage(true);
    logLeave("createConnection");
}

void ChannelSettingViewModel::connectPage(bool connecting)
{
    connectPageSignals(kPageConnections, connecting);
}

// Callers do not test the result. A failed read is only logged, and they go on with the list as it
// then stands.
bool ChannelSettingViewModel::readPlan(const QString &path, QVector<ChannelSettingEntry> *rows)
{
    if (ChannelSettingFile::read(path, rows))
        return true;
    log(QDir::toNativeSeparators(path) + QStringLiteral(" read ERROR"));
    return false;
}

// Reads the files of the deviceNo stored by onDataPassDeviceData, so that signal has to arrive
// first for the right device.
void ChannelSettingViewModel::activate()
{
    ApplicationModel *model = app();
    if (!model)
        return;
    logEnter("activate");
    returnRequested = false;
    saving = false;
    writeScreenChangeLog();

    // loadedPlan is the snapshot changesPending compares the edits against. committedPlan stays
    // empty when the sources name no compared file, and that turns the second comparison off.
    workingPlan.clear();
    loadedPlan.clear();
    committedPlan.clear();
    // A row given the number of a removed device whose files are not deleted yet starts
    // afresh, not from the removed device's plan.
    const ChannelSettingFile::EditSources sources =
        ChannelSettingFile::editSources(deviceNo, RetiredDeviceFiles::of(model));
    if (!sources.comparedPath.isEmpty())
        readPlan(sources.comparedPath, &committedPlan);
    readPlan(sources.editedPath, &workingPlan);
    loadedPlan = workingPlan;

    // The page opens on the terrestrial tab, so only its rows are sent here. onBandChanged fills
    // the other tabs.
    QStringList terrestrialNames;
    QVariantList terrestrialChecks;
    for (const ChannelSettingEntry &entry : qAsConst(workingPlan)) {
        if (entry.bandTabIndex != BandTerrestrial)
            continue;
        terrestrialNames.append(entry.channel);
        terrestrialChecks.append(entry.measuring);
    }
    setPageProperty("maxCheckNum", maxChannels());
    setPageProperty("bandInfo", 0);
    setPageProperty("channelNumber", terrestrialNames.size());
    setPageProperty("chName1", terrestrialNames);
    setPageProperty("countTrue1", terrestrialChecks);

    buildSummary();

    if (frame) {
        // Only on arrival from the result list are the MER/CN modes read from the device.
        // Otherwise the ones delivered by onDataPassMerCnr stand. The device list is indexed from
        // 0 and device numbers start at 1.
        if (frame->property("previousViewName").toString() == QLatin1String("MeasurementResultViewModel")) {
            DeviceList *list = model->deviceList();
            if (LevelChecker *device = list ? list->device(deviceNo - 1) : nullptr) {
                ofdmMerCnr = device->settingTerrestrialMerCnText();
                catvMerCnr = device->settingCatvMerCnText();
                ofdmMerCnrEdit = ofdmMerCnr;
                catvMerCnrEdit = catvMerCnr;
                merCnrChanged = false;
            }
        }
    }

    setPageProperty("allcheckState1", allTrue(terrestrialChecks));
    writeSummary();
    setMerCnRadio(ofdmMerCnr);
    makeChannelFileList();
    setPageProperty("currentfile", QStringLiteral("機器No.%1: %2 を編集中").arg(deviceNo).arg(deviceName));
    setPageProperty("scaling", model->dialogScale());
    logLeave("activate");
}

void ChannelSettingViewModel::deactivate()
{
    // Drops every list and the page connections, so the next activate reads the files afresh and
    // createConnection starts with nothing connected.
    logEnter("deactivate");
    clearLists();
    workingPlan.clear();
    selectedBands.clear();
    selectedChannels.clear();
    bandChecks.clear();
    loadedPlan.clear();
    committedPlan.clear();
    planFileNames.clear();
    planFileLabels.clear();
    returnRequested = false;
    saving = false;
    connectPage(false);
    page = nullptr;
    logLeave("deactivate");
}

// --- Leaving ---

bool ChannelSettingViewModel::changesPending() const
{
    // Three sources of unsaved work count: edits made on this visit, a working copy that already
    // differed from the committed plan when it was read, and a MER/CN mode chosen but not yet
    // saved.
    if (ChannelSettingFile::plansDiffer(workingPlan, loadedPlan))
        return true;
    if (!committedPlan.isEmpty() && ChannelSettingFile::plansDiffer(workingPlan, committedPlan))
        return true;
    return merCnrChanged || ofdmMerCnr != ofdmMerCnrEdit || catvMerCnr != catvMerCnrEdit;
}

// A file a removed device left under the number is no work of this row's: it goes with the
// registration's next write, not with this screen.
bool ChannelSettingViewModel::isOwnFile(const QString &path) const
{
    return RetiredDeviceFiles::isOwnFile(RetiredDeviceFiles::of(app()), path);
}

bool ChannelSettingViewModel::pendingPairExists() const
{
    return isOwnFile(ChannelSettingFile::filePath(deviceNo, ChannelSettingFile::Copy::Pending))
           || isOwnFile(AlertSettingFile::filePath(deviceNo, AlertSettingFile::Copy::Pending));
}

bool ChannelSettingViewModel::leaveRemovesPending() const
{
    // False only for a return to the device settings screen, the single exit in leave that keeps
    // the pending pair.
    return !returnRequested || origin == ScreenMeasurementResult;
}

// Deletes only the files isOwnFile accepts, so leftovers of a removed device under the same number
// stay.
void ChannelSettingViewModel::removeEditingFiles(bool pendingToo)
{
    QStringList paths {ChannelSettingFile::filePath(deviceNo, ChannelSettingFile::Copy::Working)};
    if (pendingToo) {
        paths.append(ChannelSettingFile::filePath(deviceNo, ChannelSettingFile::Copy::Pending));
        paths.append(AlertSettingFile::filePath(deviceNo, AlertSettingFile::Copy::Pending));
    }
    for (const QString &path : qAsConst(paths)) {
        if (isOwnFile(path))
            SettingFileText::removeFile(path);
    }
}

void ChannelSettingViewModel::leave()
{
    // A return whose origin is neither of these two screens removes nothing and emits no
    // transition.
    if (returnRequested) {
        if (origin == ScreenDeviceSetting) {
            // The pending pair waits for the device settings to be applied.
            removeEditingFiles(false);
            emit transWindow(QStringLiteral("DeviceSetting.qml"));
        } else if (origin == ScreenMeasurementResult) {
            removeEditingFiles(true);
            emit transWindow(QStringLiteral("MeasurementResult.qml"));
        }
        return;
    }
    // Leaving for home discards the working copy and the pending pair alike.
    removeEditingFiles(true);
    emit changeHomeDialog();
}

void ChannelSettingViewModel::checkChangeDialog()
{
    logEnter("checkChangeDialog");
    // A pending pair saved earlier on the details screen is the operator's work too: it is
    // not deleted without asking.
    if (changesPending() || (leaveRemovesPending() && pendingPairExists())) {
        emit openPopup(PopupDiscard);
        // Lets the page show the question before this returns.
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
        return;
    }
    leave();
}

void ChannelSettingViewModel::onChangeDestroy()
{
    logEnter("onChangeDestroy");
    leave();
    logLeave("onChangeDestroy");
}

void ChannelSettingViewModel::onNotChangeDestroy()
{
    // Clears the return request so that a later home press is not taken as a return to the origin
    // screen.
    returnRequested = false;
}

void ChannelSettingViewModel::onReturnSignal()
{
    returnRequested = true;
    checkChangeDialog();
}

// --- Data from other screens ---

void ChannelSettingViewModel::onDataPassDeviceData(int deviceNo, QString name, ScreenId screenId)
{
    logEnter("onDataPassDeviceData");
    log(QStringLiteral("-------- onDataPassDeviceData ---------- signal ----------"));
    log(QStringLiteral("deiceNo --- %1, name --- %2, ScreenId --- %3").arg(deviceNo).arg(name).arg(int(screenId)));
    // Kept until the next call. activate, leave and the save hand-off all use these three values.
    this->deviceNo = deviceNo;
    deviceName = name;
    origin = screenId;
    logLeave("onDataPassDeviceData");
}

void ChannelSettingViewModel::onDataPassMerCnr(int deviceNo, QString ofdm, QString catv, bool changed)
{
    merCnDevice = deviceNo;
    ofdmMerCnr = ofdm;
    catvMerCnr = catv;
    merCnrChanged = changed;
    // The edit copies start equal to the delivered modes, so only a later onConvertMerCnr makes
    // them differ and counts as a change.
    ofdmMerCnrEdit = ofdm;
    catvMerCnrEdit = catv;
}

void ChannelSettingViewModel::onChangeDialogScaleNotify(double scale)
{
    logEnter("onChangeDialogScaleNotify");
    setPageProperty("scaling", scale);
}

void ChannelSettingViewModel::onConvertMerCnr(int band, QString textmessage)
{
    // Any text other than 換算CN is kept as sent. A band other than terrestrial or CATV changes
    // nothing.
    const QString mode = textmessage == QStringLiteral("換算CN") ? kCnr : textmessage;
    if (band == BandTerrestrial)
        ofdmMerCnrEdit = mode;
    else if (band == BandCatv)
        catvMerCnrEdit = mode;
}

// --- Choosing channels ---

int ChannelSettingViewModel::maxChannels() const
{
    ApplicationModel *model = app();
    // Without an application model the limit is 50.
    return model ? model->maxChannelCount() : 50;
}

int ChannelSettingViewModel::checkedCount() const
{
    int count = 0;
    for (const ChannelSettingEntry &entry : workingPlan) {
        if (entry.measuring)
            ++count;
    }
    return count;
}

QString ChannelSettingViewModel::displayFrequency(const ChannelSettingEntry &entry) const
{
    // Frequency text in kHz less the row's local frequency: "11727480" with 10678000 gives
    // 1049480. Non-numeric text reads as 0, and a negative difference is clamped to 0.
    const qint64 kHz = qint64(entry.frequency.toLongLong()) - entry.localFrequency;
    return ValueFormat::frequencyText(entry.bandTabIndex, quint32(qBound<qint64>(0, kHz, 0xffffffffLL)), false);
}

void ChannelSettingViewModel::setMerCnRadio(const QString &mode)
{
    if (!page)
        return;
    // A mode text other than MER or CNR leaves both radios as they are.
    const char *name = mode == kMer ? "radioButton5" : (mode == kCnr ? "radioButton6" : nullptr);
    if (!name)
        return;
    if (QObject *radio = page->findChild<QObject *>(QLatin1String(name)))
        radio->setProperty("checked", true);
}

void ChannelSettingViewModel::onBandChanged(int button)
{
    QStringList names;
    QVariantList checks;
    QStringList frequencies;
    // The variants as the device is configured with them.
    int shb = 0;
    int vhf = 0;
    ChannelSettingFile::catvVariants(workingPlan, &shb, &vhf);
    for (const ChannelSettingEntry &entry : qAsConst(workingPlan)) {
        const int band = entry.bandTabIndex;
        if (button == BandBsRight || button == BandJcsat3aHorizontal || button == BandSccBHorizontal) {
            // For the quad buttons, the pressed band and the three bands after it fill columns 0
            // to 3 by their offset from the button.
            const int column = band - button;
            if (column >= 0 && column < 4) {
                quadColumns[column].names.append(entry.channel);
                quadColumns[column].checks.append(entry.measuring);
            }
        } else if (button == BandLte) {
            if (band == BandLte) {
                lteColumn.names.append(entry.channel);
                lteColumn.checks.append(entry.measuring);
            } else if (band == BandFm && fmColumn.names.size() < kFmRows) {
                fmColumn.names.append(entry.channel);
                fmColumn.checks.append(entry.measuring);
                fmColumn.frequencies.append(displayFrequency(entry));
            }
        } else if (button == BandCatvUpstream) {
            if (band == BandCatvUpstream && upstreamColumn.names.size() < kUpstreamRows) {
                upstreamColumn.names.append(entry.channel);
                upstreamColumn.checks.append(entry.measuring);
                upstreamColumn.frequencies.append(displayFrequency(entry));
            }
        } else if (band == button) {
            names.append(entry.channel);
            checks.append(entry.measuring);
            frequencies.append(displayFrequency(entry));
        }
    }

    // Has to run before clearLists at the end, because it reads the column lists built above.
    updateAllCheckStates(button);

    switch (button) {
    case BandTerrestrial:
    case BandSkyperfectv:
    case BandPilot:
        setPageProperty("channelNumber", names.size());
        setPageProperty("chName1", names);
        setPageProperty("countTrue1", checks);
        setPageProperty("hertz1", frequencies);
        if (button == BandTerrestrial)
            setMerCnRadio(ofdmMerCnrEdit);
        break;
    case BandBsRight:
    case BandJcsat3aHorizontal:
    case BandSccBHorizontal:
        // BS/CS counts its rows by the CS 左旋 column, the satellite pairs by their third.
        setPageProperty("channelNumber", quadColumns[button == BandBsRight ? 3 : 2].names.size());
        setPageProperty("chName1", quadColumns[0].names);
        setPageProperty("chName2", quadColumns[1].names);
        setPageProperty("chName3", quadColumns[2].names);
        setPageProperty("chName4", quadColumns[3].names);
        setPageProperty("countTrue1", quadColumns[0].checks);
        setPageProperty("countTrue2", quadColumns[1].checks);
        setPageProperty("countTrue3", quadColumns[2].checks);
        setPageProperty("countTrue4", quadColumns[3].checks);
        break;
    case BandCatv:
        setPageProperty("channelNumber", names.size());
        setPageProperty("chName1", names);
        setPageProperty("countTrue1", checks);
        setPageProperty("hertz1", frequencies);
        setPageProperty("shb", shb == 1);
        setPageProperty("vhf", vhf == 1);
        setMerCnRadio(catvMerCnrEdit);
        break;
    case BandCatvUpstream:
        setPageProperty("channelNumber", upstreamColumn.names.size());
        setPageProperty("chName1", upstreamColumn.names);
        setPageProperty("hertz1", upstreamColumn.frequencies);
        setPageProperty("countTrue1", upstreamColumn.checks);
        break;
    case BandLte:
        // The LTE tab takes its row count from the FM column.
        setPageProperty("channelNumber", fmColumn.names.size());
        setPageProperty("chName1", lteColumn.names);
        setPageProperty("countTrue1", lteColumn.checks);
        setPageProperty("chName2", fmColumn.names);
        setPageProperty("hertz2", fmColumn.frequencies);
        setPageProperty("countTrue2", fmColumn.checks);
        break;
    default:
        break;
    }

    // The column lists are members that this method appends to, so they are emptied for the next
    // call.
    clearLists();
}

void ChannelSettingViewModel::updateAllCheckStates(int band)
{
    // Columns a tab does not use stay true.
    bool states[4] = {true, true, true, true};
    switch (band) {
    case BandBsRight:
    case BandJcsat3aHorizontal:
    case BandSccBHorizontal:
        for (int i = 0; i < 4; ++i)
            states[i] = allTrue(quadColumns[i].checks);
        break;
    case BandLte:
        states[0] = allTrue(lteColumn.checks);
        states[1] = allTrue(fmColumn.checks);
        break;
    case BandCatvUpstream:
        states[0] = allTrue(upstreamColumn.checks);
        break;
    case BandTerrestrial:
    case BandCatv:
    case BandSkyperfectv:
    case BandPilot:
        // A band with no rows keeps true.
        for (const ChannelSettingEntry &entry : qAsConst(workingPlan)) {
            if (entry.bandTabIndex == band && !entry.measuring)
                states[0] = false;
        }
        break;
    default:
        break;
    }
    setPageProperty("allcheckState1", states[0]);
    setPageProperty("allcheckState2", states[1]);
    setPageProperty("allcheckState3", states[2]);
    setPageProperty("allcheckState4", states[3]);
}

void ChannelSettingViewModel::clearLists()
{
    for (Column &column : quadColumns)
        column.clear();
    lteColumn.clear();
    fmColumn.clear();
    upstreamColumn.clear();
}

void ChannelSettingViewModel::onAllChecked(int bandInfo, bool allCheck)
{
    logEnter("onAllChecked");
    // free is the room left under maxChannels. Example: limit 50, 48 ticked, five unticked rows in
    // the band: two get ticked, free reaches 0, and the other three stay unticked with no pop-up.
    // Unticking happens whatever free is.
    int free = maxChannels() - checkedCount();
    for (ChannelSettingEntry &entry : workingPlan) {
        if (entry.bandTabIndex != bandInfo || kSkippedRows.contains(entry.channel))
            continue;
        if (free > 0) {
            if (allCheck && !entry.measuring) {
                entry.measuring = true;
                --free;
            } else if (!allCheck) {
                entry.measuring = false;
            }
        } else if (!allCheck) {
            entry.measuring = false;
        } else if (free < 0) {
            emit openPopup(PopupLimit);
        }
    }
    readBandChecks(bandInfo);
    // allChecked takes the requested state, not the state the rows ended in, and previewList sends
    // it to the band's column.
    allChecked = allCheck;
    previewList(bandInfo);
    logLeave("onAllChecked");
}

void ChannelSettingViewModel::onChannelSignal(int bandInfo, QString checkbutton, bool checkInfo)
{
    logEnter("onChannelSignal");
    // free is counted before this row changes, so with room left both ticking and unticking go
    // through. Only the first row of the band with that channel name is changed.
    const int free = maxChannels() - checkedCount();
    for (ChannelSettingEntry &entry : workingPlan) {
        if (entry.bandTabIndex != bandInfo || entry.channel != checkbutton)
            continue;
        if (free > 0) {
            entry.measuring = checkInfo;
            checkDuplicateChannel(bandInfo);
        } else if (!checkInfo) {
            // Also over the limit, so that the operator can get below it again.
            entry.measuring = false;
        } else {
            emit openPopup(PopupLimit);
        }
        break;
    }
    readBandChecks(bandInfo);
    allChecked = allTrue(bandChecks);
    previewList(bandInfo);
    logLeave("onChannelSignal");
}

void ChannelSettingViewModel::readBandChecks(int band)
{
    // The band's tick flags in plan order, as previewList sends them to the band's column.
    bandChecks.clear();
    for (const ChannelSettingEntry &entry : qAsConst(workingPlan)) {
        if (entry.bandTabIndex == band)
            bandChecks.append(entry.measuring);
    }
}

void ChannelSettingViewModel::buildSummary()
{
    selectedBands.clear();
    selectedChannels.clear();
    const int limit = maxChannels();
    QList<int> bands;
    // Takes ticked rows in plan order, at most maxChannels of them. selectedBands holds each row's
    // band short name, parallel to selectedChannels.
    for (const ChannelSettingEntry &entry : qAsConst(workingPlan)) {
        if (selectedChannels.size() >= limit)
            break;
        if (!entry.measuring)
            continue;
        bands.append(entry.bandTabIndex);
        selectedChannels.append(entry.channel);
    }
    for (int band : qAsConst(bands))
        selectedBands.append(ConstantTables::lookup(BandShortNameTable, band));
}

void ChannelSettingViewModel::writeSummary()
{
    setPageProperty("bandInfo", selectedBands);
    setPageProperty("checkbutton", selectedChannels);
    setPageProperty("countCheck", selectedChannels.size());
}

void ChannelSettingViewModel::previewList(int band)
{
    logEnter("previewList");
    buildSummary();
    const int column = columnOfBand(band);
    if (column > 0) {
        // Only the column of the changed band is redrawn. The summary is rewritten for every band.
        setPageProperty(QStringLiteral("countTrue%1").arg(column).toLatin1().constData(), bandChecks);
        setPageProperty(QStringLiteral("allcheckState%1").arg(column).toLatin1().constData(), allChecked);
    }
    writeSummary();
    logLeave("previewList");
}

void ChannelSettingViewModel::onResetSignal(bool resetFlag)
{
    // Without the flag the page is cleared but the plan keeps its ticks.
    if (resetFlag) {
        for (ChannelSettingEntry &entry : workingPlan)
            entry.measuring = false;
    }
    selectedBands.clear();
    selectedChannels.clear();
    bandChecks.clear();
    for (int column = 1; column <= 4; ++column)
        setPageProperty(QStringLiteral("allcheckState%1").arg(column).toLatin1().constData(), false);
    setPageProperty("bandInfo", QVariantList());
    setPageProperty("checkbutton", QStringList());
    for (int column = 1; column <= 4; ++column)
        setPageProperty(QStringLiteral("countTrue%1").arg(column).toLatin1().constData(), QVariantList());
    setPageProperty("countCheck", 0);
}

// --- CATV plans and frequencies ---

void ChannelSettingViewModel::onCatvSetting2(bool setting2)
{
    // The plan's SHB rows end with "C27": rows after it are not visited.
    applyCatvPlan(&workingPlan, kShbPlan, int(std::size(kShbPlan)), setting2, QStringLiteral("C27"));
}

void ChannelSettingViewModel::onCatvSetting4(bool setting4)
{
    // true takes the second MHz of each VHF row. Every CATV row is visited, since no last channel
    // is given.
    applyCatvPlan(&workingPlan, kVhfPlan, int(std::size(kVhfPlan)), setting4, QString());
}

void ChannelSettingViewModel::onBroadbandChange(int bandInfo, int localfreqFlag)
{
    int local = 0;
    // Flags 1 to 3 choose a local frequency in kHz, which goes to every row of the band and is
    // subtracted in displayFrequency. Any other flag leaves the plan unchanged.
    switch (localfreqFlag) {
    case 1: local = 10678000; break;
    case 2: local = 11200000; break;
    case 3: local = 11300000; break;
    default: return;
    }
    for (ChannelSettingEntry &entry : workingPlan) {
        if (entry.bandTabIndex == bandInfo)
            entry.localFrequency = local;
    }
}

void ChannelSettingViewModel::onFrequencyChange(int bandInfo, QString ch, QString freq)
{
    const FrequencyLimit *limit = nullptr;
    for (const FrequencyLimit &l : kFrequencyLimits) {
        if (l.band == bandInfo)
            limit = &l;
    }
    if (!limit) {
        validationOk = true;
        return;
    }
    ChannelSettingEntry *row = nullptr;
    for (ChannelSettingEntry &entry : workingPlan) {
        if (entry.bandTabIndex == bandInfo && entry.channel == ch) {
            row = &entry;
            break;
        }
    }
    // A channel that is not in the band returns without touching validationOk.
    if (!row)
        return;
    // When saving, the stored kHz text comes back in, so it is not converted a second time. The
    // text is stored before the checks, so a rejected value stays in the plan.
    const QString text = saving ? freq : typedMhzToKhz(freq);
    row->frequency = text;
    bool ok = false;
    float value = text.toFloat(&ok);
    if (!ok)
        value = 0;
    if (value < float(limit->lowest) || value > float(limit->highest)) {
        validationOk = false;
        emit openPopup(PopupOutOfRange);
        return;
    }
    // Example: pilot text "100100" is within range but leaves 100 over a step of 250, so
    // PopupStep025 opens.
    if (limit->step > 0 && std::fmod(double(value), double(limit->step)) != 0.0) {
        validationOk = false;
        emit openPopup(limit->popup);
        return;
    }
    validationOk = true;
    checkDuplicateChannel(bandInfo);
}

void ChannelSettingViewModel::checkDuplicateChannel(int band)
{
    QVector<const ChannelSettingEntry *> checked;
    for (const ChannelSettingEntry &entry : qAsConst(workingPlan)) {
        if (entry.bandTabIndex == band && entry.measuring)
            checked.append(&entry);
    }
    for (int i = 0; i < checked.size(); ++i) {
        for (int j = i + 1; j < checked.size(); ++j) {
            // Frequencies are compared as text, so only identical strings count as the same
            // frequency.
            if (checked.at(i)->frequency == checked.at(j)->frequency) {
                validationOk = false;
                setPageProperty("popupmsg", checked.at(i)->channel + QStringLiteral(" と ") + checked.at(j)->channel);
                emit openPopup(PopupDuplicate);
                return;
            }
            // Each clean pair sets validationOk. With fewer than two ticked rows the flag keeps
            // its previous value.
            validationOk = true;
        }
    }
}

// --- Saving and copying ---

void ChannelSettingViewModel::onSaveSignal(bool saveFlag)
{
    if (!saveFlag)
        return;
    // Without rows the details screen would save a plan of nothing over the device's plan.
    if (workingPlan.isEmpty()) {
        emit openPopup(PopupEmptyPlan);
        return;
    }
    // Stays true after a successful save; activate and deactivate reset it.
    saving = true;
    struct Checked {
        int band;
        QString channel;
        QString frequency;
    };
    // A copy of the ticked rows, because each check below walks and writes workingPlan.
    QVector<Checked> rows;
    for (const ChannelSettingEntry &entry : qAsConst(workingPlan)) {
        if (entry.measuring)
            rows.append({entry.bandTabIndex, entry.channel, entry.frequency});
    }
    if (rows.isEmpty())
        validationOk = true;
    for (const Checked &row : qAsConst(rows)) {
        // Each row is checked again with its stored text. The first failure ends the save, and its
        // pop-up is already open.
        onFrequencyChange(row.band, row.channel, row.frequency);
        if (!validationOk) {
            saving = false;
            return;
        }
    }
    // The chosen modes become the current ones, and merCnrChanged is raised for the details
    // screen.
    if (ofdmMerCnr != ofdmMerCnrEdit || catvMerCnr != catvMerCnrEdit) {
        ofdmMerCnr = ofdmMerCnrEdit;
        catvMerCnr = catvMerCnrEdit;
        merCnrChanged = true;
    }
    // The details screen works on the working copy: it never opens on a stale or missing one.
    if (!saveChannelSubFile()) {
        saving = false;
        emit openPopup(PopupWriteFailed);
        return;
    }
    // The device and the MER/CN modes are sent before the page changes.
    emit dataPassScreenData(deviceNo, deviceName, origin);
    emit dataPassMerCnr(deviceNo, ofdmMerCnr, catvMerCnr, merCnrChanged);
    emit transWindow(QStringLiteral("ChannelDetails.qml"));
}

bool ChannelSettingViewModel::saveChannelSubFile()
{
    // Only the working copy is written here.
    const QString path = ChannelSettingFile::filePath(deviceNo, ChannelSettingFile::Copy::Working);
    if (ChannelSettingFile::write(path, workingPlan))
        return true;
    log(QDir::toNativeSeparators(path) + QStringLiteral(" write ERROR"));
    return false;
}

void ChannelSettingViewModel::makeChannelFileList()
{
    planFileNames.clear();
    planFileLabels.clear();
    ApplicationModel *model = app();
    DeviceList *list = model ? model->deviceList() : nullptr;
    // Devices are numbered from 1 but indexed from 0. A device without a committed plan file is
    // left out of both lists, so names and labels stay parallel.
    const int count = list ? list->deviceCount() : 0;
    if (count == 0) {
        planFileLabels.append(kNoFile);
    } else {
        for (int i = 1; i <= count; ++i) {
            if (!ChannelSettingFile::exists(i, ChannelSettingFile::Copy::Committed))
                continue;
            LevelChecker *device = list->device(i - 1);
            if (!device)
                continue;
            planFileNames.append(ChannelSettingFile::fileName(i));
            planFileLabels.append(QStringLiteral("機器No.%1\u3000 %2").arg(device->deviceNo()).arg(device->name()));
        }
    }
    setPageProperty("filename", planFileLabels);
}

void ChannelSettingViewModel::onChannelFileSelect(int bandInfo, QString currentText)
{
    int index = -1;
    // Bounded by both lists, so the kNoFile label, which has no file name, matches nothing.
    for (int i = 0; i < planFileNames.size() && i < planFileLabels.size(); ++i) {
        if (planFileLabels.at(i) == currentText) {
            index = i;
            break;
        }
    }
    if (index < 0)
        return;
    clearLists();
    // The chosen device's committed plan replaces the edits outright. Unless it equals loadedPlan,
    // leaving will then ask before discarding.
    workingPlan.clear();
    bandChecks.clear();
    readPlan(ChannelSettingFile::folderPath() + QLatin1Char('/') + planFileNames.at(index), &workingPlan);
    previewList(bandInfo);
    // Redraws the current tab from the newly loaded plan.
    onBandChanged(bandInfo);
}
