/*
 * Drives the measurement result screen. It relays clicks and combobox changes from the QML page to
 * the result model through signals, starts and stops measurement on the devices of the DeviceList,
 * shows per-channel error messages, and resets status errors. It also writes result and error logs
 * to files and purges old logs on a daily timer. createConnection wires the page through the
 * kPageConnections table and suspend unwires it; activate then pushes the first property values,
 * and property writes that check page are skipped while it is null. Rows come from resultModel and
 * are grouped per device: each block starts at the row deviceTopRow gives, a summary row with
 * latestData set, followed by its channel rows. Starting a device whose setting files are newer
 * than its plan first reloads the plan, and any start that cannot go ahead ends in onStartsFailed.
 */
#include "screens/MeasurementResultViewModel.h"

#include "core/ChannelStatus.h"
#include "core/ErrorMessageListModel.h"
#include "monitor/ApplicationModel.h"
#include "monitor/DeviceList.h"
#include "monitor/LevelChecker.h"
#include "platform/PlatformSleep.h"
#include "screens/LogPurge.h"
#include "screens/ResultSaveWriter.h"
#include "storage/DevicePlanLoader.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QThread>
#include <QTimer>

#include <iterator>

namespace {
// A row counts as measuring when its measurementStart text equals this marker;
// updateMeasurementSaveText compares against it.
const QString kMeasuring = QStringLiteral("測定中");
// A band text containing this marker makes openChannelHistory pass true for the converted-result
// flag.
const QString kConverted = QStringLiteral("(換算)");

// The page connections, in the order they are made: sender is the page (true) or the view
// model, then the two signatures.
const AbstractViewModel::PageConnection kPageConnections[] = {
    {true, SIGNAL(buttonClicked(QString)), SLOT(onButtonClicked(QString))},
    {true, SIGNAL(listButtonClicked(QString, int, int)), SLOT(onListButtonClicked(QString, int, int))},
    {true, SIGNAL(logSaveButtonClickedCheck()), SLOT(onLogSaveButtonClickedCheck())},
    {true, SIGNAL(selectChannelLogSaveButtonClicked(QString)), SLOT(onSelectChannelLogSaveButtonClicked(QString))},
    {true, SIGNAL(errorLogSaveButtonClickedCheck()), SLOT(onErrorLogSaveButtonClickedCheck())},
    {true, SIGNAL(selectErrorLogSaveButtonClicked(QString)), SLOT(onSelectErrorLogSaveButtonClicked(QString))},
    {false, SIGNAL(transWindow(QVariant)), SLOT(transit(QVariant))},
    {false, SIGNAL(messagePopupOpen(QVariant)), SLOT(messagePopupOpen(QVariant))},
    {false, SIGNAL(logSaveDialogOpen()), SLOT(logSaveDialogOpen())},
    {true, SIGNAL(comboboxChange(QString, QString)), SLOT(onComboboxChange(QString, QString))},
    {true, SIGNAL(measurementSelectStartStop(bool, bool)), SLOT(onMeasurementSelectStartStop(bool, bool))},
    {false, SIGNAL(statusPopupClose()), SLOT(statusPopupClose())},
};

// Parses a row's no text as a device number, so that a row can be matched to its device and to
// index device(number - 1).
int numberOf(const QString &text)
{
    // Any text that toInt rejects yields -1, which matches no device number: "12" gives 12, while
    // "" or "No" gives -1.
    bool ok = false;
    const int number = text.toInt(&ok);
    return ok ? number : -1;
}
} // namespace

// Construction purges old logs at once, looks up the result model by its QML object name and arms
// the daily purge. Without an ApplicationModel it returns early, so resultModel stays null and no
// purge timer runs.
MeasurementResultViewModel::MeasurementResultViewModel(ScreenId screenId, ApplicationModel *applicationModel,
                                                       QObject *parent)
    : AbstractViewModel(screenId, applicationModel, parent)
    , dailyPurgeTimer(new QTimer(this))
    , shownMessages(new ErrorMessageListModel(this))
{
    setObjectName(QStringLiteral("MeasurementResultViewModel"));
    ApplicationModel *model = app();
    if (!model)
        return;
    logEnter("MeasurementResultViewModel");
    purgeOldLogFiles();
    resultModel = qobject_cast<MeasureResultModel *>(model->findQmlObject(QStringLiteral("measureResultModel")));
    // The list reports a device index, while onStartsFailed takes device numbers, so index 0
    // becomes device 1.
    if (DeviceList *list = model->deviceList())
        connect(list, &DeviceList::startNotCarriedOut, this, [this](int index) { onStartsFailed({index + 1}); });
    startDailyPurgeTimer();
    logLeave("MeasurementResultViewModel");
}

MeasurementResultViewModel::~MeasurementResultViewModel() = default;

// --- Screen life cycle ---

void MeasurementResultViewModel::resume()
{
    logEnter("resume");
    logLeave("resume");
}

void MeasurementResultViewModel::suspend()
{
    logEnter("suspend");
    // Logs the suspend time to the millisecond and the calling thread id in hex, then disconnects
    // the page so a suspended screen handles no page signals.
    log(QStringLiteral("%1 [%2] Suspend %3")
            .arg(QDateTime::currentDateTime().toString(QStringLiteral("yyyy/MM/dd hh:mm:ss.zzz")),
                 QStringLiteral("suspend"),
                 QStringLiteral("thread id: 0x%1")
                     .arg(reinterpret_cast<quintptr>(QThread::currentThreadId()), 0, 16)));
    connectPage(false);
    logLeave("suspend");
}

void MeasurementResultViewModel::createConnection(QObject *newPage, QObject *newFrame)
{
    logEnter("createConnection");
    // A page left connected from an earlier visit would deliver every signal twice.
    connectPage(false);
    AbstractViewModel::createConnection(newPage, newFrame);
    connectPage(true);
    logLeave("createConnection");
}

// Connects or disconnects every entry of kPageConnections in table order; each entry says whether
// the page or this object is the sender.
void MeasurementResultViewModel::connectPage(bool connecting)
{
    connectPageSignals(kPageConnections, connecting);
}

// Records the screen change and, when a page is attached, pushes the row count, the dialog scale
// and the message list model to it before the save-button state is refreshed.
void MeasurementResultViewModel::activate()
{
    ApplicationModel *model = app();
    if (!model)
        return;
    logEnter("activate");
    writeScreenChangeLog();
    if (page) {
        // Without a result model the page is told it has no rows rather than left with a stale
        // count.
        setPageProperty("listCount", resultModel ? resultModel->displayedRowCount() : 0);
        setPageProperty("scaling", model->dialogScale());
        // A new page shows no messages until a row is selected.
        clearErrorMessages();
        setPageProperty("errorMessageModel", QVariant::fromValue<QObject *>(shownMessages));
    }
    updateMeasurementSaveText();
    logLeave("activate");
}

void MeasurementResultViewModel::deactivate()
{
    logEnter("deactivate");
    // Dropping the page makes every method that checks page stop writing properties until
    // createConnection attaches a new one.
    page = nullptr;
    logLeave("deactivate");
}

// Tells the page whether any device is measuring. The loop stops at the first summary row whose
// start text is the measuring marker and writes false when none is found.
void MeasurementResultViewModel::updateMeasurementSaveText()
{
    if (!page || !resultModel)
        return;
    bool measuring = false;
    for (int r = 0; r < resultModel->rowCount() && !measuring; ++r) {
        const MeasureResultRow row = resultModel->row(r);
        measuring = row.latestData && row.measurementStart == kMeasuring;
    }
    setPageProperty("measurementSaveText", measuring);
}

// Forwards named values from the model to page properties of the same name; names not listed here
// are ignored.
void MeasurementResultViewModel::onScreenUpdate(QString name, ScreenUpdateValue buf)
{
    if (!page || !app())
        return;
    if (name == QLatin1String("listCount"))
        setPageProperty("listCount", buf.number);
    else if (name == QLatin1String("allCheckBox"))
        setPageProperty("allCheckBox", buf.flag);
    else if (name == QLatin1String("popupListCount"))
        setPageProperty("popupListCount", buf.number);
    else if (name == QLatin1String("popupAllCheckBox"))
        setPageProperty("popupAllCheckBox", buf.flag);
    else if (name == QLatin1String("statusError"))
        setPageProperty("statusError", buf.flag);
    else if (name == QLatin1String("statusErrorMessageUpdate"))
        selectStatusRow(statusRow);
}

void MeasurementResultViewModel::onChangeDialogScaleNotify(double scale)
{
    if (!app())
        return;
    logEnter("onChangeDialogScaleNotify");
    setPageProperty("scaling", scale);
}

// --- Rows ---

DeviceList *MeasurementResultViewModel::devices() const
{
    ApplicationModel *model = app();
    return model ? model->deviceList() : nullptr;
}

// Every row access in this class goes through this bound check, which also covers a missing result
// model.
bool MeasurementResultViewModel::isRow(int row) const
{
    return resultModel && row >= 0 && row < resultModel->rowCount();
}

MeasureResultRow MeasurementResultViewModel::rowAt(int row) const
{
    // An out-of-range row yields a default-constructed row, whose no text parses to -1 and so
    // matches no device.
    return isRow(row) ? resultModel->row(row) : MeasureResultRow();
}

// Lists, in device-index order, the number shown on each device's top row. The list position is
// the index deviceTopRow takes, which lets topRowOfDevice work from the device number while the
// displayed order is sorted.
QList<int> MeasurementResultViewModel::displayedDeviceNumbers() const
{
    QList<int> numbers;
    DeviceList *list = devices();
    if (!list || !resultModel)
        return numbers;
    for (int i = 0; i < list->deviceCount(); ++i)
        numbers.append(numberOf(rowAt(resultModel->deviceTopRow(i)).no));
    return numbers;
}

int MeasurementResultViewModel::topRowOfDevice(int deviceNo) const
{
    // Example: if positions 0, 1 and 2 show devices 3, 1 and 2, device 1 is at position 1, and
    // deviceTopRow(1) gives its block's first row.
    const int position = displayedDeviceNumbers().indexOf(deviceNo);
    if (position < 0)
        return -1;
    const int top = resultModel->deviceTopRow(position);
    return isRow(top) ? top : -1;
}

// Maps a row to the channel index within its device block, or -1 when the row lies before the
// block or belongs to another device.
int MeasurementResultViewModel::channelIndexOfRow(int row, int deviceNo) const
{
    const int top = topRowOfDevice(deviceNo);
    if (top < 0 || row < top || numberOf(rowAt(row).no) != deviceNo)
        return -1;
    // The summary row and the first channel row both map to channel 0. With top 4, rows 4 and 5
    // give 0, row 6 gives 1 and row 7 gives 2.
    return row > top + 1 ? row - top - 1 : 0;
}

// Dispatches list button presses by name; index is a row for most buttons, while clicked carries
// the click or check state. Unknown names do nothing.
void MeasurementResultViewModel::onListButtonClicked(QString button, int index, int clicked)
{
    if (!app())
        return;
    if (button == QLatin1String("settingButton"))
        openChannelSetting(index);
    else if (button == QLatin1String("measurementStartButton"))
        toggleDeviceMeasurement(index);
    else if (button == QLatin1String("channelDetail"))
        openChannelHistory(index);
    else if (button == QLatin1String("checkBox"))
        emit checkBoxClicked(index);
    else if (button == QLatin1String("allCheckBox"))
        emit allCheckBoxClicked(clicked);
    else if (button == QLatin1String("rowSelectionSingleClicke"))
        selectRow(index, clicked);
    else if (button == QLatin1String("statusButton"))
        openStatusErrors(index);
    else if (button == QLatin1String("statusPopupRowSelectionSingleClicke"))
        selectStatusRow(index);
    else if (button == QLatin1String("statusPopupCheckBox"))
        emit statusPopupCheckBoxClicked(index);
    else if (button == QLatin1String("statusPopupAllCheckBox"))
        emit statusPopupAllCheckBoxClicked(clicked);
}

void MeasurementResultViewModel::onComboboxChange(QString name, QString text)
{
    if (!app())
        return;
    // Sorting by status first resets the device number order to 1, then sorts by status with 1 for
    // one option text and 0 for any other.
    if (name == QLatin1String("statusCombobox")) {
        emit deviceNoSort(1);
        emit statusSort(text == QStringLiteral("正常順") ? 1 : 0);
    } else if (name == QLatin1String("deviceNoCombobox")) {
        emit deviceNoSort(text == QStringLiteral("昇順") ? 1 : 0);
    }
}

// A press with clicked == 1 on a row whose top data is visible also emits displayChange and a row
// count update. Every other valid press only moves the focus.
void MeasurementResultViewModel::selectRow(int index, int clicked)
{
    log(QStringLiteral("1行クリック index = %1").arg(index));
    if (!isRow(index))
        return;
    if (clicked == 1 && rowAt(index).topDataVisible) {
        emit displayChange(index);
        emit focusChange(index, 0, false);
        emit listCountUpdate();
    } else {
        emit focusChange(index, 0, false);
    }
}

// The index argument is only logged. The method selects the first channel row that is not a
// summary row and whose channel status is an error; when none exists, statusRow stays 0 and
// nothing is shown.
void MeasurementResultViewModel::openStatusErrors(int index)
{
    log(QStringLiteral("ステータス index = %1").arg(index));
    if (!resultModel)
        return;
    log(QStringLiteral("エラーカウント = %1").arg(resultModel->statusErrorCount()));
    statusRow = 0;
    for (int r = 0; r < resultModel->rowCount(); ++r) {
        const MeasureResultRow row = resultModel->row(r);
        if (!row.latestData && isChannelStatusError(row.channelStatus)) {
            selectStatusRow(r);
            return;
        }
    }
}

void MeasurementResultViewModel::selectStatusRow(int row)
{
    log(QStringLiteral("ステータス index = %1").arg(row));
    // The row is remembered even when out of range, so a later statusErrorMessageUpdate repeats
    // the same selection.
    statusRow = row;
    if (!isRow(row))
        return;
    const int deviceNo = numberOf(rowAt(row).no);
    DeviceList *list = devices();
    LevelChecker *device = list ? list->device(deviceNo - 1) : nullptr;
    const int channel = channelIndexOfRow(row, deviceNo);
    if (page) {
        // A row that maps to no channel of its device clears the message list instead of showing
        // another channel's messages.
        showErrorMessages(channel >= 0 ? device : nullptr, channel);
        setPageProperty("errorMessage", shownMessages->newest());
        setPageProperty("popupErrorMessageRow", shownMessages->count());
        setPageProperty("popupListCount", resultModel->statusErrorCount());
    }
    emit focusChange(row, 0, true);
}

// Shows a device channel's error messages. It avoids reloading the whole list when only new
// messages have arrived since the last call.
void MeasurementResultViewModel::showErrorMessages(LevelChecker *device, int channel)
{
    if (!device) {
        clearErrorMessages();
        return;
    }
    const quint64 revision = device->errorMessageRevision();
    const int shown = shownMessages->count();
    // The list is extended only for the same device and channel at the same revision, and only
    // when the device holds at least as many messages as are shown. For example, with 3 shown and
    // 5 held, the last 2 are appended.
    if (device == messagesDevice && channel == messagesChannel && revision == messagesRevision
        && device->errorMessageCount(channel) >= shown) {
        shownMessages->append(device->errorMessages(channel).mid(shown));
        return;
    }
    // Any other case replaces the whole list and remembers what is shown, so the next call can
    // extend it.
    shownMessages->show(device->errorMessages(channel));
    messagesDevice = device;
    messagesChannel = channel;
    messagesRevision = revision;
}

// Forgetting the device and channel makes the next showErrorMessages rebuild the list in full.
void MeasurementResultViewModel::clearErrorMessages()
{
    shownMessages->clear();
    messagesDevice = nullptr;
    messagesChannel = -1;
}

// --- Error reset ---

void MeasurementResultViewModel::onButtonClicked(QString button)
{
    if (!app())
        return;
    if (button == QLatin1String("errorReset"))
        resetSelectedErrors();
}

// For each row ticked in the status popup: resets its error, logs the reset, drops all of the
// channel's alert records, unticks the row and refreshes the colours and the error count. With
// nothing ticked, it asks the user to select a channel.
void MeasurementResultViewModel::resetSelectedErrors()
{
    log(QStringLiteral("エラー解除"));
    if (!resultModel)
        return;
    if (ResultSaveWriter::tickedPopupRowCount(*resultModel) == 0) {
        emit messagePopupOpen(QStringLiteral("エラー解除するチャンネルを選択してください。"));
        return;
    }
    DeviceList *list = devices();
    for (int j = 0; j < resultModel->rowCount(); ++j) {
        const MeasureResultRow row = resultModel->row(j);
        if (row.statusPoopupCheckbox != 1)
            continue;
        emit statusErrorReset(j);
        const int deviceNo = numberOf(row.no);
        WorkLogEntry entry;
        entry.screenId = ScreenMeasurementResult;
        entry.deviceNo = deviceNo;
        entry.band = row.band;
        entry.channel = row.channel;
        writeWorkLog(entry, WorkLogErrorCleared);

        LevelChecker *device = list ? list->device(deviceNo - 1) : nullptr;
        const int channel = channelIndexOfRow(j, deviceNo);
        if (device && channel >= 0)
            device->removeLeadingAlertRecords(channel, device->alertRecordCount(channel));
        emit statusPopupCheckBoxChange(j, true, 0);
        if (page) {
            // The shown messages may belong to the channel just reset, so the message list and the
            // popup's message text are emptied.
            clearErrorMessages();
            setPageProperty("errorMessage", QString());
            setPageProperty("popupErrorMessageRow", 0);
        }
        emit deviceStatusColorUpdate(deviceNo - 1);
        emit statusTextColorChange();
        setPageProperty("popupListCount", resultModel->statusErrorCount());
    }
    // After all resets the focus returns to row 0 of the status popup.
    emit focusChange(0, 1, true);
}

// --- Start and stop ---

void MeasurementResultViewModel::emitStartSet(int deviceNo, int started)
{
    if (!resultModel)
        return;
    for (int r = 0; r < resultModel->rowCount(); ++r) {
        const MeasureResultRow row = resultModel->row(r);
        if (row.latestData && numberOf(row.no) == deviceNo) {
            emit measurementStartSet(r, started);
            emit measurementStartSet(r + 1, started);
            return;
        }
    }
}

void MeasurementResultViewModel::toggleDeviceMeasurement(int row)
{
    // Starts a stopped device or stops a measuring one, logs the change, updates the page and
    // hands the request to the device list.
    log(QStringLiteral("測定状態 %1").arg(row));
    DeviceList *list = devices();
    if (!list || !isRow(row))
        return;
    bool ok = false;
    // The device is taken from the row's deviceNo text; a text that is not an unsigned number
    // leaves no device, and nothing happens.
    const int deviceNo = int(rowAt(row).deviceNo.toUInt(&ok));
    LevelChecker *device = ok ? list->device(deviceNo - 1) : nullptr;
    if (!device)
        return;
    if (device->measurementState() == int(MeasurementState::Stopped) && device->isBehindSettingFiles()) {
        if (!bringUpToSettingFiles(*list, device, deviceNo)) {
            onStartsFailed({deviceNo});
            return;
        }
        // The block was rebuilt for the new plan: the row clicked may belong to another now.
        row = qMax(topRowOfDevice(deviceNo), 0);
    }
    if (!device->isMeasurable()) {
        emit messagePopupOpen(QStringLiteral("IPアドレスが正しくないか、チャンネルが登録されていません。\n設定を見直してください。"));
        return;
    }
    // Any state other than Stopped is treated as a stop request. The state is switched to Stopped
    // only from Measuring, yet the work log and the stop path below run in either case.
    const bool start = device->measurementState() == int(MeasurementState::Stopped);
    if (start)
        device->setMeasurementState(int(MeasurementState::Measuring));
    else if (device->measurementState() == int(MeasurementState::Measuring))
        device->setMeasurementState(int(MeasurementState::Stopped));

    WorkLogEntry entry;
    entry.screenId = ScreenMeasurementResult;
    entry.deviceNo = device->deviceNo();
    entry.started = start;
    writeWorkLog(entry, WorkLogMeasurementStartStop);

    // Finds the start of the block holding the row, the largest device top row not after it. With
    // tops 0, 5 and 9 and row 7, top is 5, so rows 5 and 6 are marked.
    int top = -1;
    for (int i = 0; i < list->deviceCount(); ++i) {
        const int candidate = resultModel->deviceTopRow(i);
        if (candidate >= 0 && candidate <= row)
            top = qMax(top, candidate);
    }
    if (top >= 0) {
        emit measurementStartSet(top, start ? 1 : 0);
        emit measurementStartSet(top + 1, start ? 1 : 0);
    }

    if (start) {
        // The worker takes the start after whatever it still finishes; the next run begins
        // with a pass start, which pushes the configuration again.
        list->startMonitoringAt(deviceNo - 1, LevelChecker::NoChannel, startBound(*list, device, QDeadlineTimer(startWaitMs)));
    } else {
        device->stopTimer();
        list->stopMeasurementAt(deviceNo - 1);
    }

    // A short pause and a pass over non-input events let the list's updates reach the model before
    // the measuring state is read back.
    PlatformSleep::sleepMs(100);
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    updateMeasurementSaveText();
}

// Starts or stops several devices at once: every device when all is set, otherwise each device
// ticked on a visible top row. Devices that cannot be measured are gathered into one message.
void MeasurementResultViewModel::onMeasurementSelectStartStop(bool start, bool all)
{
    if (!app())
        return;
    log(start ? QStringLiteral("一括測定　開始") : QStringLiteral("一括測定　停止"));
    DeviceList *list = devices();
    if (!list || !resultModel)
        return;

    QList<int> numbers;
    if (all) {
        for (int i = 0; i < list->deviceCount(); ++i)
            numbers.append(i + 1);
    } else {
        for (int r = 0; r < resultModel->rowCount(); ++r) {
            const MeasureResultRow row = resultModel->row(r);
            if (!row.topDataVisible || row.checkbox == 0)
                continue;
            const int number = numberOf(row.no);
            // A device number ticked on several rows is acted on once, and rows whose number does
            // not parse are skipped.
            if (number > 0 && !numbers.contains(number))
                numbers.append(number);
        }
    }

    QList<int> notMeasurable;
    QList<int> notStarted;
    // One bound for every start that has to wait.
    const QDeadlineTimer deadline(startWaitMs);
    for (const int number : qAsConst(numbers)) {
        LevelChecker *device = list->device(number - 1);
        if (!device)
            continue;
        // Only a start reloads a device whose setting files have changed; a device already
        // measuring is left on its current plan.
        if (start && device->measurementState() != int(MeasurementState::Measuring) && device->isBehindSettingFiles()
            && !bringUpToSettingFiles(*list, device, number)) {
            notStarted.append(number);
            continue;
        }
        if (!device->isMeasurable()) {
            notMeasurable.append(number);
            continue;
        }
        // Devices already in the requested state are skipped without a log entry; for a stop, this
        // means any device that is not measuring.
        const bool already = start ? device->measurementState() == int(MeasurementState::Measuring)
                                   : device->measurementState() != int(MeasurementState::Measuring);
        if (already)
            continue;
        device->setMeasurementState(start ? int(MeasurementState::Measuring) : int(MeasurementState::Stopped));

        WorkLogEntry entry;
        entry.screenId = ScreenMeasurementResult;
        entry.deviceNo = device->deviceNo();
        entry.started = start;
        writeWorkLog(entry, WorkLogMeasurementStartStop);

        emitStartSet(number, start ? 1 : 0);
        if (start) {
            list->startMonitoringAt(number - 1, LevelChecker::NoChannel, startBound(*list, device, deadline));
        } else {
            device->stopTimer();
            list->stopMeasurementAt(number - 1);
        }
    }

    // Told before the devices that cannot be measured, whose message the page shows instead.
    if (!notStarted.isEmpty())
        onStartsFailed(notStarted);
    // Lays out the device numbers five to a line, separated by tabs, each number padded to width
    // two. Seven devices give two lines: five ending in a newline and then two.
    if (!notMeasurable.isEmpty()) {
        QString body;
        int lines = 0;
        for (int i = 0; i < notMeasurable.size(); ++i) {
            const QString item = QStringLiteral("No%1").arg(notMeasurable.at(i), 2, 10, QLatin1Char(' '));
            switch (i % 5) {
            case 0:
                body += item;
                break;
            case 4:
                body += QLatin1Char('\t') + item + QLatin1Char('\n');
                ++lines;
                break;
            default:
                body += QLatin1Char('\t') + item;
                break;
            }
        }
        // A last line that is not full still counts as a line. A full one leaves a trailing
        // newline, which is chopped so the popup shows no empty line.
        if (notMeasurable.size() % 5 != 0)
            ++lines;
        else if (body.endsWith(QLatin1Char('\n')))
            body.chop(1);
        setPageProperty("messagePopupTextLineCount", lines);
        setPageProperty("messagePopupText2",
                        QStringLiteral("以下機器のIPアドレスが正しくないか、\nチャンネルが登録されていません。\n設定を見直してください。"));
        setPageProperty("messagePopupFlg", 1);
        emit messagePopupOpen(body);
    }
    updateMeasurementSaveText();
}

// The caller's bound applies only when the list reports the device in use; any other start gets a
// deadline that never expires.
QDeadlineTimer MeasurementResultViewModel::startBound(const DeviceList &list, const LevelChecker *device,
                                                     QDeadlineTimer bound)
{
    // Only a worker still finishing a stop may keep a start waiting; an idle one takes it at
    // its next tick.
    return list.isDeviceInUse(device) ? bound : QDeadlineTimer(QDeadlineTimer::Forever);
}

// Sets each failed device back to stopped, clears its start mark on the page and logs it. The
// devices' numbers are then joined into one popup. Numbers with no device are skipped, and when
// none remain no popup opens.
void MeasurementResultViewModel::onStartsFailed(QList<int> deviceNumbers)
{
    DeviceList *list = devices();
    QStringList names;
    for (const int number : qAsConst(deviceNumbers)) {
        LevelChecker *device = list ? list->device(number - 1) : nullptr;
        if (!device)
            continue;
        // The screen must not claim a measurement that never started.
        device->setMeasurementState(int(MeasurementState::Stopped));
        emitStartSet(number, 0);
        log(QStringLiteral("測定開始できませんでした 機器No.%1").arg(number));
        names.append(QStringLiteral("No.%1").arg(number));
    }
    if (names.isEmpty())
        return;
    updateMeasurementSaveText();
    emit messagePopupOpen(QStringLiteral("機器%1の測定を開始できませんでした。\n前回の測定の停止が終わっていません。もう一度開始してください。")
                              .arg(names.join(QStringLiteral("、"))));
}

// Reloads a device's plan and thresholds from its setting files before a start. It returns false
// without loading when there is no application model or the list reports the device in use.
bool MeasurementResultViewModel::bringUpToSettingFiles(const DeviceList &list, LevelChecker *device, int deviceNo)
{
    ApplicationModel *model = app();
    if (!model || list.isDeviceInUse(device))
        return false;
    log(QStringLiteral("機器No.%1 の設定ファイルを読み込んでから開始します").arg(deviceNo));
    // Clearing the current channel first ensures no index into the old plan's channels survives
    // the reload.
    device->setCurrentChannelIndex(LevelChecker::NoChannel);
    // A plan that cannot be read leaves the device behind its files, stopped: the old plan
    // must not run by the new thresholds. The next start tries again.
    if (!DevicePlanLoader::loadPlan(device, deviceNo, DevicePlanLoader::Naming::EveryPlan)) {
        log(DevicePlanLoader::planErrorText(deviceNo));
        return false;
    }
    // Stored results are moved onto the channel settings of the new plan, bounded by the
    // application's maximum channel count.
    device->moveStoredResultsToChannelSettings(model->maxChannelCount());
    // Thresholds that cannot be read are only logged; the start goes ahead with the plan that did
    // load.
    if (!DevicePlanLoader::loadThresholds(device, deviceNo))
        log(DevicePlanLoader::thresholdsErrorText(deviceNo));
    // The measurable flag is recomputed from the new plan before the caller checks isMeasurable.
    DeviceList::updateMeasurableFlag(device);
    // The page is told the channels are reloading because the device's block may now have
    // different rows.
    emit measurementChannelReloading();
    return true;
}

// --- Leaving for other screens ---

void MeasurementResultViewModel::openChannelSetting(int row)
{
    DeviceList *list = devices();
    if (!list || !isRow(row))
        return;
    const int deviceNo = numberOf(rowAt(row).no);
    log(QStringLiteral("設定確認 %1").arg(deviceNo - 1));
    LevelChecker *device = list->device(deviceNo - 1);
    if (!device)
        return;
    emit dataPassDeviceData(device->deviceNo(), device->name(), ScreenMeasurementResult);
    emit transWindow(QStringLiteral("ChannelSetting.qml"));
}

// Opens the individual result screen for one channel of the device the row belongs to. A device
// with a single channel setting always opens channel 0.
void MeasurementResultViewModel::openChannelHistory(int row)
{
    log(QStringLiteral("CH詳細 %1").arg(row));
    DeviceList *list = devices();
    if (!list || !isRow(row))
        return;
    const MeasureResultRow clickedRow = rowAt(row);
    bool ok = false;
    const int deviceNo = int(clickedRow.deviceNo.toUInt(&ok));
    LevelChecker *device = ok ? list->device(deviceNo - 1) : nullptr;
    if (!device)
        return;

    int channel = 0;
    if (device->channelSettingCount() != 1) {
        const int top = topRowOfDevice(deviceNo);
        if (row == top) {
            // The summary row opens the channel whose result it shows.
            for (int r = top + 1; isRow(r) && !rowAt(r).latestData; ++r) {
                const MeasureResultRow candidate = rowAt(r);
                if (candidate.band == clickedRow.band && candidate.channel == clickedRow.channel) {
                    channel = r - top - 1;
                    break;
                }
            }
        } else {
            channel = channelIndexOfRow(row, deviceNo);
        }
    }
    if (!device->isMeasurable()) {
        emit messagePopupOpen(QStringLiteral("チャンネルが登録されていません。\nチャンネル設定を行ってください。"));
        return;
    }
    // A row that maps to no channel of the current plan gives -1 here and is only logged.
    if (channel < 0 || channel >= device->channelSettingCount()) {
        log(QStringLiteral("CH詳細 %1: no channel %2 in the plan of device %3").arg(row).arg(channel).arg(deviceNo));
        return;
    }
    const ChannelSettingRow setting = device->channelSetting(channel);
    // The converted-result flag follows the clicked row's band text, not the channel setting.
    const bool mercnr = clickedRow.band.contains(kConverted);
    emit dataPassChannelData(device->deviceNo(), BandTabIndex(setting.bandTabIndex), setting.channel, channel,
                             resultModel.data(), QString(), mercnr, false);
    emit transWindow(QStringLiteral("MeasurementResultIndividual.qml"));
    emit focusChange(row, 0, false);
}

// --- Saves ---

void MeasurementResultViewModel::onLogSaveButtonClickedCheck()
{
    if (!app() || !resultModel)
        return;
    if (ResultSaveWriter::tickedChannelRowCount(*resultModel) == 0)
        emit messagePopupOpen(QStringLiteral("選択した機器とチャンネルの測定結果を保存します。\n機器とチャンネルを選択してください。"));
    else
        emit logSaveDialogOpen();
}

void MeasurementResultViewModel::onSelectChannelLogSaveButtonClicked(QString fileName)
{
    if (!app())
        return;
    log(QStringLiteral("個別保存 --- %1").arg(fileName));
    saveFile(true, fileName);
}

// Same check as the result save, but counting rows ticked in the status popup.
void MeasurementResultViewModel::onErrorLogSaveButtonClickedCheck()
{
    if (!app() || !resultModel)
        return;
    if (ResultSaveWriter::tickedPopupRowCount(*resultModel) == 0)
        emit messagePopupOpen(QStringLiteral("エラーログを保存するチャンネルを選択してください。"));
    else
        emit logSaveDialogOpen();
}

void MeasurementResultViewModel::onSelectErrorLogSaveButtonClicked(QString fileName)
{
    if (!app())
        return;
    log(QStringLiteral("エラー保存 --- %1").arg(fileName));
    saveFile(false, fileName);
}

// Writes result lines or error lines under the matching header and reports the outcome in a popup.
// Without a device list or result model the file still gets its header but no lines, and only a
// write failure is also logged.
void MeasurementResultViewModel::saveFile(bool channelResults, const QString &fileName)
{
    DeviceList *list = devices();
    QStringList lines;
    if (list && resultModel)
        lines = channelResults ? ResultSaveWriter::channelResultLines(*resultModel, *list)
                               : ResultSaveWriter::errorLines(*resultModel, *list);
    const QString header = channelResults ? ResultSaveWriter::channelResultHeader() : ResultSaveWriter::errorHeader();
    switch (ResultSaveWriter::writeFile(ResultSaveWriter::localPath(fileName), header, lines)) {
    case ResultSaveWriter::Outcome::Written:
        emit messagePopupOpen(QStringLiteral("保存が完了しました。"));
        break;
    case ResultSaveWriter::Outcome::OpenFailed:
        emit messagePopupOpen(QStringLiteral("指定のファイルを開くことができませんでした。"));
        break;
    case ResultSaveWriter::Outcome::WriteFailed:
        log(QStringLiteral("save failed: %1").arg(fileName));
        emit messagePopupOpen(QStringLiteral("ファイルの書き込みに失敗しました。保存できていません。"));
        break;
    }
}

// --- Daily purge ---

void MeasurementResultViewModel::startDailyPurgeTimer()
{
    // Precise: a coarse timer may fire minutes early over a whole day.
    dailyPurgeTimer->setTimerType(Qt::PreciseTimer);
    dailyPurgeTimer->setSingleShot(true);
    const QDateTime now = QDateTime::currentDateTime();
    // The delay to the next run is clamped between zero and two days. A run time already passed
    // fires at once, and the value always fits the int that start takes.
    dailyPurgeTimer->start(int(qBound<qint64>(0, now.msecsTo(LogPurge::nextRunTime(now)), 2 * LogPurge::DayMs)));
    // The connection is kept, so calling this again re-arms the timer without adding a second
    // handler.
    if (!purgeConnection)
        purgeConnection = connect(dailyPurgeTimer, &QTimer::timeout, this, &MeasurementResultViewModel::onNightlyPurge);
}

void MeasurementResultViewModel::onNightlyPurge()
{
    // Old log files are deleted first, then old results are pruned from the devices.
    purgeOldLogFiles();
    pruneOldResults();
    // The next run at the next 01:00, not a day after this one ended: runs do not drift.
    const QDateTime now = QDateTime::currentDateTime();
    // The timer is single shot, so each run arms the next itself.
    dailyPurgeTimer->start(int(qBound<qint64>(0, now.msecsTo(LogPurge::nextRunTime(now)), 2 * LogPurge::DayMs)));
}

// Reloads the application settings so a changed retention option takes effect on the next purge.
// Without an application model the cutoff is the start time itself.
QDateTime MeasurementResultViewModel::logRetentionCutoff(const QDateTime &from, int months)
{
    ApplicationModel *model = app();
    if (!model)
        return from;
    model->reloadApplicationSetting();
    return LogPurge::retentionCutoff(from, months, model->applicationSetting().oneYearFlg);
}

void MeasurementResultViewModel::purgeOldLogFiles()
{
    ApplicationModel *model = app();
    if (!model)
        return;
    const QDateTime now = QDateTime::currentDateTime();
    model->reloadApplicationSetting();
    const QString data = model->applicationSetting().data;
    // Four groups of folders are purged: result and error logs under the configured data folder,
    // then the work and history log folders.
    const QList<QStringList> passes = {
        LogPurge::resultLogFolders(data),
        LogPurge::errorLogFolders(data),
        LogPurge::workLogFolders(),
        LogPurge::historyLogFolders(),
    };
    for (const QStringList &folders : passes) {
        // The cutoff is recomputed for each group, reloading the settings each time, always from
        // the same start time and with one month.
        const QDateTime cutoff = logRetentionCutoff(now, 1);
        for (const QString &folder : folders)
            LogPurge::purgeFolder(folder, cutoff);
    }
}

// Hands the device list and today's date to LogPurge, which prunes each device's old results;
// nothing happens without a device list.
void MeasurementResultViewModel::pruneOldResults()
{
    DeviceList *list = devices();
    if (!list)
        return;
    LogPurge::pruneDevices(list, QDate::currentDate());
}
