// ctest-label: core
// The polling intervals and monitoring flag as the screens read them (bounds), write them
// (other groups kept, failure reported) and hand them to the devices.
#include "storage/IniKeyWriter.h"
#include "storage/PollingSettings.h"
#include "support/TestFiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QTemporaryDir>
#include <QtTest>

class TestPollingSettings : public QObject
{
    Q_OBJECT

    QTemporaryDir m_root;
    // Counts iniPath() calls, so the cases get case1.ini, case2.ini and so on.
    int m_fileCount = 0;

    // A fresh file name per case: QSettings caches parsed files by name.
    QString iniPath() { return m_root.filePath(QStringLiteral("case%1.ini").arg(++m_fileCount)); }

private slots:
    void initTestCase() { QVERIFY(m_root.isValid()); }

    void bounds_data()
    {
        QTest::addColumn<QByteArray>("content");
        // Order of the list matches the one built from the read settings in bounds().
        QTest::addColumn<QList<int>>("expected"); // the twelve intervals, then the flag

        // What is read when nothing is given: 1000 for the first two intervals, 4000 for the other
        // ten, and flag 0.
        const QList<int> lowest { 1000, 1000, 4000, 4000, 4000, 4000, 4000, 4000, 4000, 4000, 4000, 4000, 0 };
        QTest::newRow("no file") << QByteArray() << lowest;
        // 500 rises to 1000 and 3999 to 4000; 10001 and 20000 fall to 10000; the non-number "abc"
        // reads as the lowest value; ChMonitoring=2 reads as 1.
        QTest::newRow("values outside and inside the bounds")
            << QByteArray("[PollingInterval]\nFirstRecv=500\nPowerRecv=10001\nUhfRecv=3999\nBsRecv=4500\n"
                          "CsRecv=4500\nCatvRecv=abc\nPilotRecv=20000\n[ChMonitoring]\nChMonitoring=2\n")
            << QList<int> { 1000, 10000, 4000, 4500, 4500, 4000, 4000, 4000, 4000, 4000, 4000, 10000, 1 };
        // A flag of -1 reads as 0, and the intervals keep their lowest values.
        QTest::newRow("negative flag, no intervals")
            << QByteArray("[ChMonitoring]\nChMonitoring=-1\n") << lowest;
        // Values inside the bounds are kept as written, 1234 and 9999 alike.
        QTest::newRow("values that are not whole seconds stay")
            << QByteArray("[PollingInterval]\nFirstRecv=1234\nFmRecv=9999\n")
            << QList<int> { 1234, 1000, 4000, 4000, 4000, 4000, 4000, 4000, 4000, 4000, 9999, 4000, 0 };
    }

    void bounds()
    {
        QFETCH(QByteArray, content);
        QFETCH(QList<int>, expected);
        const QString path = iniPath();
        // An empty content stands for a missing file, which read() answers with the lowest values.
        if (!content.isEmpty())
            QVERIFY(TestFiles::writeBytes(path, content));
        const PollingSettings s = PollingSettings::read(path);
        const QList<int> actual { s.firstRecv, s.powerRecv, s.uhfRecv, s.bsRecv, s.csRecv, s.catvRecv,
                                  s.skyperfectvRecv, s.jcsatRecv, s.sccRecv, s.lteRecv, s.fmRecv, s.pilotRecv,
                                  s.chMonitoring };
        QCOMPARE(actual, expected);
    }

    void channelCountFlagIsPassedAsRead()
    {
        const QString path = iniPath();
        // 7 is passed through as read, without being bounded to a flag.
        QVERIFY(TestFiles::writeBytes(path, "[ChannelCountChange]\nChannelCountFlg=7\n"));
        PollingSettings s = PollingSettings::read(path);
        QCOMPARE(s.channelCountFlg, 7);

        ApplicationSetting setting;
        // threadSleep and data are set beforehand, so the checks below show copyInto leaves fields
        // it does not carry untouched.
        setting.threadSleep = 250;
        setting.data = QStringLiteral("D:\\Data");
        // Changed after reading, so copyInto must hand over the object's current values rather
        // than the file's.
        s.pilotRecv = 9000;
        s.copyInto(&setting);
        QCOMPARE(setting.channelCountFlg, 7);
        QCOMPARE(setting.pilotRecv, 9000);
        // The file has no PollingInterval group, so firstRecv is the lowest value 1000.
        QCOMPARE(setting.firstRecv, 1000);
        QCOMPARE(setting.threadSleep, 250);
        QCOMPARE(setting.data, QStringLiteral("D:\\Data"));
    }

    void writeKeepsOtherGroups()
    {
        const QString path = iniPath();
        // Besides the intervals the file holds the Reboot and ChannelCountChange groups, which the
        // write must leave as they are.
        QVERIFY(TestFiles::writeBytes(path, "[Reboot]\nRebootTime=03:00:00\n[PollingInterval]\nUhfRecv=5000\n"
                                            "[ChannelCountChange]\nChannelCountFlg=1\n"));
        PollingSettings s = PollingSettings::read(path);
        s.firstRecv = 2000;
        s.bsRecv = 8000;
        s.chMonitoring = 1;
        QVERIFY(s.write(path));

        const PollingSettings back = PollingSettings::read(path);
        // The values written read back as they were set.
        QVERIFY(back.sameIntervalsAndMode(s));
        // UhfRecv was read from the file and written back unchanged.
        QCOMPARE(back.uhfRecv, 5000);
        QSettings ini(path, QSettings::IniFormat);
        QCOMPARE(ini.value(QStringLiteral("Reboot/RebootTime")).toString(), QStringLiteral("03:00:00"));
        QCOMPARE(ini.value(QStringLiteral("ChannelCountChange/ChannelCountFlg")).toInt(), 1);
    }

    // The lines of the keys written change, missing keys join their group (or a new one at
    // the end), everything else stays byte for byte.
    void writeEditsOnlyItsLines_data()
    {
        QTest::addColumn<QByteArray>("before");
        QTest::addColumn<QByteArray>("after");

        // The twelve keys in the order the writer adds them when missing; FirstRecv carries the
        // case's 2000, the others the lowest values.
        const QByteArray intervals = "FirstRecv=2000\nPowerRecv=1000\nUhfRecv=4000\nBsRecv=4000\nCsRecv=4000\n"
                                     "CatvRecv=4000\nSkyperfectvRecv=4000\nJcsatRecv=4000\nSccRecv=4000\n"
                                     "LteRecv=4000\nFmRecv=4000\nPilotRecv=4000\n";
        QByteArray written = intervals;
        // The same lines with CR LF and without a last line end, as the rewritten file must keep a
        // file's own line ends.
        written.replace("\n", "\r\n").chop(2);
        QByteArray found = written;
        // The file holds FirstRecv=9000, so only that value has to change to give written.
        found.replace("FirstRecv=2000", "FirstRecv=9000");
        // Without a file the writer makes both groups, LF line ends, an empty line between them.
        QTest::newRow("no file") << QByteArray() << "[PollingInterval]\n" + intervals + "\n[ChMonitoring]\nChMonitoring=1\n";
        // The byte-order mark, CR LF ends and the spaces of "ChMonitoring = 0" all stay; only the
        // value turns to 1.
        QTest::newRow("every key there, CR LF, no last line end")
            << "\xEF\xBB\xBF[ChMonitoring]\r\nChMonitoring = 0\r\n[PollingInterval]\r\n" + found
            << "\xEF\xBB\xBF[ChMonitoring]\r\nChMonitoring = 1\r\n[PollingInterval]\r\n" + written;
        // Both FirstRecv lines of the two PollingInterval groups change; the comment, FirstRecvX
        // and the Thread group's FirstRecv stay; the missing keys follow UhfRecv in the second
        // group; the last line gains its end and ChMonitoring comes as a new group.
        QTest::newRow("missing keys and group, repeated key, look-alikes")
            << QByteArray("[PollingInterval]\nFirstRecv=9000\n;FirstRecv=1\nFirstRecvX=5\n\n[Thread]\nFirstRecv=7\n"
                          "[PollingInterval]\nFirstRecv=8000\nUhfRecv=4000\n\n[Reboot]\nRebootTime=3:00:00")
            << QByteArray("[PollingInterval]\nFirstRecv=2000\n;FirstRecv=1\nFirstRecvX=5\n\n[Thread]\nFirstRecv=7\n"
                          "[PollingInterval]\nFirstRecv=2000\nUhfRecv=4000\nPowerRecv=1000\nBsRecv=4000\nCsRecv=4000\n"
                          "CatvRecv=4000\nSkyperfectvRecv=4000\nJcsatRecv=4000\nSccRecv=4000\nLteRecv=4000\n"
                          "FmRecv=4000\nPilotRecv=4000\n\n[Reboot]\nRebootTime=3:00:00\n\n[ChMonitoring]\nChMonitoring=1\n");
    }

    void writeEditsOnlyItsLines()
    {
        QFETCH(QByteArray, before);
        QFETCH(QByteArray, after);
        const QString path = iniPath();
        if (!before.isEmpty())
            QVERIFY(TestFiles::writeBytes(path, before));
        // Apart from the two values set, a default object holds the lowest intervals, which is
        // what the expected files carry.
        PollingSettings s;
        s.firstRecv = 2000;
        s.chMonitoring = 1;
        QVERIFY(s.write(path));
        QCOMPARE(TestFiles::readBytes(path), after);
        // The written file reads back to the same values.
        QVERIFY(PollingSettings::read(path).sameIntervalsAndMode(s));
    }

    // The writer takes the file's lines as the settings reader does: a key's line is the
    // whole line the reader gives it, a header inside another line's value is no header,
    // and a line it adds is never joined to the one before.
    void editFollowsTheReadersLines_data()
    {
        QTest::addColumn<QByteArray>("before");
        QTest::addColumn<QByteArray>("after");

        // RebootTime's quoted value runs over the PollingInterval header and FirstRecv line, so
        // the reader has no such group: ChMonitoring changes in place and a new PollingInterval
        // group is added at the end.
        QTest::newRow("quoted value spanning a header")
            << QByteArray("[Reboot]\nRebootTime=\"3:00\n[PollingInterval]\nFirstRecv=9000\"\n[ChMonitoring]\nChMonitoring=0\n")
            << QByteArray("[Reboot]\nRebootTime=\"3:00\n[PollingInterval]\nFirstRecv=9000\"\n[ChMonitoring]\nChMonitoring=1\n"
                          "\n[PollingInterval]\nFirstRecv=2000\n");
        // FirstRecv=9000 ends in a backslash and so takes in the PowerRecv line; both are replaced
        // by the one new line, and the CR ends and missing last end stay.
        QTest::newRow("continued value replaced as a whole, CR line ends")
            << QByteArray("[PollingInterval]\rFirstRecv=9000\\\rPowerRecv=1000\r[ChMonitoring]\rChMonitoring=0")
            << QByteArray("[PollingInterval]\rFirstRecv=2000\r[ChMonitoring]\rChMonitoring=1");
        // The last line ends in a backslash; a line end and an empty line go before the new key,
        // so the continuation ends on the empty line instead of swallowing FirstRecv.
        QTest::newRow("key added after a last line that continues")
            << QByteArray("[ChMonitoring]\nChMonitoring=0\n[PollingInterval]\nPowerRecv=1000\nNote=C:\\")
            << QByteArray("[ChMonitoring]\nChMonitoring=1\n[PollingInterval]\nPowerRecv=1000\nNote=C:\\\n\nFirstRecv=2000\n");
        // The same, where the key joins the ChMonitoring group and PollingInterval follows as a
        // new group.
        QTest::newRow("key added after a last line that continues, behind an added group")
            << QByteArray("[ChMonitoring]\nNote=C:\\")
            << QByteArray("[ChMonitoring]\nNote=C:\\\n\nChMonitoring=1\n[PollingInterval]\nFirstRecv=2000\n");
        // Neither joins: the backslash ends a comment, or is itself escaped.
        QTest::newRow("backslash in a comment")
            << QByteArray("[MeasureResultLog]\nData=D:\\Data ; was C:\\\n[PollingInterval]\nFirstRecv=9000\n")
            << QByteArray("[MeasureResultLog]\nData=D:\\Data ; was C:\\\n[PollingInterval]\nFirstRecv=2000\n"
                          "\n[ChMonitoring]\nChMonitoring=1\n");
        // The value ends in two backslashes, one escaping the other, so the next line is no
        // continuation.
        QTest::newRow("escaped backslash at a line end")
            << QByteArray("[MeasureResultLog]\r\nData=C:\\\\\r\n[PollingInterval]\r\nFirstRecv=9000\r\n")
            << QByteArray("[MeasureResultLog]\r\nData=C:\\\\\r\n[PollingInterval]\r\nFirstRecv=2000\r\n"
                          "\r\n[ChMonitoring]\r\nChMonitoring=1\r\n");
    }

    void editFollowsTheReadersLines()
    {
        QFETCH(QByteArray, before);
        QFETCH(QByteArray, after);
        // edited() works on bytes in memory only; it is given the two keys set in each case.
        const QByteArray edited = IniKeyWriter::edited(
            before, {{"PollingInterval", "FirstRecv", "2000"}, {"ChMonitoring", "ChMonitoring", "1"}});
        QCOMPARE(edited, after);
        const QString path = iniPath();
        QVERIFY(TestFiles::writeBytes(path, edited));
        // QSettings reads the edited bytes back, to show the edit means to the reader what was
        // written.
        QSettings ini(path, QSettings::IniFormat);
        ini.setIniCodec("UTF-8");
        QCOMPARE(ini.value(QStringLiteral("PollingInterval/FirstRecv")).toString(), QStringLiteral("2000"));
        QCOMPARE(ini.value(QStringLiteral("ChMonitoring/ChMonitoring")).toString(), QStringLiteral("1"));
    }

    // An edit that the reader would take otherwise than written is not made: the file stays
    // as it was (a missing one missing) and the keys concerned are named, the written key
    // first.
    void editReadOtherwiseIsNotWritten_data()
    {
        QTest::addColumn<QByteArray>("before"); // empty: no file
        QTest::addColumn<QByteArray>("value");  // of "Thread/Note"
        QTest::addColumn<QStringList>("concerned");

        // A file whose Reboot group follows Thread, so a value running on would reach RebootTime.
        const QByteArray file = "[Thread]\nNote=0\n[Reboot]\nRebootTime=3:00:00\n";
        // The line end would make the reader see a second key Thread/Extra.
        QTest::newRow("a line end in the value makes a key") << file << QByteArray("1\nExtra=2")
                                                             << QStringList {"Thread/Note", "Thread/Extra"};
        // An open quote would run the value on over the Reboot group.
        QTest::newRow("an open quote takes the next group") << file << QByteArray("\"1")
                                                            << QStringList {"Thread/Note", "Reboot/RebootTime"};
        // The reader would take "1,2" as a list; with no file beforehand, none may be made.
        QTest::newRow("a value the reader splits, no file") << QByteArray() << QByteArray("1,2")
                                                            << QStringList {"Thread/Note"};
    }

    void editReadOtherwiseIsNotWritten()
    {
        QFETCH(QByteArray, before);
        QFETCH(QByteArray, value);
        QFETCH(QStringList, concerned);
        const QString path = iniPath();
        if (!before.isEmpty())
            QVERIFY(TestFiles::writeBytes(path, before));
        QStringList named;
        // The write fails and names the keys concerned, which the expected list gives in order.
        QVERIFY(!IniKeyWriter::write(path, {{"Thread", "Note", value}}, &named));
        QCOMPARE(named, concerned);
        // A file missing before stays missing; an existing one keeps its bytes.
        if (before.isEmpty())
            QVERIFY(!QFileInfo::exists(path));
        else
            QCOMPARE(TestFiles::readBytes(path), before);
    }

    void failedWriteIsReported()
    {
        // A folder where the file should be cannot be replaced by the file.
        const QString path = iniPath();
        QVERIFY(QDir().mkpath(path));
        // A default object is enough; only the failure of the write matters.
        QVERIFY(!PollingSettings().write(path));
    }
};

// Runs the tests without a GUI application object.
QTEST_GUILESS_MAIN(TestPollingSettings)
#include "tst_pollingsettings.moc"
