// ctest-label: frame display
// ./run.sh as an operator starts it, on a demo root of its own and with no display here, so
// the program opens under Xvfb; the program is the one built for the tests (NRT52_NO_BUILD:
// nothing is installed or built). Once the program measures, a termination signal to run.sh
// or a Ctrl-C in its terminal reaches the program, whose close runs (its "Signal N: closing"
// line, the registration written back, its end lines), and then every process run.sh started
// is gone: the program, Xvfb, the console filter and the simulated devices. A second signal
// while run.sh waits for the close leaves nothing running either. The console shows one
// trace a line. A second run.sh on the same root leaves the running one alone.
#include "support/SimDevices.h"
#include "support/TestFiles.h"
#include "support/TestPaths.h"

#include <QCryptographicHash>
#include <QDate>
#include <QDir>
#include <QProcess>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>
#include <QTextCodec>
#include <QtTest>

#include <csignal>
#include <sys/types.h>

namespace {

QByteArray readAll(const QString &path) { return TestFiles::readBytes(path); }

// The processes that carry root in their environment as NRT52_ROOT: whatever run.sh
// started on it (the program, Xvfb, the console filter, the devices) and run.sh itself.
QList<qint64> processesOn(const QString &root)
{
    const QByteArray mark = "NRT52_ROOT=" + QFile::encodeName(root);
    QList<qint64> found;
    const QStringList entries = QDir(QStringLiteral("/proc")).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    for (const QString &entry : entries) {
        bool number = false;
        const qint64 pid = entry.toLongLong(&number);
        if (!number || !SimDevices::isProcessRunning(pid))
            continue;
        QFile environment(QStringLiteral("/proc/%1/environ").arg(pid));
        if (environment.open(QIODevice::ReadOnly) && environment.readAll().split('\0').contains(mark))
            found.append(pid);
    }
    return found;
}

QString commandOf(qint64 pid)
{
    QFile line(QStringLiteral("/proc/%1/cmdline").arg(pid));
    if (!line.open(QIODevice::ReadOnly))
        return QStringLiteral("(gone)");
    return QString::fromLocal8Bit(line.readAll().replace('\0', ' ')).trimmed();
}

QString describe(const QList<qint64> &pids)
{
    QStringList lines;
    for (qint64 pid : pids)
        lines.append(QStringLiteral("%1 %2").arg(pid).arg(commandOf(pid)));
    return lines.join(QLatin1Char('\n'));
}

// The processes on the root that last: not the sleeps of the program's watch, which come and go.
QSet<qint64> lastingOn(const QString &root)
{
    QSet<qint64> lasting;
    for (qint64 pid : processesOn(root)) {
        if (!commandOf(pid).startsWith(QLatin1String("sleep")))
            lasting.insert(pid);
    }
    return lasting;
}

// The processes on the root that hold the file open.
QList<qint64> holdersOf(const QString &path, const QString &root)
{
    const QString target = QFileInfo(path).canonicalFilePath();
    QList<qint64> holders;
    for (qint64 pid : processesOn(root)) {
        const QDir fds(QStringLiteral("/proc/%1/fd").arg(pid));
        for (const QFileInfo &fd : fds.entryInfoList(QDir::Files | QDir::System | QDir::NoDotAndDotDot)) {
            if (!target.isEmpty() && fd.symLinkTarget() == target) {
                holders.append(pid);
                break;
            }
        }
    }
    return holders;
}

// What a start of run.sh writes in the root outside the program's working folder and the
// devices' own folders: each file's time and content.
QStringList startFiles(const QString &root)
{
    QStringList files;
    for (const char *relative : {"run.lock", "demo-peers", "sim/pids", "sim/addresses", "InternalReadOnly/.reboot",
                                 "InternalReadOnly/Mibs/Vm/VEDIRUDO-ZER",
                                 "InternalReadOnly/CheckerSettings/DeviceRegistSetting.csv",
                                 "InternalReadOnly/CheckerSettings/MeasurementChannelSetting/"
                                 "user_datalogger_setting_template.csv"}) {
        const QString path = root + QLatin1Char('/') + QLatin1String(relative);
        files.append(QStringLiteral("%1 %2 %3")
                         .arg(QLatin1String(relative), QFileInfo(path).lastModified().toString(Qt::ISODateWithMs),
                              QString::fromLatin1(QCryptographicHash::hash(readAll(path), QCryptographicHash::Md5).toHex())));
    }
    return files;
}

} // namespace

class TestRunScript : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir folder;

    static QString day() { return QDate::currentDate().toString("yyyyMMdd") + ".csv"; }
    static QString logPath(const QString &root) { return root + "/work/pcapplication.log"; }
    static QString registrationPath(const QString &root)
    {
        return root + "/InternalReadOnly/CheckerSettings/DeviceRegistSetting.csv";
    }

    // What run.sh and the program last said, for a failure message.
    static QString lastWords(const QString &out, const QString &root)
    {
        QString words;
        const QStringList lines = QString::fromUtf8(readAll(out)).split(QLatin1Char('\n'));
        words += QStringLiteral("\n--- last lines of run.sh's terminal:");
        for (int i = qMax(0, lines.size() - 15); i < lines.size(); ++i)
            words += QLatin1Char('\n') + lines.at(i);
        words += QStringLiteral("\n--- processes on the root:\n") + describe(processesOn(root));
        return words;
    }

    // run.sh's environment as an operator without a display has it, on root, with the
    // program built for the tests and the temporary folder below base.
    static QProcessEnvironment environment(const QString &base, const QString &root)
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        for (const char *name : {"DISPLAY", "WAYLAND_DISPLAY", "XAUTHORITY", "QT_QPA_PLATFORM", "QT_QUICK_BACKEND"})
            env.remove(QLatin1String(name));
        env.insert("NRT52_ROOT", root);
        env.insert("NRT52_NO_BUILD", "1");
        env.insert("BUILD_DIR", TestPaths::buildDir());
        env.insert("TMPDIR", base + "/tmp");
        env.insert("LC_ALL", "C.UTF-8");
        // As for the program under the sanitizer suite elsewhere: memory errors are checked,
        // leaks by the frame tests in-process.
        if (env.contains("ASAN_OPTIONS"))
            env.insert("ASAN_OPTIONS", env.value("ASAN_OPTIONS") + ":fast_unwind_on_malloc=1:detect_leaks=0");
        return env;
    }

    static QString runScript() { return TestPaths::sourceDir() + "/run.sh"; }

    // A run in env, as from a terminal whose output (run.sh's and the program's) goes to out.
    static void prepareRun(QProcess &run, const QProcessEnvironment &env, const QString &out)
    {
        run.setProcessEnvironment(env);
        run.setProcessChannelMode(QProcess::MergedChannels);
        run.setStandardOutputFile(out);
    }

    // The lines of an answering device's daily log (devices 1 and 2 answer).
    static int loggedLines(const QString &root, int deviceNo)
    {
        return readAll(root + QStringLiteral("/work/Data/LOG/機器No%1/").arg(deviceNo) + day()).count('\n');
    }

    // Ends whatever is left of a failed run: the processes on the root and the devices.
    struct Leftovers
    {
        QString root;
        ~Leftovers()
        {
            for (qint64 pid : processesOn(root))
                ::kill(pid_t(pid), SIGKILL);
            QProcess::execute(TestPaths::sourceDir() + "/sim/simctl", {"stop", "--dir", root + "/sim"});
        }
    };

private slots:
    void initTestCase()
    {
        const QString missing = TestPaths::missingPrograms({"xvfb-run", "Xvfb", "setsid", "script", "python3"});
        QVERIFY2(missing.isEmpty(), qPrintable(missing));
        QVERIFY(folder.isValid());
    }

    // One function each, not rows of one: Qt's function time-out (300 s) spans all rows of a
    // function, and three whole runs of the demo on two loaded cores can take longer.
    void closesOnSigterm() { closesOnSignal(QStringLiteral("term")); }
    void closesOnCtrlC() { closesOnSignal(QStringLiteral("ctrl-c")); }
    void closesOnSecondSigtermDuringTheClose() { closesOnSignal(QStringLiteral("twice")); }

    // A second run.sh on the root of a running demo says so and ends; the first run keeps its
    // devices, its program, its Xvfb and its files, and measures on.
    void secondRunLeavesTheFirstAlone()
    {
        const QString base = folder.path() + "/second";
        const QString root = base + "/root";
        const QString out = base + "/terminal.out";
        const QString secondOut = base + "/second-terminal.out";
        QVERIFY(QDir().mkpath(base + "/tmp"));
        Leftovers leftovers {root};

        // Both as an operator starts them in two terminals: the same root, the same
        // temporary folder (where the program keeps its single-instance lock).
        const QProcessEnvironment env = environment(base, root);
        QProcess first;
        prepareRun(first, env, out);
        first.start(runScript(), QStringList());
        QVERIFY(first.waitForStarted());

        QTRY_VERIFY2_WITH_TIMEOUT(loggedLines(root, 1) > 0 && loggedLines(root, 2) > 0,
                                  qPrintable("the program did not measure" + lastWords(out, root)), 120000);
        const QSet<qint64> lasting = lastingOn(root);
        const QString names = describe(lasting.values());
        for (const QString &part : {QStringLiteral("Xvfb"), QStringLiteral("/nrt52"), QStringLiteral("console-text.py"),
                                    QStringLiteral("levelchecker_relay.py"), QStringLiteral("snmpd")})
            QVERIFY2(names.contains(part), qPrintable(part + " is not running:\n" + names));
        const QStringList files = startFiles(root);

        QProcess second;
        prepareRun(second, env, secondOut);
        second.start(runScript(), QStringList());
        QVERIFY(second.waitForStarted());
        QTRY_VERIFY2_WITH_TIMEOUT(second.state() == QProcess::NotRunning,
                                  qPrintable("the second run.sh did not end" + lastWords(secondOut, root)), 60000);
        const QString said = QString::fromUtf8(readAll(secondOut));
        QCOMPARE(second.exitStatus(), QProcess::NormalExit);
        QVERIFY2(second.exitCode() != 0, qPrintable(said));
        QVERIFY2(said.contains(QStringLiteral("run.sh: the demo already runs in %1").arg(root)), qPrintable(said));

        // The same processes (devices, program, Xvfb, console filter), the same files; the
        // run's lock held by the first run.sh alone, none of what it started.
        QCOMPARE(lastingOn(root), lasting);
        QCOMPARE(startFiles(root), files);
        QCOMPARE(holdersOf(root + "/run.lock", root), QList<qint64> {first.processId()});

        // The program still gets results from both answering devices.
        const int lines1 = loggedLines(root, 1);
        const int lines2 = loggedLines(root, 2);
        QTRY_VERIFY2_WITH_TIMEOUT(loggedLines(root, 1) > lines1 && loggedLines(root, 2) > lines2,
                                  qPrintable("the first program measures no more" + lastWords(out, root)), 60000);

        QCOMPARE(::kill(pid_t(first.processId()), SIGTERM), 0);
        QTRY_VERIFY2_WITH_TIMEOUT(processesOn(root).isEmpty(),
                                  qPrintable("left running 30 s after the signal" + lastWords(out, root)), 30000);
        QVERIFY(first.state() == QProcess::NotRunning || first.waitForFinished(10000));
        QCOMPARE(first.exitStatus(), QProcess::NormalExit);
        QCOMPARE(first.exitCode(), 0);
    }

private:
    // how: "term" (SIGTERM to run.sh), "ctrl-c" (Ctrl-C in its terminal) or "twice" (a second
    // SIGTERM while run.sh waits for the close).
    void closesOnSignal(const QString &how)
    {
        const QString base = folder.path() + QLatin1Char('/') + how;
        const QString root = base + "/root";
        const QString out = base + "/terminal.out";
        QVERIFY(QDir().mkpath(base + "/tmp"));
        Leftovers leftovers {root};

        QProcessEnvironment env = environment(base, root);
        QProcess run;
        prepareRun(run, env, out);
        if (how == QLatin1String("ctrl-c")) {
            // A terminal of its own: script(1) gives run.sh a pseudo-terminal, whose Ctrl-C
            // reaches run.sh's foreground group as a terminal's does. Should the test die,
            // the terminal hangs up, which run.sh passes on as well. The shell script(1)
            // starts execs run.sh, as a terminal's shell gives it a group of its own: a shell
            // left waiting in that group (dash, where SHELL is unset) would die of the Ctrl-C
            // and lose run.sh's exit status.
            env.insert("SHELL", "/bin/sh");
            run.setProcessEnvironment(env);
            run.start(QStringLiteral("script"),
                      {"-q", "-e", "-c", QStringLiteral("exec '%1'").arg(runScript()), "/dev/null"});
        } else {
            run.start(runScript(), QStringList());
        }
        QVERIFY(run.waitForStarted());

        QTRY_VERIFY2_WITH_TIMEOUT(loggedLines(root, 1) > 0 && loggedLines(root, 2) > 0,
                                  qPrintable("the program did not measure" + lastWords(out, root)), 120000);
        // Some traces of the answering devices and of the silent one.
        QTRY_VERIFY_WITH_TIMEOUT(readAll(out).contains(": Timeout,"), 30000);
        const QByteArray registration = readAll(registrationPath(root));
        QCOMPARE(registration.count('\n'), 4);

        const QList<qint64> started = processesOn(root);
        const QString names = describe(started);
        for (const QString &part : {QStringLiteral("Xvfb"), QStringLiteral("/nrt52"), QStringLiteral("console-text.py"),
                                    QStringLiteral("levelchecker_relay.py")})
            QVERIFY2(names.contains(part), qPrintable(part + " is not running:\n" + names));

        if (how == QLatin1String("ctrl-c"))
            run.write("\x03");
        else
            QCOMPARE(::kill(pid_t(run.processId()), SIGTERM), 0);
        QTRY_VERIFY2_WITH_TIMEOUT(readAll(logPath(root)).contains("[main] Signal"),
                                  qPrintable("the signal did not reach the program" + lastWords(out, root)), 30000);
        if (how == QLatin1String("twice"))
            QCOMPARE(::kill(pid_t(run.processId()), SIGTERM), 0);

        auto anyLeft = [&] {
            for (qint64 pid : started) {
                if (SimDevices::isProcessRunning(pid))
                    return true;
            }
            return !processesOn(root).isEmpty();
        };
        QTRY_VERIFY2_WITH_TIMEOUT(!anyLeft(), qPrintable("left running 30 s after the signal" + lastWords(out, root)), 30000);
        // Reaped already, as a rule, while the wait above ran the event loop.
        QVERIFY(run.state() == QProcess::NotRunning || run.waitForFinished(10000));

        const QString logText = QString::fromUtf8(readAll(logPath(root)));
        QVERIFY(logText.contains(how == QLatin1String("ctrl-c") ? "[main] Signal 2: closing" : "[main] Signal 15: closing"));
        QVERIFY(logText.contains("[MainFrameViewModel] ウィンドウを閉じる"));
        if (how != QLatin1String("twice")) {
            // The whole close: the registration written back as read, the end lines.
            QCOMPARE(run.exitStatus(), QProcess::NormalExit);
            QCOMPARE(run.exitCode(), 0);
            QCOMPARE(readAll(registrationPath(root)), registration);
            QVERIFY(logText.contains("[main] アプリケーション終了"));
            const QString workLog = TestFiles::readShiftJis(root + "/InternalReadOnly/WORK_LOG/" + day());
            QVERIFY(workLog.endsWith(QStringLiteral(",,アプリケーションを終了\r\n")));
        }

        // One trace a line: the answers' bare "print_result: ", the timeouts with their peer.
        const QRegularExpression trace(QStringLiteral("^print_result: (\\S+: Timeout,\\d+|\\S+: \\S+: .+)?$"));
        int traces = 0;
        for (const QString &line : QString::fromUtf8(readAll(out)).split(QLatin1Char('\n'))) {
            QString text = QString(line).remove(QLatin1Char('\r'));
            // The terminal echoes the typed Ctrl-C as "^C", with no line end of its own.
            if (how == QLatin1String("ctrl-c") && text.startsWith(QLatin1String("^C")))
                text.remove(0, 2);
            if (!text.contains(QLatin1String("print_result")))
                continue;
            ++traces;
            QVERIFY2(trace.match(text).hasMatch(), qPrintable(text));
        }
        QVERIFY(traces > 2);
    }
};

QTEST_GUILESS_MAIN(TestRunScript)
#include "tst_runscript.moc"
