// ctest-label: settings
// The note of a removed device's files that could not be deleted, as later runs find it
// beside the registration: it reaches the disk only with a deletion (which follows a written
// registration without the device), so that a run ended before leaves the device's files its
// own; it names files by what they are on disk; and a note file that is damaged or cannot be
// read deletes nothing and stops nothing.
#include "platform/PlatformFileIdentity.h"
#include "platform/PlatformPaths.h"
#include "storage/AlertSettingFile.h"
#include "storage/ChannelSettingFile.h"
#include "storage/RetiredDeviceFiles.h"
#include "support/TestFiles.h"

#include <QTemporaryDir>
#include <QtTest>

#include <functional>

namespace {

const QByteArray PlanBytes = TestFiles::planHeader() + "0,20,473142,0,0,0,1\n";
const QByteArray AlertBytes = TestFiles::alertHeader() + "0,20,47.0,81.0,25.0,1.0E-4,-10.0,0.0,21.0\n";

QString notePath()
{
    return PlatformPaths::checkerSettingsFolder() + QStringLiteral("/RetiredDeviceFiles.csv");
}

QString planPath()
{
    return ChannelSettingFile::filePath(2);
}

QString alertPath()
{
    return AlertSettingFile::filePath(2);
}

// A note line of device 2's plan with the identity of the file now there.
using NoteOf = std::function<QByteArray(const PlatformFileIdentity &)>;

QByteArray lineOf(const QByteArray &no, const QByteArray &name, quint64 device, quint64 inode, qint64 modifiedNs,
                  qint64 size)
{
    return no + ',' + name + ',' + QByteArray::number(device) + ',' + QByteArray::number(inode) + ','
           + QByteArray::number(modifiedNs) + ',' + QByteArray::number(size) + '\n';
}

QByteArray noteLine(const PlatformFileIdentity &id)
{
    return lineOf("2", "2.csv", id.device, id.inode, id.modifiedNs, id.size);
}

const QByteArray NoteHeader = "No,File,Device,Inode,ModifiedNs,Size\n";

} // namespace

Q_DECLARE_METATYPE(NoteOf)

class TestRetiredDeviceFiles : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        QVERIFY(root.isValid());
        savedRoot = qgetenv("NRT52_ROOT");
        hadRoot = qEnvironmentVariableIsSet("NRT52_ROOT");
        qputenv("NRT52_ROOT", root.path().toUtf8());
    }

    void cleanupTestCase()
    {
        if (hadRoot)
            qputenv("NRT52_ROOT", savedRoot);
        else
            qunsetenv("NRT52_ROOT");
    }

    void init()
    {
        QVERIFY(QDir(PlatformPaths::checkerSettingsFolder()).removeRecursively());
        QVERIFY(TestFiles::writeBytes(planPath(), PlanBytes));
        QVERIFY(TestFiles::writeBytes(alertPath(), AlertBytes));
    }

    // A removal noted but not yet carried out (no registration without the device written)
    // leaves nothing on disk: the program ending there leaves the device its files. A
    // deletion that fails keeps the file noted on disk for the next run, which deletes it
    // once it can and gives the number's own files meanwhile to nobody else.
    void noteReachesDiskOnlyWithDeletion()
    {
        // A folder in the place of the thresholds: no deletion takes it.
        QVERIFY(QFile::remove(alertPath()));
        QVERIFY(QDir().mkpath(alertPath() + QStringLiteral("/busy")));
        {
            QObject app;
            RetiredDeviceFiles::of(&app)->retire(2);
        }
        QVERIFY(!QFileInfo::exists(notePath()));
        {
            QObject app;
            RetiredDeviceFiles *retired = RetiredDeviceFiles::of(&app);
            QVERIFY(!retired->isPending());
            QVERIFY(RetiredDeviceFiles::isOwnFile(retired, planPath()));
            retired->retire(2);
            const QVector<RetiredDeviceFiles::Removal> removals = retired->removeAll();
            QCOMPARE(removals.size(), 1);
            QVERIFY(!removals.at(0).deleted);
            QCOMPARE(removals.at(0).failedNames, QStringList {QStringLiteral("alert_2.csv")});
            QVERIFY(!QFileInfo::exists(planPath()));
            QVERIFY(QFileInfo::exists(notePath()));
        }
        // A later run; the device given the number has a plan of its own by now.
        QVERIFY(TestFiles::writeBytes(planPath(), PlanBytes));
        QObject app;
        RetiredDeviceFiles *retired = RetiredDeviceFiles::of(&app);
        QVERIFY(retired->isPending());
        QVERIFY(retired->isRetired(alertPath()));
        QVERIFY(RetiredDeviceFiles::isOwnFile(retired, planPath()));
        QVERIFY(!retired->removeAll().at(0).deleted);
        QVERIFY(QFileInfo::exists(notePath()));
        QVERIFY(QDir(alertPath()).removeRecursively());
        const QVector<RetiredDeviceFiles::Removal> removals = retired->removeAll();
        QCOMPARE(removals.size(), 1);
        QVERIFY(removals.at(0).deleted);
        QVERIFY(!retired->isPending());
        QVERIFY(!QFileInfo::exists(notePath()));
        QCOMPARE(TestFiles::readBytes(planPath()), PlanBytes);
    }

    // Device 2's plan as the note names it (honoured: it is no device's, and goes) or a note
    // that does not name it as it is: the plan is then the number's own and stays.
    void damagedNoteDeletesNothing_data()
    {
        QTest::addColumn<NoteOf>("note");
        QTest::addColumn<bool>("honoured");

        QTest::newRow("as written") << NoteOf([](const PlatformFileIdentity &id) { return NoteHeader + noteLine(id); })
                                    << true;
        QTest::newRow("damaged lines around a sound one") << NoteOf([](const PlatformFileIdentity &id) {
            return NoteHeader + "2,2.csv,1\n" + QByteArray("\xff\xfe\x00garbage\n", 11) + noteLine(id)
                   + "2,2.csv,x,y,z,w\n";
        }) << true;
        QTest::newRow("empty") << NoteOf([](const PlatformFileIdentity &) { return QByteArray(); }) << false;
        QTest::newRow("bytes") << NoteOf([](const PlatformFileIdentity &) {
            return QByteArray("\x00\x01\xff\x80,,,,,\n\n,\r\n", 14);
        }) << false;
        QTest::newRow("five fields") << NoteOf([](const PlatformFileIdentity &id) {
            return NoteHeader + noteLine(id).replace(",2.csv,", ",");
        }) << false;
        QTest::newRow("seven fields") << NoteOf([](const PlatformFileIdentity &id) {
            return NoteHeader + noteLine(id).replace('\n', ",1\n");
        }) << false;
        QTest::newRow("number 0") << NoteOf([](const PlatformFileIdentity &id) {
            return NoteHeader + lineOf("0", "2.csv", id.device, id.inode, id.modifiedNs, id.size);
        }) << false;
        QTest::newRow("number 51") << NoteOf([](const PlatformFileIdentity &id) {
            return NoteHeader + lineOf("51", "2.csv", id.device, id.inode, id.modifiedNs, id.size);
        }) << false;
        QTest::newRow("another number's file name") << NoteOf([](const PlatformFileIdentity &id) {
            return NoteHeader + lineOf("3", "2.csv", id.device, id.inode, id.modifiedNs, id.size)
                   + lineOf("2", "3.csv", id.device, id.inode, id.modifiedNs, id.size);
        }) << false;
        QTest::newRow("a path") << NoteOf([](const PlatformFileIdentity &id) {
            return NoteHeader + lineOf("2", "../MeasurementChannelSetting/2.csv", id.device, id.inode, id.modifiedNs, id.size);
        }) << false;
        QTest::newRow("another device") << NoteOf([](const PlatformFileIdentity &id) {
            return NoteHeader + lineOf("2", "2.csv", id.device + 1, id.inode, id.modifiedNs, id.size);
        }) << false;
        QTest::newRow("another inode") << NoteOf([](const PlatformFileIdentity &id) {
            return NoteHeader + lineOf("2", "2.csv", id.device, id.inode + 1, id.modifiedNs, id.size);
        }) << false;
        QTest::newRow("another time") << NoteOf([](const PlatformFileIdentity &id) {
            return NoteHeader + lineOf("2", "2.csv", id.device, id.inode, id.modifiedNs + 1, id.size);
        }) << false;
        QTest::newRow("another size") << NoteOf([](const PlatformFileIdentity &id) {
            return NoteHeader + lineOf("2", "2.csv", id.device, id.inode, id.modifiedNs, id.size + 1);
        }) << false;
        QTest::newRow("time in seconds") << NoteOf([](const PlatformFileIdentity &id) {
            return NoteHeader + lineOf("2", "2.csv", id.device, id.inode, id.modifiedNs / 1000000000, id.size);
        }) << false;
        QTest::newRow("negative numbers") << NoteOf([](const PlatformFileIdentity &id) {
            return NoteHeader + noteLine(id).replace(",2.csv,", ",2.csv,-");
        }) << false;
        QTest::newRow("a folder") << NoteOf(nullptr) << false;
    }

    void damagedNoteDeletesNothing()
    {
        QFETCH(NoteOf, note);
        QFETCH(bool, honoured);
        const PlatformFileIdentity plan = PlatformFileIdentity::ofPath(planPath());
        QVERIFY(plan.exists);
        if (note)
            QVERIFY(TestFiles::writeBytes(notePath(), note(plan)));
        else
            QVERIFY(QDir().mkpath(notePath() + QStringLiteral("/inside")));

        QObject app;
        RetiredDeviceFiles *retired = RetiredDeviceFiles::of(&app);
        QCOMPARE(retired->isRetired(planPath()), honoured);
        QCOMPARE(RetiredDeviceFiles::isOwnFile(retired, planPath()), !honoured);
        retired->removeAll();
        QCOMPARE(QFileInfo::exists(planPath()), !honoured);
        QVERIFY(QFileInfo::exists(alertPath()));
        // Nothing is left noted: the note goes, unless it could not be read at all.
        QCOMPARE(QFileInfo::exists(notePath()), !note);
    }

private:
    QTemporaryDir root;
    QByteArray savedRoot;
    bool hadRoot = false;
};

QTEST_GUILESS_MAIN(TestRetiredDeviceFiles)
#include "tst_retireddevicefiles.moc"
