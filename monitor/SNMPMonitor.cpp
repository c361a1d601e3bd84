/*
 * Runs the polling worker for one LevelChecker device. GUI-thread calls queue start and stop
 * requests under requestLock, and work() takes them at each turn boundary, then loops for as long
 * as a device is held. In measurement mode each turn moves a small state machine built from the
 * device's measurementActive flag, measurementDue and measurementTimer: advanceChannel selects the
 * next channel (pushing the configuration when a pass wraps), the timer waits out the settle time,
 * and the due result is requested. In information mode identityTurn walks loopTable, resending
 * each group until the device answers. All traffic goes through two SnmpRequestTable instances,
 * filled per step and sent to ipAddressText.
 */
#include "monitor/SNMPMonitor.h"

#include "core/ApplicationSetting.h"
#include "core/ConstantTables.h"
#include "core/SharedTypes.h"
#include "core/SystemLog.h"
#include "core/ValueFormat.h"
#include "monitor/ChannelSettingRow.h"
#include "monitor/CycleInterval.h"
#include "monitor/LevelChecker.h"
#include "monitor/SnmpObject.h"
#include "platform/PlatformSleep.h"

#include <QtGlobal>

namespace {
// These are the bounds for the pause at the top of each loop turn. clampThreadSleep keeps the
// configured wait inside them, so 50 becomes 100 and 5000 becomes 3000.
constexpr int MinThreadSleepMs = 100;
constexpr int MaxThreadSleepMs = 3000;
constexpr unsigned long StopSettleMs = 1000;   // after the stop selection, before the next request
constexpr unsigned long RebootDelayMs = 500;   // between the stop selection and the reboot
constexpr unsigned long AfterResultMs = 500;   // after each result read
// buildBandSetList leaves out any numeric argument below 0, so passing NoValue drops that object
// from the band request entirely.
constexpr int NoValue = -1;                    // a band selection object that is left out

// This is compared with the device's input type text. A match sends input type 1 and adds the
// wavelength request to the configuration push.
const QString OpticalInputText = QStringLiteral("光");
// StopBandCode and StopChannel together form the stop selection: a two-entry band table of band
// code and channel, with no standard, polarisation, oscillator or frequency.
const QString StopBandCode = QStringLiteral("ISDBT");
const QString StopChannel = QStringLiteral("0");

int clampThreadSleep(int waitMs)
{
    return qBound(MinThreadSleepMs, waitMs, MaxThreadSleepMs);
}
} // namespace

SNMPMonitor::SNMPMonitor(const int &logLevel, int deviceIndex, QString ipAddress, int waitMs, SystemLog *log,
                         QObject *parent)
    : ParallelTask(log, parent)
    , deviceIndex(deviceIndex)
    , ipAddressText(std::move(ipAddress))
    , threadSleepMs(clampThreadSleep(waitMs))
{
    Q_UNUSED(logLevel)
    setObjectName(QStringLiteral("SNMPMonitor"));
}

SNMPMonitor::~SNMPMonitor() = default;

const QMap<QString, int> &SNMPMonitor::cycleIntervalMap()
{
    // The map is built once, on first use. An empty text maps to None, which cycleIntervalMsec
    // turns into 0 ms; advanceChannel treats None as a timed cycle because it is not Continuous.
    static const QMap<QString, int> map = {
        {QString(), int(CycleInterval::None)},
        {QStringLiteral("連続"), int(CycleInterval::Continuous)},
        {QStringLiteral("5分"), int(CycleInterval::Minutes5)},
        {QStringLiteral("15分"), int(CycleInterval::Minutes15)},
        {QStringLiteral("30分"), int(CycleInterval::Minutes30)},
        {QStringLiteral("60分"), int(CycleInterval::Minutes60)},
    };
    return map;
}

int SNMPMonitor::cycleIntervalValue(const QString &cycleText)
{
    // A text missing from the map counts as Continuous, so an unrecognised cycle text makes passes
    // wrap straight into the next one.
    return cycleIntervalMap().value(cycleText, int(CycleInterval::Continuous));
}

int SNMPMonitor::cycleIntervalMsec(int cycleInterval)
{
    // Only the four timed values give a wait; for example, Minutes15 gives 900000 ms. Continuous,
    // None and any other value give 0.
    switch (static_cast<CycleInterval>(cycleInterval)) {
    case CycleInterval::Minutes5: return 300000;
    case CycleInterval::Minutes15: return 900000;
    case CycleInterval::Minutes30: return 1800000;
    case CycleInterval::Minutes60: return 3600000;
    default: return 0;
    }
}

int SNMPMonitor::bandIntervalMs(const ApplicationSetting &setting, int bandTabIndex)
{
    switch (bandTabIndex) {
    case BandTerrestrial:
        return setting.uhfRecv;
    case BandBsRight:
    case BandBsLeft:
    case BandCsRight:
    case BandCsLeft:
        // The CS bands share the BS interval; CsRecv is not used.
        return setting.bsRecv;
    case BandCatv:
    case BandCatvUpstream:
        return setting.catvRecv;
    case BandSkyperfectv:
        return setting.skyperfectvRecv;
    case BandJcsat3aHorizontal:
    case BandJcsat3aVertical:
    case BandJcsat4bHorizontal:
    case BandJcsat4bVertical:
        return setting.jcsatRecv;
    case BandSccBHorizontal:
    case BandSccBVertical:
    case BandSccCHorizontal:
    case BandSccCVertical:
        return setting.sccRecv;
    case BandLte:
        return setting.lteRecv;
    case BandFm:
        return setting.fmRecv;
    case BandPilot:
        return setting.pilotRecv;
    default:
        return 0;
    }
}

int SNMPMonitor::channelWaitMs(const ApplicationSetting &setting, const ChannelSettingRow &row, bool withFirstRecv)
{
    // Sums the parts of a channel's settle wait. For example, firstRecv 2000, powerRecv 1000 and a
    // BS row with bsRecv 3000 and powerSupply 1 give 6000 ms with withFirstRecv and 4000 without.
    // A powerSupply other than 1 adds nothing.
    return (withFirstRecv ? setting.firstRecv : 0) + (row.powerSupply == 1 ? setting.powerRecv : 0)
        + bandIntervalMs(setting, row.bandTabIndex);
}

int SNMPMonitor::maxChannelCount(const LevelChecker *device)
{
    // A null device falls back to the 50 limit. The same limit caps the last channel index that
    // advanceChannel steps to.
    return device && device->applicationSetting().channelCountFlg == 1 ? 100 : 50;
}

// --- Requests (GUI thread) ---

void SNMPMonitor::post(Request request)
{
    QMutexLocker lock(&requestLock);
    // Of two stops in a row only the first acts, of two starts in a row only the second: the
    // queue of a worker that takes nothing for a while stays short.
    const bool start = request.kind == Request::Kind::Start;
    // Examples: on a queue of [Start], a new Start replaces it, so only the newer device, index
    // and deadline remain. On a queue of [Stop], any new stop is dropped, StopAndReboot included,
    // so its reboot is lost. A change of kind is appended.
    if (requests.empty() || start != (requests.back().kind == Request::Kind::Start))
        requests.push_back(std::move(request));
    else if (start)
        requests.back() = std::move(request);
    // Published for stopRequested, which the worker reads between the requests of a step without
    // taking the lock.
    waitingRequests.store(int(requests.size()));
}

quint64 SNMPMonitor::requestStart(LevelChecker *newDevice, int channelIndex, QDeadlineTimer deadline)
{
    // The id is bumped with a separate load and store, so ids only keep increasing while
    // requestStart is called from the GUI thread alone.
    const quint64 id = lastStartId.load() + 1;
    lastStartId.store(id);
    device.store(newDevice);
    Request request(Request::Kind::Start);
    request.device = newDevice;
    request.channelIndex = channelIndex;
    request.deadline = deadline;
    request.id = id;
    post(request);
    // Announced after the request: whoever sees the worker wanted finds the start queued.
    wanted.store(newDevice != nullptr);
    // ParallelTask::start and notifyStart follow on every call, even for a null device.
    // carryOutStart then drops a queued start that has no device.
    ParallelTask::start();
    emit notifyStart();
    return id;
}

// Returns true and clears wanted only for the latest start id while no stop has been given since.
// For example, with ids 4 and 5 given, startNotCarriedOut(4) gets false.
bool SNMPMonitor::acknowledgeStartNotCarriedOut(quint64 id)
{
    // A later start or a stop given since has the last word.
    if (id != lastStartId.load() || !wanted.load())
        return false;
    wanted.store(false);
    return true;
}

void SNMPMonitor::onRequestToStartMonitoring(LevelChecker *newDevice, int pollingInterval, int timeOutInterval)
{
    Q_UNUSED(pollingInterval)
    Q_UNUSED(timeOutInterval)
    requestStart(newDevice, LevelChecker::KeepChannel);
}

void SNMPMonitor::onRequestToStopMonitoring()
{
    // Cleared at once in the GUI thread. The worker only acts on the stop when it takes the queue
    // at its next turn boundary.
    wanted.store(false);
    post(Request(Request::Kind::StopMonitoring));
    trace(QStringLiteral("### snmp monitoring thread is suspended."));
}

void SNMPMonitor::cancelMonitoring()
{
    wanted.store(false);
    Request request(Request::Kind::StopMonitoring);
    // This is the same StopMonitoring as onRequestToStopMonitoring; only its trace line is left
    // out here.
    request.quiet = true;
    post(request);
}

void SNMPMonitor::onRequestToStopMeasurement()
{
    wanted.store(false);
    post(Request(Request::Kind::StopMeasurement));
    trace(QStringLiteral("### measurement is suspended."));
}

void SNMPMonitor::onRequestToStopAndRebootChecker()
{
    wanted.store(false);
    // carryOutStop sends the reboot only if a loop still holds a device when this stop is taken.
    post(Request(Request::Kind::StopAndReboot));
    trace(QStringLiteral("### measurement is suspended."));
}

void SNMPMonitor::onChangeRequestMode(RequestMode newMode)
{
    if (requestMode.load() != int(newMode))
        requestMode.store(int(newMode));
}

// --- Taking the requests (worker thread) ---

void SNMPMonitor::takeRequests()
{
    // The queue is swapped out under the lock, so the sends below, which sleep, never hold
    // requestLock against post().
    std::vector<Request> taken;
    {
        QMutexLocker lock(&requestLock);
        taken.swap(requests);
        waitingRequests.store(0);
    }
    // A stop after a start wins: a start that a later stop of the same batch overrides is
    // not begun at all, so the stop finds the device as the requests before left it.
    int lastStop = -1;
    for (int i = 0; i < int(taken.size()); ++i) {
        if (taken[i].kind != Request::Kind::Start)
            lastStop = i;
    }
    // For example, with [Start A, StopMeasurement, Start B], lastStop is 1. Start A is skipped,
    // the stop runs on the loop's device, and Start B begins a new pass.
    for (int i = 0; i < int(taken.size()); ++i) {
        const Request &request = taken[i];
        if (request.kind != Request::Kind::Start)
            carryOutStop(request.kind);
        else if (i > lastStop)
            carryOutStart(request);
    }
}

void SNMPMonitor::carryOutStart(const Request &request)
{
    if (request.deadline.hasExpired()) {
        // Given up by whoever asked: the device stays as the requests before left it, and a
        // loop still running (no stop came between) ends as after a stop that sends nothing.
        carryOutStop(Request::Kind::StopMonitoring);
        emit startNotCarriedOut(request.id);
        return;
    }
    // A start without a device is dropped and leaves any held device and its pass as they are.
    if (!request.device)
        return;
    // Switching devices releases the old one without a stop selection or a reboot; only a stop
    // request sends those.
    if (loopDevice && loopDevice != request.device)
        releaseDevice();
    // On a fresh hold, the device's polling loop is marked active and loopTable starts empty. An
    // already held device goes straight to a new pass from the start's channel index.
    if (!loopDevice) {
        loopDevice = request.device;
        loopHeld.store(true);
        loopDevice->setPollingLoopActive(1);
        loopTable.clear();
    }
    beginPass(request.channelIndex);
}

// advanceChannel steps on from the index set here. With 10 rows, channelIndex 3 first selects
// channel 4, while -1 wraps, so the pass opens with a configuration push and channel 0. cycleWait
// and firstRecvPending carry over from the last pass.
void SNMPMonitor::beginPass(int channelIndex)
{
    // The wait, a due result and the active measurement of the last run go: the next turn
    // steps to a channel and waits for it in full.
    measurementTimer.stop();
    measurementDue = false;
    loopDevice->setMeasurementActive(0);
    if (channelIndex != LevelChecker::KeepChannel)
        loopDevice->setCurrentChannelIndex(channelIndex);
    // The pass mode is read from the device once per start. The identity state below is reset
    // whichever mode is read.
    mode = loopDevice->requestMode();
    firstTurn = true;
    infoPosition = 0;
    infoFilled = false;
    infoComplete = false;
}

void SNMPMonitor::carryOutStop(Request::Kind kind)
{
    // With no held device a stop does nothing, and that includes the reboot of StopAndReboot.
    LevelChecker *current = loopDevice;
    if (!current)
        return;
    measurementTimer.stop();
    measurementDue = false;
    const bool reboot = kind == Request::Kind::StopAndReboot;
    // StopMonitoring only releases the device; the other kinds talk to the device first. Outside
    // an identity pass the order is a 1000 ms settle, the stop selection, then, for a reboot,
    // another 500 ms and the reboot request.
    if (kind != Request::Kind::StopMonitoring) {
        if (mode == int(RequestMode::Information)) {
            // Nothing is selected on the device to stop during an identity pass.
            if (reboot)
                requestReboot(current);
        } else {
            PlatformSleep::sleepMs(StopSettleMs);
            sendStopSelection(current);
            if (reboot) {
                PlatformSleep::sleepMs(RebootDelayMs);
                requestReboot(current);
            }
        }
    }
    // The device is released last, so pollingLoopActive stays 1 until the stop's sends are done.
    releaseDevice();
}

void SNMPMonitor::releaseDevice()
{
    // loopDevice is cleared first, which ends work()'s while loop. loopHeld is cleared last, for
    // readers on other threads.
    LevelChecker *current = loopDevice;
    loopDevice = nullptr;
    if (current)
        current->setPollingLoopActive(0);
    loopHeld.store(false);
}

// --- The work loop (worker thread) ---

void SNMPMonitor::work()
{
    // Announced before the requests are taken (both sequentially consistent): a GUI thread
    // that has given a stop and then sees no work call running and no device held knows that
    // none will touch the device any more.
    inWork.store(true);
    // WorkMark clears inWork on every way out of work(), including exception unwinding.
    struct WorkMark {
        std::atomic<bool> &flag;
        ~WorkMark() { flag.store(false); }
    } mark { inWork };

    // Requests queued before this call are taken before the first pause. If no device is held
    // afterwards, the loop body never runs.
    takeRequests();
    while (loopDevice) {
        // Each turn costs at least threadSleepMs before anything is sent; the turn's own sends and
        // sleeps come on top of that.
        PlatformSleep::sleepMs(static_cast<unsigned long>(threadSleepMs));
        // Counted before the requests are taken, so turnCount rises once for every turn begun,
        // even one whose requests end the loop.
        turns.fetch_add(1);
        // A stop that came during the pause ends the loop before any further request; a
        // start begins its new pass here.
        takeRequests();
        LevelChecker *current = loopDevice;
        if (!current)
            break;
        // Puts the flag back to 1 whenever it reads 0 while the device is held.
        if (current->pollingLoopActive() == 0)
            current->setPollingLoopActive(1);
        // beginIdentityPass runs once per pass, on the first turn after the pause, and only in
        // information mode.
        if (firstTurn) {
            if (mode == int(RequestMode::Information))
                current->beginIdentityPass();
            firstTurn = false;
        }
        if (mode == int(RequestMode::Information))
            identityTurn(current);
        else
            measurementTurn(current);
    }
}

void SNMPMonitor::identityTurn(LevelChecker *current)
{
    // A finished identity pass idles on every turn until a new start calls beginPass.
    if (infoComplete)
        return;
    if (!infoFilled) {
        buildStatusGetList(loopTable);
        infoFilled = true;
    }
    const SnmpRequestEntry entry = loopTable.entry(infoPosition);
    // A disabled entry costs a whole turn: the position moves on by one, and after the last entry
    // it wraps to 0 with infoComplete set.
    if (!entry.enabled) {
        if (++infoPosition >= SnmpRequestTable::EntryCount) {
            infoPosition = 0;
            infoComplete = true;
        }
        return;
    }
    // The entry's own wait, with negative values counted as 0, is slept before every send attempt,
    // retries included.
    PlatformSleep::sleepMs(static_cast<unsigned long>(qMax(0, entry.waitMs)));
    int sent = 0;
    // Resent on every turn until the device answers.
    if (loopTable.sendGroup(current, deviceIndex, infoPosition, ipAddressText, &sent) == 0) {
        // sendGroup reports in sent how many entries it covered. At position 8 with sent 3, the
        // next turn starts at 11, and a position past the last entry completes the pass.
        infoPosition += sent;
        if (infoPosition > SnmpRequestTable::EntryCount - 1) {
            infoPosition = 0;
            infoComplete = true;
        }
    }
}

void SNMPMonitor::buildStatusGetList(SnmpRequestTable &table)
{
    // Only the first InformationCount entries are set here, each as an 's' entry naming the
    // matching SnmpObject::Information object.
    table.clearEnabledFlags();
    for (int i = 0; i < SnmpObject::InformationCount; ++i)
        table.setEntry(i, true, 0, 10, 's', QLatin1String(SnmpObject::Information[i]));
}

void SNMPMonitor::measurementTurn(LevelChecker *current)
{
    // A reported expiry is acted on first: it either ends a cycle wait or marks the channel's
    // result as due.
    if (measurementTimer.takeExpiry())
        onMeasurementTimerTimeout(current);

    if (current->measurementActive() != 0) {
        if (!measurementDue) {
            if (measurementTimer.isActive())
                return;
            // No timer runs and no result is due, so this channel's wait starts now. The check
            // right after lets a wait that has already run out be read in this same turn rather
            // than one pause later.
            startMeasurementTimer(current);
            if (measurementTimer.takeExpiry())
                onMeasurementTimerTimeout(current);
            if (!measurementDue)
                return;
        }
        // The result is requested after every expiry, then 500 ms pass before the next turn's
        // pause.
        requestMeasurementResult(current);
        PlatformSleep::sleepMs(AfterResultMs);
        // In single-channel monitoring the same channel is read again on every turn.
        if (!isChannelMonitoring(current)) {
            measurementDue = false;
            current->setMeasurementActive(0);
        }
        return;
    }

    // There is no active measurement but a timer is running. A changed cycle text restarts the
    // timer with the new length, and the measurement is marked active so later turns wait on it.
    if (measurementTimer.isActive()) {
        applyCycleInterval(current);
        current->setMeasurementActive(1);
        return;
    }

    // With no channel rows, each turn only pauses and takes requests.
    if (current->channelSettingCount() > 0) {
        advanceChannel(current);
        current->setMeasurementActive(1);
    }
}

void SNMPMonitor::startMeasurementTimer(LevelChecker *current)
{
    // If the index is above maxChannelCount or outside the rows, no timer starts. The measurement
    // stays active with no result due, so every later turn tries again.
    const int index = current->currentChannelIndex();
    if (index > maxChannelCount(current))
        return;
    if (index < 0 || index >= current->channelSettingCount())
        return;

    int interval = 0;
    // During a cycle wait the timer runs the cycle's length (Minutes30 gives 1800000 ms), and
    // appliedCycleInterval records it for applyCycleInterval. Otherwise the timer runs the
    // channel's settle time, with firstRecv added when firstRecvPending is set.
    if (cycleWait) {
        appliedCycleInterval = cycleIntervalValue(current->cycleIntervalText());
        interval = cycleIntervalMsec(appliedCycleInterval);
    } else {
        interval = channelWaitMs(current->applicationSetting(), current->channelSetting(index), firstRecvPending);
    }
    measurementTimer.start(interval);
}

void SNMPMonitor::onMeasurementTimerTimeout(LevelChecker *current)
{
    if (cycleWait) {
        // The pause between passes is over: the next turn starts a new pass.
        current->setMeasurementActive(0);
        measurementDue = false;
    } else {
        measurementDue = true;
    }
}

void SNMPMonitor::applyCycleInterval(LevelChecker *current)
{
    // Restarts the timer only when the cycle value differs from the one applied, so an unchanged
    // text never lengthens a wait that is already running.
    if (current->currentChannelIndex() > maxChannelCount(current))
        return;
    const int cycle = cycleIntervalValue(current->cycleIntervalText());
    if (cycle == appliedCycleInterval)
        return;
    appliedCycleInterval = cycle;
    measurementDue = false;
    measurementTimer.start(cycleIntervalMsec(cycle));
}

bool SNMPMonitor::isChannelMonitoring(const LevelChecker *current) const
{
    // True only for device index 0 with chMonitoring 1 and at most one channel row. In that case
    // the result is read again on every turn without stepping.
    return current->applicationSetting().chMonitoring == 1 && current->channelSettingCount() <= 1
        && deviceIndex == 0;
}

bool SNMPMonitor::stopRequested() const
{
    // Any waiting request counts, a start as well as a stop.
    return waitingRequests.load() > 0;
}

// --- Channel stepping ---

void SNMPMonitor::advanceChannel(LevelChecker *current)
{
    // Set for the coming channel's wait: true when the band names of the two channels differ, and
    // always after a wrap or at the end of a pass.
    firstRecvPending = false;
    // For example, 60 rows with the 50 limit give last 49, so rows 50 to 59 are never selected.
    const int last = qMin(maxChannelCount(current), current->channelSettingCount()) - 1;
    const int cur = current->currentChannelIndex();

    // A mid-pass step to the next row, taken only when no cycle wait has just ended.
    if (cur >= 0 && cur < last && !cycleWait) {
        const int target = cur + 1;
        cycleWait = false;
        trace(QStringLiteral("-------------------333 %1").arg(cur));
        if (ValueFormat::bandNamesDiffer(current->channelSetting(target).bandTabIndex,
                                         current->channelSetting(cur).bandTabIndex))
            firstRecvPending = true;
        selectChannel(current, target);
        return;
    }

    trace(QStringLiteral("-------------------111 %1").arg(cur));
    firstRecvPending = true;
    const int cycle = cycleIntervalValue(current->cycleIntervalText());
    // In a timed cycle, the end of a pass parks the device on the stop selection and starts the
    // cycle wait instead of wrapping. When the wait expires, the next call arrives here with
    // cycleWait set and wraps.
    if (cycle != int(CycleInterval::Continuous) && cur == last && !cycleWait) {
        // End of a pass in cycle mode: the device rests until the cycle wait is over.
        cycleWait = true;
        sendStopSelection(current);
        return;
    }

    // The wrap: stop selection, 1000 ms settle, the configuration push, then channel 0.
    sendStopSelection(current);
    PlatformSleep::sleepMs(StopSettleMs);
    // If a request arrives during the push, the channel index and cycleWait stay unchanged for
    // that request to deal with.
    if (!pushConfiguration(current))
        return;
    cycleWait = false;
    selectChannel(current, 0);
}

bool SNMPMonitor::pushConfiguration(LevelChecker *current)
{
    // The push runs in this order: input type, wavelength (optical input only), the C24 and Ch8
    // frequency types, then the terrestrial and CATV MerCn values. A waiting request stops it
    // between any two steps.
    if (stopRequested())
        return false;
    sendInputType(current);
    if (current->inputTypeText() == OpticalInputText)
        sendWavelength(current);
    if (stopRequested())
        return false;
    sendC24FrequencyType(current);
    if (stopRequested())
        return false;
    sendCh8FrequencyType(current);
    if (stopRequested())
        return false;
    sendTerrestrialMerCn(current);
    if (stopRequested())
        return false;
    sendCatvMerCn(current);
    return !stopRequested();
}

void SNMPMonitor::selectChannel(LevelChecker *current, int target)
{
    const ChannelSettingRow row = current->channelSetting(target);
    sendBandSelection(current, row);
    if (stopRequested())
        return;
    sendPowerSupply(current, row.powerSupply);
    if (stopRequested())
        return;
    // The index moves only after both sends went through with no request waiting, so a step cut
    // short keeps the old index.
    current->setCurrentChannelIndex(target);
}

void SNMPMonitor::sendBandSelection(LevelChecker *current, const ChannelSettingRow &row)
{
    const int band = row.bandTabIndex;
    switch (band) {
    case BandTerrestrial:
        setMeasureChannelIsdbt(current, row.channel);
        break;
    case BandBsRight:
    case BandBsLeft:
        setMeasureChannelBs(current, band == BandBsRight ? 0 : 1, row.channel);
        break;
    case BandCsRight:
    case BandCsLeft:
        setMeasureChannelCs(current, band == BandCsRight ? 0 : 1, row.channel);
        break;
    case BandCatv: {
        // The plan keeps "0" ISDB-T and "3" ISDB-C; the device takes 0 and 1.
        const int standard = row.broadbandSystem == QLatin1String("3") ? 1 : row.broadbandSystem.toInt();
        setMeasureChannelCatvAll(current, standard, row.channel);
        break;
    }
    case BandSkyperfectv:
        setMeasureChannelOpticast(current, row.channel);
        break;
    case BandCatvUpstream:
        setMeasureChannelUl(current, ValueFormat::frequencyText(band, quint32(row.frequency), false), row.channel);
        break;
    case BandJcsat3aHorizontal:
    case BandJcsat3aVertical:
    case BandJcsat4bHorizontal:
    case BandJcsat4bVertical:
    case BandSccBHorizontal:
    case BandSccBVertical:
    case BandSccCHorizontal:
    case BandSccCVertical: {
        // Horizontal bands are the even ones: 2 horizontal, 3 vertical.
        const int polarisation = band % 2 == 0 ? 2 : 3;
        const int oscillator = ValueFormat::localFrequencyCode(row.localFrequency).toInt();
        // The <= chain picks the satellite by band value, so it relies on each pair of bands being
        // numbered below the next pair, in the order listed.
        if (band <= BandJcsat3aVertical)
            setMeasureChannelJcsat3a(current, polarisation, oscillator, row.channel);
        else if (band <= BandJcsat4bVertical)
            setMeasureChannelJcsat4b(current, polarisation, oscillator, row.channel);
        else if (band <= BandSccBVertical)
            setMeasureChannelSccB(current, polarisation, oscillator, row.channel);
        else
            setMeasureChannelSccC(current, polarisation, oscillator, row.channel);
        break;
    }
    case BandLte:
        setMeasureChannelLte(current, row.channel);
        break;
    case BandFm:
        setMeasureChannelFm(current, ValueFormat::frequencyText(band, quint32(row.frequency), false), row.channel);
        break;
    case BandPilot:
        setMeasureChannelPilot(current, ValueFormat::frequencyText(band, quint32(row.frequency), false), row.channel);
        break;
    default:
        // An unknown band selects nothing; the power feed is still set.
        break;
    }
}

void SNMPMonitor::buildBandSetList(SnmpRequestTable &table, const QString &bandCode, int standard, int polarisation,
                                   int localOscillator, const QString &frequency, const QString &channel)
{
    // Entries are packed from index 0 in a fixed order, skipping empty texts and negative numbers.
    // The stop selection fills entries 0 and 1 with band code and channel; a BS selection fills 0
    // to 2 with band code, polarisation and channel.
    table.clear();
    int index = 0;
    if (!bandCode.isEmpty())
        table.setEntry(index++, true, 0, 0, 's', QLatin1String(SnmpObject::BandCode), bandCode);
    if (standard >= 0)
        table.setEntry(index++, true, 0, 0, 'i', QLatin1String(SnmpObject::BroadcastStandard),
                       QString::number(standard));
    if (polarisation >= 0)
        table.setEntry(index++, true, 0, 0, 'i', QLatin1String(SnmpObject::Polarisation),
                       QString::number(polarisation));
    if (localOscillator >= 0)
        table.setEntry(index++, true, 0, 0, 'i', QLatin1String(SnmpObject::LocalOscillator),
                       QString::number(localOscillator));
    if (!frequency.isEmpty())
        table.setEntry(index++, true, 0, 0, 's', QLatin1String(SnmpObject::Frequency), frequency);
    if (!channel.isEmpty())
        table.setEntry(index++, true, 0, 0, 's', QLatin1String(SnmpObject::Channel), channel);
}

void SNMPMonitor::sendBandTable(LevelChecker *current, const QString &bandCode, int standard, int polarisation,
                                int localOscillator, const QString &frequency, const QString &channel)
{
    // stepTable serves both the band selections and the single-object requests. Both run on the
    // worker thread, one at a time.
    buildBandSetList(stepTable, bandCode, standard, polarisation, localOscillator, frequency, channel);
    stepTable.sendRequestTable(current, deviceIndex, ipAddressText);
}

void SNMPMonitor::sendStopSelection(LevelChecker *current)
{
    sendBandTable(current, StopBandCode, NoValue, NoValue, NoValue, QString(), StopChannel);
}

void SNMPMonitor::setMeasureChannelIsdbt(LevelChecker *current, const QString &channel)
{
    sendBandTable(current, QStringLiteral("ISDBT"), NoValue, NoValue, NoValue, QString(), channel);
}

void SNMPMonitor::setMeasureChannelOpticast(LevelChecker *current, const QString &channel)
{
    sendBandTable(current, QStringLiteral("OPTICAST"), NoValue, NoValue, NoValue, QString(), channel);
}

void SNMPMonitor::setMeasureChannelLte(LevelChecker *current, const QString &channel)
{
    sendBandTable(current, QStringLiteral("LTE"), NoValue, NoValue, NoValue, QString(), channel);
}

void SNMPMonitor::setMeasureChannelBs(LevelChecker *current, int polarisation, const QString &channel)
{
    sendBandTable(current, QStringLiteral("BS"), NoValue, polarisation, NoValue, QString(), channel);
}

void SNMPMonitor::setMeasureChannelCs(LevelChecker *current, int polarisation, const QString &channel)
{
    sendBandTable(current, QStringLiteral("CS"), NoValue, polarisation, NoValue, QString(), channel);
}

void SNMPMonitor::setMeasureChannelJcsat3a(LevelChecker *current, int polarisation, int localOscillator,
                                           const QString &channel)
{
    sendBandTable(current, QStringLiteral("JCSAT-3A"), NoValue, polarisation, localOscillator, QString(), channel);
}

void SNMPMonitor::setMeasureChannelJcsat4b(LevelChecker *current, int polarisation, int localOscillator,
                                           const QString &channel)
{
    sendBandTable(current, QStringLiteral("JCSAT-4B"), NoValue, polarisation, localOscillator, QString(), channel);
}

void SNMPMonitor::setMeasureChannelSccB(LevelChecker *current, int polarisation, int localOscillator,
                                        const QString &channel)
{
    sendBandTable(current, QStringLiteral("SCC-B"), NoValue, polarisation, localOscillator, QString(), channel);
}

void SNMPMonitor::setMeasureChannelSccC(LevelChecker *current, int polarisation, int localOscillator,
                                        const QString &channel)
{
    sendBandTable(current, QStringLiteral("SCC-C"), NoValue, polarisation, localOscillator, QString(), channel);
}

void SNMPMonitor::setMeasureChannelCatvAll(LevelChecker *current, int standard, const QString &channel)
{
    sendBandTable(current, QStringLiteral("CATV_ALL"), standard, NoValue, NoValue, QString(), channel);
}

void SNMPMonitor::setMeasureChannelUl(LevelChecker *current, const QString &frequency, const QString &channel)
{
    sendBandTable(current, QStringLiteral("UL"), NoValue, NoValue, NoValue, frequency, channel);
}

void SNMPMonitor::setMeasureChannelFm(LevelChecker *current, const QString &frequency, const QString &channel)
{
    sendBandTable(current, QStringLiteral("FM"), NoValue, NoValue, NoValue, frequency, channel);
}

void SNMPMonitor::setMeasureChannelPilot(LevelChecker *current, const QString &frequency, const QString &channel)
{
    sendBandTable(current, QStringLiteral("PILOT"), NoValue, NoValue, NoValue, frequency, channel);
}

// --- One-object requests ---

void SNMPMonitor::sendSingle(LevelChecker *current, const char *oidSuffix, char type, const QString &value)
{
    stepTable.clear();
    stepTable.setEntry(0, true, 0, 0, type, QLatin1String(oidSuffix), value);
    stepTable.sendRequestTable(current, deviceIndex, ipAddressText);
}

void SNMPMonitor::sendInputType(LevelChecker *current)
{
    sendSingle(current, SnmpObject::InputType, 'i',
               current->inputTypeText() == OpticalInputText ? QStringLiteral("1") : QStringLiteral("0"));
}

void SNMPMonitor::sendWavelength(LevelChecker *current)
{
    // Maps the wavelength text to the device code. A text not in the map is sent as 3, the same
    // code as 1550.
    static const QMap<QString, int> codes = {
        {QStringLiteral("1300"), 0}, {QStringLiteral("1310"), 1}, {QStringLiteral("1490"), 2},
        {QStringLiteral("1550"), 3}, {QStringLiteral("1625"), 4},
    };
    sendSingle(current, SnmpObject::Wavelength, 'i', QString::number(codes.value(current->wavelengthText(), 3)));
}

void SNMPMonitor::sendC24FrequencyType(LevelChecker *current)
{
    sendSingle(current, SnmpObject::C24FrequencyType, 'i', QString::number(current->c24FrequencyType()));
}

void SNMPMonitor::sendCh8FrequencyType(LevelChecker *current)
{
    sendSingle(current, SnmpObject::Ch8FrequencyType, 'i', QString::number(current->ch8FrequencyType()));
}

void SNMPMonitor::sendTerrestrialMerCn(LevelChecker *current)
{
    // The device's MerCn text goes through ConstantTables::lookup in MerCnrTable, and the number
    // returned is sent as it is.
    sendSingle(current, SnmpObject::TerrestrialMerCn, 'i',
               QString::number(ConstantTables::lookup(MerCnrTable, current->terrestrialMerCnText())));
}

void SNMPMonitor::sendCatvMerCn(LevelChecker *current)
{
    sendSingle(current, SnmpObject::CatvMerCn, 'i',
               QString::number(ConstantTables::lookup(MerCnrTable, current->catvMerCnText())));
}

void SNMPMonitor::sendPowerSupply(LevelChecker *current, int powerSupply)
{
    sendSingle(current, SnmpObject::PowerSupply, 'i', QString::number(powerSupply));
}

void SNMPMonitor::requestReboot(LevelChecker *current)
{
    // Sends integer 1 on the Reboot object; only carryOutStop calls this.
    sendSingle(current, SnmpObject::Reboot, 'i', QStringLiteral("1"));
}

void SNMPMonitor::requestMeasurementResult(LevelChecker *current)
{
    // Sends an 's' entry with an empty value. measurementTurn calls this once per due result and
    // follows it with a 500 ms pause.
    sendSingle(current, SnmpObject::MeasResult, 's', QString());
}

void SNMPMonitor::trace(const QString &message) const
{
    // Without a log nothing is written. Each line goes to LogConsole under objectName(), which the
    // constructor sets to SNMPMonitor.
    if (log)
        log->write(objectName(), message, LogConsole);
}
