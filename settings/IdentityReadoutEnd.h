#pragma once

class DeviceApplyOutcome;
class DeviceSettingViewModel;
class IdentityReadout;
class InformationListModel;

// The end of the device setting screen's identity readout: stops the devices the apply
// restarted for it, returns them to measuring, names the devices whose identity was not
// read, writes "DeviceRegistSetting.csv" and then deletes the files of removed devices.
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
    // Writes the registration file from the devices and refills the identity list. False
    // (logged, shown on the page) when the file could not be written.
    bool writeRegistration();

private:
    void removeRetiredDeviceFiles();

    DeviceSettingViewModel &screen;
    IdentityReadout &readout;
    DeviceApplyOutcome &outcome;
    InformationListModel *identities;
    bool running = false;
};
