/*
 * Backs the device-setting page by keeping two copies of the per-device records: `editRecords` for
 * the operator's edits and `savedRecords` as the copy restored on discard. Each copy ends with a
 * blank record, and the table model mirrors them one row per record. Page signals arrive through
 * `kPageConnections` and update the records, the table cells and the work log together. Applying,
 * ending the identity readout and bulk import/export go to helper objects built in the
 * constructor, which share `readout` and `outcome`. Result pop-ups are held in `heldVerdict` or
 * `heldEndText` until the operation gate and the readout no longer keep a progress pop-up up.
 */
#include "settings/DeviceSettingViewModel.h"

#include "core/ApplicationSetting.h"
#include "core/DeviceSettingModel.h"
#include "core/InformationListModel.h"
#include "core/OperationGate.h"
#include "monitor/ApplicationModel.h"
#include "monitor/DeviceList.h"
#include "monitor/LevelChecker.h"
#include "platform/PlatformSleep.h"
#include "settings/ConnectionTest.h"
#include "settings/DeviceApply.h"
#include "settings/DeviceListTransfer.h"
#include "settings/DeviceRows.h"
#include "settings/IdentityReadoutEnd.h"
#include "storage/ChannelSettingFile.h"
#include "storage/DeviceChoiceTables.h"
#include "storage/DeviceRowCheck.h"
#include "storage/PollingSettings.h"
#include "storage/RetiredDeviceFiles.h"
#include "storage/SettingFileText.h"

#include <QCoreApplication>
#include <QRegularExpression>

#include <memory>

// The apply's per-device outcome is indexed by table row, so its size must equal the row limit.
static_assert(DeviceApplyOutcome::MaxDevices == DeviceSettingViewModel::MaxRows,
              "the apply's outcome covers every row of the table");

namespace {

// The page connections: sender is the page (true) or the view model, then the two signatures.
const AbstractViewModel::PageConnection kPageConnections[] = {
    {true, SIGNAL(buttonClicked(QString)), SLOT(onButtonClicked(QString))},
    {true, SIGNAL(rowbuttonclicked(QString, QString, int)), SLOT(onRowButtonClicked(QString, QString, int))},
    {true, SIGNAL(changetimeclicked(QString, QString, QString, int)),
     SLOT(onTimeChangeButtonClicked(QString, QString, QString, int))},
    {false, SIGNAL(transWindow(QVariant)), SLOT(transit(QVariant))},
    {false, SIGNAL(openPopup(QVariant)), SLOT(onOpenPopup(QVariant))},
    {true, SIGNAL(changeDestroy()), SLOT(onChangeDestroy())},
    {true, SIGNAL(validTimeErrorPopupFlgChanged()), SLOT(showHeldPopups())},
};

// Shown in the valid-time column and also compared with the start text the page sends, so it must
// match the page's own choice text.
const QString Always = QStringLiteral("常時");
// Plan column text for a device with no channel settings; `PlanSet` below is used when it has at
// least one.
const QString NotSet = QStringLiteral("未設定");
const QString PlanSet = QStringLiteral("設定・確認");

// Pause, in milliseconds, after the discard question is raised and before pending events are run.
constexpr int QuestionPauseMs = 300;

// Pop-up numbers sent through `openPopup`; the two octet errors take `DeviceRowCheck`'s codes so
// that the checker's result and the pop-up agree.
enum DeviceSettingPopup {
    PopupConnected = 1,
    PopupNotConnected = 2,
    PopupChecking = 3,
    PopupApplying = 4,
    PopupDiscard = 5,
    PopupFirstOctet = DeviceRowCheck::BadFirstOctet,
    PopupNoAddress = 7,
    PopupOtherOctet = DeviceRowCheck::BadOtherOctet,
    PopupReadout = 11
};

} // namespace

// Order matters here: `readout` must exist before `apply` and `readoutEnd` take references to it,
// and `informationListModel` is looked up before `readoutEnd` receives the pointer, which may be
// null.
DeviceSettingViewModel::DeviceSettingViewModel(ScreenId screenId, ApplicationModel *applicationModel, QObject *parent)
    : AbstractViewModel(screenId, applicationModel, parent)
{
    setObjectName(QStringLiteral("DeviceSettingViewModel"));
    ApplicationModel *model = app();
    if (model) {
        // `qobject_cast` gives null when the object is missing or of another type, so every later
        // use of either model checks for null.
        deviceSettingModel = qobject_cast<DeviceSettingModel *>(model->findQmlObject(QStringLiteral("deviceSettingModel")));
        informationListModel = qobject_cast<InformationListModel *>(model->findQmlObject(QStringLiteral("informationListModel")));
    }
    readout = new IdentityReadout(this);
    apply = std::make_unique<DeviceApply>(*this, *readout, outcome);
    readoutEnd = std::make_unique<IdentityReadoutEnd>(*this, *readout, outcome, informationListModel);
    transfer = std::make_unique<DeviceListTransfer>(*this);
    // Reaching the readout's bound and getting every answer both end in `readoutEnd->request()`,
    // through `timeoutthread` or `endInformationReadout`.
    connect(readout, &IdentityReadout::boundReached, this, &DeviceSettingViewModel::timeoutthread);
    connect(readout, &IdentityReadout::allAnswered, this, &DeviceSettingViewModel::endInformationReadout);
    connectionTester = new ConnectionTest(this);
    connect(connectionTester, &ConnectionTest::finished, this, &DeviceSettingViewModel::onConnectionTestFinished);
    // A verdict held while devices were being started is shown once they have started.
    connect(readout, &IdentityReadout::devicesStarted, this, &DeviceSettingViewModel::showHeldVerdict);
    // Counts every pop-up opened; `noteProgressPopup` and `ownsProgressPopup` use this count to
    // tell whether another pop-up has replaced the progress one.
    connect(this, &DeviceSettingViewModel::openPopup, this, [this] { ++popupsOpened; });

    // Zero-padded picker texts, "00" to "23" and "00" to "59", handed to the page on each
    // activation.
    for (int h = 0; h < 24; ++h)
        hourTexts.append(QStringLiteral("%1").arg(h, 2, 10, QLatin1Char('0')));
    for (int m = 0; m < 60; ++m)
        minuteTexts.append(QStringLiteral("%1").arg(m, 2, 10, QLatin1Char('0')));

    // Without an application model, only the picker texts are prepared: there is no readout
    // listening and the records stay empty.
    if (!model)
        return;
    connect(model->operationGate(), &OperationGate::operationEnded, this, &DeviceSettingViewModel::showHeldVerdict);
    readout->listen(devices(), model->operationGate());
    fillFromDevices();
}

// The working copy, the saved copy and both tables from the registered devices, each list
// ended by its blank record or row.
void DeviceSettingViewModel::fillFromDevices()
{
    // The capacity is set and the model emptied before rows are added, so a refill never keeps
    // stale rows.
    if (deviceSettingModel) {
        deviceSettingModel->setCapacity(1000);
        deviceSettingModel->clear();
    }
    if (informationListModel) {
        informationListModel->setCapacity(1000);
        informationListModel->clear();
    }
    DeviceList *list = devices();
    const int count = list ? list->deviceCount() : 0;
    for (int i = 0; i < count; ++i) {
        const LevelChecker *device = list->device(i);
        if (!device)
            continue;
        // Devices are numbered from 1, so device index 0 becomes record No. 1.
        const DeviceEditRecord record = DeviceRows::recordOf(*device, i + 1);
        editRecords.append(record);
        savedRecords.append(record);
        if (deviceSettingModel)
            deviceSettingModel->addRow(DeviceRows::tableRowOf(*device, record));
        if (informationListModel)
            informationListModel->addRow(DeviceRows::identityRowOf(*device, i + 1));
        // One MER/CN pair per device, taken from its current settings; the blank pair after the
        // loop belongs to the blank record.
        merCnModes.append({device->settingTerrestrialMerCnText(), device->settingCatvMerCnText()});
    }
    merCnModes.append(MerCnPair());
    // The blank table row is added only while there is room. With `MaxRows` devices, the table
    // holds exactly `MaxRows` rows.
    if (editRecords.size() < MaxRows)
        appendBlankTableRow();
    // The trailing blank record is still added when the table is full, so `editRecords` can hold
    // `MaxRows + 1` entries, and the last one has no table row.
    if (editRecords.size() <= MaxRows) {
        editRecords.append(DeviceEditRecord::blank(count + 1));
        savedRecords.append(DeviceEditRecord::blank(count + 1));
    }
}

DeviceSettingViewModel::~DeviceSettingViewModel() = default;

DeviceList *DeviceSettingViewModel::devices() const
{
    ApplicationModel *model = app();
    // Null when there is no application model; callers treat that as zero devices.
    return model ? model->deviceList() : nullptr;
}

// --- Life cycle ---

void DeviceSettingViewModel::resume()
{
    // Only logs.
    logEnter("resume");
    logLeave("resume");
}

void DeviceSettingViewModel::suspend()
{
    logEnter("suspend");
    logLeave("suspend");
    // Clears the MER/CN change flag, so a later check on leaving does not count a change from an
    // earlier visit.
    merCnChanged = false;
}

void DeviceSettingViewModel::createConnection(QObject *page, QObject *frame)
{
    logEnter("createConnection");
    // A page left connected from an earlier visit would deliver every signal twice.
    connectPageSignals(kPageConnections, false);
    // The base class wires the page and frame first; only then are this page's signals connected.
    AbstractViewModel::createConnection(page, frame);
    connectPageSignals(kPageConnections, true);
    logLeave("createConnection");
}

void DeviceSettingViewModel::activate()
{
    ApplicationModel *model = app();
    // Without a model, activation does nothing, not even logging.
    if (!model)
        return;
    logEnter("activate");
    writeScreenChangeLog();
    setPageProperty("scaling", model->dialogScale());

    DeviceList *list = devices();
    const int count = list ? list->deviceCount() : 0;
    // Arriving from the home screen drops any MER/CN edits and rebuilds the pairs from the
    // devices' settings, plus one blank pair while there is room.
    if (frame && frame->property("previousViewName").toString() == QLatin1String("HomeViewModel")) {
        merCnModes.clear();
        for (int i = 0; i < count; ++i) {
            if (const LevelChecker *device = list->device(i))
                merCnModes.append({device->settingTerrestrialMerCnText(), device->settingCatvMerCnText()});
        }
        if (merCnModes.size() < MaxRows)
            merCnModes.append(MerCnPair());
    }
    // One pair per table row whatever happened since.
    while (merCnModes.size() < qMin(editRecords.size(), MaxRows))
        merCnModes.append(MerCnPair());
    // Refreshes each device's plan column, because channel settings may have changed on another
    // screen.
    if (deviceSettingModel) {
        for (int i = 0; i < count; ++i) {
            const LevelChecker *device = list->device(i);
            const bool planned = device && device->channelSettingCount() > 0;
            deviceSettingModel->setData(deviceSettingModel->index(i), planned ? PlanSet : NotSet,
                                        DeviceSettingModel::SettingfileRole);
        }
    }
    // Ticks never carry over between visits: every record starts unticked.
    for (DeviceEditRecord &record : editRecords)
        record.checked = false;
    if (page) {
        // The page sizes its list from `rowindex`, which is the table's row count.
        setPageProperty("rowindex", shownRowCount());
        setPageProperty("hour", hourTexts);
        setPageProperty("minutes", minuteTexts);
    }
    // Shows an end text or a connection verdict that was held while the page was away or busy.
    showHeldVerdict();
}

void DeviceSettingViewModel::deactivate()
{
    logEnter("deactivate");
    // The page is disconnected and forgotten, so `ownsProgressPopup` and `showHeldEndText` find no
    // page until the next connection.
    connectPageSignals(kPageConnections, false);
    page = nullptr;
    logLeave("deactivate");
}

void DeviceSettingViewModel::onChangeDialogScaleNotify(double scale)
{
    logEnter("onChangeDialogScaleNotify");
    setPageProperty("scaling", scale);
}

void DeviceSettingViewModel::onDataPassMerCnr(int deviceNo, QString ofdm, QString catv, bool changed)
{
    // `deviceNo` is 1-based, so device 2 writes `merCnModes[1]`; numbers outside the list are
    // ignored.
    if (deviceNo < 1 || deviceNo > merCnModes.size())
        return;
    merCnModes[deviceNo - 1] = {ofdm, catv};
    // The flag is overwritten, not accumulated: a later call with `changed` false clears it.
    merCnChanged = changed;
}

// --- Leaving ---

void DeviceSettingViewModel::checkChangeDialog()
{
    logEnter("checkChangeDialog");
    // Checks in turn, stopping at the first hit: row edits against the saved copy, an import,
    // channel plan files and a MER/CN change.
    bool pending = false;
    // The last saved record is the blank one, so it is never compared.
    const int saved = savedRecords.size() - 1;
    for (int i = 0; i < saved && i < editRecords.size() && !pending; ++i) {
        const DeviceEditRecord &before = savedRecords.at(i);
        const DeviceEditRecord &now = editRecords.at(i);
        // Valid time is read from the table's displayed text and counts as unchanged when it
        // equals the saved start alone (as for `Always`) or "start～end".
        const QString shown = deviceSettingModel
            ? deviceSettingModel->data(deviceSettingModel->index(i), DeviceSettingModel::ValidtimeRole).toString()
            : now.validTimeText;
        // Input type and cycle are compared as numbers through `SettingFileText::toInt`, so texts
        // that differ but convert to the same number count as unchanged.
        pending = before.name != now.name || before.ipAddress != now.ipAddress
                  || SettingFileText::toInt(before.inputType) != SettingFileText::toInt(now.inputType)
                  || SettingFileText::toInt(before.cycleInterval) != SettingFileText::toInt(now.cycleInterval)
                  || (shown != before.startTime
                      && shown != QStringLiteral("%1～%2").arg(before.startTime, before.endTime));
    }
    if (!pending)
        pending = importPending;
    // Plan files are checked for device numbers 1 to the last non-blank record.
    const int edited = editRecords.size() - 1;
    for (int n = 1; n <= edited && !pending; ++n) {
        pending = ChannelSettingFile::exists(n, ChannelSettingFile::Copy::Working)
                  || ChannelSettingFile::pendingPairExists(n);
    }
    if (!pending)
        pending = merCnChanged;

    // Nothing pending: the screen goes straight home.
    if (!pending) {
        emit changeHomeDialog();
        return;
    }
    // The operator's answer comes back through the page's `changeDestroy` signal to
    // `onChangeDestroy`.
    emit openPopup(PopupDiscard);
    // Blocks this thread for `QuestionPauseMs` and then runs pending events.
    PlatformSleep::sleepMs(QuestionPauseMs);
    QCoreApplication::processEvents();
}

void DeviceSettingViewModel::onChangeDestroy()
{
    logEnter("onChangeDestroy");
    // The working copy and the table go back to the saved state before the plan files are removed.
    restoreSavedRecords();
    // Drops the import flag and resends the row count, since the import may have changed the
    // number of rows.
    if (importPending) {
        importPending = false;
        setPageProperty("rowindex", shownRowCount());
    }
    // Every number a row could have had: a plan left pending for a row added and then
    // discarded would otherwise be promoted onto the next device given that number.
    for (int n = 1; n <= MaxRows + 1; ++n) {
        ChannelSettingFile::removeCopy(n, ChannelSettingFile::Copy::Working);
        ChannelSettingFile::removePendingPair(n);
    }
    logLeave("onChangeDestroy");
    emit changeHomeDialog();
}

// --- Page actions ---

void DeviceSettingViewModel::onButtonClicked(QString button)
{
    // Button names not listed here are ignored. `validTime` returns without logging.
    if (button == QLatin1String("deviceInfomation"))
        log(QStringLiteral("機器情報確認"));
    else if (button == QLatin1String("switchOptcoax"))
        log(QStringLiteral("同軸/光"));
    else if (button == QLatin1String("switchCycleInterval"))
        log(QStringLiteral("サイクル間隔"));
    else if (button == QLatin1String("validTime"))
        return;
    else if (button == QLatin1String("alertDestination"))
        log(QStringLiteral("アラート送信先一括変更"));
    else if (button == QLatin1String("settingConfirmed"))
        applySettings(false);
    else if (button == QLatin1String("settingConfirmedAll"))
        applySettings(true);
}

void DeviceSettingViewModel::onRowButtonClicked(QString button, QString buttonvalue, int rowvalue)
{
    const QString &value = buttonvalue;
    const int row = rowvalue;
    // `value` and `row` mean different things per button. For the two transfer buttons, the value
    // goes to `transfer` unchanged and the row is unused.
    if (button == QLatin1String("combooptcoax"))
        rowChangeFamily(Family::InputType, value, row);
    else if (button == QLatin1String("comboCycleInterval"))
        rowChangeFamily(Family::Cycle, value, row);
    else if (button == QLatin1String("checkBoxRow"))
        rowCheckChange(value, row);
    else if (button == QLatin1String("allChangeOptCoax"))
        allChangeFamily(Family::InputType, value);
    else if (button == QLatin1String("allChangeCycleInterval"))
        allChangeFamily(Family::Cycle, value);
    else if (button == QLatin1String("checkChangeOptCoax"))
        checkChangeFamily(Family::InputType, value);
    else if (button == QLatin1String("checkChangeCycleInterval"))
        checkChangeFamily(Family::Cycle, value);
    else if (button == QLatin1String("bulkLoading"))
        transfer->importFrom(value);
    else if (button == QLatin1String("addempty"))
        addEmptyRow(row);
    else if (button == QLatin1String("bulkexport"))
        transfer->exportTo(value);
    else if (button == QLatin1String("nameinputrow"))
        inputNameRowChaneg(value, row);
    else if (button == QLatin1String("changeipaddress"))
        inputIpaddrRowChange(value, row);
    else if (button == QLatin1String("measurechannel"))
        openChannelSetting(row);
    else if (button == QLatin1String("connecttest"))
        connectionTest(row);
    else if (button == QLatin1String("allcheckclicked"))
        allCheckChange(value);
    else if (button == QLatin1String("validtime"))
        openValidTimeRow(row);
    else if (button == QLatin1String("comhikariwavelength"))
        rowChangeFamily(Family::Wavelength, value, row);
    else if (button == QLatin1String("allChangeWaveLength"))
        allChangeFamily(Family::Wavelength, value);
    else if (button == QLatin1String("checkChangeWaveLength"))
        checkChangeFamily(Family::Wavelength, value);
}

void DeviceSettingViewModel::onTimeChangeButtonClicked(QString button, QString starttime, QString endtime, int row)
{
    // `row` is used only by the single-row change.
    if (button == QLatin1String("validtimebulkchange"))
        allChangeValidTime(starttime, endtime);
    else if (button == QLatin1String("validtimerowchange"))
        rowChangeValidTime(starttime, endtime, row);
    else if (button == QLatin1String("validtimecheckchange"))
        checkChangeValidTime(starttime, endtime);
}

// The ping runs as a child process: the window keeps drawing and answering while it waits,
// and pop-up 3 stays up until the verdict replaces it.
void DeviceSettingViewModel::connectionTest(int row)
{
    // Guards against a row without a record, including the record past `MaxRows`.
    if (!validRow(row))
        return;
    const QString text = editRecords.at(row).ipAddress;
    // `Busy` shows the checking pop-up again without starting a second test. The verdict for a
    // started test arrives later through `onConnectionTestFinished`.
    switch (connectionTester->start(text)) {
    case ConnectionTest::Start::NoAddress:
        emit openPopup(PopupNoAddress);
        return;
    case ConnectionTest::Start::Busy:
        emit openPopup(PopupChecking);
        return;
    case ConnectionTest::Start::Started:
        log(QStringLiteral("connecttest row %1: ping %2").arg(row).arg(connectionTester->address()));
        emit openPopup(PopupChecking);
        return;
    }
}

void DeviceSettingViewModel::onConnectionTestFinished(bool success)
{
    // The ping's output is decoded with the local 8-bit encoding, trimmed and logged together with
    // the address.
    log(QStringLiteral("test --- %1 --- %2").arg(connectionTester->address(),
                                                   QString::fromLocal8Bit(connectionTester->output()).trimmed()));
    // The verdict is stored, not shown at once; `showHeldVerdict` decides whether it can replace
    // what is up now.
    heldVerdict = success ? PopupConnected : PopupNotConnected;
    showHeldVerdict();
}

bool DeviceSettingViewModel::progressPopupHeld() const
{
    const OperationGate *gate = operationGate();
    // A progress pop-up counts as held while the operation gate is busy, while the readout is
    // starting devices, or while an active readout still waits for replies.
    return (gate && gate->isBusy()) || readout->isStartingDevices() || (readout->isActive() && readout->hasPending());
}

// The verdict would replace the progress pop-up with one the operator can close while the
// devices are still being set: it waits until the operation has ended.
void DeviceSettingViewModel::showHeldVerdict()
{
    // An end's failure first; the verdict follows once that pop-up is closed.
    if (showHeldEndText())
        return;
    // Zero means no verdict is held.
    if (heldVerdict == 0 || progressPopupHeld())
        return;
    const int verdict = heldVerdict;
    // Cleared before the emit, so a re-entrant call through a pop-up signal cannot show the same
    // verdict twice.
    heldVerdict = 0;
    emit openPopup(verdict);
}

void DeviceSettingViewModel::noteProgressPopup(int number)
{
    // Meant to be called just after the progress pop-up is opened. For example, if the count is 5
    // then, any later `openPopup` makes it 6 and ownership is lost.
    progressToken = popupsOpened;
    progressNumber = number;
    progressPage = page;
}

bool DeviceSettingViewModel::ownsProgressPopup() const
{
    // The progress pop-up is still this object's only if the page is the same one, no pop-up has
    // opened since, and the page reports that same pop-up number as open.
    return page && progressPage == page && progressToken == popupsOpened
           && page->property("validTimeErrorPopupFlg").toInt() == progressNumber;
}

void DeviceSettingViewModel::showEndText(const QString &text, bool failure)
{
    // While the progress pop-up is still up, the end text is written into it instead of opening a
    // new one.
    if (ownsProgressPopup()) {
        setPageProperty("settingok", true);
        setPageProperty("settngtext", text);
        return;
    }
    // A success with no progress pop-up left to show it in is dropped; only failures are held for
    // later.
    if (!failure)
        return;
    heldEndText = text;
    showHeldEndText();
}

bool DeviceSettingViewModel::showHeldEndText()
{
    // Waits until there is a page, no progress is held and the page reports no pop-up open (flag
    // 0). A false return lets the caller go on to the verdict.
    if (heldEndText.isEmpty() || !page || progressPopupHeld() || page->property("validTimeErrorPopupFlg").toInt() != 0)
        return false;
    const QString text = heldEndText;
    // Cleared before showing, so the same text is never shown twice.
    heldEndText.clear();
    setPageProperty("settingok", true);
    setPageProperty("settngtext", text);
    emit openPopup(PopupApplying);
    return true;
}

void DeviceSettingViewModel::showHeldPopups()
{
    // Runs on each change of the page's pop-up flag; `showHeldVerdict` offers a held end text
    // first.
    showHeldVerdict();
}

void DeviceSettingViewModel::setImportedRecords(const QVector<DeviceEditRecord> &records)
{
    // Only the working copy is replaced. `savedRecords` stays untouched, so a discard still
    // restores the registered devices.
    editRecords.clear();
    for (const DeviceEditRecord &record : records) {
        // Records past `MaxRows` are dropped.
        if (editRecords.size() >= MaxRows)
            break;
        DeviceEditRecord copy = record;
        // Imported records are renumbered from 1 in their new order, whatever numbers they
        // carried.
        copy.deviceNo = QString::number(editRecords.size() + 1);
        editRecords.append(copy);
    }
    editRecords.append(DeviceEditRecord::blank(editRecords.size() + 1));
    // Marks the import as an unsaved change, so leaving asks before discarding.
    importPending = true;
    rebuildTable();
}

// --- Table helpers ---

int DeviceSettingViewModel::shownRowCount() const
{
    // Without a table model, this falls back to the record count capped at `MaxRows`.
    return deviceSettingModel ? deviceSettingModel->rowCount() : qMin(editRecords.size(), int(MaxRows));
}

bool DeviceSettingViewModel::validRow(int row) const
{
    // Excludes the extra record at index `MaxRows`, which has no table row.
    return row >= 0 && row < editRecords.size() && row < MaxRows;
}

void DeviceSettingViewModel::appendBlankTableRow()
{
    if (!deviceSettingModel)
        return;
    // The blank row is numbered after the current last row.
    deviceSettingModel->appendRow(DeviceRows::tableRowOf(DeviceEditRecord::blank(deviceSettingModel->rowCount() + 1)));
}

void DeviceSettingViewModel::writeDeviceLog(int row, WorkLogKind kind)
{
    WorkLogEntry entry;
    // Work-log device numbers are 1-based.
    entry.deviceNo = row + 1;
    writeWorkLog(entry, kind);
}

void DeviceSettingViewModel::restoreSavedRecords()
{
    editRecords.clear();
    QVector<DeviceSettingRow> rows;
    // Copies every saved record except the trailing blank one.
    for (int i = 0; i + 1 < savedRecords.size(); ++i) {
        editRecords.append(savedRecords.at(i));
        rows.append(DeviceRows::tableRowOf(savedRecords.at(i)));
    }
    DeviceList *list = devices();
    // The blank record's number follows the registered device count. For example, with 2 devices,
    // the table gets 3 rows and the blank record is No. 3.
    const int blankNo = (list ? list->deviceCount() : editRecords.size()) + 1;
    if (editRecords.size() < MaxRows)
        rows.append(DeviceRows::tableRowOf(DeviceEditRecord::blank(rows.size() + 1)));
    if (deviceSettingModel)
        deviceSettingModel->replaceRows(rows);
    if (editRecords.size() <= MaxRows)
        editRecords.append(DeviceEditRecord::blank(blankNo));
    // Rows are rebuilt, so the ticks follow the select-all box again.
    matchTicksToPage();
}

// The table again from editRecords, the blank row last while there is room for it.
void DeviceSettingViewModel::rebuildTable()
{
    if (deviceSettingModel) {
        QVector<DeviceSettingRow> rows;
        // The trailing blank record is skipped here; a fresh blank row is appended only while
        // `editRecords` is within `MaxRows`. An import of `MaxRows` records therefore shows no
        // blank row.
        for (int i = 0; i + 1 < editRecords.size() && i < MaxRows; ++i)
            rows.append(DeviceRows::tableRowOf(editRecords.at(i)));
        if (editRecords.size() <= MaxRows)
            rows.append(DeviceRows::tableRowOf(DeviceEditRecord::blank(rows.size() + 1)));
        deviceSettingModel->replaceRows(rows);
    }
    setPageProperty("rowindex", shownRowCount());
    matchTicksToPage();
}

// Rows made anew show the select-all box's tick: the records take it too, so that a change
// of the ticked rows acts on the rows that look ticked.
void DeviceSettingViewModel::matchTicksToPage()
{
    const bool all = page && page->property("allcheckstring").toString() == QLatin1String("true");
    for (DeviceEditRecord &record : editRecords)
        record.checked = all;
}

// --- Row edits ---

void DeviceSettingViewModel::rowCheckChange(const QString &value, int row)
{
    if (validRow(row))
        editRecords[row].checked = value != QLatin1String("false");
}

void DeviceSettingViewModel::allCheckChange(const QString &value)
{
    for (DeviceEditRecord &record : editRecords)
        record.checked = value != QLatin1String("false");
}

void DeviceSettingViewModel::inputNameRowChaneg(const QString &value, int row)
{
    logEnter("inputNameRowChaneg");
    if (!validRow(row))
        return;
    DeviceEditRecord &record = editRecords[row];
    // Every CSV the program writes is split at ",": a name with one would shift the columns.
    if (value.contains(QLatin1Char(','))) {
        // The table cell is reset to the stored name, so the refused text does not stay on screen.
        log(QStringLiteral("name with \",\" refused, row %1").arg(row));
        if (deviceSettingModel)
            deviceSettingModel->setData(deviceSettingModel->index(row), record.name, DeviceSettingModel::DevicenameRole);
        return;
    }
    // An unchanged name writes neither the table nor the work log.
    if (record.name == value)
        return;
    if (deviceSettingModel)
        deviceSettingModel->setData(deviceSettingModel->index(row), value, DeviceSettingModel::DevicenameRole);
    record.name = value;
    writeDeviceLog(row, WorkLogDeviceNameChanged);
}

void DeviceSettingViewModel::inputIpaddrRowChange(const QString &value, int row)
{
    logEnter("inputIpaddrRowChange");
    // Reset on every call, so it reflects only this entry.
    ipAddressError = false;
    if (!validRow(row))
        return;
    DeviceEditRecord &record = editRecords[row];
    QString text;
    // A field cleared by the operator sends its mask's dots alone: that is the blank mask.
    const bool cleared = !value.contains(QRegularExpression(QStringLiteral("[0-9]")));
    if (!cleared) {
        const QStringList parts = value.split(QLatin1Char('.'));
        QStringList cleaned;
        for (int k = 0; k < parts.size(); ++k) {
            QString part = parts.at(k);
            part.remove(QLatin1Char(' '));
            cleaned.append(part);
            if (!DeviceRowCheck::octetAllowed(k, DeviceRowCheck::octetValue(part))) {
                setPageProperty("ipaddrtext", QStringLiteral("機器No.") + record.deviceNo);
                // Each bad octet raises its own pop-up: octet 0 raises the first-octet one and the
                // others raise the other-octet one.
                emit openPopup(k == 0 ? PopupFirstOctet : PopupOtherOctet);
                ipAddressError = true;
            }
        }
        // The page's mask always gives four parts; anything shorter is refused the same way.
        if (parts.size() < 4) {
            setPageProperty("ipaddrtext", QStringLiteral("機器No.") + record.deviceNo);
            emit openPopup(PopupOtherOctet);
            ipAddressError = true;
        }
        // A cleared field leaves `text` empty, so the record's address becomes empty.
        text = cleaned.join(QLatin1Char('.'));
    }
    if (record.ipAddress == text)
        return;
    if (deviceSettingModel)
        deviceSettingModel->setData(deviceSettingModel->index(row), text, DeviceSettingModel::IpaddressRole);
    record.ipAddress = text;
    writeDeviceLog(row, WorkLogIpAddressChanged);
}

// The page asks on every keystroke in a row: a record and its MER/CN pair are added only
// when the last row is the one typed in.
void DeviceSettingViewModel::addEmptyRow(int row)
{
    const int count = editRecords.size();
    if (count < MaxRows && row == count - 1) {
        // A row typed in without an address gets the blank mask text before the next row is added.
        if (editRecords[row].ipAddress.isEmpty())
            editRecords[row].ipAddress = DeviceEditRecord::blankAddress();
        editRecords.append(DeviceEditRecord::blank(count + 1));
        merCnModes.append(MerCnPair());
        appendBlankTableRow();
    } else if (count == MaxRows && row == MaxRows - 1) {
        editRecords.append(DeviceEditRecord::blank(MaxRows + 1));
        merCnModes.append(MerCnPair());
    }
    setPageProperty("rowindex", shownRowCount());
}

void DeviceSettingViewModel::changeFamily(Family family, const QString &value, int row)
{
    if (!validRow(row))
        return;
    DeviceEditRecord &record = editRecords[row];
    switch (family) {
    case Family::InputType:
        if (deviceSettingModel)
            deviceSettingModel->setInputType(value, row);
        // An input type missing from the map is stored as -1.
        record.inputType = QString::number(inputTypeMap.value(value, -1));
        writeDeviceLog(row, WorkLogInputTypeChanged);
        break;
    case Family::Cycle:
        if (deviceSettingModel)
            deviceSettingModel->setCycleInterval(value, row);
        // An interval missing from the map is stored as -1.
        record.cycleInterval = QString::number(cycleIntervalMap.value(value, -1));
        writeDeviceLog(row, WorkLogCycleChanged);
        break;
    case Family::Wavelength: {
        // Only the first four characters are looked up and shown; an unknown text stores 0.
        const QString text = value.left(4);
        if (deviceSettingModel)
            deviceSettingModel->setHikariWaveLength(text, row);
        record.wavelength = QString::number(hikariWaveLengthMap.value(text, 0));
        writeDeviceLog(row, WorkLogWavelengthChanged);
        break;
    }
    }
}

void DeviceSettingViewModel::rowChangeFamily(Family family, const QString &value, int row)
{
    // Logs the chosen value and the row before the change.
    log(value);
    log(QString::number(row));
    changeFamily(family, value, row);
}

void DeviceSettingViewModel::allChangeFamily(Family family, const QString &value)
{
    logEnter(family == Family::InputType ? "allChangeOptCoax"
             : family == Family::Cycle   ? "allChangeCycleInterval"
                                         : "allChangeHikariWaveLength");
    const int rows = shownRowCount();
    for (int i = 0; i < rows; ++i) {
        // The page is told which row is being changed before each change.
        setPageProperty("rowdata", i);
        changeFamily(family, value, i);
    }
}

void DeviceSettingViewModel::checkChangeFamily(Family family, const QString &value)
{
    logEnter(family == Family::InputType ? "checkChangeOptCoax"
             : family == Family::Cycle   ? "checkChangeCycleInterval"
                                         : "checkChangeHikariWaveLength");
    const int rows = shownRowCount();
    // Only ticked rows change; the tick follows `rowCheckChange`, `allCheckChange` and
    // `matchTicksToPage`.
    for (int i = 0; i < rows && i < editRecords.size(); ++i) {
        if (editRecords.at(i).checked)
            changeFamily(family, value, i);
    }
}

void DeviceSettingViewModel::setValidTime(int row, const QString &start, const QString &end)
{
    if (!validRow(row))
        return;
    DeviceEditRecord &record = editRecords[row];
    QString shown;
    // `Always` sets both ends and is shown alone. Other times go through
    // `DeviceRowCheck::timeText` and are shown as "start～end", the form `checkChangeDialog`
    // compares against.
    if (start == Always) {
        record.startTime = Always;
        record.endTime = Always;
        shown = Always;
    } else {
        record.startTime = DeviceRowCheck::timeText(start);
        record.endTime = DeviceRowCheck::timeText(end);
        shown = record.startTime + QStringLiteral("～") + record.endTime;
    }
    record.validTimeText = shown;
    if (deviceSettingModel)
        deviceSettingModel->setValidTime(shown, row);
    writeDeviceLog(row, WorkLogAlertTimeChanged);
}

void DeviceSettingViewModel::allChangeValidTime(const QString &start, const QString &end)
{
    log(QStringLiteral("有効時間一括変更"));
    // Covers every shown row; `setValidTime` skips any row without a record.
    const int rows = shownRowCount();
    for (int i = 0; i < rows; ++i)
        setValidTime(i, start, end);
}

void DeviceSettingViewModel::checkChangeValidTime(const QString &start, const QString &end)
{
    log(QStringLiteral("有効時間一括変更"));
    const int rows = shownRowCount();
    for (int i = 0; i < rows && i < editRecords.size(); ++i) {
        if (editRecords.at(i).checked)
            setValidTime(i, start, end);
    }
}

void DeviceSettingViewModel::rowChangeValidTime(const QString &start, const QString &end, int row)
{
    if (!validRow(row))
        return;
    if (start != Always) {
        setValidTime(row, start, end);
        return;
    }
    // A row keeps the end it was given when it becomes always valid.
    DeviceEditRecord &record = editRecords[row];
    // The start is stored exactly as the page sent it.
    record.startTime = start;
    record.endTime = end;
    record.validTimeText = Always;
    if (deviceSettingModel)
        deviceSettingModel->setValidTime(Always, row);
    writeDeviceLog(row, WorkLogAlertTimeChanged);
}

void DeviceSettingViewModel::openValidTimeRow(int row)
{
    if (!validRow(row) || !page)
        return;
    const DeviceEditRecord &record = editRecords.at(row);
    // Splits "HH:MM" at the colon, so "08:30" gives "08" and "30".
    const int startColon = record.startTime.indexOf(QLatin1Char(':'));
    if (startColon > 0) {
        setPageProperty("startH", record.startTime.left(startColon));
        setPageProperty("startM", record.startTime.mid(startColon + 1));
        const int endColon = record.endTime.indexOf(QLatin1Char(':'));
        // An end with no colon falls back to 23:59.
        setPageProperty("endH", endColon > 0 ? record.endTime.left(endColon) : QStringLiteral("23"));
        setPageProperty("endM", endColon > 0 ? record.endTime.mid(endColon + 1) : QStringLiteral("59"));
    } else {
        setPageProperty("startH", QStringLiteral("00"));
        setPageProperty("startM", QStringLiteral("00"));
        setPageProperty("endH", QStringLiteral("23"));
        setPageProperty("endM", QStringLiteral("59"));
    }
}

void DeviceSettingViewModel::openChannelSetting(int row)
{
    if (!validRow(row))
        return;
    log(QStringLiteral("deviceNo-->%1").arg(row));
    // Pads the pairs so the row always has one, even after rows were added past the list.
    while (merCnModes.size() <= row)
        merCnModes.append(MerCnPair());
    // The device data and the MER/CN pair are sent before the window change; the pair goes with
    // `changed` false.
    emit dataPassDeviceData(row + 1, editRecords.at(row).name, ScreenDeviceSetting);
    emit dataPassMerCnr(row + 1, merCnModes.at(row).ofdm, merCnModes.at(row).catv, false);
    emit transWindow(QStringLiteral("ChannelSetting.qml"));
}

// --- Apply ---

// The device list decodes its texts as UTF-8, the program's 8-bit encoding.
QByteArray DeviceSettingViewModel::toCharBuffer(const QString &text)
{
    return text.toUtf8();
}

QByteArray DeviceSettingViewModel::toCharBufferAscii(const QString &text)
{
    // A plan file name is ASCII ("3.csv"); cutting anything else to its length would leave
    // broken bytes, so such a text gives no name.
    const QByteArray bytes = text.toUtf8();
    // "3.csv" has 5 characters and 5 UTF-8 bytes, so it passes. Any non-ASCII character adds
    // bytes, and the result is empty.
    return bytes.size() == text.size() ? bytes : QByteArray();
}

OperationGate *DeviceSettingViewModel::operationGate() const
{
    ApplicationModel *model = app();
    return model ? model->operationGate() : nullptr;
}

bool DeviceSettingViewModel::applySettings(bool readAll)
{
    // Returns the apply's answer to the request.
    return apply->request(readAll);
}

// --- Plans, thresholds and polling settings at apply time ---

bool DeviceSettingViewModel::hasPendingChannelPlan(int deviceIndex) const
{
    // Takes a 0-based device index; plan files are numbered from 1.
    return ChannelSettingFile::exists(deviceIndex + 1, ChannelSettingFile::Copy::Pending);
}

void DeviceSettingViewModel::MeasurementChannelSettingFileRead()
{
    apply->loadPlans();
}

void DeviceSettingViewModel::ResultsLogUpdate()
{
    apply->moveStoredResults();
}

void DeviceSettingViewModel::AlertSettingFileRead()
{
    apply->loadThresholds();
}

void DeviceSettingViewModel::updateIpSetFlags()
{
    if (DeviceList *list = devices())
        list->updateMeasurableFlags();
}

void DeviceSettingViewModel::readPollingSettings()
{
    // Reads the polling settings from the application's settings file and copies them into the
    // device list, which may be null.
    PollingSettings::read(ApplicationSetting::filePath()).copyIntoDevices(devices());
}

// --- Identity readout ---

bool DeviceSettingViewModel::isReadoutRunning() const
{
    return readout->isActive();
}

QList<bool> DeviceSettingViewModel::currentInformationPending() const
{
    return readout->pending();
}

void DeviceSettingViewModel::setReadoutBoundMs(int ms)
{
    readout->setBoundMs(ms);
}

int DeviceSettingViewModel::readoutBound() const
{
    return readout->bound();
}

bool DeviceSettingViewModel::isOperationRunning() const
{
    // True while any of the apply, the readout end or the device start is under way.
    return apply->isBusy() || readoutEnd->isRunning() || readout->isStartingDevices();
}

void DeviceSettingViewModel::timeoutthread()
{
    // Reaching the readout's bound ends it the same way as receiving every answer.
    endInformationReadout();
}

// A reply delivered here, without the readout it answers, is taken as the current one's.
void DeviceSettingViewModel::onInformationResponse(uint index, QString response)
{
    // The 0 passed first stands for the current readout.
    readout->takeReply(0, static_cast<int>(index), response);
}

void DeviceSettingViewModel::endInformationReadout()
{
    readoutEnd->request();
}

bool DeviceSettingViewModel::DeviceListFileWrite()
{
    // Returns whether the registration write succeeded.
    return readoutEnd->writeRegistration();
}

RetiredDeviceFiles *DeviceSettingViewModel::retiredFiles() const
{
    // Looked up from the application model, which may be null.
    return RetiredDeviceFiles::of(app());
}

void DeviceSettingViewModel::removeRetiredDeviceFiles()
{
    readoutEnd->removeRetiredDeviceFiles();
}
