#include "settings/DeviceApply.h"

#include "core/ConstantTables.h"
#include "core/DeviceSettingModel.h"
#include "core/InformationListModel.h"
#include "core/OperationGate.h"
#include "monitor/ApplicationModel.h"
#include "monitor/DeviceList.h"
#include "monitor/LevelChecker.h"
#include "screens/InputShield.h"
#include "settings/DeviceApplyOutcome.h"
#include "settings/DeviceApplyPlan.h"
#include "settings/DeviceSettingViewModel.h"
#include "settings/IdentityReadout.h"
#include "settings/IdentityReadoutEnd.h"
#include "storage/AlertSettingFile.h"
#include "storage/ChannelSettingFile.h"
#include "storage/DevicePlanLoader.h"
#include "storage/DeviceRowCheck.h"
#include "storage/RegistrationRecord.h"
#include "storage/RetiredDeviceFiles.h"
#include "storage/SettingFileText.h"

#include <QEventLoop>
#include <QFileInfo>
#include <QScopeGuard>
#include <QTimer>

#include <cstring>
#include <memory>

namespace {

const QString NotSet = QStringLiteral("未設定");
const QString PlanSet = QStringLiteral("設定・確認");
const QString NoAddress = QStringLiteral("0.0.0.0");
const QString Unknown = QStringLiteral("---");

constexpr int ProgressPauseMs = 400;
constexpr int NewDevicePauseMs = 400;

// The screen's pop-ups the apply opens.
constexpr int PopupApplying = 4;
constexpr int PopupReadout = 11;

bool hasAddress(const QString &text)
{
    return DeviceApplyPlan::hasAddress(text);
}

// The four address bytes in memory order, as a device takes them; 0.0.0.0 without address.
quint32 packedAddress(const QString &text)
{
    quint8 bytes[4] = {0, 0, 0, 0};
    if (hasAddress(text)) {
        const QStringList parts = text.split(QLatin1Char('.'));
        for (int k = 0; k < 4 && k < parts.size(); ++k)
            bytes[k] = static_cast<quint8>(DeviceRowCheck::octetValue(parts.at(k)) & 0xFF);
    }
    quint32 packed = 0;
    std::memcpy(&packed, bytes, sizeof packed);
    return packed;
}

} // namespace

DeviceApply::DeviceApply(DeviceSettingViewModel &screen, IdentityReadout &readout, DeviceApplyOutcome &outcome)
    : screen(screen)
    , readout(readout)
    , outcome(outcome)
{
}

bool DeviceApply::request(bool readAll)
{
    OperationGate *operations = screen.operationGate();
    if (!operations || !screen.devices())
        return false;
    const QString waitsFor = QString::fromLatin1(operations->runningName());
    auto result = std::make_shared<bool>(true);
    auto waited = std::make_shared<bool>(false);
    const OperationGate::Entry entry = operations->enter(&screen, "apply", [this, readAll, result, waited] {
        if (*waited)
            --queued;
        *result = run(readAll);
    });
    if (entry == OperationGate::Entry::Refused)
        return false;
    if (entry == OperationGate::Entry::Queued) {
        *waited = true;
        ++queued;
        screen.log(QStringLiteral("apply waits for %1").arg(waitsFor.isEmpty() ? QStringLiteral("queued work") : waitsFor));
    }
    return *result;
}

void DeviceApply::noteSkipped(int deviceIndex)
{
    screen.log(outcome.noteSkipped(deviceIndex, "apply"), LogError);
}

bool DeviceApply::checkAddresses()
{
    screen.ipAddressError = false;
    // Rows cleared at the end of the table are removed by the apply, not checked.
    const int checkedRows = screen.editRecords.size() - 1 - DeviceApplyPlan::clearedTailCount(screen.editRecords);
    for (int j = 0; j < checkedRows; ++j) {
        const DeviceEditRecord &record = screen.editRecords.at(j);
        if (record.ipAddress == NoAddress || record.ipAddress == DeviceEditRecord::blankAddress())
            continue;
        const int problem = DeviceRowCheck::addressProblem(record.ipAddress);
        if (problem == 0)
            continue;
        screen.setPageProperty("ipaddrtext", QStringLiteral("機器No.") + record.deviceNo);
        emit screen.openPopup(problem);
        screen.ipAddressError = true;
        return false;
    }
    return true;
}

bool DeviceApply::checkDuplicates(bool imported)
{
    DeviceList *list = screen.devices();
    QStringList keys;
    for (int j = 0; j + 1 < screen.editRecords.size(); ++j) {
        const QString &address = screen.editRecords.at(j).ipAddress;
        if (!hasAddress(address))
            continue;
        // Rows registered by this apply get the port of their record.
        const LevelChecker *device = !imported && list ? list->device(j) : nullptr;
        const int port = device ? device->port() : screen.editRecords.at(j).port;
        const QStringList parts = address.split(QLatin1Char('.'));
        const QString key = QStringLiteral("%1.%2.%3.%4:%5")
                                .arg(DeviceRowCheck::octetValue(parts.value(0)))
                                .arg(DeviceRowCheck::octetValue(parts.value(1)))
                                .arg(DeviceRowCheck::octetValue(parts.value(2)))
                                .arg(DeviceRowCheck::octetValue(parts.value(3)))
                                .arg(port);
        if (keys.contains(key)) {
            screen.setPageProperty("settingok", true);
            screen.setPageProperty("settngtext", QStringLiteral("IPアドレスが重複しています"));
            emit screen.openPopup(PopupApplying);
            return false;
        }
        keys.append(key);
    }
    return true;
}

void DeviceApply::showProgress(bool readAll)
{
    emit screen.openPopup(readAll ? PopupReadout : PopupApplying);
    screen.noteProgressPopup(readAll ? PopupReadout : PopupApplying);
    screen.setPageProperty("settingok", false);
    screen.setPageProperty("settngtext", readAll ? QStringLiteral("取得中です。しばらくお待ちください。")
                                          : QStringLiteral("設定中です。しばらくお待ちください。"));
    // The window keeps drawing meanwhile; the operator's input is thrown away until the end.
    pauseWithEvents(ProgressPauseMs);
}

void DeviceApply::pauseWithEvents(int ms)
{
    QEventLoop pause;
    QTimer::singleShot(ms, &pause, &QEventLoop::quit);
    pause.exec(InputShield::waitFlags());
}

void DeviceApply::registerDevice(int deviceNo, const DeviceEditRecord &record)
{
    ApplicationModel *model = screen.app();
    if (!model)
        return;
    const quint32 address = packedAddress(record.ipAddress);
    model->addDevice(deviceNo, DeviceSettingViewModel::toCharBuffer(record.name).constData(), "", &address,
                     SettingFileText::toInt(record.inputType), DeviceSettingViewModel::toCharBufferAscii(record.settingFile).constData(),
                     SettingFileText::toInt(record.cycleInterval), DeviceSettingViewModel::toCharBuffer(record.startTime).constData(),
                     DeviceSettingViewModel::toCharBuffer(record.endTime).constData(), SettingFileText::toInt(record.wavelength),
                     RegistrationRecord::Community, record.port);
}

void DeviceApply::applyImported()
{
    ApplicationModel *model = screen.app();
    DeviceList *list = screen.devices();
    const int formerCount = list->deviceCount();
    model->stopDevices();
    QList<int> all;
    for (int i = 0; i < list->deviceCount(); ++i)
        all.append(i);
    screen.waitForWorkersToLeave(all);
    // A device whose worker is still out is kept by the list until the worker lets go.
    list->clearMonitors();
    model->deleteDevices();

    screen.savedRecords.clear();
    for (int j = 0; j + 1 < screen.editRecords.size(); ++j) {
        const DeviceEditRecord &record = screen.editRecords.at(j);
        registerDevice(j + 1, record);
        if (LevelChecker *device = list->device(list->deviceCount() - 1)) {
            device->setOptionId(true);
            device->setSerialNumber(Unknown);
            device->setMacAddress(Unknown);
            device->setFirmwareVersion(Unknown);
            device->setRequestMode(int(RequestMode::Information));
            device->setIdentityReadout(readout.id());
        }
        screen.savedRecords.append(record);
    }
    screen.savedRecords.append(DeviceEditRecord::blank(list->deviceCount() + 1));
    // The devices past the imported list are gone with their files; no row is left past it.
    for (int deviceNo = list->deviceCount() + 1; deviceNo <= DeviceSettingViewModel::MaxRows; ++deviceNo) {
        if (deviceNo <= formerCount)
            retire(deviceNo);
        else
            dropPendingPair(deviceNo);
    }
    // 500 ms apart by a timer, once this apply has ended: the window never waits for them.
    // The readout runs meanwhile; its bound starts with the last of them.
    readout.startDevicesPaced();
}

void DeviceApply::retire(int deviceNo)
{
    if (RetiredDeviceFiles *retired = screen.retiredFiles())
        retired->retire(deviceNo);
}

bool DeviceApply::isRetired(const QString &path) const
{
    const RetiredDeviceFiles *retired = screen.retiredFiles();
    return retired && retired->isRetired(path);
}

void DeviceApply::dropPendingPair(int deviceNo)
{
    const QString plan = ChannelSettingFile::filePath(deviceNo, ChannelSettingFile::Copy::Pending);
    const QString thresholds = AlertSettingFile::filePath(deviceNo, AlertSettingFile::Copy::Pending);
    if (!QFileInfo::exists(plan) && !QFileInfo::exists(thresholds))
        return;
    // A removed device's pair goes with its other files, once the registration without it
    // is written.
    if (isRetired(plan) || isRetired(thresholds))
        return;
    ChannelSettingFile::removePendingPair(deviceNo);
    screen.log(QStringLiteral("row %1 removed: its pending plan and thresholds deleted").arg(deviceNo));
}

void DeviceApply::removeClearedRows(int k)
{
    DeviceList *list = screen.devices();
    if (k <= 0)
        return;

    for (int pass = 0; pass < k; ++pass) {
        screen.editRecords.removeLast();
        const int r = screen.editRecords.size() - 1;
        // Only the last device can be the one of the row now last: the cleared rows are the
        // end of the table.
        if (r >= 0 && r < list->deviceCount() && r == list->deviceCount() - 1) {
            LevelChecker *device = list->device(r);
            if (device && list->isDeviceInUse(device)) {
                device->stopTimer();
                list->stopMeasurementAt(r);
                screen.waitForWorkersToLeave({r});
            }
            // A worker still out keeps the device alive until it lets go.
            list->removeLastDevice();
            retire(r + 1);
            if (r < screen.savedRecords.size())
                screen.savedRecords.removeAt(r);
        } else if (r >= list->deviceCount()) {
            // A row that never became a device: the plan saved for it goes with it.
            dropPendingPair(r + 1);
        }
    }
    if (!screen.editRecords.isEmpty()) {
        const int last = screen.editRecords.size() - 1;
        screen.editRecords[last] = DeviceEditRecord::blank(last + 1);
    }
    screen.rebuildTable();
    if (screen.deviceSettingModel) {
        for (int i = 0; i < list->deviceCount(); ++i) {
            const LevelChecker *device = list->device(i);
            screen.deviceSettingModel->setData(screen.deviceSettingModel->index(i),
                                        device && device->channelSettingCount() > 0 ? PlanSet : NotSet,
                                        DeviceSettingModel::SettingfileRole);
        }
    }
}

QList<int> DeviceApply::registerNewRows()
{
    DeviceList *list = screen.devices();
    QList<int> added;
    for (int j = list->deviceCount(); j + 1 < screen.editRecords.size(); ++j) {
        const DeviceEditRecord &record = screen.editRecords.at(j);
        const int before = list->deviceCount();
        registerDevice(SettingFileText::toInt(record.deviceNo), record);
        if (list->deviceCount() != before + 1)
            break;
        LevelChecker *device = list->device(before);
        device->setOptionId(true);
        device->setSerialNumber(Unknown);
        device->setMacAddress(Unknown);
        device->setFirmwareVersion(Unknown);
        device->setRequestMode(int(RequestMode::Information));
        added.append(before);
        pauseWithEvents(NewDevicePauseMs);
    }
    return added;
}

bool DeviceApply::run(bool readAll)
{
    DeviceList *list = screen.devices();
    if (!list)
        return false;
    running = true;
    const auto activeEnd = qScopeGuard([this] { running = false; });
    screen.logEnter("applySettings");
    const bool imported = screen.importPending;

    // Everything is checked before anything changes: a refused apply leaves the devices,
    // the records and the files as they were.
    if (!checkAddresses())
        return false;
    // An imported list is registered by 機種情報確認 as by 適用.
    if ((!readAll || imported) && !checkDuplicates(imported))
        return false;

    // Clicks given while its progress pop-up shows must not act on the screen it returns to.
    const InputShield inputShield;

    // This apply's readout supersedes a running one: the earlier bound must not end it
    // while this apply waits for its workers, and the replies of the passes it restarts
    // are told from its own by this id.
    readout.supersede();
    readout.stopPacedStarts();
    showProgress(readAll);
    // Devices still in a running readout keep their flag, so that its end, now this one's,
    // returns them to measurement.
    outcome.beginApply(readout.isActive());

    // Decided before anything changes.
    QVector<DeviceApplyPlan::Device> facts;
    for (int i = 0; i < list->deviceCount(); ++i) {
        const LevelChecker *device = list->device(i);
        DeviceApplyPlan::Device fact;
        fact.identityKnown = device && device->macAddress() != Unknown && device->firmwareVersion() != Unknown
                             && device->serialNumber() != Unknown;
        fact.planPending = screen.hasPendingChannelPlan(i);
        facts.append(fact);
    }
    const DeviceApplyPlan plan = DeviceApplyPlan::make(screen.editRecords, screen.savedRecords, facts, readAll, imported);

    if (imported)
        applyImported();

    removeClearedRows(plan.clearedRows);

    // The devices removed, now or by an earlier apply whose write failed, leave the
    // registration now, and their files with them (and those an earlier run could not
    // delete), before a new device can take their number; the readout's end writes it again
    // with the identities it read.
    const RetiredDeviceFiles *retired = screen.retiredFiles();
    if (retired && retired->isPending())
        screen.readoutEnd->saveRegistration();

    const int savedBefore = screen.savedRecords.size();
    const QVector<DeviceEditRecord> previouslySaved = screen.savedRecords;
    if (!imported && !plan.registered.isEmpty())
        registerNewRows();

    // The devices to restart for a readout.
    QList<int> marked;
    const int deviceCount = list->deviceCount();
    for (int i = 0; i + 1 < screen.editRecords.size() && i < deviceCount && !imported; ++i) {
        LevelChecker *device = list->device(i);
        if (!device || i >= DeviceSettingViewModel::MaxRows)
            continue;
        if (!plan.restarted.contains(i)) {
            device->setOptionId(false);
            continue;
        }
        outcome.setRestarted(i, true);
        device->setOptionId(true);
        device->stopTimer();
        list->stopMeasurementAt(i);
        marked.append(i);
    }
    if (!marked.isEmpty() && !screen.waitForWorkersToLeave(marked)) {
        for (int i : qAsConst(marked)) {
            LevelChecker *device = list->device(i);
            if (device && list->isDeviceInUse(device)) {
                outcome.setRestarted(i, false);
                device->setOptionId(false);
                noteSkipped(i);
            }
        }
        for (int i : outcome.skippedDeviceIndexes())
            marked.removeAll(i);
    }

    // Restart the marked devices with their new settings; the others take only their alert
    // window, which their worker does not read.
    for (int j = 0; j + 1 < screen.editRecords.size() && j < list->deviceCount(); ++j) {
        LevelChecker *device = list->device(j);
        if (!device)
            continue;
        const DeviceEditRecord &record = screen.editRecords.at(j);
        if (marked.contains(j)) {
            if (!readAll) {
                const quint32 address = packedAddress(record.ipAddress);
                const QString formerAddress = device->ipAddressText();
                device->setDeviceNo(j + 1);
                device->setIpAddress(&address);
                // The identity read at the former address is not this one's, whatever comes
                // of the readout.
                if (device->ipAddressText() != formerAddress) {
                    device->setSerialNumber(Unknown);
                    device->setMacAddress(Unknown);
                    device->setFirmwareVersion(Unknown);
                }
                device->setName(record.name);
                device->setInputType(SettingFileText::toInt(record.inputType));
                device->setCycleInterval(SettingFileText::toInt(record.cycleInterval));
                device->setStartTime(record.startTime);
                device->setEndTime(record.endTime);
                device->setWavelength(SettingFileText::toInt(record.wavelength));
            }
            screen.log(QStringLiteral("ThreadStart!"));
            if (device->ipAddressText() != NoAddress) {
                device->setOptionId(true);
                device->setRequestMode(int(RequestMode::Information));
                device->setIdentityReadout(readout.id());
                list->startMonitoringAt(j);
            } else {
                device->setSerialNumber(Unknown);
                device->setMacAddress(Unknown);
                device->setFirmwareVersion(Unknown);
            }
        } else if (!outcome.isSkipped(j)) {
            device->setStartTime(record.startTime);
            device->setEndTime(record.endTime);
        }
    }
    if (imported) {
        for (int i = 0; i < list->deviceCount() && i < DeviceSettingViewModel::MaxRows; ++i)
            outcome.setRestarted(i, true);
    }

    if (screen.informationListModel)
        screen.informationListModel->clear();
    if (!imported)
        readout.startBound();

    loadPlans();
    moveStoredResults();
    loadThresholds();
    screen.updateIpSetFlags();

    for (int i = 0; i < list->deviceCount(); ++i) {
        LevelChecker *device = list->device(i);
        if (!device || i >= screen.merCnModes.size())
            continue;
        const int ofdm = MerCnrTable.value(screen.merCnModes.at(i).ofdm, 0);
        const int catv = MerCnrTable.value(screen.merCnModes.at(i).catv, 0);
        // A device this apply could not reload still measures its former plan: the choice
        // waits with its files for its next start.
        if (device->isBehindSettingFiles()) {
            device->setBehindSettingFiles(ofdm, catv);
            continue;
        }
        device->setTerrestrialMerCn(ofdm);
        device->setCatvMerCn(catv);
    }

    if (imported) {
        emit screen.measurementResultModelClear();
        emit screen.makeMeasurementResultModel();
    } else {
        if (!readAll) {
            for (int j = qMax(0, savedBefore - 1); j + 1 < screen.editRecords.size() && j < list->deviceCount(); ++j)
                emit screen.makeOneMeasurementResultModel(j);
        }
        emit screen.measurementChannelReloading();
    }

    screen.readPollingSettings();

    if (!readAll) {
        for (DeviceEditRecord &record : screen.editRecords) {
            if (record.ipAddress == QLatin1String("..."))
                record.ipAddress = DeviceEditRecord::blankAddress();
        }
        screen.savedRecords = screen.editRecords;
        // A skipped device did not take its row: the next apply must see the change again.
        for (int i : outcome.skippedDeviceIndexes()) {
            if (i + 1 < previouslySaved.size() && i < screen.savedRecords.size())
                screen.savedRecords[i] = previouslySaved.at(i);
        }
    }

    QList<bool> pending;
    for (int i = 0; i < list->deviceCount(); ++i) {
        const LevelChecker *device = list->device(i);
        pending.append(device && device->optionId());
    }
    readout.setPending(pending);
    if (!readout.hasPending() && !readout.isStartingDevices()) {
        // Nothing to read: the readout ends with the apply, which writes the registration
        // and ends the pop-up.
        screen.readoutEnd->run();
    }

    screen.ipAddressError = false;
    screen.importPending = false;
    screen.merCnChanged = false;
    if (!readAll) {
        WorkLogEntry entry;
        entry.screenId = ScreenDeviceSetting;
        DeviceSettingViewModel::writeWorkLog(entry, WorkLogSettingsApplied);
    }
    screen.logLeave("applySettings");
    return true;
}

void DeviceApply::loadPlans()
{
    DeviceList *list = screen.devices();
    if (!list)
        return;
    screen.logEnter("MeasurementChannelSettingFileRead");
    outcome.clearFailedPairs();
    for (int i = 0; i < list->deviceCount(); ++i) {
        // A device whose worker is still out keeps its plan; its pending plan waits.
        if (outcome.isSkipped(i))
            continue;
        // A removed device's pair is not the new device's of its number.
        if (isRetired(ChannelSettingFile::filePath(i + 1, ChannelSettingFile::Copy::Pending))
            || isRetired(AlertSettingFile::filePath(i + 1, AlertSettingFile::Copy::Pending)))
            continue;
        // Plan and thresholds go into service together or not at all; a pair that cannot
        // stays pending, and the device keeps measuring with its committed pair.
        if (!ChannelSettingFile::promotePendingPair(i + 1)) {
            screen.log(QStringLiteral("device %1: pending plan and thresholds cannot be put into service").arg(i + 1),
                LogError);
            outcome.addFailedPair(i + 1);
        }
    }
    for (int i = 0; i < list->deviceCount(); ++i) {
        LevelChecker *device = list->device(i);
        if (!device || outcome.isSkipped(i))
            continue;
        const int deviceNo = i + 1;
        if (isRetired(ChannelSettingFile::filePath(deviceNo))) {
            screen.log(DevicePlanLoader::retiredPlanText(deviceNo));
            continue;
        }
        bool named = false;
        if (!DevicePlanLoader::loadPlan(device, deviceNo, DevicePlanLoader::Naming::PlanWithChannels, &named)) {
            screen.log(DevicePlanLoader::planErrorText(deviceNo));
            continue;
        }
        if (named && screen.deviceSettingModel)
            screen.deviceSettingModel->setData(screen.deviceSettingModel->index(i), PlanSet, DeviceSettingModel::SettingfileRole);
    }
    screen.logLeave("MeasurementChannelSettingFileRead");
}

void DeviceApply::moveStoredResults()
{
    ApplicationModel *model = screen.app();
    DeviceList *list = screen.devices();
    if (!model || !list)
        return;
    screen.logEnter("ResultsLogUpdate");
    for (int i = 0; i < list->deviceCount(); ++i) {
        LevelChecker *device = list->device(i);
        if (device && !outcome.isSkipped(i))
            device->moveStoredResultsToChannelSettings(model->maxChannelCount());
    }
}

void DeviceApply::loadThresholds()
{
    DeviceList *list = screen.devices();
    if (!list)
        return;
    screen.logEnter("AlertSettingFileRead");
    // The pending thresholds went into service with their plan.
    for (int i = 0; i < list->deviceCount(); ++i) {
        LevelChecker *device = list->device(i);
        if (!device || outcome.isSkipped(i))
            continue;
        const int deviceNo = i + 1;
        if (isRetired(AlertSettingFile::filePath(deviceNo))) {
            screen.log(DevicePlanLoader::retiredThresholdsText(deviceNo));
            continue;
        }
        if (!DevicePlanLoader::loadThresholds(device, deviceNo))
            screen.log(DevicePlanLoader::thresholdsErrorText(deviceNo));
    }
    screen.logLeave("AlertSettingFileRead");
}
