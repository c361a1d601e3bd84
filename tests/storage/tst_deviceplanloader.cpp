// ctest-label: frame
// Loading a device's committed plan and thresholds: when the device takes the plan's file
// name, and that a file which cannot be read leaves the device as it was.
#include "monitor/LevelChecker.h"
#include "storage/AlertSettingFile.h"
#include "storage/ChannelSettingFile.h"
#include "storage/DevicePlanLoader.h"
#include "support/TestFiles.h"

#include <QTemporaryDir>
#include <QtTest>

namespace {

// Header line written ahead of the plan rows in each case; every row that follows gives one value
// for each of its seven columns.
const QByteArray kPlanHeader =
    "'BandTabIndex,Channel,Frequency[KHz],BroadbandSystem,localFrequency[KHz],powerSupply,measuring\n";
// Header line of the threshold file; the rows written in loadThresholds carry nine fields each,
// the last three left empty.
const QByteArray kAlertHeader =
    "'BandTabIndex,Channel,LevelMin,LevelMax,MER/CN,BER,HikariLevelMin,HikariLevelMax,ConvertCNR\n";
// File name each device is built with, so a rename by loadPlan shows as settingFileName()
// differing from it.
const QString kGivenName = QStringLiteral("given.csv");

using Naming = DevicePlanLoader::Naming;

} // namespace

class TestDevicePlanLoader : public QObject
{
    Q_OBJECT
private slots:
    // Points NRT52_ROOT at the temporary folder so that the plan and threshold files written and
    // read here lie inside it; the old value is kept for cleanupTestCase.
    void initTestCase()
    {
        QVERIFY(root.isValid());
        savedRoot = qgetenv("NRT52_ROOT");
        // savedRoot alone cannot tell an unset variable from one set to an empty value, so whether
        // it was set is kept apart.
        hadRoot = qEnvironmentVariableIsSet("NRT52_ROOT");
        qputenv("NRT52_ROOT", root.path().toUtf8());
    }

    void cleanupTestCase()
    {
        // Puts the variable back as it was before the test, or removes it if it was not set then.
        if (hadRoot)
            qputenv("NRT52_ROOT", savedRoot);
        else
            qunsetenv("NRT52_ROOT");
    }

    void loadPlan_data()
    {
        QTest::addColumn<QByteArray>("file"); // empty: no file
        // Naming is carried as int and cast back with Naming(naming) in loadPlan.
        QTest::addColumn<int>("naming");
        // loaded is the expected result of loadPlan, name the file name the device ends with,
        // channels its channel count afterwards.
        QTest::addColumn<bool>("loaded");
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("channels");

        // Three plan rows, of which the loaded device is expected to hold two.
        const QByteArray twoChannels = kPlanHeader + "5,C24,233000,3,0,0,1\n0,13,473143,0,0,0,1\n0,14,479143,0,0,0,0\n";
        // "4.csv" follows from device number 4 used in loadPlan.
        QTest::newRow("channels, every plan named") << twoChannels << int(Naming::EveryPlan) << true << "4.csv" << 2;
        QTest::newRow("channels, named with channels") << twoChannels << int(Naming::PlanWithChannels) << true << "4.csv" << 2;
        // An empty plan replaces the device's channels either way; only the name differs.
        QTest::newRow("empty plan, every plan named") << kPlanHeader << int(Naming::EveryPlan) << true << "4.csv" << 0;
        // Under PlanWithChannels a plan without rows still replaces the channels, but the device
        // keeps kGivenName.
        QTest::newRow("empty plan, keeps its name") << kPlanHeader << int(Naming::PlanWithChannels) << true << kGivenName << 0;
        // Without a file loadPlan fails, and the device keeps both its given name and its one
        // "old" channel.
        QTest::newRow("no file, every plan") << QByteArray() << int(Naming::EveryPlan) << false << kGivenName << 1;
        QTest::newRow("no file, with channels") << QByteArray() << int(Naming::PlanWithChannels) << false << kGivenName << 1;
    }

    void loadPlan()
    {
        QFETCH(QByteArray, file);
        QFETCH(int, naming);
        QFETCH(bool, loaded);
        QFETCH(QString, name);
        QFETCH(int, channels);

        const int deviceNo = 4;
        // Every row uses device 4, so a file left by an earlier row is removed first; rows with an
        // empty file then find none.
        QFile::remove(ChannelSettingFile::filePath(deviceNo));
        if (!file.isEmpty())
            QVERIFY(TestFiles::writeBytes(ChannelSettingFile::filePath(deviceNo), file));
        LevelChecker device(deviceNo, QStringLiteral("A"), nullptr, 0, kGivenName, 0, QString(), QString(), 3);
        // One channel already on the device, so a failed load can be seen to leave the channels
        // alone (count 1).
        ChannelSettingRow old;
        old.channel = QStringLiteral("old");
        device.addChannelSetting(old);

        // Seeded opposite to the success flag: a failed load must write false into it, and a
        // renaming load must write true.
        bool named = !loaded;
        QCOMPARE(DevicePlanLoader::loadPlan(&device, deviceNo, Naming(naming), &named), loaded);
        QCOMPARE(named, name != kGivenName);
        QCOMPARE(device.settingFileName(), name);
        QCOMPARE(device.channelSettingCount(), channels);
        // A null device gives false; the naming flag argument may be left out.
        QVERIFY(!DevicePlanLoader::loadPlan(nullptr, deviceNo, Naming(naming)));
    }

    void loadThresholds()
    {
        // Device 6 has no threshold file yet in the temporary folder, so the first load below
        // fails.
        const int deviceNo = 6;
        LevelChecker device(deviceNo, QStringLiteral("A"), nullptr, 0, kGivenName, 0, QString(), QString(), 3);
        AlertSettingRow kept;
        kept.channel = QStringLiteral("kept");
        device.addAlertSetting(kept);
        // A missing file fails and leaves the one existing "kept" row in place.
        QVERIFY(!DevicePlanLoader::loadThresholds(&device, deviceNo));
        QCOMPARE(device.alertSettingCount(), 1);

        // Each channel of the plan takes its own row, whatever the file's order.
        QVector<ChannelSettingRow> plan(2);
        plan[0].channel = QStringLiteral("14");
        plan[1].channel = QStringLiteral("13");
        // The plan lists channel 14 before 13, the file 13 before 14; row 0 must then take channel
        // 14's LevelMin 41 and row 1 channel 13's 40.
        device.replaceChannelSettings(plan);
        QVERIFY(TestFiles::writeBytes(AlertSettingFile::filePath(deviceNo),
                                      kAlertHeader + "0,13,40,80,30,1.0E-4,,,\n0,14,41,80,30,1.0E-4,,,\n"));
        QVERIFY(DevicePlanLoader::loadThresholds(&device, deviceNo));
        // Two rows: the earlier "kept" row has been replaced, not added to.
        QCOMPARE(device.alertSettingCount(), 2);
        QCOMPARE(device.alertSetting(0).levelMin, QStringLiteral("41"));
        QCOMPARE(device.alertSetting(1).levelMin, QStringLiteral("40"));
        // A null device gives false.
        QVERIFY(!DevicePlanLoader::loadThresholds(nullptr, deviceNo));
    }

private:
    QTemporaryDir root;
    QByteArray savedRoot;
    bool hadRoot = false;
};

// Runs the tests without a GUI application object.
QTEST_GUILESS_MAIN(TestDevicePlanLoader)
#include "tst_deviceplanloader.moc"
