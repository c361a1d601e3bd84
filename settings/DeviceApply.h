#pragma once

#include <QList>
#include <QString>

class DeviceApplyOutcome;
class DeviceSettingViewModel;
class IdentityReadout;
struct DeviceEditRecord;

// The apply of the device setting screen: checks the edited rows, then brings the device
// list into line with them (registers, removes, stops, readdresses and restarts devices,
// puts pending plans into service) and starts the identity readout of the devices it
// restarted. It works on the screen's records and reports through the screen's page,
// pop-ups and log, so that its lines keep the screen's name.
class DeviceApply
{
public:
    DeviceApply(DeviceSettingViewModel &screen, IdentityReadout &readout, DeviceApplyOutcome &outcome);

    // The apply as an operation of the gate: begun inside another operation's wait, or while
    // work waits for its turn, it runs after them and counts as done for its caller. False
    // when it was refused (an invalid or a duplicate address, the close), and then nothing
    // has changed.
    bool request(bool readAll);
    // An apply runs or waits for its turn.
    bool isBusy() const { return running || queued > 0; }

    // Runs the apply now; false when it was refused, and then nothing has changed.
    bool run(bool readAll);

    // The apply's file steps, logged under the screen's operation names: every pending plan
    // and thresholds put into service and each device's committed plan loaded, the stored
    // results moved onto the new plans, the committed thresholds loaded. Devices whose
    // worker did not leave its loop are left alone.
    void loadPlans();
    void moveStoredResults();
    void loadThresholds();

private:
    bool checkAddresses();
    bool checkDuplicates(bool imported);
    void showProgress(bool readAll);
    // Lets everything but user input through for ms, so that a pop-up is drawn.
    void pauseWithEvents(int ms);
    void registerDevice(int deviceNo, const DeviceEditRecord &record);
    void applyImported();
    void removeClearedRows(int clearedRows);
    void dropPendingPair(int deviceNo);
    // Notes the files of a removed device's number, to go once the registration is written.
    void retire(int deviceNo);
    // Whether the file at path is one a removed device left.
    bool isRetired(const QString &path) const;
    QList<int> registerNewRows();
    void noteSkipped(int deviceIndex);

    DeviceSettingViewModel &screen;
    IdentityReadout &readout;
    DeviceApplyOutcome &outcome;
    bool running = false;
    int queued = 0;
};
