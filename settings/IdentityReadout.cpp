#include "settings/IdentityReadout.h"

#include "core/OperationGate.h"
#include "monitor/DeviceList.h"
#include "monitor/LevelChecker.h"

#include <QTimer>

namespace {

const QString Unknown = QStringLiteral("---");
// Between the starts of the devices of an applied import.
constexpr int ImportStartPauseMs = 500;
// How soon the first of them is tried again while an operation runs.
constexpr int ImportStartRetryMs = 20;

} // namespace

IdentityReadout::IdentityReadout(QObject *parent)
    : QObject(parent)
    , boundTimer(new QTimer(this))
{
    boundTimer->setSingleShot(true);
    connect(boundTimer, &QTimer::timeout, this, &IdentityReadout::boundReached);
    pacer = new QTimer(this);
    connect(pacer, &QTimer::timeout, this, &IdentityReadout::startNextPaced);
}

void IdentityReadout::startDevicesPaced()
{
    beginStarting();
    nextPacedStart = 0;
    pacer->start(0);
}

void IdentityReadout::stopPacedStarts()
{
    pacer->stop();
}

bool IdentityReadout::isStartingDevices() const
{
    return pacer->isActive();
}

void IdentityReadout::startNextPaced()
{
    DeviceList *list = devices;
    if (!list || closing()) {
        stopPacedStarts();
        return;
    }
    // Not inside the apply that began the series, nor inside any other operation.
    if (gate && gate->isBusy()) {
        if (nextPacedStart == 0)
            pacer->setInterval(ImportStartRetryMs);
        return;
    }
    pacer->setInterval(ImportStartPauseMs);
    if (nextPacedStart == 0) {
        pacedStops.clear();
        for (int i = 0; i < list->deviceCount(); ++i)
            pacedStops.insert(list->device(i), list->stopsOf(list->device(i)));
    }
    while (nextPacedStart < list->deviceCount()) {
        const int index = nextPacedStart++;
        LevelChecker *device = list->device(index);
        if (!device || !device->optionId() || list->isDeviceInUse(device)
            || list->stopsOf(device) != pacedStops.value(device))
            continue;
        list->startMonitoringAt(index);
        if (nextPacedStart < list->deviceCount())
            return;
        break;
    }
    stopPacedStarts();
    startBound();
    emit devicesStarted();
}

quint64 IdentityReadout::supersede()
{
    boundTimer->stop();
    return ++readoutId;
}

void IdentityReadout::beginStarting()
{
    boundTimer->stop();
    current = State::Starting;
}

// A bound still running from an earlier apply is restarted, not duplicated.
void IdentityReadout::startBound()
{
    boundTimer->start(boundMs);
    current = State::Running;
}

void IdentityReadout::stop()
{
    stopPacedStarts();
    boundTimer->stop();
    current = State::Idle;
}

bool IdentityReadout::finish(int position)
{
    if (position >= 0 && position < informationPending.size())
        informationPending[position] = false;
    return !informationPending.contains(true);
}

LevelChecker *IdentityReadout::pendingDevice(DeviceList *list, quint64 readout, int position) const
{
    // Late replies (after the end, for a device no longer pending or no longer listed) are
    // ignored: they would end the readout a second time. So are the replies of a pass that
    // an apply has restarted since: they tell of the device as it was.
    if (!isActive() || !list || position < 0 || position >= list->deviceCount() || !isPending(position))
        return nullptr;
    LevelChecker *device = list->device(position);
    if (!device || (readout != 0 && device->identityReadout() != readout))
        return nullptr;
    return device;
}

IdentityReadout::Reply IdentityReadout::store(LevelChecker *device, const QString &response)
{
    if (!device)
        return Reply::Ignored;
    const auto setUnknown = [device] {
        device->setSerialNumber(Unknown);
        device->setMacAddress(Unknown);
        device->setFirmwareVersion(Unknown);
    };
    const QString marker = QStringLiteral("STRING: ");
    if (response.contains(QLatin1String("Timeout")) || response.contains(QLatin1String("Error"))) {
        setUnknown();
        device->setOptionId(false);
        return Reply::Failed;
    }
    if (response.contains(QLatin1String("lcSerialnum"))) {
        const int p = response.indexOf(marker);
        if (p <= 0) {
            setUnknown();
        } else {
            QString value = response.mid(p).remove(marker);
            if (value == QLatin1String("\\"))
                value = QStringLiteral("NoSerial");
            value.remove(QLatin1Char('\n'));
            device->setSerialNumber(value);
        }
        return Reply::Stored;
    }
    if (response.contains(QLatin1String("lcPhysAddress"))) {
        const int p = response.indexOf(marker);
        if (p <= 0)
            setUnknown();
        else
            device->setMacAddress(response.mid(p).remove(marker));
        return Reply::Stored;
    }
    if (response.contains(QLatin1String("lcVersionPRODUCT"))) {
        const int p = response.indexOf(marker);
        if (p <= 0)
            setUnknown();
        else
            device->setFirmwareVersion(response.mid(p).remove(marker).remove(QLatin1Char('\n')));
        return Reply::Stored;
    }
    if (response.contains(QLatin1String("lcOptionID"))) {
        device->setOptionId(false);
        return Reply::Finished;
    }
    return Reply::Ignored;
}

void IdentityReadout::listen(DeviceList *list, OperationGate *operations)
{
    devices = list;
    gate = operations;
    if (!list)
        return;
    // Queued as the replies of a worker always are; the id is read while the list still
    // stamps the signal with it.
    connect(list, &DeviceList::notifyInfomation, this, [this, list](uint index, QString response) {
        const quint64 answers = list->informationReplyReadout();
        QMetaObject::invokeMethod(
            this, [this, answers, index, response] { takeReply(answers, static_cast<int>(index), response); },
            Qt::QueuedConnection);
    });
}

bool IdentityReadout::closing() const
{
    return gate && gate->isClosing();
}

void IdentityReadout::takeReply(quint64 readout, int position, const QString &response)
{
    if (closing() || !pendingDevice(devices, readout, position))
        return;
    const auto handle = [this, readout, position, response] {
        // Judged again at its turn: an apply may have restarted the device meanwhile.
        if (LevelChecker *device = pendingDevice(devices, readout, position))
            storeReply(device, position, response);
    };
    if (gate)
        gate->runOrQueue(this, "identity reply", handle);
    else
        handle();
}

void IdentityReadout::storeReply(LevelChecker *device, int position, const QString &response)
{
    if (closing())
        return;
    const Reply reply = store(device, response);
    // A failed device ends its readout at once, whatever the others do.
    if (reply == Reply::Failed && devices)
        devices->stopMonitoringAt(position);
    if (reply != Reply::Failed && reply != Reply::Finished)
        return;
    if (finish(position))
        emit allAnswered();
}
