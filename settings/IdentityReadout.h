#pragma once

#include <QHash>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>

class DeviceList;
class LevelChecker;
class OperationGate;
class QTimer;

// One identity readout of the device setting screen: the id its passes carry, the devices
// still to answer, its bound, and what each reply text does to its device. The screen's
// apply begins and starts it, the screen's end of the readout ends it. GUI thread only.
//
// Idle -> Starting (the devices of an applied import are still being started; no bound yet)
// -> Running (the bound runs) -> Idle (ended). An apply begun meanwhile supersedes it: a new
// id, the bound held until that apply starts it again. A reply counts only while its device
// is pending and its pass carries the current id, judged when it arrives and again at its
// turn in the gate's queue.
class IdentityReadout : public QObject
{
    Q_OBJECT
public:
    enum class State { Idle, Starting, Running };
    // What a reply text did to its device.
    enum class Reply { Ignored, Stored, Finished, Failed };

    static constexpr int DefaultBoundMs = 15000;

    explicit IdentityReadout(QObject *parent = nullptr);

    State state() const { return current; }
    bool isActive() const { return current != State::Idle; }
    // The id of the latest readout: the passes it starts carry it, and so do their replies.
    quint64 id() const { return readoutId; }

    // A new readout supersedes the running one: a new id, and the old bound must not end it.
    quint64 supersede();
    void beginStarting();
    void startBound();
    // Ended (or abandoned by the close): nothing pending counts any more, and the devices of
    // an applied import not yet started stay stopped.
    void stop();

    void setBoundMs(int ms) { boundMs = ms; }
    int bound() const { return boundMs; }

    // One entry per device index, true while its reply is outstanding.
    void setPending(const QList<bool> &pending) { informationPending = pending; }
    QList<bool> pending() const { return informationPending; }
    bool hasPending() const { return informationPending.contains(true); }
    bool isPending(int position) const { return informationPending.value(position); }
    // Marks the device's readout done; true when no device is pending any more.
    bool finish(int position);

    // The device at position when a reply of the given readout (0: one without an id) still
    // counts: the readout runs, the device is pending and its pass is the one that answers.
    LevelChecker *pendingDevice(DeviceList *list, quint64 readout, int position) const;

    // Starts the devices of an applied import that wait for their readout, one per tick,
    // 500 ms apart, never inside an operation, and then the bound (Starting until then).
    void startDevicesPaced();
    void stopPacedStarts();
    bool isStartingDevices() const;

    // Stores what the reply text tells of the device's identity.
    static Reply store(LevelChecker *device, const QString &response);

    // Takes the identity replies of the list's passes, each with the readout it answers.
    // They are handled after the running operation and the work waiting before it.
    void listen(DeviceList *list, OperationGate *operations);
    // One reply for the device at position, of the given readout (0: taken as the current
    // one's). Nothing is done once the program's close has begun.
    void takeReply(quint64 readout, int position, const QString &response);

signals:
    // The bound ran out before every device answered.
    void boundReached();
    // The last device of a paced series has been started.
    void devicesStarted();
    // Every pending device has answered or failed: the readout is due to end.
    void allAnswered();

private:
    void startNextPaced();
    void storeReply(LevelChecker *device, int position, const QString &response);
    bool closing() const;

    State current = State::Idle;
    quint64 readoutId = 0;
    int boundMs = DefaultBoundMs;
    QTimer *boundTimer = nullptr;
    QList<bool> informationPending;
    QTimer *pacer = nullptr;
    int nextPacedStart = 0;
    // The stops each device had been given when the series' first start was due: a device
    // stopped since leaves the series.
    QHash<const LevelChecker *, quint64> pacedStops;
    // Set by listen(): the devices it reads and the gate its replies and starts wait for.
    QPointer<DeviceList> devices;
    QPointer<OperationGate> gate;
};
