/*
 * Backs a screen that edits the measured channels of one device and their alert thresholds. The
 * hand-over slots set the device number, origin screen and MER/CNR choices before activate reads
 * the working plan, the committed or pending plan and the alert file. activate then builds one
 * edit row per measured channel in both editRows and the QML list model. workingPlan,
 * measuringRows, editRows and initialRows stay matched by position, and each edit updates them
 * together. A save validates every row, writes a pending plan/threshold pair, and then either
 * returns to device setting or puts the pair into service on the device once any running operation
 * has ended.
 */
#include "settings/ChannelDetailsViewModel.h"

#include "core/ChannelDetailsModel.h"
#include "core/ConstantTables.h"
#include "core/OperationGate.h"
#include "core/ValueFormat.h"
#include "monitor/ApplicationModel.h"
#include "monitor/DeviceList.h"
#include "monitor/LevelChecker.h"
#include "platform/PlatformSleep.h"
#include "screens/InputShield.h"
#include "storage/AlertSettingFile.h"
#include "storage/ChannelSettingFile.h"
#include "storage/DevicePlanLoader.h"
#include "storage/RetiredDeviceFiles.h"
#include "storage/SettingFileText.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QPointer>
#include <QScopedValueRollback>
#include <QVector>

namespace {

// Band names as rows carry and the page shows them. Converted is appended to Terrestrial, or to
// Catv on ISDB-T rows, when the matching MER/CNR choice is "CNR", which yields
// TerrestrialConverted and CatvConverted.
const QString Converted = QStringLiteral("(換算)");
const QString Terrestrial = QStringLiteral("地デジ");
const QString TerrestrialConverted = QStringLiteral("地デジ(換算)");
const QString Catv = QStringLiteral("CATV");
const QString CatvConverted = QStringLiteral("CATV(換算)");
const QString Optical = QStringLiteral("スカパー！光");
const QString Isdbt = QStringLiteral("ISDBT");
const QString Isdbc = QStringLiteral("ISDBC");
// Marks a threshold that does not apply. defaultThresholds, formatThresholdText and checkBer
// produce it, and numberOf reads it as 0.
const QString NoValue = QStringLiteral("---");

// Bands without MER/CN and BER thresholds.
bool isLevelOnlyBand(const QString &bandName)
{
    static const QStringList names = {QStringLiteral("CATV上り"), QStringLiteral("FM"),
                                      QStringLiteral("LTE"), QStringLiteral("PILOT")};
    return names.contains(bandName);
}

bool isSatelliteBand(const QString &bandName)
{
    // Exact, case-sensitive names, one per polarisation. validateRow checks these bands' C/N
    // against 5 to 35, not the terrestrial range.
    static const QStringList names = {
        QStringLiteral("JCSAT-3A 水平"), QStringLiteral("JCSAT-3A 垂直"), QStringLiteral("JCSAT-4B 水平"),
        QStringLiteral("JCSAT-4B 垂直"), QStringLiteral("SCC-B 水平"),    QStringLiteral("SCC-B 垂直"),
        QStringLiteral("SCC-C 水平"),    QStringLiteral("SCC-C 垂直")};
    return names.contains(bandName);
}

bool outside(float value, float low, float high)
{
    // Both bounds are inclusive, so outside(20, 20, 120) and outside(120, 20, 120) are false.
    return value < low || value > high;
}

// A threshold text as a single-precision number; text that is no number reads as 0.
float numberOf(const QString &text)
{
    // For example, "47.0" gives 47, while "---" and an empty text give 0. A "---" threshold
    // therefore falls outside every range validateRow checks that excludes 0.
    bool ok = false;
    const float value = text.toFloat(&ok);
    return ok ? value : 0.0f;
}

// The field of an edit row that a model role names.
QString ChannelDetailsRow::*fieldOf(int role)
{
    // Returns a pointer to member, so setRowText can write the row field and set the matching
    // model role through this one table. Roles not listed give nullptr, and setRowText then
    // ignores the write.
    switch (role) {
    case ChannelDetailsModel::ChannelNoRole: return &ChannelDetailsRow::channelNo;
    case ChannelDetailsModel::BandNameRole: return &ChannelDetailsRow::BandName;
    case ChannelDetailsModel::ChannelNameRole: return &ChannelDetailsRow::ChannelName;
    case ChannelDetailsModel::FrequencycodeRole: return &ChannelDetailsRow::Frequencycode;
    case ChannelDetailsModel::BroadbandRole: return &ChannelDetailsRow::Broadband;
    case ChannelDetailsModel::LocalFrequencyRole: return &ChannelDetailsRow::LocalFrequency;
    case ChannelDetailsModel::PowerSupplyRole: return &ChannelDetailsRow::PowerSupply;
    case ChannelDetailsModel::LevelMinRole: return &ChannelDetailsRow::LevelMin;
    case ChannelDetailsModel::LevelMaxRole: return &ChannelDetailsRow::LevelMax;
    case ChannelDetailsModel::MerRole: return &ChannelDetailsRow::Mer;
    case ChannelDetailsModel::BerRole: return &ChannelDetailsRow::Ber;
    case ChannelDetailsModel::HikariLevelMinRole: return &ChannelDetailsRow::HikariLevelMin;
    case ChannelDetailsModel::HikariLevelMaxRole: return &ChannelDetailsRow::HikariLevelMax;
    case ChannelDetailsModel::ConvCNRRole: return &ChannelDetailsRow::ConvCNR;
    default: return nullptr;
    }
}

// Converts a file row into the screen's entry. The local frequency becomes decimal text so it can
// key localFrequencyTable (for example 11200000 becomes "11200000", shown as "11.2"), and any
// non-zero power supply becomes true.
ChannelDetailsEntry entryOf(const ChannelSettingEntry &row)
{
    ChannelDetailsEntry entry;
    entry.bandTabIndex = row.bandTabIndex;
    entry.channel = row.channel;
    entry.frequency = row.frequency;
    entry.broadbandSystem = row.broadbandSystem;
    entry.localFrequency = QString::number(row.localFrequency);
    entry.powerSupply = row.powerSupply != 0;
    entry.measuring = row.measuring;
    return entry;
}

// The inverse of entryOf, used when saving: the local frequency text goes back to an integer
// through SettingFileText::toInt, and the flag becomes 1 or 0.
ChannelSettingEntry settingOf(const ChannelDetailsEntry &entry)
{
    ChannelSettingEntry row;
    row.bandTabIndex = entry.bandTabIndex;
    row.channel = entry.channel;
    row.frequency = entry.frequency;
    row.broadbandSystem = entry.broadbandSystem;
    row.localFrequency = SettingFileText::toInt(entry.localFrequency);
    row.powerSupply = entry.powerSupply ? 1 : 0;
    row.measuring = entry.measuring;
    return row;
}

} // namespace

ChannelDetailsViewModel::ChannelDetailsViewModel(ScreenId screenId, ApplicationModel *applicationModel, QObject *parent)
    : AbstractViewModel(screenId, applicationModel, parent)
{
    setObjectName(QStringLiteral("ChannelDetailsViewModel"));
}

ChannelDetailsViewModel::~ChannelDetailsViewModel() = default;

// --- Tables ---

const QMap<QString, QString> &ChannelDetailsViewModel::localFrequencyTable()
{
    // Keys are the stored local-oscillator texts as entryOf makes them, and values are the GHz
    // texts the page offers. "0" shows as "---". changeLocalFrequency looks up in reverse and gets
    // an empty key for any text not listed.
    static const QMap<QString, QString> table = {
        {QStringLiteral("0"), NoValue},
        {QStringLiteral("9505000"), QStringLiteral("9.505")},
        {QStringLiteral("10678000"), QStringLiteral("10.678")},
        {QStringLiteral("11200000"), QStringLiteral("11.2")},
        {QStringLiteral("11300000"), QStringLiteral("11.3")},
    };
    return table;
}

const QMap<bool, QString> &ChannelDetailsViewModel::powerSupplyTable()
{
    // Maps the stored flag to the page text. changePowerSupply looks this up in reverse, and any
    // text not listed reads as false.
    static const QMap<bool, QString> table = {
        {false, QStringLiteral("しない")},
        {true, QStringLiteral("する")},
    };
    return table;
}

// Supplies the thresholds makeEditRow shows when there is no alert file or the row found no match
// in it. Bands the switch does not list return an entry whose fields are all empty, including the
// optical levels, because set is never called for them.
ChannelDetailsEntry ChannelDetailsViewModel::defaultThresholds(int band)
{
    ChannelDetailsEntry entry;
    const auto set = [&entry](const char *levelMin, const char *levelMax, const char *mer, const char *ber,
                              const char *convertCnr) {
        entry.levelMin = QString::fromUtf8(levelMin);
        entry.levelMax = QString::fromUtf8(levelMax);
        entry.merCn = QString::fromUtf8(mer);
        entry.ber = QString::fromUtf8(ber);
        entry.hikariLevelMin = QStringLiteral("-10.0");
        entry.hikariLevelMax = QStringLiteral("0.0");
        entry.convertCnr = QString::fromUtf8(convertCnr);
    };
    switch (band) {
    // Every band listed gets the same optical defaults, -10.0 to 0.0, which lie inside the -30.1
    // to 5.1 range validateRow accepts.
    case BandTerrestrial: set("47.0", "90.0", "20.0", "2.0E-4", "20.0"); break;
    case BandBsRight:
    case BandBsLeft: set("50.0", "81.0", "9.0", "2.0E-4", "---"); break;
    case BandCsRight:
    case BandCsLeft: set("50.0", "81.0", "6.0", "2.0E-4", "---"); break;
    case BandCatv: set("49.0", "81.0", "26.0", "2.0E-4", "20.0"); break;
    case BandSkyperfectv: set("57.0", "81.0", "30.0", "2.0E-4", "---"); break;
    // Bands that are judged by level only get "---" for MER, BER and converted C/N.
    case BandCatvUpstream: set("60.0", "90.0", "---", "---", "---"); break;
    case BandJcsat3aHorizontal:
    case BandJcsat3aVertical:
    case BandJcsat4bHorizontal:
    case BandJcsat4bVertical:
    case BandSccBHorizontal:
    case BandSccBVertical:
    case BandSccCHorizontal:
    case BandSccCVertical: set("50.0", "81.0", "7.0", "2.0E-4", "---"); break;
    case BandLte:
    case BandFm: set("20.0", "120.0", "---", "---", "---"); break;
    case BandPilot: set("50.0", "90.0", "---", "---", "---"); break;
    default: break;
    }
    return entry;
}

// --- Texts and checks ---

QString ChannelDetailsViewModel::formatThresholdText(float value)
{
    // Up to six significant digits. Traces: 47 gives "47", which becomes "47.0"; 47.5 gives "47.5"
    // and is kept; 120 gives "120", which becomes "120.0"; 130 gives an empty text; 0 gives "---";
    // a six-character text such as "47.333" gives an empty text.
    const QString t = QString::number(static_cast<double>(value), 'g', 6);
    // Five characters, such as "100.5" or "47.25", are taken as they are. This check runs before
    // the zero check, and a five-character text starting with 0, such as "0.125", loses that digit
    // and becomes ".125".
    if (t.size() == 5)
        return t.startsWith(QLatin1Char('0')) ? t.mid(1) : t;
    if (value == 0.0f)
        return NoValue;
    const QChar point(QLatin1Char('.'));
    switch (t.size()) {
    case 4:
        return t.at(1) == point || t.at(2) == point ? t : QString();
    case 3:
        if (t.at(1) == point)
            return t;
        // Three-digit integers keep their digits only from 100 to 120. Any other, including "-10",
        // gives an empty text.
        return value >= 100.0f && value <= 120.0f ? t + QStringLiteral(".0") : QString();
    case 2:
    case 1:
        return t + QStringLiteral(".0");
    default:
        return QString();
    }
}

// True when the text has exactly one point and exactly one digit after it. If the text contains a
// minus, its first character is dropped, which is why validateRow pairs this check with
// hasOnlyLeadingMinus. Examples: "-10.0" is true; "0", "5.25" and ".5" are false.
bool ChannelDetailsViewModel::isOneDecimalText(const QString &text)
{
    QString t = text;
    if (t.contains(QLatin1Char('-')))
        t.remove(0, 1);
    if (t.isEmpty() || t.count(QLatin1Char('.')) != 1 || t.startsWith(QLatin1Char('.')))
        return false;
    return t.size() >= 2 && t.at(t.size() - 2) == QLatin1Char('.');
}

bool ChannelDetailsViewModel::hasOnlyLeadingMinus(const QString &text)
{
    // lastIndexOf returns -1 when there is no minus and 0 when the only minus leads. "-5.0"
    // passes, while "5-" and "--1" fail.
    return text.lastIndexOf(QLatin1Char('-')) <= 0;
}

// Rebuilds the BER text as a plain decimal and accepts values from 9e-9 to 0.022. Trace of
// "2.0E-4": the mantissa is "2.0" and the exponent digit is '4'. The trailing ".0" is dropped,
// giving "2"; four zeros are prefixed, giving "00002"; a point is inserted, giving "0.0002", which
// is in range. Trace of "1.5E-3": the point is removed, giving "15", then "00015", then "0.0015".
// Only the "---" and "0" cases rewrite *ber.
bool ChannelDetailsViewModel::checkBer(QString *ber)
{
    const QString text = *ber;
    if (text.isEmpty())
        return false;
    QString mantissa = text.left(text.indexOf(QLatin1Char('E')) < 0 ? text.size() : text.indexOf(QLatin1Char('E')));
    const int minus = text.indexOf(QLatin1Char('-'));
    // The exponent is the single character after the first minus. Without a minus it is the text's
    // first character, so "2" gives exponent 2 and reads as "0.02".
    const QChar exponentChar = minus < 0 ? text.at(0) : (minus + 1 < text.size() ? text.at(minus + 1) : QChar());
    const int exponent = exponentChar.isDigit() ? exponentChar.digitValue() : 0;

    const int point = mantissa.indexOf(QLatin1Char('.'));
    if (point >= 0 && point + 2 == mantissa.size() && mantissa.at(point + 1) == QLatin1Char('0'))
        mantissa = mantissa.left(1);
    else if (mantissa.size() > 1)
        mantissa.remove(1, 1);

    QString decimal = QString(exponent, QLatin1Char('0')) + mantissa;
    if (!decimal.isEmpty())
        decimal.insert(1, QLatin1Char('.'));
    const double value = static_cast<double>(numberOf(decimal));
    if (value >= 9e-9 && value <= 0.022)
        return true;
    // Trace of "---": the exponent character is '-', so the exponent is 0. The mantissa loses its
    // second character and becomes "--", and inserting the point gives "-.-". The text is
    // normalised to NoValue and accepted.
    if (decimal == QStringLiteral("-.-")) {
        *ber = NoValue;
        return true;
    }
    // Trace of "0": the exponent is 0, so the decimal is "0.". numberOf reads it as 0, which is
    // out of range, so this case stores "0.0E-0" and accepts it.
    if (decimal == QStringLiteral("0.")) {
        *ber = QStringLiteral("0.0E-0");
        return true;
    }
    return false;
}

// Fills in a missing digit after the point and always writes the exponent in the form "E-". For
// example, "2.E-4" becomes "2.0E-4" and "2.0E-4" is unchanged. As in checkBer, the exponent is one
// character after the first minus, or the first character when there is no minus.
QString ChannelDetailsViewModel::normalBerText(const QString &ber)
{
    const int e = ber.indexOf(QLatin1Char('E'));
    QString mantissa = e < 0 ? ber : ber.left(e);
    const int minus = ber.indexOf(QLatin1Char('-'));
    const QString exponent = minus < 0 ? ber.left(1) : ber.mid(minus + 1, 1);
    const int point = mantissa.indexOf(QLatin1Char('.'));
    if (point >= 0 && point + 1 == mantissa.size() && mantissa.size() >= 2)
        mantissa.insert(2, QLatin1Char('0'));
    return mantissa + QStringLiteral("E-") + exponent;
}

// Returns the popup id of the first failed check, or 0 when the row passes. Because of that, the
// order of the checks decides which message the operator sees. The checks can also rewrite
// row->Mer and row->Ber, and onSaveSignal copies those changes back to the model.
int ChannelDetailsViewModel::validateRow(ChannelDetailsEditRow *row, const QString &ofdmMerCnr,
                                         const QString &catvMerCnr)
{
    const float levelMin = numberOf(row->LevelMin);
    const float levelMax = numberOf(row->LevelMax);
    // Levels must lie within 20 to 120 inclusive, and the minimum must not exceed the maximum. For
    // example, 47.0 and 90.0 pass, while 47.0 and 30.0 give PopupLevelOrder.
    if (outside(levelMin, 20.0f, 120.0f))
        return PopupLevelMin;
    if (outside(levelMax, 20.0f, 120.0f))
        return PopupLevelMax;
    if (levelMin > levelMax)
        return PopupLevelOrder;

    const QString &band = row->BandName;
    const float mer = numberOf(row->Mer);
    // CATV on ISDB-C and the optical band take MER 20 to 40. Satellite bands take C/N 5 to 25.
    // Other bands take MER 5 to 35, except that a remaining ISDB-C row gets no MER check here.
    if ((band == Catv && row->Broadband == Isdbc) || band == Optical) {
        if (outside(mer, 20.0f, 40.0f))
            return PopupCatvOrOpticalMer;
    } else if (isSatelliteBand(band)) {
        if (outside(mer, 5.0f, 25.0f))
            return PopupSatelliteCn;
    } else if (isLevelOnlyBand(band)) {
        // For level-only bands an out-of-range MER is not an error; it is replaced by "---".
        // Because "---" reads as 0, a "---" value stays "---".
        if (outside(mer, 5.0f, 35.0f))
            row->Mer = NoValue;
    } else if (row->Broadband != Isdbc) {
        if (outside(mer, 5.0f, 35.0f))
            return PopupMerCn;
    }

    const float convertedCn = numberOf(row->ConvCNR);
    // The converted C/N is checked only when the matching choice is "CNR", and on CATV only for
    // ISDB-T rows.
    if (ofdmMerCnr == QLatin1String("CNR") && (band == Terrestrial || band == TerrestrialConverted)
        && outside(convertedCn, 5.0f, 35.0f))
        return PopupTerrestrialConvertedCn;
    if (catvMerCnr == QLatin1String("CNR") && (band == Catv || band == CatvConverted) && row->Broadband == Isdbt
        && outside(convertedCn, 5.0f, 35.0f))
        return PopupCatvConvertedCn;

    // checkBer may normalise the text in place before any failure is reported.
    if (!checkBer(&row->Ber))
        return PopupBer;

    // The optical limits are compared in double precision and are slightly wider than -30 to 5.
    const auto opticalOutside = [](float value) {
        return static_cast<double>(value) < -30.1 || static_cast<double>(value) > 5.1;
    };
    const auto wellFormed = [](const QString &text) { return hasOnlyLeadingMinus(text) && isOneDecimalText(text); };
    // For each optical level the form is checked first and the range second. For example, "-10"
    // fails the form because it has no decimal digit.
    if (!wellFormed(row->HikariLevelMin))
        return PopupOpticalMinForm;
    const float opticalMin = numberOf(row->HikariLevelMin);
    if (opticalOutside(opticalMin))
        return PopupOpticalMinRange;
    if (!wellFormed(row->HikariLevelMax))
        return PopupOpticalMaxForm;
    const float opticalMax = numberOf(row->HikariLevelMax);
    if (opticalOutside(opticalMax))
        return PopupOpticalMaxRange;
    if (opticalMin > opticalMax)
        return PopupOpticalOrder;
    return 0;
}

// --- Frame ---

void ChannelDetailsViewModel::resume()
{
    logEnter("resume");
    logLeave("resume");
}

void ChannelDetailsViewModel::suspend()
{
    logEnter("suspend");
    // Drops the list model pointer; activate looks it up again by name.
    detailsModel = nullptr;
    logLeave("suspend");
}

void ChannelDetailsViewModel::createConnection(QObject *newPage, QObject *newFrame)
{
    logEnter("createConnection");
    // connectPage runs on each side of the base call. The page's signals are disconnected before
    // the base class takes the new page and frame, and connected again after it.
    connectPage(false);
    AbstractViewModel::createConnection(newPage, newFrame);
    connectPage(true);
    logLeave("createConnection");
}

void ChannelDetailsViewModel::connectPage(bool connecting)
{
    // Pairs page signals with slots of this object. detailChange carries every cell edit and
    // button press, and onDetailChange routes them.
    static const PageConnection connections[] = {
        {true, SIGNAL(detailChange(QString, QString, QString, QString, QString, int, QString, QString, QString)),
         SLOT(onDetailChange(QString, QString, QString, QString, QString, int, QString, QString, QString))},
        {true, SIGNAL(saveSignal(bool)), SLOT(onSaveSignal(bool))},
        {false, SIGNAL(transWindow(QVariant)), SLOT(transit(QVariant))},
        {false, SIGNAL(openPopup(QVariant)), SLOT(onOpenPopup(QVariant))},
        {true, SIGNAL(changeDestroy()), SLOT(onChangeDestroy())},
        {true, SIGNAL(notChangeDestroy()), SLOT(onNotChangeDestroy())},
    };
    connectPageSignals(connections, connecting);
}

void ChannelDetailsViewModel::deactivate()
{
    logEnter("deactivate");
    connectPage(false);
    // Clears every list so the next activate starts from the files alone. returnRequested is reset
    // as well, so an old return press cannot steer the next leave.
    committedPlan.clear();
    workingPlan.clear();
    measuringRows.clear();
    editRows.clear();
    initialRows.clear();
    returnRequested = false;
    page = nullptr;
    logLeave("deactivate");
}

// deviceNo, the origin and the MER/CNR choices must already have arrived through the hand-over
// slots, because readChannelFiles and makeEditRow use them. The order of the steps is fixed: plans
// first, then the alert file, then merging thresholds into measuringRows, then building the rows.
void ChannelDetailsViewModel::activate()
{
    ApplicationModel *model = app();
    if (!model)
        return;
    logEnter("activate");
    writeScreenChangeLog();
    committedPlan.clear();
    workingPlan.clear();
    measuringRows.clear();
    editRows.clear();
    initialRows.clear();
    readChannelFiles();
    QVector<AlertSettingRow> alertRows;
    bool alertFileExists = false;
    readAlertFile(&alertRows, &alertFileExists);
    mergeThresholds(alertRows);

    detailsModel = qobject_cast<ChannelDetailsModel *>(model->findQmlObject(QStringLiteral("channelDetailsModel")));
    if (detailsModel) {
        // The capacity is set before clear, and rows are added afterwards.
        detailsModel->setCapacity(model->maxChannelCount());
        detailsModel->clear();
    }
    // Each edit row is also copied into initialRows, which serves as the baseline for
    // thresholdsChanged. The page properties are set inside the loop, so with no measured rows
    // "numbers", "ofdmMerCnr" and "catvMerCnr" are not set here.
    for (int i = 0; i < measuringRows.size(); ++i) {
        const ChannelDetailsEditRow row = makeEditRow(i + 1, measuringRows.at(i), alertFileExists);
        if (detailsModel)
            detailsModel->addRow(row);
        editRows.append(row);
        initialRows.append(row);
        setPageProperty("numbers", detailsModel ? detailsModel->rowCount() : editRows.size());
        setPageProperty("ofdmMerCnr", ofdmMerCnr);
        setPageProperty("catvMerCnr", catvMerCnr);
    }
    // Shows the device number and name handed over by onDataPassScreenData.
    setPageProperty("currentfile", QStringLiteral("機器No.%1: %2 を編集中").arg(deviceNo).arg(deviceName));
    setPageProperty("scaling", model->dialogScale());
    returnRequested = false;
    // Opened without a device handed over, there is nothing to warn about (or to save).
    if (workingCopyMissing && deviceNo >= 1)
        emit openPopup(PopupNoWorkingCopy);
    logLeave("activate");
}

// A file a removed device left under the number is not this row's: it counts as absent
// until it is deleted with the registration's next write.
bool ChannelDetailsViewModel::presentFile(const QString &path) const
{
    return RetiredDeviceFiles::isOwnFile(RetiredDeviceFiles::of(app()), path);
}

void ChannelDetailsViewModel::readChannelFiles()
{
    // On a failed read the lambda returns false and appends nothing, so the list keeps what it
    // held before.
    const QString working = ChannelSettingFile::filePath(deviceNo, ChannelSettingFile::Copy::Working);
    const auto readInto = [this](const QString &path, QList<ChannelDetailsEntry> *list) {
        QVector<ChannelSettingEntry> rows;
        if (!ChannelSettingFile::read(path, &rows)) {
            log(path + QStringLiteral(" read ERROR"));
            return false;
        }
        for (const ChannelSettingEntry &row : qAsConst(rows))
            list->append(entryOf(row));
        return true;
    };
    // The committed plan is read only when the working copy belongs to this registration, and the
    // committed file is preferred over the pending one. With neither file, committedPlan stays
    // empty, and planChanged then reports any non-empty working plan as changed.
    if (presentFile(working)) {
        const QString committed = ChannelSettingFile::filePath(deviceNo, ChannelSettingFile::Copy::Committed);
        const QString pending = ChannelSettingFile::filePath(deviceNo, ChannelSettingFile::Copy::Pending);
        if (presentFile(committed))
            readInto(committed, &committedPlan);
        else if (presentFile(pending))
            readInto(pending, &committedPlan);
    }
    // Without the working copy there is no plan to edit; saving nothing would erase the
    // device's channels, so the screen refuses to save.
    workingCopyMissing = (QFileInfo(working).isFile() && !presentFile(working)) || !readInto(working, &workingPlan);
    // The device takes its CATV variants with the saved plan (DevicePlanLoader): the screen
    // only shows the measured rows.
    for (const ChannelDetailsEntry &entry : qAsConst(workingPlan)) {
        // measuringRows keeps the measured entries in working-plan order. mergeEditsIntoPlan
        // depends on that order to pair them back.
        if (entry.measuring)
            measuringRows.append(entry);
    }
}

void ChannelDetailsViewModel::readAlertFile(QVector<AlertSettingRow> *alertRows, bool *alertFileExists)
{
    // The pending copy is preferred when it belongs to this registration. When the chosen file is
    // absent, alertFileExists stays false and makeEditRow uses defaults for every row.
    QDir().mkpath(AlertSettingFile::folderPath());
    const AlertSettingFile::Copy copy =
        presentFile(AlertSettingFile::filePath(deviceNo, AlertSettingFile::Copy::Pending))
            ? AlertSettingFile::Copy::Pending
            : AlertSettingFile::Copy::Committed;
    const QString path = AlertSettingFile::filePath(deviceNo, copy);
    *alertFileExists = presentFile(path);
    if (!*alertFileExists)
        return;
    if (!AlertSettingFile::read(path, alertRows))
        log(path + QStringLiteral(" read ERROR"));
}

void ChannelDetailsViewModel::mergeThresholds(const QVector<AlertSettingRow> &alertRows)
{
    // Each channel its own row, as the device is judged by.
    QVector<QPair<int, QString>> channels;
    for (const ChannelDetailsEntry &row : qAsConst(measuringRows))
        channels.append(qMakePair(row.bandTabIndex, row.channel));
    // Used as one result per measured row, where a negative value means no alert row matched. Such
    // rows keep empty thresholds, so makeEditRow falls back to the band's defaults for them.
    const QVector<int> matches = AlertSettingFile::matchRows(channels, alertRows);
    for (int i = 0; i < measuringRows.size(); ++i) {
        const int match = matches.at(i);
        if (match < 0)
            continue;
        ChannelDetailsEntry &row = measuringRows[i];
        const AlertSettingRow &alert = alertRows.at(match);
        row.levelMin = alert.levelMin;
        row.levelMax = alert.levelMax;
        row.merCn = alert.merCn;
        row.ber = alert.ber;
        row.hikariLevelMin = alert.hikariLevelMin;
        row.hikariLevelMax = alert.hikariLevelMax;
        row.convertCnr = alert.convertCnr;
    }
}

// Builds the displayed row for position (1-based) from the entry, and reads the MER/CNR choices,
// so those must be set first.
ChannelDetailsEditRow ChannelDetailsViewModel::makeEditRow(int position, const ChannelDetailsEntry &entry,
                                                           bool alertFileExists) const
{
    ChannelDetailsEditRow row;
    const int band = entry.bandTabIndex;
    row.channelNo = QString::number(position);
    row.BandName = BandNameTable.value(band);
    row.ChannelName = entry.channel;
    // The displayed frequency is the stored frequency minus the local oscillator. With local
    // frequency "0", the stored value is shown as it is.
    row.Frequencycode = ValueFormat::frequencyText(band, entry.frequency.toUInt() - entry.localFrequency.toUInt(), false);
    // Only CATV takes its standard from the entry, looking up the code in reverse and getting an
    // empty text when the code is unknown. Every other band shows its fixed standard.
    row.Broadband = band == BandCatv ? StandardCodeTable.key(entry.broadbandSystem, QString())
                                     : BroadcastStandardTable.value(band);
    row.LocalFrequency = localFrequencyTable().value(entry.localFrequency);
    row.PowerSupply = powerSupplyTable().value(entry.powerSupply);
    // Defaults apply when there is no alert file or when the entry found no match, which
    // mergeThresholds leaves as an empty levelMin.
    const ChannelDetailsEntry &thresholds =
        !alertFileExists || entry.levelMin.isEmpty() ? defaultThresholds(band) : entry;
    row.LevelMin = thresholds.levelMin;
    row.LevelMax = thresholds.levelMax;
    row.Mer = thresholds.merCn;
    row.Ber = thresholds.ber;
    row.HikariLevelMin = thresholds.hikariLevelMin;
    row.HikariLevelMax = thresholds.hikariLevelMax;
    row.ConvCNR = thresholds.convertCnr;
    // The name gets its suffix only after the thresholds are chosen. Defaults are looked up by
    // band index, and the name is read again by validateRow, setCnText and changeBroadbandSystem.
    if (ofdmMerCnr == QLatin1String("CNR") && row.BandName == Terrestrial)
        row.BandName += Converted;
    if (catvMerCnr == QLatin1String("CNR") && row.BandName == Catv && row.Broadband == Isdbt)
        row.BandName += Converted;
    return row;
}

// --- Hand-over slots ---

void ChannelDetailsViewModel::onDataPassScreenData(int deviceNo, QString name, ScreenId screenId)
{
    logEnter("onDataPassScreenData");
    log(QStringLiteral("-------- onDataPassScreenData ---------- signal ----------"));
    log(QStringLiteral("deiceNo ---> %1, name ---> %2, ScreenId ---> %3").arg(deviceNo).arg(name).arg(int(screenId)));
    // origin later decides what applySettings does after a save: return to device setting or put
    // the pair into service.
    this->deviceNo = deviceNo;
    deviceName = name;
    origin = screenId;
    logLeave("onDataPassScreenData");
}

void ChannelDetailsViewModel::onDataPassMerCnr(int deviceNo, QString ofdm, QString catv, bool changed)
{
    Q_UNUSED(deviceNo)
    ofdmMerCnr = ofdm;
    catvMerCnr = catv;
    // checkChangeDialog counts merCnrChanged as a plan change, and applySettings passes it back to
    // device setting.
    merCnrChanged = changed;
}

void ChannelDetailsViewModel::onNotChangeDestroy()
{
    // Clears the return request so a later leave goes home instead of back to channel setting.
    returnRequested = false;
}

void ChannelDetailsViewModel::onChangeDialogScaleNotify(double scale)
{
    logEnter("onChangeDialogScaleNotify");
    setPageProperty("scaling", scale);
}

// --- Edits ---

void ChannelDetailsViewModel::onDetailChange(QString bandname, QString chname, QString buttonName, QString text,
                                             QString alert, int rowIndex, QString alertHikariMin,
                                             QString alertHikariMax, QString convertCnr)
{
    if (buttonName == QLatin1String("detailsLocalFreqBoxJCSAT") || buttonName == QLatin1String("detailsLocalFreqBoxSCC"))
        changeLocalFrequency(bandname, text, rowIndex);
    else if (buttonName == QLatin1String("detailsPowerText"))
        changePowerSupply(bandname, text, rowIndex);
    else if (buttonName == QLatin1String("detailsBroadbandBox"))
        changeBroadbandSystem(bandname, text, rowIndex);
    else if (buttonName == QLatin1String("detailsLevelMinText"))
        setLevelMin(text, rowIndex);
    else if (buttonName == QLatin1String("detailsLevelMaxText"))
        setLevelMax(text, rowIndex);
    else if (buttonName == QLatin1String("detailsMerText"))
        setMerCn(text, rowIndex);
    else if (buttonName == QLatin1String("detailsBerText"))
        setBer(text, rowIndex);
    else if (buttonName == QLatin1String("detailsHikariMin"))
        setHikariLevelMin(text, rowIndex);
    else if (buttonName == QLatin1String("detailsHikariMax"))
        setHikariLevelMax(text, rowIndex);
    else if (buttonName == QLatin1String("individualcheck"))
        setRowChecked(text, rowIndex);
    else if (buttonName == QLatin1String("allcheckbox"))
        setAllChecked(text);
    else if (buttonName == QLatin1String("catvchange"))
        changeCatvBroadbandSystem(text, rowIndex != 0);
    else if (alert == QLatin1String("alertPopup"))
        applyAlertSettings(bandname, chname, buttonName, text, rowIndex != 0, alertHikariMin, alertHikariMax,
                           convertCnr);
    else if (bandname == QLatin1String("returnbutton")) {
        returnRequested = true;
        checkChangeDialog();
    } else if (buttonName == QLatin1String("detailsCnrText"))
        setConvertCnr(text, rowIndex);
}

// Writes editRows and the list model together so the two stay in step. An index isRow rejects, or
// a role fieldOf does not list, changes nothing, although the text is still logged when logIt is
// set.
void ChannelDetailsViewModel::setRowText(int row, int role, const QString &text, bool logIt)
{
    if (logIt) {
        log(text);
        log(QString::number(row));
    }
    QString ChannelDetailsRow::*field = fieldOf(role);
    if (!isRow(row) || !field)
        return;
    editRows[row].*field = text;
    if (detailsModel)
        detailsModel->setData(detailsModel->index(row), text, role);
}

// Each setter routes one threshold cell through setRowText with its model role.
void ChannelDetailsViewModel::setLevelMin(const QString &text, int row) { setRowText(row, ChannelDetailsModel::LevelMinRole, text); }
void ChannelDetailsViewModel::setLevelMax(const QString &text, int row) { setRowText(row, ChannelDetailsModel::LevelMaxRole, text); }
void ChannelDetailsViewModel::setMerCn(const QString &text, int row) { setRowText(row, ChannelDetailsModel::MerRole, text); }
void ChannelDetailsViewModel::setBer(const QString &text, int row) { setRowText(row, ChannelDetailsModel::BerRole, text); }
void ChannelDetailsViewModel::setHikariLevelMin(const QString &text, int row) { setRowText(row, ChannelDetailsModel::HikariLevelMinRole, text); }
void ChannelDetailsViewModel::setHikariLevelMax(const QString &text, int row) { setRowText(row, ChannelDetailsModel::HikariLevelMaxRole, text); }
void ChannelDetailsViewModel::setConvertCnr(const QString &text, int row) { setRowText(row, ChannelDetailsModel::ConvCNRRole, text); }

void ChannelDetailsViewModel::setRowChecked(const QString &value, int row)
{
    // Any value other than the text "false" checks the row.
    if (isRow(row))
        editRows[row].selected = value != QLatin1String("false");
}

void ChannelDetailsViewModel::setAllChecked(const QString &value)
{
    for (ChannelDetailsEditRow &row : editRows)
        row.selected = value != QLatin1String("false");
}

void ChannelDetailsViewModel::changeBroadbandSystem(const QString &bandName, const QString &standard, int row)
{
    // CatvConverted maps to Catv so the converted row formats its frequency as CATV.
    const int band = AlertSettingFile::bandTabIndexOfName(bandName == CatvConverted ? Catv : bandName);
    log(standard);
    log(QString::number(row));
    // The row must exist in measuringRows as well as editRows, because the standard and frequency
    // are stored there.
    if (!isRow(row) || row >= measuringRows.size())
        return;
    ChannelDetailsEntry &entry = measuringRows[row];
    // A standard not in the table stores -1.
    entry.broadbandSystem = StandardCodeTable.value(standard, -1);
    setRowText(row, ChannelDetailsModel::BroadbandRole, standard, false);

    // An ISDB-T carrier of a CATV channel sits 143 kHz above the ISDB-C one.
    quint32 frequency = entry.frequency.toUInt();
    // The suffix test makes the shift happen only once. For example, "93000" becomes "93143" on
    // switching to ISDB-T, "93143" returns to "93000" on switching back, and choosing ISDB-T again
    // leaves "93143" alone.
    if (standard == Isdbt && entry.frequency.endsWith(QLatin1String("000"))) {
        frequency += 143;
        entry.frequency = QString::number(frequency);
    } else if (standard != Isdbt && entry.frequency.endsWith(QLatin1String("143"))) {
        frequency -= 143;
        entry.frequency = QString::number(frequency);
    }
    setRowText(row, ChannelDetailsModel::FrequencycodeRole, ValueFormat::frequencyText(band, frequency, false), false);

    // Only under the "CNR" CATV choice does the name follow the standard: Catv with ISDB-T becomes
    // CatvConverted, and ISDB-C drops the suffix. This reads the Broadband that setRowText has
    // just written.
    if (catvMerCnr == QLatin1String("CNR")) {
        QString name = editRows.at(row).BandName;
        if (editRows.at(row).Broadband == Isdbt) {
            if (name == Catv)
                name = CatvConverted;
        } else if (editRows.at(row).Broadband == Isdbc) {
            name.remove(Converted);
        }
        setRowText(row, ChannelDetailsModel::BandNameRole, name, false);
    }
}

// Applies to every row whose band name matches, not just row, and to every working-plan entry of
// that band, including entries that are not measured.
void ChannelDetailsViewModel::changeLocalFrequency(const QString &bandName, const QString &ghzText, int row)
{
    const int band = AlertSettingFile::bandTabIndexOfName(bandName);
    log(ghzText);
    log(QString::number(row));
    const QString kHz = localFrequencyTable().key(ghzText, QString());
    // Only "10.678", "11.2" and "11.3" give an oscillator. Any other text, including "9.505" and
    // "---", leaves it at 0 and empties the rows' frequency code.
    quint32 oscillator = 0;
    if (ghzText == QLatin1String("10.678"))
        oscillator = 10678000;
    else if (ghzText == QLatin1String("11.2"))
        oscillator = 11200000;
    else if (ghzText == QLatin1String("11.3"))
        oscillator = 11300000;
    for (int i = 0; i < editRows.size() && i < measuringRows.size(); ++i) {
        if (editRows.at(i).BandName != bandName)
            continue;
        editRows[i].LocalFrequency = kHz;
        measuringRows[i].localFrequency = kHz;
        const QString code = oscillator != 0
                                 ? ValueFormat::frequencyText(band, measuringRows.at(i).frequency.toUInt() - oscillator, false)
                                 : QString();
        editRows[i].Frequencycode = code;
        if (detailsModel)
            detailsModel->setLocalFrequency(code, ghzText, i);
    }
    for (ChannelDetailsEntry &entry : workingPlan) {
        if (entry.bandTabIndex == band)
            entry.localFrequency = kHz;
    }
}

void ChannelDetailsViewModel::changePowerSupply(const QString &bandName, const QString &text, int row)
{
    // Catv and CatvConverted rows are the same band, so a change to either reaches both.
    QString twin;
    if (bandName == CatvConverted)
        twin = Catv;
    else if (bandName == Catv)
        twin = CatvConverted;
    log(text);
    log(QString::number(row));
    const bool feed = powerSupplyTable().key(text, false);
    for (int i = 0; i < editRows.size() && i < measuringRows.size(); ++i) {
        const QString &name = editRows.at(i).BandName;
        if (name != bandName && (twin.isEmpty() || name != twin))
            continue;
        if (detailsModel)
            detailsModel->setPowerSupply(text, i);
        editRows[i].PowerSupply = text;
        measuringRows[i].powerSupply = feed;
    }
    // The suffix is removed so the converted name finds the band index of the plain name.
    const int band = AlertSettingFile::bandTabIndexOfName(QString(bandName).remove(Converted));
    for (ChannelDetailsEntry &entry : workingPlan) {
        if (entry.bandTabIndex == band)
            entry.powerSupply = feed;
    }
}

// Calls changeBroadbandSystem per row, so each row gets its own frequency shift and name change.
void ChannelDetailsViewModel::changeCatvBroadbandSystem(const QString &standard, bool selectedOnly)
{
    log(standard);
    for (int i = 0; i < editRows.size(); ++i) {
        const ChannelDetailsEditRow &row = editRows.at(i);
        if ((row.BandName == Catv || row.BandName == CatvConverted) && (!selectedOnly || row.selected))
            changeBroadbandSystem(row.BandName, standard, i);
    }
}

void ChannelDetailsViewModel::setCnText(const QString &text, int row)
{
    log(text);
    log(QString::number(row));
    if (!isRow(row))
        return;
    const QString &name = editRows.at(row).BandName;
    // Terrestrial and CATV rows carry the C/N in ConvCNR; all other rows carry it in Mer.
    const bool converted = name == Terrestrial || name == Catv || name == TerrestrialConverted || name == CatvConverted;
    setRowText(row, converted ? ChannelDetailsModel::ConvCNRRole : ChannelDetailsModel::MerRole, text, false);
}

// Writes the same thresholds to all rows, or only to checked rows. Level-only bands receive the
// levels and optical levels only.
void ChannelDetailsViewModel::applyAlertSettings(const QString &levelMin, const QString &levelMax, const QString &mer,
                                                 const QString &ber, bool selectedOnly, const QString &hikariMin,
                                                 const QString &hikariMax, const QString &cn)
{
    for (int i = 0; i < editRows.size(); ++i) {
        if (selectedOnly && !editRows.at(i).selected)
            continue;
        setLevelMin(levelMin, i);
        setLevelMax(levelMax, i);
        setHikariLevelMin(hikariMin, i);
        setHikariLevelMax(hikariMax, i);
        if (isLevelOnlyBand(editRows.at(i).BandName))
            continue;
        setBer(ber, i);
        setCnText(cn, i);
        // Example: a terrestrial row first gets cn in ConvCNR, then mer in Mer. A satellite row
        // with ConvCNR "---" gets cn in Mer and keeps it, while the optical band has its Mer
        // overwritten by mer.
        if (editRows.at(i).ConvCNR != NoValue || editRows.at(i).BandName == Optical)
            setMerCn(mer, i);
    }
}

// --- Saving and leaving ---

void ChannelDetailsViewModel::onSaveSignal(bool save)
{
    // A device not applied yet has no device object: its save is the pending pair the
    // apply puts into service.
    if (workingCopyMissing || deviceNo < 1) {
        emit openPopup(PopupNoWorkingCopy);
        return;
    }
    // With rows present, save false stops here. With no rows, applySettings runs whatever the flag
    // says.
    if (!editRows.isEmpty()) {
        if (!save)
            return;
        for (int i = 0; i < editRows.size(); ++i) {
            // Saved before validation so that any text validateRow rewrites can be detected and
            // shown.
            const ChannelDetailsEditRow before = editRows.at(i);
            const int popup = validateRow(&editRows[i], ofdmMerCnr, catvMerCnr);
            // Normal forms the check wrote stay, on the page too.
            if (editRows.at(i).Mer != before.Mer)
                setRowText(i, ChannelDetailsModel::MerRole, editRows.at(i).Mer, false);
            if (editRows.at(i).Ber != before.Ber)
                setRowText(i, ChannelDetailsModel::BerRole, editRows.at(i).Ber, false);
            // The first failing row stops the save. Earlier rows may already have had their normal
            // forms written back.
            if (popup != 0) {
                emit openPopup(popup);
                return;
            }
        }
    }
    applySettings();
}

// Pairs the j-th measured working-plan entry with measuringRows[j], relying on the order
// readChannelFiles used. Every measured entry takes the edited power supply; only CATV takes
// standard and frequency, and only indexes from BandJcsat3aHorizontal to BandSccCVertical take the
// local frequency.
void ChannelDetailsViewModel::mergeEditsIntoPlan()
{
    int j = 0;
    for (ChannelDetailsEntry &entry : workingPlan) {
        if (j >= measuringRows.size())
            break;
        if (!entry.measuring)
            continue;
        const ChannelDetailsEntry &edited = measuringRows.at(j);
        if (entry.bandTabIndex == BandCatv) {
            entry.broadbandSystem = edited.broadbandSystem;
            entry.frequency = edited.frequency;
        }
        if (entry.bandTabIndex >= BandJcsat3aHorizontal && entry.bandTabIndex <= BandSccCVertical)
            entry.localFrequency = edited.localFrequency;
        entry.powerSupply = edited.powerSupply;
        ++j;
    }
}

void ChannelDetailsViewModel::applySettings()
{
    // The waits below let events through; a save never runs inside another.
    if (applying)
        return;
    // The rollback clears applying on every return path.
    const QScopedValueRollback<bool> guard(applying, true);
    logEnter("applySettings");
    mergeEditsIntoPlan();
    // On failure the working copy is kept, so the edits can still be saved again.
    if (!saveSettingFiles()) {
        log(QStringLiteral("機器No.%1 の保留設定ファイルを書けません").arg(deviceNo));
        emit openPopup(PopupSaveFailed);
        logLeave("applySettings");
        return;
    }
    // Removed only after the pending pair has been written.
    ChannelSettingFile::removeCopy(deviceNo, ChannelSettingFile::Copy::Working);

    // Other origins stay on this screen after the save.
    if (origin == ScreenDeviceSetting) {
        emit dataPassMerCnr(deviceNo, ofdmMerCnr, catvMerCnr, merCnrChanged);
        emit transWindow(QStringLiteral("DeviceSetting.qml"));
    } else if (origin == ScreenMeasurementResult) {
        putIntoService();
    }
    logLeave("applySettings");
}

// Without a gate the pair goes into service at once. Otherwise the work runs when the gate allows
// it.
void ChannelDetailsViewModel::putIntoService()
{
    ApplicationModel *gateOwner = app();
    OperationGate *gate = gateOwner ? gateOwner->operationGate() : nullptr;
    if (!gate) {
        putIntoServiceNow();
        return;
    }
    // The saved pair goes into service after the running apply or readout's end. Once the
    // close has begun it stops the devices itself; the pair is promoted at the next apply.
    const QString waitsFor = QString::fromLatin1(gate->runningName());
    // Judged again at its turn: the operator may have opened the screen for another device
    // meanwhile, or the operation waited for may have removed this one. The pair then
    // stays pending and goes into service with the next apply.
    const int savedNo = deviceNo;
    const QPointer<LevelChecker> savedDevice = device();
    const bool hadDevice = !savedDevice.isNull();
    const QString savedOfdm = ofdmMerCnr;
    const QString savedCatv = catvMerCnr;
    // The QPointer becomes null if the device object is deleted. A device that existed but is now
    // gone fails this check, and so does any change of number, device, or either MER/CNR choice.
    const auto stillThis = [this, savedNo, savedDevice, hadDevice, savedOfdm, savedCatv] {
        return deviceNo == savedNo && (savedDevice || !hadDevice) && device() == savedDevice.data()
               && ofdmMerCnr == savedOfdm && catvMerCnr == savedCatv;
    };
    // Runs later, so it reads the screen's state again and does nothing if stillThis fails.
    const auto work = [this, savedNo, stillThis] {
        if (!stillThis()) {
            log(QStringLiteral("details save of device %1 left pending: the screen has moved on").arg(savedNo));
            return;
        }
        putIntoServiceNow();
    };
    // Only a queued entry is logged here.
    if (gate->enter(this, "details save", work) == OperationGate::Entry::Queued)
        log(QStringLiteral("details save waits for %1").arg(waitsFor.isEmpty() ? QStringLiteral("queued work") : waitsFor));
}

void ChannelDetailsViewModel::putIntoServiceNow()
{
    // Clicks given while the operation runs must not act on the screen it returns to.
    const InputShield inputShield;
    // The pause lets the popup paint before the blocking work below.
    emit openPopup(PopupApplying);
    pauseForPopup(400);

    // Plan and thresholds go into service together or not at all.
    if (!ChannelSettingFile::promotePendingPair(deviceNo)) {
        log(QStringLiteral("機器No.%1 の設定ファイルを置き換えられません").arg(deviceNo));
        emit openPopup(PopupSaveFailed);
        return;
    }
    ApplicationModel *model = app();
    DeviceList *list = model ? model->deviceList() : nullptr;
    LevelChecker *checker = device();
    // Without a device list or device, the promoted files wait for the next load, and the screen
    // returns to the results.
    if (!list || !checker) {
        emit transWindow(QStringLiteral("MeasurementResult.qml"));
        return;
    }
    const int index = deviceNo - 1;
    // Stops the timer and the measurement, then waits for the worker, before the device's lists
    // are replaced.
    checker->stopTimer();
    list->stopMeasurementAt(index);
    if (!waitForWorkersToLeave({index})) {
        // The worker may still read the device's lists: they stay as they are, and so does
        // the device, stopped, until the operator saves again or starts it. The files hold
        // the new pair already, so a start from the result list reads it first and takes the
        // MER/CN choice saved with it.
        log(QStringLiteral("機器No.%1 の測定ループが終了しないため設定を読み込めません").arg(deviceNo));
        checker->setBehindSettingFiles(MerCnrTable.value(ofdmMerCnr, 0), MerCnrTable.value(catvMerCnr, 0));
        if (checker->measurementState() == int(MeasurementState::Measuring))
            markStopped(checker, deviceNo);
        emit measurementChannelReloading();
        emit openPopup(PopupDeviceNotStopped);
        return;
    }
    // The current channel is cleared before the plan is reloaded, so no index refers into the old
    // plan.
    checker->setCurrentChannelIndex(LevelChecker::NoChannel);
    // Plan, stored results, thresholds, measurable flag and MER/CN choices are updated in this
    // order, and only then is the reload signalled.
    const bool planRead = MeasurementChannelSettingFileRead();
    ResultsLogUpdate();
    const bool thresholdsRead = AlertSettingFileRead();
    updateMeasurable();
    checker->setTerrestrialMerCn(MerCnrTable.value(ofdmMerCnr, 0));
    checker->setCatvMerCn(MerCnrTable.value(catvMerCnr, 0));
    emit measurementChannelReloading();

    // Measuring restarts only if the device was measuring and the new plan has channels; otherwise
    // it is marked stopped.
    if (checker->measurementState() == int(MeasurementState::Measuring)) {
        if (checker->channelSettingCount() > 0)
            list->startMonitoringAt(index, LevelChecker::NoChannel);
        else
            markStopped(checker, deviceNo);
    }
    // The failure popup comes after the restart attempt, so the device runs on whatever could be
    // read.
    if (!planRead || !thresholdsRead) {
        emit openPopup(PopupSaveFailed);
        return;
    }
    emit transWindow(QStringLiteral("MeasurementResult.qml"));
}

// Normalises the level and MER texts in place before writing. For example, "47" becomes "47.0",
// "0" becomes "---", and "2.E-4" becomes "2.0E-4". The optical levels and converted C/N are
// written as typed. Thresholds come from the edit rows, while the plan comes from the whole
// working plan, including entries that are not measured.
bool ChannelDetailsViewModel::saveSettingFiles()
{
    QDir().mkpath(AlertSettingFile::folderPath());
    QDir().mkpath(ChannelSettingFile::folderPath());

    QVector<AlertSettingRow> thresholds;
    for (int i = 0; i < editRows.size(); ++i) {
        ChannelDetailsEditRow &row = editRows[i];
        row.LevelMin = formatThresholdText(numberOf(row.LevelMin));
        row.LevelMax = formatThresholdText(numberOf(row.LevelMax));
        row.Mer = formatThresholdText(numberOf(row.Mer));
        if (!isLevelOnlyBand(row.BandName) && row.Ber != NoValue)
            row.Ber = normalBerText(row.Ber);
        // The page shows what is written, should the screen stay open.
        setRowText(i, ChannelDetailsModel::LevelMinRole, row.LevelMin, false);
        setRowText(i, ChannelDetailsModel::LevelMaxRole, row.LevelMax, false);
        setRowText(i, ChannelDetailsModel::MerRole, row.Mer, false);
        setRowText(i, ChannelDetailsModel::BerRole, row.Ber, false);
        AlertSettingRow line;
        line.bandTabIndex = AlertSettingFile::bandTabIndexOfName(row.BandName);
        line.channel = row.ChannelName;
        line.levelMin = row.LevelMin;
        line.levelMax = row.LevelMax;
        line.merCn = row.Mer;
        line.ber = row.Ber;
        line.hikariLevelMin = row.HikariLevelMin;
        line.hikariLevelMax = row.HikariLevelMax;
        line.convertCnr = row.ConvCNR;
        thresholds.append(line);
    }

    QVector<ChannelSettingEntry> plan;
    for (const ChannelDetailsEntry &entry : qAsConst(workingPlan))
        plan.append(settingOf(entry));
    // The work log is written only after the pair has been written.
    if (!ChannelSettingFile::writePendingPair(deviceNo, thresholds, plan))
        return false;
    WorkLogEntry entry;
    entry.screenId = ScreenChannelDetails;
    entry.deviceNo = deviceNo;
    writeWorkLog(entry, WorkLogChannelSettingChanged);
    return true;
}

bool ChannelDetailsViewModel::MeasurementChannelSettingFileRead()
{
    logEnter("MeasurementChannelSettingFileRead");
    LevelChecker *checker = device();
    bool ok = true;
    if (checker) {
        // The variants come with the plan, as a restart reads them; a plan that cannot be
        // read leaves the device the plan it has rather than losing every channel.
        if (!DevicePlanLoader::loadPlan(checker, deviceNo, DevicePlanLoader::Naming::EveryPlan)) {
            // Without a device nothing is read, and the function reports success.
            log(DevicePlanLoader::planErrorText(deviceNo));
            ok = false;
        }
    }
    logLeave("MeasurementChannelSettingFileRead");
    return ok;
}

bool ChannelDetailsViewModel::AlertSettingFileRead()
{
    logEnter("AlertSettingFileRead");
    LevelChecker *checker = device();
    bool ok = true;
    if (checker) {
        // The thresholds come from the files just promoted, so they must be read after the plan.
        if (!DevicePlanLoader::loadThresholds(checker, deviceNo)) {
            log(DevicePlanLoader::thresholdsErrorText(deviceNo));
            ok = false;
        }
    }
    logLeave("AlertSettingFileRead");
    return ok;
}

// The device list's rule: a device without an address is not measurable, whatever its plan.
void ChannelDetailsViewModel::updateMeasurable()
{
    DeviceList::updateMeasurableFlag(device());
}

// Moves stored results into channel settings for every device in the list, not just this one.
void ChannelDetailsViewModel::ResultsLogUpdate()
{
    ApplicationModel *model = app();
    DeviceList *list = model ? model->deviceList() : nullptr;
    if (!list)
        return;
    logEnter("ResultsLogUpdate");
    for (int i = 0; i < list->deviceCount(); ++i) {
        if (LevelChecker *checker = list->device(i))
            checker->moveStoredResultsToChannelSettings(model->maxChannelCount());
    }
}

// Compares by position up to the shorter list. The band name, channel name and checked state are
// not compared.
bool ChannelDetailsViewModel::thresholdsChanged() const
{
    for (int i = 0; i < initialRows.size() && i < editRows.size(); ++i) {
        const ChannelDetailsEditRow &a = editRows.at(i);
        const ChannelDetailsEditRow &b = initialRows.at(i);
        // The converted C/N counts too: leaving without asking would lose its edit.
        if (a.Frequencycode != b.Frequencycode || a.Broadband != b.Broadband || a.LocalFrequency != b.LocalFrequency
            || a.PowerSupply != b.PowerSupply || a.LevelMin != b.LevelMin || a.LevelMax != b.LevelMax
            || a.Mer != b.Mer || a.Ber != b.Ber || a.HikariLevelMin != b.HikariLevelMin
            || a.HikariLevelMax != b.HikariLevelMax || a.ConvCNR != b.ConvCNR)
            return true;
    }
    return false;
}

// Any difference in size counts as a change. For example, no committed file leaves committedPlan
// empty, so any non-empty working plan counts as changed.
bool ChannelDetailsViewModel::planChanged() const
{
    if (committedPlan.size() != workingPlan.size())
        return true;
    for (int i = 0; i < committedPlan.size(); ++i) {
        const ChannelDetailsEntry &a = workingPlan.at(i);
        const ChannelDetailsEntry &b = committedPlan.at(i);
        if (a.measuring != b.measuring || a.broadbandSystem != b.broadbandSystem
            || a.localFrequency != b.localFrequency || a.frequency != b.frequency || a.powerSupply != b.powerSupply)
            return true;
    }
    return false;
}

void ChannelDetailsViewModel::checkChangeDialog()
{
    logEnter("checkChangeDialog");
    const bool thresholds = thresholdsChanged();
    // A pending pair saved earlier for the device setting apply is lost by leaving for
    // home, so it counts as a change as well.
    const bool pendingPair = ChannelSettingFile::pendingPairExists(deviceNo);
    // Going back to channel setting asks only about threshold edits, because the working files
    // survive that move. Going home also asks about plan, MER/CNR and pending-pair changes,
    // because leaving removes them.
    const bool plan = planChanged() || merCnrChanged || pendingPair;
    if (thresholds || (!returnRequested && plan)) {
        emit openPopup(PopupDiscard);
        // Gives the discard popup time to show. onChangeDestroy or onNotChangeDestroy carries the
        // answer.
        pauseForPopup(300);
        return;
    }
    if (returnRequested) {
        emit transWindow(QStringLiteral("ChannelSetting.qml"));
        return;
    }
    removeWorkingFiles();
    emit changeHomeDialog();
}

// The operator has agreed to discard. Returning keeps the working files for channel setting, while
// going home removes them.
void ChannelDetailsViewModel::onChangeDestroy()
{
    logEnter("onChangeDestroy");
    if (returnRequested) {
        emit transWindow(QStringLiteral("ChannelSetting.qml"));
    } else {
        removeWorkingFiles();
        emit changeHomeDialog();
    }
    logLeave("onChangeDestroy");
}

void ChannelDetailsViewModel::removeWorkingFiles()
{
    ChannelSettingFile::removeCopy(deviceNo, ChannelSettingFile::Copy::Working);
    // Removes the working copy and the pending pair of this device.
    ChannelSettingFile::removePendingPair(deviceNo);
}

void ChannelDetailsViewModel::pauseForPopup(int milliseconds)
{
    // Blocks the thread for the given time, then handles pending events with the shield's flags so
    // the popup can paint.
    PlatformSleep::sleepMs(static_cast<unsigned long>(milliseconds));
    // Lets the pop-up show; a click meanwhile must not start a second save.
    QCoreApplication::processEvents(InputShield::waitFlags());
}

LevelChecker *ChannelDetailsViewModel::device() const
{
    ApplicationModel *model = app();
    DeviceList *list = model ? model->deviceList() : nullptr;
    // deviceNo counts from 1 and the list counts from 0, so device 1 is entry 0.
    return list ? list->device(deviceNo - 1) : nullptr;
}
