#include "settings/IdentityReadoutEnd.h"

#include "core/InformationListModel.h"
#include "core/OperationGate.h"
#include "monitor/DeviceList.h"
#include "monitor/LevelChecker.h"
#include "monitor/MeasurementState.h"
#include "monitor/RequestMode.h"
#include "screens/InputShield.h"
#include "settings/DeviceApplyOutcome.h"
#include "settings/DeviceRows.h"
#include "settings/DeviceSettingViewModel.h"
#include "settings/IdentityReadout.h"
#include "storage/AlertSettingFile.h"
#include "storage/ChannelSettingFile.h"
#include "storage/RegistrationFile.h"
#include "storage/RegistrationRecord.h"
#include "storage/RetiredDeviceFiles.h"

#include <QMap>
#include <QScopeGuard>

#include <memory>
#include <optional>

namespace {

const QString NoAddress = QStringLiteral("0.0.0.0");
const QString Unknown = QStringLiteral("---");

// The screen's pop-up of a readout begun by "機種情報確認".
constexpr int PopupReadout = 11;

} // namespace

IdentityReadoutEnd::IdentityReadoutEnd(DeviceSettingViewModel &screen, IdentityReadout &readout,
                                       DeviceApplyOutcome &outcome, InformationListModel *identities)
    : screen(screen)
    , readout(readout)
    , outcome(outcome)
    , identities(identities)
{
}

void IdentityReadoutEnd::request()
{
    OperationGate *gate = screen.operationGate();
    if (gate && gate->isClosing()) {
        readout.stop();
        return;
    }
    if (!gate) {
        run();
        return;
    }
    const quint64 due = readout.id();
    auto queued = std::make_shared<bool>(false);
    if (gate->enter(&screen, "readout end", [this, due, queued] {
            if (!*queued || (due == readout.id() && readout.isActive()))
                run();
        })
        == OperationGate::Entry::Queued)
        *queued = true;
}

void IdentityReadoutEnd::run()
{
    // Clicks given while its progress pop-up shows must not act on the screen it returns
    // to; with no such pop-up on show (the screen left, another pop-up opened since) the
    // input waits and then acts.
    std::optional<InputShield> inputShield;
    if (screen.ownsProgressPopup())
        inputShield.emplace();
    running = true;
    const auto activeEnd = qScopeGuard([this] { running = false; });
    readout.stop();
    DeviceList *list = screen.devices();
    // Without the application object there is no device list and nothing to end.
    if (!list)
        return;
    screen.logEnter("endInformationReadout");
    const QList<int> flagged = outcome.restarted(list->deviceCount());
    for (int i : flagged)
        list->stopMonitoringAt(i);
    if (!flagged.isEmpty())
        screen.waitForWorkersToLeave(flagged);
    for (int i : qAsConst(flagged)) {
        LevelChecker *device = list->device(i);
        if (!device)
            continue;
        if (list->isDeviceInUse(device)) {
            // Back in the measurement mode, so that a later start measures instead of
            // reading its identity again.
            device->setRequestMode(int(RequestMode::Measurement));
            screen.log(outcome.noteSkipped(i, "end of readout"), LogError);
            continue;
        }
        device->setCurrentChannelIndex(LevelChecker::NoChannel);
        device->setRequestMode(int(RequestMode::Measurement));
        if (device->measurementState() != int(MeasurementState::Measuring))
            continue;
        if (device->channelSettingCount() > 0 && device->ipAddressText() != NoAddress)
            list->startMonitoringAt(i);
        else
            DeviceSettingViewModel::markStopped(device, i + 1);
    }
    QStringList unread;
    for (int i : qAsConst(flagged)) {
        const LevelChecker *device = list->device(i);
        if (!device || outcome.isSkipped(i))
            continue;
        if (readout.isPending(i) || device->serialNumber() == Unknown || device->macAddress() == Unknown
            || device->firmwareVersion() == Unknown)
            unread.append(QStringLiteral("機器No.%1(%2)").arg(i + 1).arg(device->name()));
    }
    outcome.setUnread(unread);
    // Written with no device left too (the last one removed): kept as it was, a restart
    // would bring the removed devices back.
    writeRegistration();
    screen.logLeave("endInformationReadout");
}

// Plans and thresholds are kept by device number: a removed device's files would be taken
// by the next device given its number. They go once a registration without the device is
// written, so that a failed write leaves the device and its files together.
void IdentityReadoutEnd::removeRetiredDeviceFiles()
{
    RetiredDeviceFiles *retired = screen.retiredFiles();
    if (!retired)
        return;
    QMap<int, QStringList> left;
    for (const RetiredDeviceFiles::Removal &removal : retired->removeAll()) {
        if (removal.deleted) {
            screen.log(QStringLiteral("device %1 removed: its plan and thresholds deleted").arg(removal.deviceNo));
            continue;
        }
        left.insert(removal.deviceNo, removal.failedNames);
        screen.log(QStringLiteral("device %1 removed: %2 could not be deleted; tried again at the next write of "
                                  "DeviceRegistSetting.csv")
                       .arg(removal.deviceNo)
                       .arg(removal.failedNames.join(QStringLiteral(", "))),
                   LogError);
    }
    outcome.setUndeletable(left);
}

bool IdentityReadoutEnd::writeRegistration()
{
    const bool written = saveRegistration();
    const QString text = written ? (screen.progressPopupNumber() == PopupReadout ? QStringLiteral("更新しました。")
                                                                                  : QStringLiteral("設定完了"))
                                 : QStringLiteral("DeviceRegistSetting.csvを保存できませんでした。");
    const QString shown = outcome.finishedText(text);
    screen.showEndText(shown, !written || shown != text);
    return written;
}

bool IdentityReadoutEnd::saveRegistration()
{
    DeviceList *list = screen.devices();
    if (!list)
        return false;
    // A run that could not read the registration at start writes it nowhere, as its close.
    if (!screen.ownsRegistration()) {
        screen.log(QStringLiteral("DeviceRegistSetting.csv was not read at start: left as it is"), LogError);
        return false;
    }
    QVector<RegistrationRecord> records;
    if (identities)
        identities->clear();
    for (int i = 0; i < list->deviceCount(); ++i) {
        const LevelChecker *device = list->device(i);
        if (!device)
            continue;
        RegistrationRecord record = RegistrationFile::recordOf(*device);
        record.deviceNo = i + 1;
        // After an end that skipped the close, the next start finds every device stopped.
        record.measurementState = int(MeasurementState::Stopped);
        records.append(record);
        if (identities)
            identities->addRow(DeviceRows::identityRowOf(*device, i + 1));
    }
    if (!RegistrationFile::write(RegistrationFile::filePath(), records, RegistrationFile::PortColumn::Always)) {
        screen.log(QStringLiteral("DeviceRegistSetting.csv write ERROR"), LogError);
        return false;
    }
    removeRetiredDeviceFiles();
    return true;
}
