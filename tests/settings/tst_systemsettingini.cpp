// ctest-label: settings
// The system setting save on files whose own bytes join lines for the settings reader (a
// value ending in a backslash, or in a Shift-JIS character whose second byte is one, just
// before a group; an open quote), with LF, CR LF or lone CR line ends: what the save reports
// as written is what the next opening and the next start read, or it reports the failure;
// every byte but those of the written keys stays.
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

} // namespace

class TestSystemSettingIni : public QObject
{
    Q_OBJECT

    SystemSettingFixture f;

    int workLogSaves() const
    {
        return TestFiles::readShiftJis(f.root.workLogPath()).count(QStringLiteral("システム設定を変更"));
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

        // Added at the end, the monitoring group lands inside the quote the last line opens:
        // the reader does not find it.
        const QByteArray open = intervalGroup(kInFile, "\n") + "[Reboot]\nRebootTime=\"3:00:00\n";
        QTest::newRow("open quote at the end before the added [ChMonitoring]")
            << open << intervalGroup(moved(kInFile), "\n") + "[Reboot]\nRebootTime=\"3:00:00\n\n\n[ChMonitoring]\nChMonitoring=1\n"
            << false;
    }

    // The operator opens the screen, moves three settings and presses "設定": what the pop-up
    // says is what the program's readers then find, and only the written keys' lines change.
    void savedValuesReadBack()
    {
        QFETCH(QByteArray, before);
        QFETCH(QByteArray, after);
        QFETCH(bool, saved);
        QVERIFY(f.writeIni(before));
        f.open();
        QCOMPARE(f.topPageName(), QStringLiteral("SystemSetting"));
        const PollingSettings shown = PollingSettings::read(f.iniPath());
        PollingSettings wanted = shown;
        wanted.firstRecv = 5000;
        wanted.uhfRecv = 9000;
        wanted.chMonitoring = 1;
        DeviceList *devices = f.host->app->deviceList();
        const ApplicationSetting deviceBefore = devices->device(0)->applicationSetting();
        const int savesBefore = workLogSaves();
        const int logBefore = f.root.logLines().size();

        QVERIFY(f.move(QStringLiteral("first"), 5));
        QVERIFY(f.move(QStringLiteral("uhf"), 9));
        QVERIFY(f.move(QStringLiteral("chMonitoring"), 1));
        QVERIFY(f.click(QStringLiteral("settingButton")));
        QCOMPARE(f.popupText(), saved ? QStringLiteral("設定を変更しました。") : QStringLiteral("設定を反映できませんでした。"));
        QVERIFY(f.click(QStringLiteral("popupOkButton")));

        if (!saved) {
            // Nothing handed on, nothing counted as saved, no work-history entry.
            QVERIFY(f.screen()->isChanged());
            for (int i = 0; i < devices->deviceCount(); ++i) {
                const ApplicationSetting s = devices->device(i)->applicationSetting();
                QCOMPARE(intervalsOf(s), intervalsOf(deviceBefore));
                QCOMPARE(s.chMonitoring, deviceBefore.chMonitoring);
            }
            QCOMPARE(workLogSaves(), savesBefore);
            QVERIFY(!f.root.logMessages(logBefore).filter(QStringLiteral("ChMonitoring/ChMonitoring")).isEmpty());
            QCOMPARE(f.root.readFile(f.iniPath()), after);
            f.host->frame->onHomeButtonClicked();
            QVERIFY(f.click(QStringLiteral("popupYesButton")));
            QCOMPARE(f.topPageName(), QStringLiteral("Home"));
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
};

QTEST_MAIN(TestSystemSettingIni)
#include "tst_systemsettingini.moc"
