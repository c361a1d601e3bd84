/*
 * Builds the main window's screen table and one view model per screen, wires the screens, the
 * response handler and itself together from a table of signature strings, and switches the current
 * view model as the main view reports screens opening and closing. The screens list and the
 * viewModels list are filled in the same order, so one index from screenIndex addresses both;
 * objectFor, viewModelOf and showScreen depend on that. The constructor makes the cross
 * connections, then main hands over the QML root through createConnection and calls
 * openFirstScreen. The close runs through the application's operation gate:
 * closeAfterRunningOperation, then closeDevices, which stops measuring devices and writes the
 * registration only when ownsRegistration allows it, then closeFinished.
 */
#include "app/MainFrameViewModel.h"

#include "core/MeasureResultModel.h"
#include "core/OperationGate.h"
#include "core/ScreenUpdateValue.h"
#include "core/SharedTypes.h"
#include "core/SystemLog.h"
#include "monitor/ApplicationModel.h"
#include "monitor/DeviceList.h"
#include "monitor/LevelChecker.h"
#include "monitor/NotifyResponse.h"
#include "platform/PlatformPaths.h"
#include "screens/Attributes.h"
#include "screens/HomeViewModel.h"
#include "screens/MeasurementResultIndividualViewModel.h"
#include "screens/MeasurementResultViewModel.h"
#include "settings/ChannelDetailsViewModel.h"
#include "settings/ChannelSettingViewModel.h"
#include "settings/DeviceSettingViewModel.h"
#include "settings/SystemSettingViewModel.h"
#include "storage/RegistrationFile.h"

#include <QDesktopServices>
#include <QElapsedTimer>
#include <QUrl>
#include <QVector>
#include <QWindow>

namespace {

// Pseudo names in the cross-connection table: objectFor maps them to this object and to the
// response handler rather than to a screen.
const char *const Frame = "MainFrame";
const char *const Response = "NotifyResponse";

// Fixed absolute path of the manual; the help button converts it with PlatformPaths::toLocal
// before opening it, and manualCommandLine quotes it for the log.
const QString ManualPath = QStringLiteral("C:\\VELMORA\\NRT52\\NRT52 WEB MAN_Ver6.0.pdf");

// Prefixes the signature the way Qt's SIGNAL() macro does, so a signature kept as plain text can
// be passed to the string-based connect and disconnect.
QByteArray signalCode(const char *signature)
{
    return QByteArray("2") + signature;
}

// Prefixes the signature the way Qt's SLOT() macro does, for the receiving side of the same calls.
QByteArray slotCode(const char *signature)
{
    return QByteArray("1") + signature;
}

} // namespace

// Each row names a sender, a signal signature, a receiver and a slot signature, with names taken
// from the screen table or the two pseudo names. Qt matches the signatures only at connect time,
// so a mistyped signature is not caught by the compiler and its row simply stays unconnected. One
// signal may fill several rows, one per receiver: changeDialogScaleNotify, for example, reaches
// all seven screens.
const QList<MainFrameViewModel::CrossConnection> &MainFrameViewModel::crossConnections()
{
    static const QList<CrossConnection> table {
        {Response, "setResponseValueEnd(int, int)", Response, "onSetResponseValueEnd(int, int)"},
        {Response, "setResponseValueEnd(int, int)", "ResultIndividual", "onSetResponseValueEnd(int, int)"},
        {Response, "screenUpdate(QString, ScreenUpdateValue)", "MeasurementResult",
         "onScreenUpdate(QString, ScreenUpdateValue)"},
        {"MeasurementResult",
         "dataPassChannelData(int, BandTabIndex, QString, int, MeasureResultModel*, QString, bool, bool)",
         "ResultIndividual",
         "onDataPassChannelData(int, BandTabIndex, QString, int, MeasureResultModel*, QString, bool, bool)"},
        {"MeasurementResult", "dataPassDeviceData(int, QString, ScreenId)", "ChannelSetting",
         "onDataPassDeviceData(int, QString, ScreenId)"},
        {"ChannelSetting", "dataPassScreenData(int, QString, ScreenId)", "ChannelDetails",
         "onDataPassScreenData(int, QString, ScreenId)"},
        {"DeviceSetting", "dataPassDeviceData(int, QString, ScreenId)", "ChannelSetting",
         "onDataPassDeviceData(int, QString, ScreenId)"},
        {"DeviceSetting", "makeMeasurementResultModel()", Response, "onMakeMeasurementResultModel()"},
        {"DeviceSetting", "makeOneMeasurementResultModel(int)", Response, "onMakeOneMeasurementResultModel(int)"},
        {"DeviceSetting", "measurementResultModelClear()", Response, "onMeasurementResultModelClear()"},
        {"DeviceSetting", "measurementChannelReloading()", Response, "onMeasurementChannelReloading()"},
        {"ChannelDetails", "measurementChannelReloading()", Response, "onMeasurementChannelReloading()"},
        {"MeasurementResult", "measurementChannelReloading()", Response, "onMeasurementChannelReloading()"},
        {"DeviceSetting", "changeHomeDialog()", Frame, "onChangeHomeDialog()"},
        {"ChannelSetting", "changeHomeDialog()", Frame, "onChangeHomeDialog()"},
        {"ChannelDetails", "changeHomeDialog()", Frame, "onChangeHomeDialog()"},
        {"SystemSetting", "changeHomeDialog()", Frame, "onChangeHomeDialog()"},
        {"MeasurementResult", "measurementStartSet(int, int)", Response, "onMeasurementStartSet(int, int)"},
        {"MeasurementResult", "checkBoxChange(int, bool, int)", Response, "onCheckBoxChange(int, bool, int)"},
        {"MeasurementResult", "displayChange(int)", Response, "onDisplayChange(int)"},
        {"MeasurementResult", "listCountUpdate()", Response, "onListCountUpdate()"},
        {"MeasurementResult", "statusPopupCheckBoxChange(int, bool, int)", Response,
         "onStatusPopupCheckBoxChange(int, bool, int)"},
        {"MeasurementResult", "deviceNoSort(int)", Response, "onDeviceNoSort(int)"},
        {"MeasurementResult", "statusSort(int)", Response, "onStatusSort(int)"},
        {"MeasurementResult", "deviceStatusColorUpdate(int)", Response, "onDeviceStatusColorUpdate(int)"},
        {"MeasurementResult", "statusTextColorChange()", Response, "onStatusTextColorChange()"},
        {"MeasurementResult", "focusChange(int, int, bool)", Response, "onFocusChange(int, int, bool)"},
        {"MeasurementResult", "checkBoxClicked(int)", Response, "onCheckBoxClicked(int)"},
        {"MeasurementResult", "allCheckBoxClicked(int)", Response, "onAllCheckBoxClicked(int)"},
        {"MeasurementResult", "statusPopupCheckBoxClicked(int)", Response, "onStatusPopupCheckBoxClicked(int)"},
        {"MeasurementResult", "statusPopupAllCheckBoxClicked(int)", Response,
         "onStatusPopupAllCheckBoxClicked(int)"},
        {"MeasurementResult", "statusErrorReset(int)", Response, "onStatusErrorReset(int)"},
        {"MeasurementResult", "statusPopupSelectChannelInfo(QString, QString, QString)", Response,
         "onStatusPopupSelectChannelInfo(QString, QString, QString)"},
        {Frame, "changeDialogScaleNotify(double)", "Home", "onChangeDialogScaleNotify(double)"},
        {Frame, "changeDialogScaleNotify(double)", "MeasurementResult", "onChangeDialogScaleNotify(double)"},
        {Frame, "changeDialogScaleNotify(double)", "DeviceSetting", "onChangeDialogScaleNotify(double)"},
        {Frame, "changeDialogScaleNotify(double)", "ChannelSetting", "onChangeDialogScaleNotify(double)"},
        {Frame, "changeDialogScaleNotify(double)", "ChannelDetails", "onChangeDialogScaleNotify(double)"},
        {Frame, "changeDialogScaleNotify(double)", "ResultIndividual", "onChangeDialogScaleNotify(double)"},
        {Frame, "changeDialogScaleNotify(double)", "SystemSetting", "onChangeDialogScaleNotify(double)"},
        {"Home", "windowCloseNotify(bool)", Frame, "onWindowCloseNotify(bool)"},
        {"DeviceSetting", "dataPassMerCnr(int, QString, QString, bool)", "ChannelSetting",
         "onDataPassMerCnr(int, QString, QString, bool)"},
        {"ChannelSetting", "dataPassMerCnr(int, QString, QString, bool)", "ChannelDetails",
         "onDataPassMerCnr(int, QString, QString, bool)"},
        {"ChannelDetails", "dataPassMerCnr(int, QString, QString, bool)", "ChannelSetting",
         "onDataPassMerCnr(int, QString, QString, bool)"},
        {"ChannelDetails", "dataPassMerCnr(int, QString, QString, bool)", "DeviceSetting",
         "onDataPassMerCnr(int, QString, QString, bool)"},
    };
    return table;
}

namespace {
// Objects meant to live until the process ends, held where leak checkers see them.
void keepUntilExit(QObject *object)
{
    // Allocated once and never freed, so every object appended stays reachable until the process
    // ends.
    static auto *kept = new QVector<QObject *>;
    kept->append(object);
}
}

MainFrameViewModel::MainFrameViewModel(ApplicationModel *applicationModel, QObject *window, QObject *parent)
    : QObject(parent)
    , window(window)
    , applicationModel(applicationModel)
{
    attributesObject = new Attributes(this);
    // The system log is taken only when a model of the right type was given; otherwise it stays
    // null and goes to the response handler as null.
    systemLog = app() ? SystemLog::instance() : nullptr;
    setObjectName(QStringLiteral("MainFrameViewModel"));

    // The cross connections name these types in their signatures.
    qRegisterMetaType<BandTabIndex>("BandTabIndex");
    qRegisterMetaType<ScreenId>("ScreenId");
    qRegisterMetaType<MeasureResultModel *>("MeasureResultModel*");
    qRegisterMetaType<ScreenUpdateValue>("ScreenUpdateValue");

    // The home view model loads the devices: every later view model finds them.
    viewModels.append(new HomeViewModel(ScreenHome, applicationModel, this));
    // The append order must match the screens table below: index i in both lists is the same
    // screen, and index 0 must be Home for openFirstScreen.
    viewModels.append(new MeasurementResultViewModel(ScreenMeasurementResult, applicationModel, this));
    auto *deviceSetting = new DeviceSettingViewModel(ScreenDeviceSetting, applicationModel, this);
    // The screen writes the registration at the end of its readouts: by the close's rule.
    deviceSetting->setRegistrationOwner([this] { return ownsRegistration(); });
    viewModels.append(deviceSetting);
    viewModels.append(new ChannelSettingViewModel(ScreenChannelSetting, applicationModel, this));
    viewModels.append(new ChannelDetailsViewModel(ScreenChannelDetails, applicationModel, this));
    viewModels.append(new MeasurementResultIndividualViewModel(ScreenResultIndividual, applicationModel, this));
    viewModels.append(new SystemSettingViewModel(ScreenSystemSetting, applicationModel, this));

    // screenIndex matches by name, so each name used in crossConnections or in viewModelOf must
    // appear here exactly as written.
    screens = {
        {ScreenHome, QStringLiteral("Home"), QStringLiteral("Home"), QStringLiteral("Home.qml")},
        {ScreenMeasurementResult, QStringLiteral("測定結果"), QStringLiteral("MeasurementResult"),
         QStringLiteral("MeasurementResult.qml")},
        {ScreenDeviceSetting, QStringLiteral("機器設定"), QStringLiteral("DeviceSetting"),
         QStringLiteral("DeviceSetting.qml")},
        {ScreenChannelSetting, QStringLiteral("チャンネル設定"), QStringLiteral("ChannelSetting"),
         QStringLiteral("ChannelSetting.qml")},
        {ScreenChannelDetails, QStringLiteral("チャンネル詳細"), QStringLiteral("ChannelDetails"),
         QStringLiteral("ChannelDetails.qml")},
        {ScreenResultIndividual, QStringLiteral("個別一覧"), QStringLiteral("ResultIndividual"),
         QStringLiteral("MeasurementResultIndividual.qml")},
        {ScreenSystemSetting, QStringLiteral("システム設定"), QStringLiteral("SystemSetting"),
         QStringLiteral("SystemSetting.qml")},
    };

    // Lives until the process ends: replies may still be queued to it when this object goes.
    notifyResponse = new NotifyResponse(applicationModel, systemLog, nullptr);
    // Created with no parent and handed to keepUntilExit, so deleting this object does not delete
    // the handler.
    keepUntilExit(notifyResponse);

    // Made last: objectFor needs both the view models and the response handler, and a row whose
    // object is still missing would be skipped.
    connectAll(true);
}

MainFrameViewModel::~MainFrameViewModel()
{
    // Disconnects before the lists are cleared: objectFor finds the screens through screens and
    // viewModels, so after the clear every screen row would be skipped and left connected.
    connectAll(false);
    // Clearing drops only the pointers held in the lists.
    screens.clear();
    viewModels.clear();
}

QObject *MainFrameViewModel::objectFor(const char *name) const
{
    // Compared as C strings; any other name goes through screenIndex, and an unknown one gives -1,
    // for which value() returns nullptr.
    if (qstrcmp(name, Frame) == 0)
        return const_cast<MainFrameViewModel *>(this);
    if (qstrcmp(name, Response) == 0)
        return notifyResponse;
    return viewModels.value(screenIndex(QString::fromLatin1(name)), nullptr);
}

void MainFrameViewModel::connectAll(bool connecting)
{
    // The same table serves the constructor's connect and the destructor's disconnect, so each row
    // connected is also disconnected.
    for (const CrossConnection &row : crossConnections()) {
        QObject *sender = objectFor(row.sender);
        QObject *receiver = objectFor(row.receiver);
        if (!sender || !receiver)
            continue;
        if (connecting)
            connect(sender, signalCode(row.signal).constData(), receiver, slotCode(row.slot).constData());
        else
            disconnect(sender, signalCode(row.signal).constData(), receiver, slotCode(row.slot).constData());
    }
}

ApplicationModel *MainFrameViewModel::app() const
{
    // Yields null when no model was given or it is of another type; each slot returns early on
    // null.
    return qobject_cast<ApplicationModel *>(applicationModel);
}

void MainFrameViewModel::log(const QString &message, int level) const
{
    // Messages carry objectName as their source; without a model they are dropped.
    if (ApplicationModel *model = app())
        model->log(objectName(), message, level);
}

void MainFrameViewModel::createConnection(QObject *root)
{
    // Stored even when null; being a QPointer it also reads as null once the root object is
    // destroyed, which onWindowCloseNotify checks.
    this->root = root;
    if (!root)
        return;
    // String-based connects, since the root is reached only as a QObject and its signals and slots
    // are resolved through its meta-object at runtime.
    connect(root, SIGNAL(open(QString)), this, SLOT(onOpen(QString)));
    connect(root, SIGNAL(close(QString)), this, SLOT(onClose(QString)));
    connect(root, SIGNAL(buttonClicked(QString)), this, SLOT(onButtonClicked(QString)));
    connect(root, SIGNAL(homeButtonCliecked()), this, SLOT(onHomeButtonClicked()));
    // Both changeHomeDialog and changeHomeDialogNotify end in the root's onChangeHomeDialog.
    connect(this, SIGNAL(changeHomeDialog()), root, SLOT(onChangeHomeDialog()));
    connect(this, SIGNAL(changeHomeDialogNotify()), root, SLOT(onChangeHomeDialog()));
    // Before the quit: a page left half built when the window goes is never freed.
    connect(this, SIGNAL(closeFinished()), root, SLOT(finishPageMaking()));
    connect(root, SIGNAL(scaleButtonClicked(double)), this, SLOT(onScaleButtonClicked(double)));
}

void MainFrameViewModel::showScreen(int index)
{
    // The index must be valid in both lists: openFirstScreen passes 0 after checking the list is
    // not empty, onOpen passes it only after checking it is not -1.
    currentView = viewModels.at(index);
    const ScreenEntry &entry = screens.at(index);
    currentView->setQmlPath(entry.qmlFile);
    // The take-over is cleared before the new path and view model are set, and handed to the view
    // model only after them, so it gets the take-over as it stands for the new screen.
    attributesObject->clearTakeOver();
    attributesObject->setQmlPath(entry.qmlFile);
    attributesObject->setViewModel(QVariant::fromValue(currentView));
    currentView->setTakeOver(attributesObject->takeOver());
}

void MainFrameViewModel::openFirstScreen()
{
    ApplicationModel *model = app();
    if (!model || viewModels.isEmpty())
        return;
    showScreen(0);
    // The QML page is looked up by the screen's name; if it is missing, the view model is current
    // but gets no connection, activate or resume.
    QObject *page = model->findQmlObject(screens.at(0).name);
    if (!page)
        return;
    // Order kept in onOpen as well: connect to the page, then activate, then resume.
    currentView->createConnection(page, this);
    currentView->activate();
    currentView->resume();
}

void MainFrameViewModel::onOpen(QString screenName)
{
    ApplicationModel *model = app();
    if (!model)
        return;
    log(QStringLiteral("Open: %1").arg(screenName));
    // Set before the name is checked, so an unknown name still makes the current view the previous
    // one while the current view stays unchanged.
    previousView = currentView;
    const int index = screenIndex(screenName);
    if (index < 0) {
        log(QStringLiteral("%1 is not found").arg(screenName), LogError);
        return;
    }
    showScreen(index);
    QObject *page = model->findQmlObject(screens.at(index).name);
    if (!page) {
        log(QStringLiteral("Current view is undefined"), LogError);
        return;
    }
    currentView->createConnection(page, this);
    currentView->activate();
    currentView->resume();
}

void MainFrameViewModel::onClose(QString screenName)
{
    if (!app())
        return;
    // Acts on the current view model whatever name is passed; the name serves only the log.
    // Suspend and deactivate come in the reverse of the open's activate and resume.
    if (!currentView) {
        log(QStringLiteral("Current view is unsettled"), LogError);
        return;
    }
    currentView->suspend();
    currentView->deactivate();
    log(QStringLiteral("Close: %1").arg(screenName));
}

QString MainFrameViewModel::manualCommandLine()
{
    // Gives the command and the path, each in double quotes; the help button only logs it, it
    // never runs it.
    return QStringLiteral("\"Explorer.exe\" \"%1\"").arg(ManualPath);
}

void MainFrameViewModel::onButtonClicked(QString button)
{
    if (!app())
        return;
    // Only "help" and "closewindow" act; any other button name is ignored.
    if (button == QLatin1String("help")) {
        log(QStringLiteral("ヘルプ"));
        // The manual is opened by the desktop's viewer for PDF files.
        const QUrl manual = QUrl::fromLocalFile(PlatformPaths::toLocal(ManualPath));
        // On failure both an error line and the command line are logged, so the path can be opened
        // by hand.
        if (!QDesktopServices::openUrl(manual)) {
            log(QStringLiteral("ヘルプ　エラー"));
            log(manualCommandLine());
        }
    } else if (button == QLatin1String("closewindow")) {
        closeAfterRunningOperation();
    }
}

// The registration is this run's to write only when it took the single-instance lock and
// loaded the file (or found none): otherwise a registration of no devices would replace the
// one of the instance that holds the lock, or a file this run never read.
bool MainFrameViewModel::ownsRegistration() const
{
    const auto *home = qobject_cast<HomeViewModel *>(viewModelOf(QStringLiteral("Home")));
    // For example, with appPlayNg false, the lock taken and the file read, this returns true; with
    // no Home view model the result depends on appPlayNg alone.
    return !appPlayNg && !(home && (home->isLockFailed() || home->isRegistrationUnread()));
}

void MainFrameViewModel::closeDevices()
{
    log(QStringLiteral("ウィンドウを閉じる"));
    // Devices are stopped before their records are taken for the registration.
    if (ownsRegistration()) {
        stopMeasuringCheckers();
        closeWritemMeasuerInfo();
        return;
    }
    // A second instance says nothing more; a file this run could not read is named.
    const auto *home = qobject_cast<HomeViewModel *>(viewModelOf(QStringLiteral("Home")));
    // Of the cases that do not own the registration, only the unread file is logged: appPlayNg and
    // a failed lock stay silent.
    if (!appPlayNg && home && !home->isLockFailed())
        log(QStringLiteral("DeviceRegistSetting.csv was not read at start: left as it is"), LogError);
}

void MainFrameViewModel::closeAfterRunningOperation()
{
    // Once: a second "はい" or signal while the close waits its turn changes nothing.
    if (closeRequested)
        return;
    // Set before anything else, including the no-model case, so any later call returns at once.
    closeRequested = true;
    // Without an application model there is no gate: closeFinished comes at once so the event loop
    // still ends.
    if (!app()) {
        emit closeFinished();
        return;
    }
    OperationGate *gate = app()->operationGate();
    // Read before entering the gate, so the log names the operation the close waits for.
    const QString waitsFor = QString::fromLatin1(gate->runningName());
    // From now on no screen begins an operation or restarts a device. Never inside another
    // operation's wait: the devices it restarts afterwards and the files it writes would not
    // match the registration written here. The quit comes only after the close has run.
    if (gate->enterClose(this, [this] {
            // The callback runs whenever the gate admits the close; only a Queued entry is logged,
            // with the running operation's name or a generic phrase when it has none.
            closeDevices();
            emit closeFinished();
        })
        == OperationGate::Entry::Queued)
        log(QStringLiteral("close waits for %1").arg(waitsFor.isEmpty() ? QStringLiteral("queued work") : waitsFor));
}

void MainFrameViewModel::onHomeButtonClicked()
{
    if (!app())
        return;
    log(QStringLiteral("閉じる画面の遷移確認"));
    // Asks the current view model whether leaving is allowed; its changeHomeDialog signal comes
    // back through the cross table to onChangeHomeDialog.
    if (currentView)
        currentView->checkChangeDialog();
}

void MainFrameViewModel::onChangeHomeDialog()
{
    if (!app())
        return;
    log(QStringLiteral("HOME画面へ遷移"));
    // Passed on to the root's onChangeHomeDialog through the connection made in createConnection.
    emit changeHomeDialogNotify();
}

void MainFrameViewModel::onScaleButtonClicked(double scale)
{
    if (!app())
        return;
    log(QStringLiteral("拡大縮小ボタン押下時"));
    // The button gives a percentage and the screens take a factor: 150 becomes 1.5, and it reaches
    // every screen through the cross table.
    emit changeDialogScaleNotify(scale / 100);
}

void MainFrameViewModel::stopMeasuringCheckers()
{
    ApplicationModel *model = app();
    DeviceList *list = model ? model->deviceList() : nullptr;
    if (!list)
        return;
    log(QStringLiteral("測定中のレベルチェッカーを停止する"));
    QList<int> stopped;
    for (int i = 0; i < list->deviceCount(); ++i) {
        LevelChecker *device = list->device(i);
        // A device whose start its worker has not taken yet is stopped too: the stop comes
        // after the start and wins.
        if (!device || (device->pollingLoopActive() != 1 && !device->isMonitoring()))
            continue;
        // Positions are kept so that the wait below covers only the devices stopped here.
        stopped.append(i);
        device->stopTimer();
        list->stopMeasurementAt(i);
    }
    // Bounded: a worker still busy after the limit is left to the device list's own wait
    // before the devices are deleted at the end of the program.
    QElapsedTimer waited;
    waited.start();
    for (int position : qAsConst(stopped)) {
        // One budget shared by all waits: if the first takes 7000 ms of the 10000, the second may
        // take at most 3000, and once nothing remains the loop ends.
        const qint64 remaining = StopWaitMs - waited.elapsed();
        if (remaining <= 0)
            break;
        list->waitForPollingLoops(position, static_cast<int>(remaining));
    }
}

void MainFrameViewModel::closeWritemMeasuerInfo()
{
    ApplicationModel *model = app();
    DeviceList *list = model ? model->deviceList() : nullptr;
    if (!list)
        return;
    QVector<RegistrationRecord> records;
    for (int i = 0; i < list->deviceCount(); ++i) {
        // Null devices are skipped, so the file may hold fewer records than deviceCount.
        if (LevelChecker *device = list->device(i))
            records.append(RegistrationFile::recordOf(*device));
    }
    // Replaced as a whole, port kept: a failed write leaves the previous file intact.
    if (!RegistrationFile::write(RegistrationFile::filePath(), records)) {
        log(QStringLiteral("DeviceRegistSetting.csv write ERROR"), LogError);
        // Returning here keeps the retired devices' files, since the previous registration may
        // still name them.
        return;
    }
    // The devices removed since are out of the file now: their files go after it.
    if (auto *deviceSetting = qobject_cast<DeviceSettingViewModel *>(viewModelOf(QStringLiteral("DeviceSetting"))))
        deviceSetting->removeRetiredDeviceFiles();
}

void MainFrameViewModel::onWindowCloseNotify(bool value)
{
    if (!app())
        return;
    log(QStringLiteral("ウィンドウを閉じる"));
    // Stored before the window closes, so the close that follows sees ownsRegistration return
    // false when the value is true and leaves the registration unwritten.
    appPlayNg = value;
    if (root)
        root->setProperty("appPlayNg", value);
    // Closes only when the window still exists and is a QWindow; otherwise nothing closes.
    if (auto *mainWindow = qobject_cast<QWindow *>(window.data()))
        mainWindow->close();
}

QString MainFrameViewModel::currentViewName() const
{
    // Empty when no screen has been shown yet.
    return currentView ? currentView->objectName() : QString();
}

QString MainFrameViewModel::previousViewName() const
{
    // Empty until a second screen has been opened.
    return previousView ? previousView->objectName() : QString();
}

int MainFrameViewModel::screenIndex(const QString &name) const
{
    // Linear search returning the first match, or -1 when no name matches.
    for (int i = 0; i < screens.size(); ++i) {
        if (screens.at(i).name == name)
            return i;
    }
    return -1;
}

AbstractViewModel *MainFrameViewModel::viewModelOf(const QString &name) const
{
    // value() returns nullptr for -1 or any index past the list.
    return viewModels.value(screenIndex(name), nullptr);
}
