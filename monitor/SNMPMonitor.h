#pragma once

#include "monitor/MeasurementDeadline.h"
#include "monitor/ParallelTask.h"
#include "monitor/RequestMode.h"
#include "monitor/SnmpRequestTable.h"

#include <QDeadlineTimer>
#include <QMap>
#include <QMutex>
#include <QString>
#include <atomic>
#include <vector>

struct ApplicationSetting;
struct ChannelSettingRow;
class LevelChecker;
class SystemLog;

// The polling worker of one device, living in its own "SNMP Monitor" thread. Its work()
// loops while the device is monitored: in measurement mode it selects the device's channels
// one by one (pushing the device configuration at every pass start), waits for each channel
// to settle and reads its result; in information mode it reads the device's identity once.
//
// Starts and stops reach the worker as requests (from the GUI thread, through direct
// connections or the request functions) that it carries out in the order given at its next
// turn boundary: after the pause of a loop turn, or when a work call begins. A start that
// meets a running loop drops the wait, a due result and the active measurement and begins a
// new pass from the channel index it carries; a stop after a start wins. A waiting request
// also cuts short the step in progress between two of its device requests.
//
// Ownership. GUI thread: the request queue's producer side, `wanted`, `device` and
// `lastStartId`. Worker thread: everything the loop uses (the device it serves, the wait,
// the pass and identity state), `loopHeld`, `inWork`, `turns`, and, while it holds a
// device, that device's `measurementActive`, `currentChannelIndex` and `pollingLoopActive`:
// the GUI thread writes none of them while a loop may run; a start's index travels with it.
class SNMPMonitor : public ParallelTask
{
    Q_OBJECT

public:
    SNMPMonitor(const int &logLevel, int deviceIndex, QString ipAddress, int waitMs, SystemLog *log,
                QObject *parent = nullptr);
    ~SNMPMonitor() override;

    // Pause at the top of every loop turn: ThreadSleep clamped to 100..3000 ms.
    int threadSleep() const { return threadSleepMs; }
    int index() const { return deviceIndex; }

    // The device's cycle text -> CycleInterval value; a text not in the map counts as 0.
    static const QMap<QString, int> &cycleIntervalMap();
    static int cycleIntervalValue(const QString &cycleText);
    // Length of the cycle wait of a CycleInterval value; 0 for continuous and unknown values.
    static int cycleIntervalMsec(int cycleInterval);
    // The settle interval of a band from the PollingInterval settings; 0 for an unknown band.
    static int bandIntervalMs(const ApplicationSetting &setting, int bandTabIndex);
    // The wait before a channel's result is read.
    static int channelWaitMs(const ApplicationSetting &setting, const ChannelSettingRow &row,
                             bool withFirstRecv);
    // 100 with ChannelCountFlg 1, else 50.
    static int maxChannelCount(const LevelChecker *device);

    // For the owner's teardown, GUI thread. The device given by the last start.
    LevelChecker *monitoredDevice() const { return device.load(); }
    // Whether the worker may still use its device: the last request was a start, a loop
    // holds the device, or a work call is running. Once a stop was given and this reads
    // false, no later work call touches the device.
    bool isUsingDevice() const { return wanted.load() || loopHeld.load() || inWork.load(); }
    // Loop turns begun so far, from any thread: two more than seen once mean the loop has
    // gone through a whole turn since, for whoever waits for something not to happen.
    quint64 turnCount() const { return turns.load(); }
    // Ends the loop at its next check, without a trace line; for a worker being discarded.
    void cancelMonitoring();

    // GUI thread. Asks for a start of the device: a new pass from channelIndex
    // (LevelChecker::KeepChannel: on from the device's own). A start still waiting when its deadline has passed is not
    // carried out: the worker stays stopped and reports it with startNotCarriedOut. Returns
    // the start's id.
    quint64 requestStart(LevelChecker *device, int channelIndex,
                         QDeadlineTimer deadline = QDeadlineTimer(QDeadlineTimer::Forever));
    // GUI thread, when startNotCarriedOut(id) arrives: the worker is stopped unless a later
    // start or a stop was given meanwhile; false then.
    bool acknowledgeStartNotCarriedOut(quint64 id);

public slots:
    // A start that keeps the device's channel index. pollingInterval and timeOutInterval are
    // not used.
    void onRequestToStartMonitoring(LevelChecker *device, int pollingInterval, int timeOutInterval);
    // Ends the loop; nothing is sent to the device.
    void onRequestToStopMonitoring();
    // The loop sends the device its stop selection, then ends; an identity pass just ends.
    void onRequestToStopMeasurement();
    // The daily stop: as onRequestToStopMeasurement, followed by the reboot request. The
    // reboot belongs to this stop only: a loop that is not running when the stop is carried
    // out reboots nothing, and no later stop reboots.
    void onRequestToStopAndRebootChecker();
    void onChangeRequestMode(RequestMode requestMode);
    void work() override;

signals:
    void notifyStart();
    void notifyStop();
    void notifyResponse(uint index, QString response);
    // Worker thread: the start of this id waited past its deadline and was not carried out.
    void startNotCarriedOut(quint64 id);

private:
    struct Request {
        enum class Kind { Start, StopMonitoring, StopMeasurement, StopAndReboot };
        explicit Request(Kind kind = Kind::StopMonitoring) : kind(kind) {}
        Kind kind;
        LevelChecker *device = nullptr;   // a start's
        int channelIndex = -1;            // a start's
        QDeadlineTimer deadline;          // a start's
        quint64 id = 0;                   // a start's
        bool quiet = false;               // a stop without a trace line
    };
    // GUI thread.
    void post(Request request);
    // Worker thread: carries out every request given so far, in order.
    void takeRequests();
    void carryOutStart(const Request &request);
    void carryOutStop(Request::Kind kind);
    void releaseDevice();
    // A new pass of the loop: the first turn reads the request mode again.
    void beginPass(int channelIndex);

    // Loop turns.
    void identityTurn(LevelChecker *device);
    void measurementTurn(LevelChecker *device);
    void buildStatusGetList(SnmpRequestTable &table);

    // The measurement wait.
    void startMeasurementTimer(LevelChecker *device);
    void onMeasurementTimerTimeout(LevelChecker *device);
    void applyCycleInterval(LevelChecker *device);
    bool isChannelMonitoring(const LevelChecker *device) const;

    // Channel stepping and the configuration push.
    void advanceChannel(LevelChecker *device);
    bool pushConfiguration(LevelChecker *device);
    void selectChannel(LevelChecker *device, int target);
    // A request waits (a stop, or a start that begins a new pass): the step in progress is
    // cut short; checked between the requests of one step.
    bool stopRequested() const;

    void buildBandSetList(SnmpRequestTable &table, const QString &bandCode, int standard, int polarisation,
                          int localOscillator, const QString &frequency, const QString &channel);
    void sendBandSelection(LevelChecker *device, const ChannelSettingRow &row);
    void sendBandTable(LevelChecker *device, const QString &bandCode, int standard, int polarisation,
                       int localOscillator, const QString &frequency, const QString &channel);
    void sendStopSelection(LevelChecker *device);
    void setMeasureChannelIsdbt(LevelChecker *device, const QString &channel);
    void setMeasureChannelOpticast(LevelChecker *device, const QString &channel);
    void setMeasureChannelLte(LevelChecker *device, const QString &channel);
    void setMeasureChannelBs(LevelChecker *device, int polarisation, const QString &channel);
    void setMeasureChannelCs(LevelChecker *device, int polarisation, const QString &channel);
    void setMeasureChannelJcsat3a(LevelChecker *device, int polarisation, int localOscillator,
                                  const QString &channel);
    void setMeasureChannelJcsat4b(LevelChecker *device, int polarisation, int localOscillator,
                                  const QString &channel);
    void setMeasureChannelSccB(LevelChecker *device, int polarisation, int localOscillator,
                               const QString &channel);
    void setMeasureChannelSccC(LevelChecker *device, int polarisation, int localOscillator,
                               const QString &channel);
    void setMeasureChannelCatvAll(LevelChecker *device, int standard, const QString &channel);
    void setMeasureChannelUl(LevelChecker *device, const QString &frequency, const QString &channel);
    void setMeasureChannelFm(LevelChecker *device, const QString &frequency, const QString &channel);
    void setMeasureChannelPilot(LevelChecker *device, const QString &frequency, const QString &channel);

    // One-object requests.
    void sendSingle(LevelChecker *device, const char *oidSuffix, char type, const QString &value);
    void sendInputType(LevelChecker *device);
    void sendWavelength(LevelChecker *device);
    void sendC24FrequencyType(LevelChecker *device);
    void sendCh8FrequencyType(LevelChecker *device);
    void sendTerrestrialMerCn(LevelChecker *device);
    void sendCatvMerCn(LevelChecker *device);
    void sendPowerSupply(LevelChecker *device, int powerSupply);
    void requestReboot(LevelChecker *device);
    void requestMeasurementResult(LevelChecker *device);

    void trace(const QString &message) const;

    const int deviceIndex;
    QString ipAddressText;                         // worker thread only after construction
    std::atomic<int> requestMode { int(RequestMode::Measurement) };
    const int threadSleepMs;

    // The hand-over: given by the GUI thread, taken by the worker.
    QMutex requestLock;
    std::vector<Request> requests;                 // guarded by requestLock
    std::atomic<int> waitingRequests { 0 };        // their number, for the checks within a step

    // GUI thread (read anywhere).
    std::atomic<LevelChecker *> device { nullptr }; // not owned; the last start's
    std::atomic<bool> wanted { false };            // the last request was a start
    std::atomic<quint64> lastStartId { 0 };

    // Worker thread (the atomics read anywhere).
    LevelChecker *loopDevice = nullptr;            // held from a start to the stop that ends it
    std::atomic<bool> loopHeld { false };
    std::atomic<bool> inWork { false };            // a work call is running
    std::atomic<quint64> turns { 0 };
    bool firstTurn = true;
    int mode = int(RequestMode::Measurement);
    int infoPosition = 0;
    bool infoFilled = false;
    bool infoComplete = false;
    bool firstRecvPending = true;
    bool cycleWait = false;
    MeasurementDeadline measurementTimer;
    bool measurementDue = false;
    int appliedCycleInterval = 0;

    SnmpRequestTable loopTable;                    // the work loop's table
    SnmpRequestTable stepTable;                    // the channel step's table
};
