// ctest-label: frame
// A working copy of a channel plan left by a run that ended on the channel setting screen
// (a crash, a kill): the next start removes it, so the channel setting screen opens the plan
// the device measures and the device setting screen has nothing to ask about when left.
#include "settings/DeviceSettingPage.h"
#include "storage/ChannelSettingFile.h"
#include "support/TestFiles.h"

#include <QQuickItem>
#include <QtTest>

namespace {

const QByteArray Registration =
    QStringLiteral("No,名称,IPアドレス,同軸/光,サイクル間隔,測定開始時間,測定終了時間,光波長,"
                   "シリアルナンバー,MACアドレス,バージョン,測定状態,MER/CN(地デジ),MER/CN(CATV)\n"
                   "1,一号,127.0.0.9,同軸,連続,常時,常時,1550,SN1,MAC1,FW1,1,MER,MER\n")
        .toUtf8();
const QByteArray PlanHeader = TestFiles::planHeader();
// Two channels measured.
const QByteArray Committed = PlanHeader + "0,13,473143,0,0,0,1\n0,14,479143,0,0,0,0\n7,UL 1,14000,0,0,0,1\n";
// The dead run's unsaved tick on channel 14.
const QByteArray Working = PlanHeader + "0,13,473143,0,0,0,1\n0,14,479143,0,0,0,1\n7,UL 1,14000,0,0,0,1\n";

} // namespace

class TestLeftoverWorkingCopy : public QObject, DeviceSettingPage
{
    Q_OBJECT

private slots:
    void initTestCase() { QmlMessageGuard::install(); }

    void cleanup()
    {
        close();
        const QStringList bad = QmlMessageGuard::take();
        QVERIFY2(bad.isEmpty(), qPrintable(bad.join(QLatin1Char('\n'))));
    }

    void startRemovesTheWorkingCopies()
    {
        QVERIFY(makeRoot(Registration));
        QVERIFY(TestFiles::installTemplatePlan());
        QVERIFY(TestFiles::writeBytes(ChannelSettingFile::filePath(1), Committed));
        QVERIFY(TestFiles::writeBytes(ChannelSettingFile::filePath(1, ChannelSettingFile::Copy::Working), Working));
        // Of a device number no longer registered.
        QVERIFY(TestFiles::writeBytes(ChannelSettingFile::filePath(7, ChannelSettingFile::Copy::Working), Working));
        QVERIFY(start() && openScreen());

        QVERIFY(!ChannelSettingFile::exists(1, ChannelSettingFile::Copy::Working));
        QVERIFY(!ChannelSettingFile::exists(7, ChannelSettingFile::Copy::Working));
        QCOMPARE(TestFiles::readBytes(ChannelSettingFile::filePath(1)), Committed);
        const QStringList messages = root->logMessages();
        QVERIFY(messages.contains("[HomeViewModel] 1_sub.csv of an earlier run removed"));
        QVERIFY(messages.contains("[HomeViewModel] 7_sub.csv of an earlier run removed"));

        // Nothing edited: HOME goes home without a question.
        clickNamed("homeButton");
        QTRY_COMPARE(host->currentPageName(), QStringLiteral("Home"));

        // The channel setting screen shows the plan the device measures.
        host->transit(QStringLiteral("DeviceSetting.qml"));
        QTRY_COMPARE(host->currentPageName(), QStringLiteral("DeviceSetting"));
        clickItem(inRow(0, "channelSettingButton"));
        QTRY_COMPARE(host->currentPageName(), QStringLiteral("ChannelSetting"));
        QObject *channelPage = host->find(QStringLiteral("ChannelSetting"));
        QVERIFY(channelPage);
        QTRY_COMPARE(channelPage->property("countCheck").toInt(), 2);
    }
};

QTEST_MAIN(TestLeftoverWorkingCopy)
#include "tst_leftoverworkingcopy.moc"
