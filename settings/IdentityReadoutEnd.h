#pragma once

class DeviceApplyOutcome;
class DeviceSettingViewModel;
class IdentityReadout;
class InformationListModel;

// The end of the device setting screen's identity readout: stops the devices the apply
// restarted for it, returns them to measuring, names the devices whose identity was not
// read, writes "DeviceRegistSetting.csv" (and deletes the files of devices removed since a
// failed write) and ends its operation's pop-up.
// It reports through the screen's page and log, so that its lines keep the screen's name.
class IdentityReadoutEnd
{
public:
    IdentityReadoutEnd(DeviceSettingViewModel &screen, IdentityReadout &readout, DeviceApplyOutcome &outcome,
                       InformationListModel *identities);

    // The end as an operation of the gate. Due inside another operation's wait, it runs
    // after it, unless an apply begun meanwhile has superseded the readout it was due for.
    // Once the close has begun, the readout only stops: the close stops every device and
    // writes the registration itself.
    void request();
    bool isRunning() const { return running; }

    // Ends the readout now; the caller has passed the operation gate.
    void run();
    // Writes the registration file from the devices and refills the identity list, then
    // ends the operation's pop-up with what came of it. False (logged, shown on screen)
    // when the file could not be written.
    bool writeRegistration();
    // Writes the registration file from the devices, refills the identity list and deletes
    // the files of the devices removed since; false (logged) when the file could not be
    // written or is not this run's to write, and then the removed devices keep their files.
    bool saveRegistration();
    // Deletes what is left of the removed devices' files; a written registration without
    // them comes first. A file that cannot be deleted is logged, named in the end text and
    // tried again next time, in this run or a later one.
    void removeRetiredDeviceFiles();

private:
    DeviceSettingViewModel &screen;
    IdentityReadout &readout;
    DeviceApplyOutcome &outcome;
    InformationListModel *identities;
    bool running = false;
};
