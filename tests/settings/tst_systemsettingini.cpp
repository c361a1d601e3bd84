// ctest-label: settings
// The system setting save on files whose own bytes join lines for the settings reader (a
// value ending in a backslash, or in a Shift-JIS character whose second byte is one, just
// before a group; an open quote), with LF, CR LF or lone CR line ends: what the save reports
// as written is what the next opening and the next start read, every other key reads as
// before, and every byte but those of the written keys stays; or it reports the failure and
// the file stays as it was.
#include "SystemSettingFixture.h"

#include "core/ApplicationSetting.h"
#include "monitor/DeviceList.h"
#include "monitor/LevelChecker.h"
#include "storage/PollingSettings.h"
#include "support/TestFiles.h"

#include <QTextCodec>

namespace {

QByteArray shiftJis(const QString &text)
{
    return QTextCodec::codecForName("Shift-JIS")->fromUnicode(text);
}

// The twelve intervals (ms) in the order of the screen's sliders.
const QList<int> kInFile {3000, 2000, 7000, 4000, 5000, 6000, 7000, 8000, 9000, 10000, 4000, 5000};
const QList<int> kLowest {1000, 1000, 4000, 4000, 4000, 4000, 4000, 4000, 4000, 4000, 4000, 4000};

// The operator's moves in every case: "first" to 5 s, "uhf" to 9 s, the monitoring mode on.
QList<int> moved(QList<int> intervals)
{
    intervals[0] = 5000;
    intervals[2] = 9000;
    return intervals;
}

// The group "PollingInterval" with these values, every line ended by eol.
QByteArray intervalGroup(const QList<int> &ms, const QByteArray &eol)
{
    static const char *const keys[] = {"FirstRecv", "PowerRecv", "UhfRecv", "BsRecv", "CsRecv", "CatvRecv",
                                       "SkyperfectvRecv", "JcsatRecv", "SccRecv", "LteRecv", "FmRecv", "PilotRecv"};
    QByteArray group = "[PollingInterval]" + eol;
    for (int i = 0; i < ms.size(); ++i)
        group += keys[i] + ('=' + QByteArray::number(ms.at(i))) + eol;
    return group;
}

QList<int> intervalsOf(const ApplicationSetting &s)
{
    return {s.firstRecv, s.powerRecv, s.uhfRecv, s.bsRecv, s.csRecv, s.catvRecv,
            s.skyperfectvRecv, s.jcsatRecv, s.sccRecv, s.lteRecv, s.fmRecv, s.pilotRecv};
}

// The keys the save writes, as the reader names them.
QStringList savedKeys()
{
    QStringList keys;
    for (const char *key : {"FirstRecv", "PowerRecv", "UhfRecv", "BsRecv", "CsRecv", "CatvRecv", "SkyperfectvRecv",
                            "JcsatRecv", "SccRecv", "LteRecv", "FmRecv", "PilotRecv"})
        keys.append(QStringLiteral("PollingInterval/") + QLatin1String(key));
    keys.append(QStringLiteral("ChMonitoring/ChMonitoring"));
    return keys;
}

} // namespace

class TestSystemSettingIni : public QObject
{
    Q_OBJECT

    SystemSettingFixture f;

    int readings = 0;

    int workLogSaves() const
    {
        return TestFiles::readShiftJis(f.root.workLogPath()).count(QStringLiteral("システム設定を変更"));
    }

    // Every key and value of bytes as the program's reader reads them, from a file of a name
    // of its own (the reader keeps files it read by name).
    QMap<QString, QVariant> readerKeys(const QByteArray &bytes)
    {
        const QString path = f.root.path() + QStringLiteral("/reading%1.ini").arg(++readings);
        if (!TestFiles::writeBytes(path, bytes))
            return {};
        QSettings ini(path, QSettings::IniFormat);
        ini.setIniCodec("UTF-8");
        QMap<QString, QVariant> keys;
        for (const QString &key : ini.allKeys())
            keys.insert(key, ini.value(key));
        return keys;
    }

    // The operator opens the screen, moves "first" to 5 s, "uhf" to 9 s and the monitoring
    // mode to flag, presses "設定" and closes the pop-up; its text, empty when a step failed.
    QString saveMoved(int flag) const
    {
        f.open();
        if (f.topPageName() != QStringLiteral("SystemSetting") || !f.move(QStringLiteral("first"), 5)
            || !f.move(QStringLiteral("uhf"), 9) || !f.move(QStringLiteral("chMonitoring"), flag)
            || !f.click(QStringLiteral("settingButton")))
            return QString();
        const QString text = f.popupText();
        return f.click(QStringLiteral("popupOkButton")) ? text : QString();
    }

    // After a refused save: nothing handed on, nothing counted as saved, no work-history
    // entry; then the operator leaves the screen without saving.
    void checkRefused(const ApplicationSetting &deviceBefore, int savesBefore) const
    {
        QVERIFY(f.screen()->isChanged());
        DeviceList *devices = f.host->app->deviceList();
        for (int i = 0; i < devices->deviceCount(); ++i) {
            const ApplicationSetting s = devices->device(i)->applicationSetting();
            QCOMPARE(intervalsOf(s), intervalsOf(deviceBefore));
            QCOMPARE(s.chMonitoring, deviceBefore.chMonitoring);
        }
        QCOMPARE(workLogSaves(), savesBefore);
        f.host->frame->onHomeButtonClicked();
        QVERIFY(f.click(QStringLiteral("popupYesButton")));
        QCOMPARE(f.topPageName(), QStringLiteral("Home"));
    }

private slots:
    void initTestCase()
    {
        QmlMessageGuard::install();
        QVERIFY(f.root.prepare());
        QVERIFY(f.writeIni(intervalGroup(kInFile, "\n")));
        QVERIFY(f.writeDevices({QStringLiteral("127.0.0.1:16999"), QStringLiteral("127.0.0.1:16998")}, false));
        QVERIFY(f.start());
    }

    void cleanup()
    {
        const QStringList bad = QmlMessageGuard::take();
        QVERIFY2(bad.isEmpty(), qPrintable(bad.join('\n')));
    }

    void savedValuesReadBack_data()
    {
        QTest::addColumn<QByteArray>("before");
        QTest::addColumn<QByteArray>("after");
        QTest::addColumn<bool>("saved");

        const QByteArray rest = "[ChMonitoring]\nChMonitoring=0\n[ChannelCountChange]\nChannelCountFlg=1\n";
        const QByteArray restOn = "[ChMonitoring]\nChMonitoring=1\n[ChannelCountChange]\nChannelCountFlg=1\n";
        // The group's header joins the value's line: its keys are another group's for the
        // reader, and the written group goes to the end.
        const QByteArray backslash = "[MeasureResultLog]\nData=D:\\Data\\\n";
        QTest::newRow("value ending in a backslash before [PollingInterval]")
            << backslash + intervalGroup(kInFile, "\n") + rest
            << backslash + intervalGroup(kInFile, "\n") + restOn + "\n" + intervalGroup(moved(kLowest), "\n") << true;
        const QByteArray so = "[MeasureResultLog]\nData=" + shiftJis(QStringLiteral("D:\\計測ソ")) + "\n";
        QTest::newRow("Shift-JIS value ending in ソ before [PollingInterval]")
            << so + intervalGroup(kInFile, "\n") + rest
            << so + intervalGroup(kInFile, "\n") + restOn + "\n" + intervalGroup(moved(kLowest), "\n") << true;
        QTest::newRow("Shift-JIS value ending in ソ before [ChMonitoring]")
            << intervalGroup(kInFile, "\n") + so + rest
            << intervalGroup(moved(kInFile), "\n") + so + rest + "\n[ChMonitoring]\nChMonitoring=1\n" << true;

        const QByteArray other = "[MeasureResultLog]\nData=D:\\Data\nOneYearFlg=1\n";
        for (const QByteArray &eol : {QByteArray("\r"), QByteArray("\r\n"), QByteArray("\n")}) {
            auto file = [&](const QList<int> &intervals, const QByteArray &flag) {
                QByteArray bytes = intervalGroup(intervals, "\n") + other + "[ChMonitoring]\nChMonitoring=" + flag;
                bytes.replace("\n", eol);
                return bytes;
            };
            const char *name = eol == "\r" ? "CR line ends" : eol == "\r\n" ? "CR LF line ends" : "LF line ends";
            QTest::newRow(name) << file(kInFile, "0") << file(moved(kInFile), "1") << true;
        }

        // Added at the end, the monitoring group would land inside the quote the last line
        // opens: the reader would not find it. The file stays as it was.
        const QByteArray open = intervalGroup(kInFile, "\n") + "[Reboot]\nRebootTime=\"3:00:00\n";
        QTest::newRow("open quote at the end before the added [ChMonitoring]") << open << open << false;
    }

    // The operator opens the screen, moves three settings and presses "設定": what the pop-up
    // says is what the program's readers then find, and only the written keys' lines change.
    void savedValuesReadBack()
    {
        QFETCH(QByteArray, before);
        QFETCH(QByteArray, after);
        QFETCH(bool, saved);
        QVERIFY(f.writeIni(before));
        const PollingSettings shown = PollingSettings::read(f.iniPath());
        PollingSettings wanted = shown;
        wanted.firstRecv = 5000;
        wanted.uhfRecv = 9000;
        wanted.chMonitoring = 1;
        DeviceList *devices = f.host->app->deviceList();
        const ApplicationSetting deviceBefore = devices->device(0)->applicationSetting();
        const int savesBefore = workLogSaves();
        const int logBefore = f.root.logLines().size();

        QCOMPARE(saveMoved(1), saved ? QStringLiteral("設定を変更しました。") : QStringLiteral("設定を反映できませんでした。"));

        if (!saved) {
            QVERIFY(!f.root.logMessages(logBefore).filter(QStringLiteral("ChMonitoring/ChMonitoring")).isEmpty());
            QCOMPARE(f.root.readFile(f.iniPath()), after);
            checkRefused(deviceBefore, savesBefore);
            return;
        }

        // The application's reader at the next start, and the screens' reader.
        ApplicationSetting wantedSetting;
        wanted.copyInto(&wantedSetting);
        QCOMPARE(intervalsOf(ApplicationSetting::readFile(f.iniPath())), intervalsOf(wantedSetting));
        const PollingSettings read = PollingSettings::read(f.iniPath());
        QCOMPARE(read.chMonitoring, 1);
        QVERIFY(read.sameIntervalsAndMode(wanted));
        QCOMPARE(f.root.readFile(f.iniPath()), after);
        QVERIFY(!f.screen()->isChanged());
        QCOMPARE(workLogSaves(), savesBefore + 1);
        for (int i = 0; i < devices->deviceCount(); ++i) {
            const ApplicationSetting s = devices->device(i)->applicationSetting();
            QCOMPARE(intervalsOf(s), intervalsOf(wantedSetting));
            QCOMPARE(s.chMonitoring, 1);
        }
        // The next opening shows what was saved.
        f.host->transit(QStringLiteral("Home.qml"));
        f.open();
        QCOMPARE(f.shown(QStringLiteral("first")), 5);
        QCOMPARE(f.shown(QStringLiteral("uhf")), 9);
        QCOMPARE(f.shown(QStringLiteral("chMonitoring")), 1);
        QVERIFY(!f.screen()->isChanged());
        f.host->transit(QStringLiteral("Home.qml"));
    }

    // Files on which the save would change a key it does not own, or leave a key it writes
    // unread, are left as they were; on the others every key but the saved ones reads as
    // before.
    void otherKeysReadAsBefore_data()
    {
        QTest::addColumn<QByteArray>("before");
        QTest::addColumn<int>("flag");
        QTest::addColumn<QString>("concerned"); // a key the refusal names; empty: saved

        const QByteArray others = "[Thread]\nThreadSleep=500\n[Reboot]\nRebootFlg=false\nRebootTime=3:00:00\n"
                                  "[ChannelCountChange]\nChannelCountFlg=1\n";
        const QByteArray clean = intervalGroup(kInFile, "\n") + others + "[ChMonitoring]\nChMonitoring=1\n"
                                 + "[MeasureResultLog]\nData=D:\\Data\nOneYearFlg=1\n";
        QTest::newRow("clean file, mode off") << clean << 0 << QString();
        QTest::newRow("clean file, mode on") << clean << 1 << QString();

        // As written before the monitoring mode existed, with a log folder whose quote is
        // never closed: the group added at the end would become part of that folder.
        const QByteArray old = intervalGroup(kInFile, "\n") + others + "[MeasureResultLog]\nOneYearFlg=1\nData=\"D:\\\\Data";
        const QString data = QStringLiteral("MeasureResultLog/Data");
        QTest::newRow("no [ChMonitoring], open quote on the last line, mode off") << old << 0 << data;
        QTest::newRow("no [ChMonitoring], open quote on the last line, mode on") << old << 1 << data;
        QTest::newRow("no [ChMonitoring], open quote on the last line ended, mode off") << old + "\n" << 0 << data;
        QTest::newRow("no [ChMonitoring], open quote on the last line ended, mode on") << old + "\n" << 1 << data;
        QTest::newRow("no [ChMonitoring], open quote on the last line, CR LF, mode off")
            << QByteArray(old + "\n").replace("\n", "\r\n") << 0 << data;

        // A note in the written group opens a quote that takes the groups after it: the
        // missing "PilotRecv" would be added to the note's text.
        QByteArray noPilot = intervalGroup(kInFile, "\n");
        noPilot.replace("PilotRecv=5000\n", "Note=\"band change\n");
        QTest::newRow("open quote in another key of [PollingInterval]")
            << noPilot + "[ChMonitoring]\nChMonitoring=0\n" + others << 0 << QStringLiteral("PollingInterval/Note");
        // A written key's own open quote goes with its old value.
        QByteArray openUhf = intervalGroup(kInFile, "\n");
        openUhf.replace("UhfRecv=7000", "UhfRecv=\"7000");
        QTest::newRow("open quote in a written key, last in the file")
            << others + "[ChMonitoring]\nChMonitoring=0\n" + openUhf << 1 << QString();
        // The reader takes the later of two lines of one key, and unescapes its name.
        QTest::newRow("escaped name repeating a written key")
            << clean + "[PollingInterval]\n%46irstRecv=3000\n" << 1 << QStringLiteral("PollingInterval/FirstRecv");
    }

    void otherKeysReadAsBefore()
    {
        QFETCH(QByteArray, before);
        QFETCH(int, flag);
        QFETCH(QString, concerned);
        QVERIFY(f.writeIni(before));
        // The values the screen shows, as moved.
        PollingSettings wanted = PollingSettings::read(f.iniPath());
        wanted.firstRecv = 5000;
        wanted.uhfRecv = 9000;
        wanted.chMonitoring = flag;
        ApplicationSetting wantedSetting;
        wanted.copyInto(&wantedSetting);
        QList<int> values = intervalsOf(wantedSetting);
        values.append(flag);
        DeviceList *devices = f.host->app->deviceList();
        const ApplicationSetting deviceBefore = devices->device(0)->applicationSetting();
        const int savesBefore = workLogSaves();
        const int logBefore = f.root.logLines().size();
        const bool saved = concerned.isEmpty();

        QCOMPARE(saveMoved(flag), saved ? QStringLiteral("設定を変更しました。") : QStringLiteral("設定を反映できませんでした。"));

        const QByteArray after = f.root.readFile(f.iniPath());
        if (!saved) {
            QCOMPARE(after, before);
            const QStringList refusals = f.root.logMessages(logBefore).filter(
                QStringLiteral("application_setting.ini read back ERROR: "));
            QCOMPARE(refusals.size(), 1);
            QVERIFY2(refusals.first().split(QLatin1Char(' ')).contains(concerned), qPrintable(refusals.first()));
            checkRefused(deviceBefore, savesBefore);
            return;
        }

        const QMap<QString, QVariant> was = readerKeys(before);
        const QMap<QString, QVariant> is = readerKeys(after);
        const QStringList written = savedKeys();
        for (int i = 0; i < written.size(); ++i) {
            QVERIFY2(is.contains(written.at(i)), qPrintable(written.at(i)));
            QCOMPARE(is.value(written.at(i)).toInt(), values.at(i));
        }
        for (auto it = was.cbegin(); it != was.cend(); ++it) {
            if (!written.contains(it.key()))
                QCOMPARE(is.value(it.key()), it.value());
        }
        for (const QString &key : is.keys())
            QVERIFY2(was.contains(key) || written.contains(key), qPrintable(key));
        QVERIFY(!f.screen()->isChanged());
        QCOMPARE(workLogSaves(), savesBefore + 1);
        for (int i = 0; i < devices->deviceCount(); ++i) {
            const ApplicationSetting s = devices->device(i)->applicationSetting();
            QCOMPARE(intervalsOf(s), intervalsOf(wantedSetting));
            QCOMPARE(s.chMonitoring, flag);
        }
        f.host->transit(QStringLiteral("Home.qml"));
    }
};

QTEST_MAIN(TestSystemSettingIni)
#include "tst_systemsettingini.moc"
