// ctest-label: frame
// The real program started while another instance holds the single-instance lock, or on a
// registration it cannot read, and ended by a termination signal: it stops no device and
// leaves the registration as it found it, byte for byte.
#include "support/TestFiles.h"
#include "support/TestPaths.h"

#include <QDir>
#include <QLockFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

#include <csignal>
#include <sys/types.h>

namespace {

// Both rows end in CRLF and carry a mix of field values, so any rewrite of the file, even of line
// endings or encoding alone, breaks the final byte comparison.
const QByteArray Registration =
    QStringLiteral("No,名称,IPアドレス,同軸/光,サイクル間隔,測定開始時間,測定終了時間,光波長,"
                   "シリアルナンバー,MACアドレス,バージョン,測定状態,MER/CN(地デジ),MER/CN(CATV)\r\n"
                   "1,受信点A,127.0.0.2:16161,同軸,連続,常時,常時,1550,SN1,MAC1,FW1,0,MER,MER\r\n"
                   "2,受信点B,127.0.0.3,光,5分,08:00,20:00,1310,SN2,MAC2,FW2,1,CNR,MER\r\n")
        .toUtf8();

} // namespace

class TestSecondInstance : public QObject
{
    Q_OBJECT

private slots:
    // The lock is held in the three signal rows. The unreadable row leaves the lock free, so that
    // path runs as the only instance and fails on the registration instead.
    void endedBySignal_data()
    {
        QTest::addColumn<int>("signalNumber");
        QTest::addColumn<bool>("unreadable");
        QTest::newRow("second instance, SIGTERM") << int(SIGTERM) << false;
        QTest::newRow("second instance, SIGINT") << int(SIGINT) << false;
        QTest::newRow("second instance, SIGHUP") << int(SIGHUP) << false;
        QTest::newRow("unreadable registration, SIGTERM") << int(SIGTERM) << true;
    }

    void endedBySignal()
    {
        QFETCH(int, signalNumber);
        QFETCH(bool, unreadable);
        // All files live under this directory, including the lock, the log and the program's
        // output, and it is removed when the test function returns.
        QTemporaryDir root;
        QVERIFY(root.isValid());
        const QString work = root.path() + "/work";
        const QString temporary = root.path() + "/tmp";
        const QString registration = root.path() + "/InternalReadOnly/CheckerSettings/DeviceRegistSetting.csv";
        QVERIFY(QDir().mkpath(work) && QDir().mkpath(temporary));
        // Unreadable: a folder in the file's place opens for nobody, whoever runs the test.
        QVERIFY(unreadable ? QDir().mkpath(registration) : TestFiles::writeBytes(registration, Registration));

        // The first instance, as far as the lock tells.
        QLockFile first(temporary + "/nrt52.lock");
        // tryLock(0) does not wait, so a lock already held elsewhere fails the row at once instead
        // of hanging.
        if (!unreadable)
            QVERIFY(first.tryLock(0));

        QProcess program;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        // NRT52_ROOT places the program under the temporary root, where the registration path
        // built above lies, and TMPDIR points at the folder holding the lock taken above.
        env.insert("NRT52_ROOT", root.path());
        env.insert("TMPDIR", temporary);
        program.setProcessEnvironment(env);
        // The log is read from the working directory, so the program must start in work.
        program.setWorkingDirectory(work);
        program.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        program.setStandardOutputFile(root.path() + "/program.out");
        program.start(TestPaths::buildDir() + "/nrt52", QStringList());
        QVERIFY(program.waitForStarted());

        const QString logPath = work + "/pcapplication.log";
        auto log = [&logPath] { return QString::fromUtf8(TestFiles::readBytes(logPath)); };
        // The test polls the log for up to 30 s, so the signal is sent only after the start line
        // has been written.
        QTRY_VERIFY_WITH_TIMEOUT(log().contains("[main] アプリケーション起動"), 30000);
        // This shows which path the program took: the read error when unreadable, otherwise the
        // home view.
        QVERIFY(log().contains(unreadable ? "DeviceRegistSetting.csv read ERROR" : "Enter HomeViewModel"));

        // kill returns 0 only when the signal was delivered; processId is cast to the platform's
        // pid_t.
        QCOMPARE(::kill(pid_t(program.processId()), signalNumber), 0);
        QVERIFY2(program.waitForFinished(30000), "the program did not end within 30 s");
        // A normal exit with code 0 means the program caught the signal and left through its own
        // closing path. A death by the signal would report CrashExit.
        QCOMPARE(program.exitStatus(), QProcess::NormalExit);
        QCOMPARE(program.exitCode(), 0);

        const QString text = log();
        QVERIFY2(text.contains(QStringLiteral("[main] Signal %1: closing").arg(signalNumber)), qPrintable(text));
        QVERIFY(text.contains("[MainFrameViewModel] ウィンドウを閉じる"));
        QVERIFY(text.contains("[main] アプリケーション終了"));
        // Neither case may stop a measuring device or try to write the registration.
        QVERIFY(!text.contains("測定中のレベルチェッカーを停止する"));
        QVERIFY(!text.contains("DeviceRegistSetting.csv write ERROR"));
        if (unreadable) {
            // The folder standing in for the file must survive; the log must say the registration
            // was left alone.
            QVERIFY(QFileInfo(registration).isDir());
            QVERIFY(text.contains("DeviceRegistSetting.csv was not read at start: left as it is"));
        } else {
            // The exact bytes written before the start must be there after the exit.
            QCOMPARE(TestFiles::readBytes(registration), Registration);
        }
    }
};

QTEST_GUILESS_MAIN(TestSecondInstance)
#include "tst_secondinstance.moc"
