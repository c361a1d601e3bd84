#pragma once

#include "screens/AbstractViewModel.h"
#include "settings/DeviceApplyOutcome.h"
#include "settings/DeviceEditRecord.h"
#include "settings/IdentityReadout.h"
#include "settings/MerCnPair.h"

#include <QByteArray>
#include <QList>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QVector>

#include <functional>
#include <memory>

class ConnectionTest;
class DeviceApply;
class DeviceList;
class DeviceListTransfer;
class IdentityReadoutEnd;
class DeviceSettingModel;
class InformationListModel;
class OperationGate;
class RetiredDeviceFiles;

// The device registration screen: a working copy of the device table (editRecords),
// mirrored row by row into "deviceSettingModel", edited by row and bulk actions of the page;
// the apply brings the device list into line with it and reads the identity of the devices
// it restarted, and the end of that readout writes "DeviceRegistSetting.csv". This class
// keeps the page's side (wiring, edits, pop-ups, messages); the apply (DeviceApply), the
// readout (IdentityReadout), its end (IdentityReadoutEnd) and the list's import and export
// (DeviceListTransfer) run in classes of their own, and the slots and operations the page,
// the devices and the other screens know by name forward to them.
//
// Everything runs in the GUI thread. A device's registration, lists and settings are
// changed only after its worker has been stopped and seen out of its loop; a device whose
// worker does not leave is skipped and named to the operator. Devices that keep measuring
// through an apply get their plan swapped whole (LevelChecker::replaceChannelSettings).
//
// The apply and the readout's end are operations of the application's OperationGate: one
// begun while another operation waits for its workers (a readout's end due inside an
// apply, an apply inside a details save, a reply inside the close) runs after it instead.
// An apply supersedes the running readout's bound; the close ends the readout without
// restarting anything. The devices of an applied import are started one by one by a timer.
class DeviceSettingViewModel : public AbstractViewModel
{
    Q_OBJECT
public:
    // The table shows at most this many rows; the screen handles at most this many devices.
    static constexpr int MaxRows = 50;
    static constexpr int DefaultReadoutBoundMs = IdentityReadout::DefaultBoundMs;

    DeviceSettingViewModel(ScreenId screenId, ApplicationModel *applicationModel, QObject *parent = nullptr);
    ~DeviceSettingViewModel() override;

    void resume() override;
    void suspend() override;
    void createConnection(QObject *page, QObject *frame) override;
    void activate() override;
    void deactivate() override;
    void checkChangeDialog() override;

    // The apply; false when it was refused (an invalid or a duplicate address), and then
    // nothing has changed.
    bool applySettings(bool readAll);
    void endInformationReadout();

    // Apply helpers, in the order the apply runs them.
    bool hasPendingChannelPlan(int deviceIndex) const;
    void MeasurementChannelSettingFileRead();
    void ResultsLogUpdate();
    void AlertSettingFileRead();
    void updateIpSetFlags();
    void readPollingSettings();
    // Writes the registration file from the devices and refills the identity list. False
    // (logged, shown on the page) when the file could not be written.
    bool DeviceListFileWrite();

    // Whether this run may write the registration: it must have read it at start (or found
    // none) and hold the single-instance lock. The frame tells; without it, the run may.
    void setRegistrationOwner(std::function<bool()> owns) { registrationOwner = std::move(owns); }
    bool ownsRegistration() const { return !registrationOwner || registrationOwner(); }
    // The removed devices' files still to be deleted, and their deletion once a registration
    // without them has been written (by the close too).
    RetiredDeviceFiles *retiredFiles() const;
    void removeRetiredDeviceFiles();

    void restoreSavedRecords();

    // State the page and the tests look at.
    QVector<DeviceEditRecord> currentEditRecords() const { return editRecords; }
    QVector<DeviceEditRecord> currentSavedRecords() const { return savedRecords; }
    QVector<MerCnPair> currentMerCnModes() const { return merCnModes; }
    QList<bool> currentInformationPending() const;
    bool isReadoutRunning() const;
    // An apply or a readout's end of this screen runs or waits for its turn, or the devices
    // of an applied import are still being started.
    bool isOperationRunning() const;
    bool hasIpAddressError() const { return ipAddressError; }
    bool isImportPending() const { return importPending; }
    bool isMerCnChanged() const { return merCnChanged; }
    // Device numbers that the last apply or readout end had to leave alone because their
    // worker did not leave its loop.
    QList<int> skippedDevices() const { return outcome.skippedDeviceNos(); }

    // Replaces the table's rows with records, numbered afresh (at most MaxRows), and marks
    // the import pending: nothing reaches the devices before the apply.
    void setImportedRecords(const QVector<DeviceEditRecord> &records);

    // The bound of an identity readout; tests shorten it.
    void setReadoutBoundMs(int ms);
    int readoutBound() const;

    // Texts as the device list takes them (UTF-8); a plan file name only when it is ASCII.
    static QByteArray toCharBuffer(const QString &text);
    static QByteArray toCharBufferAscii(const QString &text);

    // The work-history line of a change to the device of this table row.
    static void writeDeviceLog(int row, WorkLogKind kind);

    // The screen's device list, operation gate, log and page, for the classes that run its
    // operations.
    DeviceList *devices() const;
    OperationGate *operationGate() const;
    using AbstractViewModel::log;
    using AbstractViewModel::logEnter;
    using AbstractViewModel::logLeave;
    using AbstractViewModel::setPageProperty;
    using AbstractViewModel::waitForWorkersToLeave;

    // The progress pop-up an operation opened is its own while the page shows it and no
    // other pop-up has been opened since: its end writes its text there and nowhere else.
    void noteProgressPopup(int number);
    bool ownsProgressPopup() const;
    int progressPopupNumber() const { return progressNumber; }
    // The text that ends an operation: into its own progress pop-up when it still shows,
    // otherwise, when it tells of a failure, in a pop-up of its own as soon as the screen
    // shows none (at once, when the operator closes the one on show, or on return).
    void showEndText(const QString &text, bool failure);

signals:
    void transWindow(QVariant screen);
    void dataPassDeviceData(int deviceNo, QString name, ScreenId screenId);
    void dataPassMerCnr(int deviceNo, QString ofdm, QString catv, bool changed);
    void makeMeasurementResultModel();
    void makeOneMeasurementResultModel(int index);
    void measurementResultModelClear();
    void measurementChannelReloading();
    void openPopup(QVariant popupNumber);
    void setResponseValueEnd(bool notification);
    void changeHomeDialog();

public slots:
    void onInformationResponse(uint index, QString response);
    void timeoutthread();
    void onChangeDestroy();
    void onChangeDialogScaleNotify(double scale);
    void onDataPassMerCnr(int deviceNo, QString ofdm, QString catv, bool changed);
    // Shows what waits for the screen to show no pop-up.
    void showHeldPopups();

    void onButtonClicked(QString button) override;
    void onRowButtonClicked(QString button, QString buttonvalue, int rowvalue) override;
    void onTimeChangeButtonClicked(QString button, QString starttime, QString endtime, int row) override;

private:
    // The apply works on the table's working and saved copies.
    friend class DeviceApply;

    enum class Family { InputType, Cycle, Wavelength };

    void fillFromDevices();
    int shownRowCount() const;
    bool validRow(int row) const;
    void appendBlankTableRow();

    // Row edits.
    void rowCheckChange(const QString &value, int row);
    void allCheckChange(const QString &value);
    void inputNameRowChaneg(const QString &value, int row);
    void inputIpaddrRowChange(const QString &value, int row);
    void addEmptyRow(int row);
    void changeFamily(Family family, const QString &value, int row);
    void rowChangeFamily(Family family, const QString &value, int row);
    void allChangeFamily(Family family, const QString &value);
    void checkChangeFamily(Family family, const QString &value);
    void allChangeValidTime(const QString &start, const QString &end);
    void checkChangeValidTime(const QString &start, const QString &end);
    void rowChangeValidTime(const QString &start, const QString &end, int row);
    void setValidTime(int row, const QString &start, const QString &end);
    void openValidTimeRow(int row);
    void openChannelSetting(int row);
    void connectionTest(int row);
    void onConnectionTestFinished(bool success);

    // Apply steps.
    void matchTicksToPage();
    void rebuildTable();
    // A connection-test verdict waits while the apply's progress pop-up cannot be closed.
    bool progressPopupHeld() const;
    void showHeldVerdict();
    bool showHeldEndText();

    bool importPending = false;
    QStringList hourTexts;
    QStringList minuteTexts;
    bool ipAddressError = false;
    QVector<DeviceEditRecord> editRecords;
    QVector<DeviceEditRecord> savedRecords;
    QVector<MerCnPair> merCnModes;
    bool merCnChanged = false;
    DeviceSettingModel *deviceSettingModel = nullptr;
    InformationListModel *informationListModel = nullptr;
    IdentityReadout *readout = nullptr;
    DeviceApplyOutcome outcome;
    std::unique_ptr<DeviceApply> apply;
    std::unique_ptr<IdentityReadoutEnd> readoutEnd;
    std::unique_ptr<DeviceListTransfer> transfer;
    ConnectionTest *connectionTester = nullptr;
    // The pop-up of a connection test that ended while the progress pop-up was up.
    int heldVerdict = 0;
    // Counts the pop-ups the screen opened; the progress pop-up is known by its count.
    quint64 popupsOpened = 0;
    quint64 progressToken = 0;
    int progressNumber = 0;
    QPointer<QObject> progressPage;
    // A failure an operation's end could not show in its own pop-up.
    QString heldEndText;
    std::function<bool()> registrationOwner;
};
