// ctest-label: settings
// Devices and rows removed on the device setting screen, worked with keys and the mouse in
// the real main window: a cleared last row, a shorter imported list and a new row cleared
// again take their plans and thresholds with the apply that removes them, so that a device
// given that number later (at once, or after a close and a new start, with or without a
// readout still running at the close) starts without them, while a plan prepared for it
// meanwhile stays. The apply's readout ends with it when there is nothing to read, a
// refusal keeps its text, and an imported list with one address twice is refused by 適用
// and 機種情報確認 alike. A removal whose registration write failed keeps the device's files
// until a write without the device succeeds; a device given the number meanwhile takes none
// of them. A file that cannot be deleted is named in the end text and stays noted beyond the
// close: a later run deletes it at its first write and gives it to no device, unless the
// operator replaced it by hand since.

#include "monitor/LevelChecker.h"
#include "settings/DeviceSettingPage.h"
#include "storage/AlertSettingFile.h"
#include "storage/ChannelSettingFile.h"
#include "support/ImmutableFile.h"
#include "support/TestFiles.h"

#include <QQuickItem>
#include <QScopeGuard>
#include <QtTest>

#include <cstdio>

#include <fcntl.h>
#include <sys/stat.h>

namespace {

const QByteArray Header = TestFiles::registrationHeader();
const QByteArray ListHeader = TestFiles::deviceListHeader();
const QByteArray PlanHeader = TestFiles::planHeader();
const QByteArray AlertHeader = TestFiles::alertHeader();
const QString NotSet = QStringLiteral("未設定");
const QString PlanSet = QStringLiteral("設定・確認");
const QString Duplicate = QStringLiteral("IPアドレスが重複しています");
const QString NotSaved = QStringLiteral("DeviceRegistSetting.csvを保存できませんでした。");
// Nothing answers there.
const QByteArray Silent = "127.0.0.1:9";
constexpr int Patience = 40000;

QByteArray planOf(int channel)
{
    return PlanHeader + QByteArray("0,") + QByteArray::number(channel) + ",473142,0,0,0,1\n";
}

// The end text's line for a removed device's files that could not be deleted.
QString notDeleted(int deviceNo, const QStringList &names)
{
    return QStringLiteral("登録から外した機器No.%1 の %2 を削除できませんでした。").arg(deviceNo).arg(names.join(QStringLiteral("、")));
}

// The file replaced by hand by a copy of the same size that keeps the modification time of
// the file it replaces, to the nanosecond: only its entry on disk is another.
bool replaceKeepingTime(const QString &path, const QByteArray &bytes)
{
    struct stat before {};
    if (::stat(QFile::encodeName(path).constData(), &before) != 0)
        return false;
    const QString copy = path + QStringLiteral(".copy");
    if (!TestFiles::writeBytes(copy, bytes))
        return false;
    const struct timespec times[2] = {before.st_atim, before.st_mtim};
    return ::utimensat(AT_FDCWD, QFile::encodeName(copy).constData(), times, 0) == 0
           && std::rename(QFile::encodeName(copy).constData(), QFile::encodeName(path).constData()) == 0;
}

QByteArray alertOf(int channel)
{
    return AlertHeader + QByteArray("0,") + QByteArray::number(channel) + ",47.0,81.0,25.0,1.0E-4,-10.0,0.0,21.0\n";
}

// A device line with a known identity: an apply that leaves the device as it was does not
// restart it.
QByteArray line(int no, const QByteArray &address)
{
    return QStringLiteral("%1,機%1,%2,同軸,連続,常時,常時,1550,SN%1,MAC%1,FW%1,1,MER,MER\n")
        .arg(no)
        .arg(QString::fromLatin1(address))
        .toUtf8();
}

} // namespace

class TestRemovedDevice : public QObject, DeviceSettingPage
{
    Q_OBJECT

    // Every copy of a device's plan and thresholds, committed, pending and working.
    static QStringList filesOf(int deviceNo)
    {
        return {ChannelSettingFile::filePath(deviceNo), AlertSettingFile::filePath(deviceNo),
                ChannelSettingFile::filePath(deviceNo, ChannelSettingFile::Copy::Pending),
                AlertSettingFile::filePath(deviceNo, AlertSettingFile::Copy::Pending),
                ChannelSettingFile::filePath(deviceNo, ChannelSettingFile::Copy::Working)};
    }

    static void writeFilesOf(int deviceNo, int channel)
    {
        const QStringList paths = filesOf(deviceNo);
        for (int k = 0; k < paths.size(); ++k)
            QVERIFY(TestFiles::writeBytes(paths.at(k), k % 2 ? alertOf(channel) : planOf(channel)));
    }

    // The pair the channel details screen saves for a row before its apply.
    static void writePendingPair(int deviceNo, int channel)
    {
        QVERIFY(TestFiles::writeBytes(ChannelSettingFile::filePath(deviceNo, ChannelSettingFile::Copy::Pending),
                                      planOf(channel)));
        QVERIFY(TestFiles::writeBytes(AlertSettingFile::filePath(deviceNo, AlertSettingFile::Copy::Pending),
                                      alertOf(channel)));
    }

    void openOn(const QByteArray &registration, int boundMs)
    {
        QVERIFY(open(registration));
        vm()->setReadoutBoundMs(boundMs);
    }

    // The window closed as the frame's close button closes it, then started again on the
    // same root and opened on the device setting screen.
    void closeAndStartAgain(int boundMs)
    {
        closeWindow();
        startAgain(boundMs);
    }
    void closeWindow()
    {
        host->frame->onButtonClicked(QStringLiteral("closewindow"));
        host.reset();
    }
    void startAgain(int boundMs)
    {
        QVERIFY(start());
        QVERIFY(openScreen());
        vm()->setReadoutBoundMs(boundMs);
    }

    void clearRow(int row) const
    {
        typeInto(inRow(row, "nameField"), QByteArray());
        typeInto(inRow(row, "addressField"), QByteArray());
    }

    void typeRow(int row, const QByteArray &name, const QByteArray &address) const
    {
        typeInto(inRow(row, "nameField"), name);
        typeInto(inRow(row, "addressField"), address);
    }

    QString shownText() const
    {
        const QQuickItem *text = host->visibleItem(QStringLiteral("messageText"));
        return text ? text->property("text").toString() : QString();
    }

    // The visible item below item that shows that text.
    static QQuickItem *withText(QQuickItem *item, const QString &text)
    {
        return firstItem(item, [&text](QQuickItem *each) {
            return each->isVisible() && each->property("text").toString() == text;
        });
    }

    // A click on a control that opens a pop-up: the pop-up takes its place with the next
    // frame, and only then are its buttons where a click finds them.
    void clickOpeningPopup(const char *name)
    {
        int frames = 0;
        const QMetaObject::Connection counting =
            connect(host->window, &QQuickWindow::frameSwapped, this, [&frames] { ++frames; });
        const auto stopCounting = qScopeGuard([&counting] { disconnect(counting); });
        clickNamed(name);
        QTRY_VERIFY(frames > 0);
    }

    // The end of an operation's pop-up: its text, then OK, which closes it.
    void confirm(const QString &text) const
    {
        QTRY_VERIFY_WITH_TIMEOUT(host->visibleItem(QStringLiteral("messageOk")), Patience);
        QCOMPARE(shownText(), text);
        clickNamed("messageOk");
        QTRY_VERIFY(!host->visibleItem(QStringLiteral("messageText")));
    }

    // The device of that index, given that row's number afresh, starts without a plan and
    // without thresholds: its row says 未設定.
    void verifyStartsBare(int index) const
    {
        QTRY_VERIFY_WITH_TIMEOUT(devices()->deviceCount() > index, Patience);
        verifyBare(index);
        QTRY_VERIFY_WITH_TIMEOUT(!vm()->isReadoutRunning(), Patience);
        verifyFilesGone(index + 1);
    }
    void verifyBare(int index) const
    {
        const LevelChecker *device = devices()->device(index);
        QVERIFY(device);
        QCOMPARE(device->channelSettingCount(), 0);
        QCOMPARE(device->alertSettingCount(), 0);
        QCOMPARE(cell(index, DeviceSettingModel::SettingfileRole), NotSet);
    }

    // The registration can no longer be replaced: a folder stands in its place.
    void blockRegistration() const
    {
        QVERIFY(QFile::remove(root->registrationPath()));
        QVERIFY(QDir().mkpath(root->registrationPath()));
    }
    void unblockRegistration() const { QVERIFY(QDir(root->registrationPath()).removeRecursively()); }

    // Every plan and thresholds file of the number is there (kept), or none is.
    static void verifyFiles(int deviceNo, bool kept)
    {
        for (const QString &path : filesOf(deviceNo))
            QVERIFY2(QFileInfo::exists(path) == kept, qPrintable(path));
    }
    static void verifyFilesKept(int deviceNo) { verifyFiles(deviceNo, true); }
    static void verifyFilesGone(int deviceNo) { verifyFiles(deviceNo, false); }

    // An imported list of those addresses, through the page's import.
    void importList(const QList<QByteArray> &addresses)
    {
        QByteArray list = ListHeader;
        for (int k = 0; k < addresses.size(); ++k)
            list += QStringLiteral("%1,輸入%1,%2,同軸,連続,常時,常時,1550\n").arg(k + 1).arg(QString::fromLatin1(addresses.at(k))).toUtf8();
        const QString path = root->path() + QStringLiteral("/import.csv");
        QVERIFY(TestFiles::writeBytes(path, list));
        QVERIFY(QMetaObject::invokeMethod(page(), "rowbuttonclicked", Q_ARG(QString, QStringLiteral("bulkLoading")),
                                          Q_ARG(QString, QUrl::fromLocalFile(path).toString()), Q_ARG(int, 0)));
        QVERIFY(vm()->isImportPending());
    }

private slots:
    void initTestCase() { QmlMessageGuard::install(); }

    void cleanup() { closeChecked(); }

    // The last row cleared and applied: the device leaves the registration with the apply
    // and its files go with it, however the operator goes on.
    void clearedRowThenReadded_data()
    {
        QTest::addColumn<QString>("then");
        QTest::newRow("re-added at once") << "at once";
        QTest::newRow("re-added after a close") << "after close";
        QTest::newRow("closed while a readout runs") << "close inside readout";
    }

    void clearedRowThenReadded()
    {
        QFETCH(QString, then);
        const bool readoutAtClose = then == QLatin1String("close inside readout");
        openOn(Header + line(1, "0.0.0.0") + line(2, "127.0.0.1:10"), 20000);
        QVERIFY(TestFiles::writeBytes(ChannelSettingFile::filePath(1), planOf(13)));
        writeFilesOf(2, 20);
        // Device 1 renamed: restarted for its identity, which without an address it never
        // sends before the bound.
        if (readoutAtClose)
            typeInto(inRow(0, "nameField"), "RENAMED");
        clearRow(1);
        clickNamed("applyButton");
        QTRY_COMPARE(devices()->deviceCount(), 1);
        QVERIFY(!registrationBytes().contains("機2"));
        verifyFilesGone(2);
        QVERIFY(QFileInfo::exists(ChannelSettingFile::filePath(1)));
        if (readoutAtClose) {
            QVERIFY(vm()->isReadoutRunning());
            closeAndStartAgain(300);
        } else {
            // Nothing to read: the readout ended with the apply.
            QVERIFY(!vm()->isReadoutRunning());
            confirm(QStringLiteral("設定完了"));
            if (then == QLatin1String("after close"))
                closeAndStartAgain(300);
        }
        QCOMPARE(devices()->deviceCount(), 1);
        typeRow(1, "NEW2", "127.0.0.9");
        clickNamed("applyButton");
        verifyStartsBare(1);
    }

    // The last row cleared and applied while the registration cannot be written: the failure
    // is shown and the device keeps every file, since the registration still names it. Its
    // number keeps them noted: the next write that succeeds without the device deletes them
    // before a device given the number loads a plan, in the same run or after a close, and a
    // plan prepared for the new row meanwhile is that row's. While the write still fails, a
    // device given the number takes none of them.
    void failedRemovalKeepsItsFiles_data()
    {
        QTest::addColumn<QString>("then");
        QTest::newRow("re-added at once") << "at once";
        QTest::newRow("re-added after a close") << "after close";
        QTest::newRow("plan prepared for the new row") << "prepared";
        QTest::newRow("re-added while the write fails") << "still failing";
    }

    void failedRemovalKeepsItsFiles()
    {
        QFETCH(QString, then);
        openOn(Header + line(1, Silent) + line(2, "127.0.0.1:10"), 300);
        writeFilesOf(2, 20);
        blockRegistration();
        clearRow(1);
        clickNamed("applyButton");
        QTRY_COMPARE(devices()->deviceCount(), 1);
        confirm(NotSaved);
        verifyFilesKept(2);

        if (then == QLatin1String("still failing")) {
            typeRow(1, "NEW2", "127.0.0.9");
            // Its channel setting starts from the template, not from the removed device's
            // plan, and has nothing of that device's to discard on the way back.
            QVERIFY(TestFiles::installTemplatePlan());
            clickItem(inRow(1, "channelSettingButton"));
            QTRY_COMPARE(host->currentPageName(), QStringLiteral("ChannelSetting"));
            QObject *channelPage = host->find(QStringLiteral("ChannelSetting"));
            QVERIFY(channelPage->property("chName1").toStringList().size() > 1);
            QCOMPARE(channelPage->property("countCheck").toInt(), 0);
            clickNamed("returnButton");
            QTRY_COMPARE(host->currentPageName(), QStringLiteral("DeviceSetting"));
            verifyFilesKept(2);
            clickNamed("applyButton");
            QTRY_COMPARE(devices()->deviceCount(), 2);
            // Nothing answers at the new row's address.
            confirm(NotSaved + QStringLiteral("\n機器No.2(NEW2) の機器情報を取得できませんでした。"));
            const LevelChecker *device = devices()->device(1);
            QCOMPARE(device->channelSettingCount(), 0);
            QCOMPARE(device->alertSettingCount(), 0);
            QCOMPARE(cell(1, DeviceSettingModel::SettingfileRole), NotSet);
            QVERIFY(QFileInfo::exists(ChannelSettingFile::filePath(2)));
            // The close's write, the first to succeed, takes the removed device's files.
            unblockRegistration();
            closeAndStartAgain(300);
            QCOMPARE(devices()->deviceCount(), 2);
            QCOMPARE(devices()->device(1)->name(), QStringLiteral("NEW2"));
            QCOMPARE(devices()->device(1)->channelSettingCount(), 0);
            QCOMPARE(devices()->device(1)->alertSettingCount(), 0);
            verifyFilesGone(2);
            return;
        }

        if (then == QLatin1String("prepared"))
            writePendingPair(2, 33);
        unblockRegistration();
        if (then == QLatin1String("after close")) {
            closeAndStartAgain(300);
            QCOMPARE(devices()->deviceCount(), 1);
            verifyFilesGone(2);
        }
        typeRow(1, "NEW2", "127.0.0.9");
        clickNamed("applyButton");
        if (then != QLatin1String("prepared")) {
            verifyStartsBare(1);
            return;
        }
        QTRY_COMPARE(devices()->deviceCount(), 2);
        const LevelChecker *device = devices()->device(1);
        QCOMPARE(device->channelSettingCount(), 1);
        QCOMPARE(device->channelSetting(0).channel, QStringLiteral("33"));
        QCOMPARE(device->alertSettingCount(), 1);
        QCOMPARE(device->alertSetting(0).channel, QStringLiteral("33"));
        QCOMPARE(cell(1, DeviceSettingModel::SettingfileRole), PlanSet);
        QVERIFY(!QFileInfo::exists(ChannelSettingFile::filePath(2, ChannelSettingFile::Copy::Working)));
        QTRY_VERIFY_WITH_TIMEOUT(!vm()->isReadoutRunning(), Patience);
        QVERIFY(registrationBytes().contains("NEW2"));
    }

    // A file of the removed device that cannot be deleted is logged as such, never as
    // deleted, named at the end of each apply or readout that tries it, and tried again at
    // each later write until it goes.
    void undeletableFileStaysNoted()
    {
        openOn(Header + line(1, Silent) + line(2, "127.0.0.1:10"), 300);
        writeFilesOf(2, 20);
        const QString stuck = AlertSettingFile::filePath(2);
        QVERIFY(QFile::remove(stuck));
        QVERIFY(QDir().mkpath(stuck + QStringLiteral("/busy")));
        const auto told = [this](const QString &text) {
            return root->logMessages().filter(QStringLiteral("[DeviceSettingViewModel] device 2 removed: ") + text).size();
        };
        const QString failed = QStringLiteral("alert_2.csv could not be deleted");
        const QString deleted = QStringLiteral("its plan and thresholds deleted");
        clearRow(1);
        clickNamed("applyButton");
        QTRY_COMPARE(devices()->deviceCount(), 1);
        confirm(notDeleted(2, {QStringLiteral("alert_2.csv")}));
        const int firstTries = told(failed);
        QVERIFY(firstTries > 0);
        QCOMPARE(told(deleted), 0);
        // The others went with the write.
        QVERIFY(!QFileInfo::exists(ChannelSettingFile::filePath(2)));
        QVERIFY(!QFileInfo::exists(ChannelSettingFile::filePath(2, ChannelSettingFile::Copy::Pending)));

        clickNamed("applyButton");
        confirm(notDeleted(2, {QStringLiteral("alert_2.csv")}));
        QVERIFY(told(failed) > firstTries);
        QCOMPARE(told(deleted), 0);

        // The readout's own end text comes first; nothing answers device 1.
        clickOpeningPopup("deviceInformationButton");
        QCOMPARE(shownText(), QStringLiteral("測定を中断して、\n全ての機器から情報を取得します。\nよろしいですか？"));
        clickNamed("messageYes");
        confirm(QStringLiteral("更新しました。\n") + notDeleted(2, {QStringLiteral("alert_2.csv")})
                + QStringLiteral("\n機器No.1(機1) の機器情報を取得できませんでした。"));
        QCOMPARE(told(deleted), 0);
        // The identity list it opened, closed by its 閉じる.
        QQuickItem *identities = host->visibleItem(QStringLiteral("informationRow"));
        QVERIFY(identities);
        while (identities->parentItem() && !identities->inherits("QQuickPopupItem"))
            identities = identities->parentItem();
        clickItem(withText(identities, QStringLiteral("閉じる")));
        QTRY_VERIFY(!identities->isVisible());

        QVERIFY(QDir(stuck).removeRecursively());
        clickNamed("applyButton");
        confirm(QStringLiteral("設定完了"));
        QCOMPARE(told(deleted), 1);
    }

    // A removed device's plan or thresholds that nothing can delete: the end text names it,
    // and it stays noted through the close. In the next run, the obstacle gone, the first
    // apply deletes it, and a device given the number starts without it: typed into the row
    // then, or given the row before the close and registered again at the start. A device
    // so registered may have a plan of its own by then (thresholds count only for channels
    // of a plan): a pending plan left by the removed device does not take its place.
    void undeletableFileOutlivesTheRun_data()
    {
        QTest::addColumn<QString>("stuck");
        QTest::addColumn<bool>("readdedFirst");
        QTest::newRow("plan") << "plan" << false;
        QTest::newRow("thresholds") << "thresholds" << false;
        QTest::newRow("plan, row re-added before the close") << "plan" << true;
        QTest::newRow("thresholds, row re-added before the close") << "thresholds" << true;
        QTest::newRow("pending plan, row re-added before the close") << "pending plan" << true;
    }

    void undeletableFileOutlivesTheRun()
    {
        QFETCH(QString, stuck);
        QFETCH(bool, readdedFirst);
        openOn(Header + line(1, Silent) + line(2, "127.0.0.1:10"), 300);
        writeFilesOf(2, 20);
        QString path = ChannelSettingFile::filePath(2);
        if (stuck == QLatin1String("thresholds"))
            path = AlertSettingFile::filePath(2);
        if (stuck == QLatin1String("pending plan")) {
            path = ChannelSettingFile::filePath(2, ChannelSettingFile::Copy::Pending);
            // Alone, as an apply cut after its thresholds went into service leaves it.
            QVERIFY(QFile::remove(AlertSettingFile::filePath(2, AlertSettingFile::Copy::Pending)));
        }
        ImmutableFile obstacle(path);
        if (!obstacle.refusal().isEmpty())
            QSKIP(qPrintable(obstacle.refusal()));
        const QString told = notDeleted(2, {QFileInfo(path).fileName()});
        clearRow(1);
        clickNamed("applyButton");
        QTRY_COMPARE(devices()->deviceCount(), 1);
        confirm(told);
        QVERIFY(QFileInfo::exists(path));
        if (readdedFirst) {
            typeRow(1, "NEW2", "127.0.0.9");
            clickNamed("applyButton");
            QTRY_COMPARE(devices()->deviceCount(), 2);
            // Nothing answers at the new row's address.
            confirm(told + QStringLiteral("\n機器No.2(NEW2) の機器情報を取得できませんでした。"));
            verifyBare(1);
        }
        // The close's write cannot delete it either.
        closeWindow();
        QVERIFY(obstacle.clear());
        const bool ownPlan = readdedFirst && stuck != QLatin1String("plan");
        if (ownPlan)
            QVERIFY(TestFiles::writeBytes(ChannelSettingFile::filePath(2), planOf(20)));
        startAgain(300);
        if (readdedFirst) {
            QCOMPARE(devices()->deviceCount(), 2);
            const LevelChecker *device = devices()->device(1);
            QCOMPARE(device->name(), QStringLiteral("NEW2"));
            QCOMPARE(device->channelSettingCount(), ownPlan ? 1 : 0);
            QCOMPARE(device->alertSettingCount(), 0);
            QCOMPARE(cell(1, DeviceSettingModel::SettingfileRole), ownPlan ? PlanSet : NotSet);
            QVERIFY(QFileInfo::exists(path));
        } else {
            QCOMPARE(devices()->deviceCount(), 1);
            typeRow(1, "NEW2", "127.0.0.9");
        }
        clickNamed("applyButton");
        if (!ownPlan) {
            verifyStartsBare(1);
            return;
        }
        QTRY_VERIFY_WITH_TIMEOUT(!vm()->isReadoutRunning(), Patience);
        QCOMPARE(devices()->device(1)->channelSettingCount(), 1);
        QCOMPARE(devices()->device(1)->alertSettingCount(), 0);
        QVERIFY(!QFileInfo::exists(path));
        QCOMPARE(TestFiles::readBytes(ChannelSettingFile::filePath(2)), planOf(20));
    }

    // A file of the removed device that the operator replaced by hand between the runs is
    // the operator's: the note deletes nothing of it and the device given the number takes
    // it, while the file still as noted goes.
    void replacedByHandIsTaken_data()
    {
        QTest::addColumn<bool>("inPlace");
        // The same entry and size, another modification time.
        QTest::newRow("edited in place") << true;
        // The same size and modification time, another entry.
        QTest::newRow("copied over with its time") << false;
    }

    void replacedByHandIsTaken()
    {
        QFETCH(bool, inPlace);
        openOn(Header + line(1, Silent) + line(2, "127.0.0.1:10"), 300);
        writeFilesOf(2, 20);
        const QString planPath = ChannelSettingFile::filePath(2);
        const QString alertPath = AlertSettingFile::filePath(2);
        ImmutableFile stuckPlan(planPath);
        ImmutableFile stuckAlert(alertPath);
        if (!stuckPlan.refusal().isEmpty() || !stuckAlert.refusal().isEmpty())
            QSKIP(qPrintable(stuckPlan.refusal() + stuckAlert.refusal()));
        clearRow(1);
        clickNamed("applyButton");
        QTRY_COMPARE(devices()->deviceCount(), 1);
        confirm(notDeleted(2, {QStringLiteral("2.csv"), QStringLiteral("alert_2.csv")}));
        closeWindow();
        QVERIFY(stuckPlan.clear());
        QVERIFY(stuckAlert.clear());
        const QByteArray own = planOf(55);
        QCOMPARE(own.size(), planOf(20).size());
        if (inPlace)
            QVERIFY(TestFiles::writeBytes(planPath, own));
        else
            QVERIFY(replaceKeepingTime(planPath, own));
        startAgain(300);
        typeRow(1, "NEW2", "127.0.0.9");
        clickNamed("applyButton");
        QTRY_COMPARE(devices()->deviceCount(), 2);
        QTRY_VERIFY_WITH_TIMEOUT(!vm()->isReadoutRunning(), Patience);
        const LevelChecker *device = devices()->device(1);
        QCOMPARE(device->channelSettingCount(), 1);
        QCOMPARE(device->channelSetting(0).channel, QStringLiteral("55"));
        QCOMPARE(device->alertSettingCount(), 0);
        QCOMPARE(cell(1, DeviceSettingModel::SettingfileRole), PlanSet);
        QCOMPARE(TestFiles::readBytes(planPath), own);
        QVERIFY(!QFileInfo::exists(alertPath));
    }

    // A plan saved for the row of a removed device after its apply is the new device's.
    void planPreparedForReaddedRowSurvives()
    {
        openOn(Header + line(1, Silent) + line(2, "127.0.0.1:10"), 1500);
        writeFilesOf(2, 20);
        clearRow(1);
        clickNamed("applyButton");
        QTRY_COMPARE(devices()->deviceCount(), 1);
        confirm(QStringLiteral("設定完了"));
        writePendingPair(2, 33);
        // Longer than the bound an earlier readout might still wait for.
        QTest::qWait(2500);
        QVERIFY(ChannelSettingFile::pendingPairExists(2));
        typeRow(1, "NEW2", "127.0.0.9");
        clickNamed("applyButton");
        QTRY_COMPARE(devices()->deviceCount(), 2);
        const LevelChecker *device = devices()->device(1);
        QCOMPARE(device->channelSettingCount(), 1);
        QCOMPARE(device->channelSetting(0).channel, QStringLiteral("33"));
        QCOMPARE(device->alertSetting(0).channel, QStringLiteral("33"));
        QCOMPARE(cell(1, DeviceSettingModel::SettingfileRole), PlanSet);
        QTRY_VERIFY_WITH_TIMEOUT(!vm()->isReadoutRunning(), Patience);
    }

    // An applied import of a shorter list removes the devices past its end with their files;
    // a new row given a plan, cleared again and applied leaves no plan behind. A device
    // added in either place later starts bare.
    void droppedNumbersLeaveNoFiles_data()
    {
        QTest::addColumn<bool>("imported");
        QTest::newRow("shorter import") << true;
        QTest::newRow("new row cleared") << false;
    }

    void droppedNumbersLeaveNoFiles()
    {
        QFETCH(bool, imported);
        openOn(Header + line(1, Silent) + line(2, "127.0.0.1:10") + line(3, "127.0.0.1:11"), 300);
        for (int n = 1; n <= 3; ++n)
            writeFilesOf(n, 10 + n);
        int freed = 0;
        if (imported) {
            importList({"127.0.0.1:12"});
            freed = 1;
        } else {
            typeRow(3, "NEW4", "127.0.0.9");
            // Its plan saved on the channel details screen, waiting for the apply.
            writePendingPair(4, 44);
            clearRow(3);
            freed = 3;
        }
        clickNamed("applyButton");
        QTRY_VERIFY_WITH_TIMEOUT(!vm()->isOperationRunning() && !vm()->isReadoutRunning(), Patience);
        QCOMPARE(devices()->deviceCount(), imported ? 1 : 3);
        for (int n = freed + 1; n <= 4; ++n)
            verifyFilesGone(n);
        QTRY_VERIFY_WITH_TIMEOUT(host->visibleItem(QStringLiteral("messageOk")), Patience);
        clickNamed("messageOk");

        typeRow(freed, "LATER", "127.0.0.8");
        clickNamed("applyButton");
        verifyStartsBare(freed);
    }

    // A refused apply after an apply with nothing to read keeps its refusal: no later end
    // of the first apply's readout turns it into 設定完了.
    void refusalKeepsItsText()
    {
        openOn(Header + line(1, "127.0.0.5") + line(2, "127.0.0.6"), 4000);
        clickNamed("applyButton");
        QVERIFY(!vm()->isReadoutRunning());
        confirm(QStringLiteral("設定完了"));

        const QByteArray before = registrationBytes();
        typeInto(inRow(1, "addressField"), "127.0.0.5");
        clickNamed("applyButton");
        QTRY_COMPARE(shownText(), Duplicate);
        // Past the first apply's bound.
        QTest::qWait(5000);
        QCOMPARE(shownText(), Duplicate);
        QCOMPARE(registrationBytes(), before);
        QCOMPARE(devices()->device(1)->ipAddressText(), QStringLiteral("127.0.0.6"));
    }

    // An apply with nothing to read, then the operator goes on to HOME and clicks a menu
    // button at a moment when an end of that apply's readout might run: the click acts.
    void inputElsewhereActs()
    {
        openOn(Header + line(1, "127.0.0.5"), 2000);
        clickNamed("applyButton");
        confirm(QStringLiteral("設定完了"));
        host->transit(QStringLiteral("Home.qml"));
        QTRY_COMPARE(host->currentPageName(), QStringLiteral("Home"));
        QQuickItem *menu = nullptr;
        QTRY_VERIFY((menu = host->visibleItem(QStringLiteral("homeMenu_SystemSetting.qml"))));
        bool clicked = false;
        const auto clickMenu = [&] {
            if (clicked || host->currentPageName() != QLatin1String("Home"))
                return;
            clicked = true;
            QTest::mouseClick(host->window, Qt::LeftButton, Qt::NoModifier,
                              menu->mapToScene(QPointF(menu->width() / 2, menu->height() / 2)).toPoint());
        };
        // Given while the end refills the identity list, should it run now.
        QAbstractItemModel *identities = qobject_cast<QAbstractItemModel *>(host->find(QStringLiteral("informationListModel")));
        QVERIFY(identities);
        connect(identities, &QAbstractItemModel::rowsInserted, this, clickMenu);
        connect(identities, &QAbstractItemModel::dataChanged, this, clickMenu);
        connect(identities, &QAbstractItemModel::modelReset, this, clickMenu);
        // Past the bound of the apply's readout.
        QTest::qWait(3500);
        QVERIFY(!vm()->isReadoutRunning());
        clickMenu();
        QTRY_COMPARE(host->currentPageName(), QStringLiteral("SystemSetting"));
        disconnect(identities, nullptr, this, nullptr);
    }

    // An imported list that names one address twice is refused by either button, and
    // nothing changes.
    void importedDuplicateRefused_data()
    {
        QTest::addColumn<QString>("button");
        QTest::newRow("適用") << "applyButton";
        QTest::newRow("機種情報確認") << "deviceInformationButton";
    }

    void importedDuplicateRefused()
    {
        QFETCH(QString, button);
        openOn(Header + line(1, Silent), 300);
        const QByteArray before = registrationBytes();
        importList({"127.0.0.1:12", "127.0.0.1:12"});
        clickNamed(button.toLatin1().constData());
        if (button == QLatin1String("deviceInformationButton"))
            clickNamed("messageYes");
        QTRY_COMPARE(shownText(), Duplicate);
        QVERIFY(host->visibleItem(QStringLiteral("messageOk")));
        QCOMPARE(devices()->deviceCount(), 1);
        QCOMPARE(devices()->device(0)->name(), QStringLiteral("機1"));
        QVERIFY(vm()->isImportPending());
        QVERIFY(!vm()->isReadoutRunning());
        QCOMPARE(registrationBytes(), before);
    }
};

QTEST_MAIN(TestRemovedDevice)
#include "tst_removeddevice.moc"
