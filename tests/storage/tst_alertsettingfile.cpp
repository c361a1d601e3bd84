// ctest-label: frame
// Alert-threshold files: both layouts, marks and blanks removed, damaged lines, the writer,
// the band column of converted-C/N rows, promotion, and loading thresholds into a device.
#include "monitor/LevelChecker.h"
#include "storage/AlertSettingFile.h"
#include "support/TestFiles.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// Nine-column header line. The same bytes followed by a single LF are what writeByteForByte
// expects the writer to emit, so changing the writer's header means changing this too.
const QByteArray kHeader =
    "'BandTabIndex,Channel,LevelMin,LevelMax,MER/CN,BER,HikariLevelMin,HikariLevelMax,ConvertCNR";
// Six-column header. Rows read under it get default values for the three missing columns, as the
// six-column case below expects.
const QByteArray kOldHeader = "'BandTabIndex,Channel,LevelMin,LevelMax,MER/CN,BER";

// Joins all nine fields with '|' so that a whole row compares as one string. A NUL kept inside a
// field survives in the joined text, which the NUL-in-a-row case relies on.
QString summary(const AlertSettingRow &r)
{
    return QStringList { QString::number(r.bandTabIndex), r.channel, r.levelMin, r.levelMax, r.merCn,
                         r.ber, r.hikariLevelMin, r.hikariLevelMax, r.convertCnr }
        .join(QLatin1Char('|'));
}

// Keeps the rows in file order, so QCOMPARE on the lists also checks that the reader preserved row
// order.
QStringList summaries(const QVector<AlertSettingRow> &rows)
{
    QStringList list;
    for (const AlertSettingRow &row : rows)
        list << summary(row);
    return list;
}

} // namespace

class TestAlertSettingFile : public QObject
{
    Q_OBJECT
private slots:
    // QtTest calls init before every test function. Pointing NRT52_ROOT at the temporary directory
    // makes folderPath resolve under it, as fileNames checks. The directory is created once with
    // the test object, so files left by one test are still there for the next.
    void init()
    {
        QVERIFY(root.isValid());
        qputenv("NRT52_ROOT", root.path().toUtf8());
    }

    // The committed copy of device n is alert_n.csv, and the Pending copy adds _new before the
    // extension, so 12 gives alert_12_new.csv.
    void fileNames()
    {
        const QString folder = root.path() + "/InternalReadOnly/CheckerSettings/AlertSetting";
        QCOMPARE(AlertSettingFile::folderPath(), folder);
        QCOMPARE(AlertSettingFile::filePath(3), folder + "/alert_3.csv");
        QCOMPARE(AlertSettingFile::filePath(12, AlertSettingFile::Copy::Pending), folder + "/alert_12_new.csv");
    }

    void read_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<QStringList>("rows");

        QTest::newRow("full layout, CR LF")
            << kHeader + "\r\n"
               "0,13,47.0,90.0,20.0,2.0E-4,-10.0,0.0,20.0\r\n"
               "6,1,50.0,81.0,---,---,-12.5,1.5,---\r\n"
            << QStringList { "0|13|47.0|90.0|20.0|2.0E-4|-10.0|0.0|20.0",
                             "6|1|50.0|81.0|---|---|-12.5|1.5|---" };

        // With the old header, the three missing columns read as HikariLevelMin -10.0 and
        // HikariLevelMax 0.0. ConvertCNR reads as 21.0 for bands 0 and 5 but as "---" for band 1.
        QTest::newRow("six-column file takes the older defaults")
            << kOldHeader + "\n"
               "0,13,47.0,90.0,20.0,2.0E-4\n"
               "5,C24,50.0,85.0,30.0,1.0E-5\n"
               "1,BS1,50.0,81.0,9.0,2.0E-4\n"
            << QStringList { "0|13|47.0|90.0|20.0|2.0E-4|-10.0|0.0|21.0",
                             "5|C24|50.0|85.0|30.0|1.0E-5|-10.0|0.0|21.0",
                             "1|BS1|50.0|81.0|9.0|2.0E-4|-10.0|0.0|---" };

        // The eight-field row switches the reader to the older layout for itself and every later
        // row. That row gets the defaults, and so does the full CS2 row after it: its -9.0, 1.0
        // and 22.0 are replaced with -10.0, 0.0 and "---". The first row keeps its own values.
        QTest::newRow("older layout from the first short row on")
            << kHeader + "\n"
               "0,13,47.0,90.0,20.0,2.0E-4,-9.0,1.0,22.0\n"
               "0,14,47.0,90.0,20.0,2.0E-4,-9.0,1.0\n"
               "3,CS2,48.0,81.0,9.0,2.0E-4,-9.0,1.0,22.0\n"
            << QStringList { "0|13|47.0|90.0|20.0|2.0E-4|-9.0|1.0|22.0",
                             "0|14|47.0|90.0|20.0|2.0E-4|-10.0|0.0|21.0",
                             "3|CS2|48.0|81.0|9.0|2.0E-4|-10.0|0.0|---" };

        // In the band 5 row, every '<', '>' and space is removed, including both marks of "<<30.0"
        // and the space inside "C 24". The band 0 row keeps its marks untouched.
        QTest::newRow("marks and blanks removed")
            << kHeader + "\n"
               "5, C 24 ,<47.0,>90.0,<<30.0,>1.0E-5,<-10.0,>0.0,<21.0\n"
               "0,13,>47.0,<90.0,>20.0,<2.0E-4,>-10.0,<0.0,>20.0\n"
            << QStringList { "5|C24|47.0|90.0|30.0|1.0E-5|-10.0|0.0|21.0",
                             "0|13|>47.0|<90.0|>20.0|<2.0E-4|>-10.0|<0.0|>20.0" };

        // A three-field line is dropped outright, unlike the eight-field line in the case above,
        // so it does not switch the layout and the later full row keeps -9.0, 1.0 and 22.0.
        // Whitespace-only lines and a last line with no line end are handled too.
        QTest::newRow("short and blank lines skipped, layout kept")
            << kHeader + "\n"
               "\n"
               "0,13,47.0\n"
               "   \n"
               "0,14,47.0,90.0,20.0,2.0E-4,-9.0,1.0,22.0"
            << QStringList { "0|14|47.0|90.0|20.0|2.0E-4|-9.0|1.0|22.0" };

        // Empty lines, LF and CR LF alike, before the header are skipped, and the header is the
        // first non-blank line.
        QTest::newRow("blank lines before the header")
            << "\n\r\n" + kHeader + "\n"
               "0,13,47.0,90.0,20.0,2.0E-4,-9.0,1.0,22.0\n"
            << QStringList { "0|13|47.0|90.0|20.0|2.0E-4|-9.0|1.0|22.0" };

        // The first non-blank line is consumed as the header even when it holds data, so the
        // channel 13 row is lost.
        QTest::newRow("first line is the header whatever it holds")
            << QByteArray("0,13,47.0,90.0,20.0,2.0E-4,-9.0,1.0,22.0\n"
                          "0,14,47.0,90.0,20.0,2.0E-4,-9.0,1.0,22.0\n")
            << QStringList { "0|14|47.0|90.0|20.0|2.0E-4|-9.0|1.0|22.0" };

        // The UTF-8 byte-order mark does not stop the header from being recognised. The
        // non-numeric band "x" reads as 0, and a tenth field is ignored.
        QTest::newRow("byte-order mark and extra fields")
            << QByteArray("\xEF\xBB\xBF") + kHeader + "\n"
               "x,13,47.0,90.0,20.0,2.0E-4,-9.0,1.0,22.0,extra\n"
            << QStringList { "0|13|47.0|90.0|20.0|2.0E-4|-9.0|1.0|22.0" };

        // A file with a header but no rows, or with no bytes at all, still counts as a successful
        // read, with no rows.
        QTest::newRow("header only") << kHeader + "\n" << QStringList();
        QTest::newRow("empty file") << QByteArray() << QStringList();
        // A NUL byte is a character like any other: the file goes on after it.
        QTest::newRow("NUL byte in the header")
            << QByteArray("'BandTabIndex,Chan\0nel,LevelMin,LevelMax,MER/CN,BER,HikariLevelMin,HikariLevelMax,ConvertCNR\n"
                          "0,13,47.0,90.0,20.0,2.0E-4,-10.0,0.0,20.0\n", 135)
            << QStringList { "0|13|47.0|90.0|20.0|2.0E-4|-10.0|0.0|20.0" };
        // The explicit length of 43 keeps the bytes after the NUL, which a plain C string would
        // cut off. The NUL lands at the end of the ConvertCNR field, so the expected summary ends
        // with QChar(0).
        QTest::newRow("NUL byte in a row")
            << kHeader + "\n" + QByteArray("0,13,47.0,90.0,20.0,2.0E-4,-10.0,0.0,20.0\0\n", 43)
                   + "5,C24,50.0,85.0,30.0,1.0E-5,-10.0,0.0,21.0\n"
            << QStringList { QStringLiteral("0|13|47.0|90.0|20.0|2.0E-4|-10.0|0.0|20.0") + QChar(0),
                             QStringLiteral("5|C24|50.0|85.0|30.0|1.0E-5|-10.0|0.0|21.0") };
    }

    // Every case is written to the committed copy of device 1, and read must return true for each
    // of them.
    void read()
    {
        QFETCH(QByteArray, content);
        QFETCH(QStringList, rows);

        const QString path = AlertSettingFile::filePath(1);
        QVERIFY(TestFiles::writeBytes(path, content));
        QVector<AlertSettingRow> read;
        QVERIFY(AlertSettingFile::read(path, &read));
        QCOMPARE(summaries(read), rows);
    }

    // The preset row shows that a failed read clears the output rather than leaving it as it was.
    void missingFileReadsNothing()
    {
        QVector<AlertSettingRow> rows { AlertSettingRow() };
        QVERIFY(!AlertSettingFile::read(AlertSettingFile::filePath(49), &rows));
        QVERIFY(rows.isEmpty());
    }

    // Each field is written exactly as its stored string, with LF line ends. Reading the file back
    // must give the same nine fields for both rows.
    void writeByteForByte()
    {
        AlertSettingRow terrestrial { 0, QStringLiteral("13"), QStringLiteral("47.0"), QStringLiteral("90.0"),
                                      QStringLiteral("20.0"), QStringLiteral("2.0E-4"), QStringLiteral("-10.0"),
                                      QStringLiteral("0.0"), QStringLiteral("20.0") };
        AlertSettingRow optical { 6, QStringLiteral("1"), QStringLiteral("50.0"), QStringLiteral("81.0"),
                                  QStringLiteral("---"), QStringLiteral("---"), QStringLiteral("-12.5"),
                                  QStringLiteral("1.5"), QStringLiteral("---") };
        const QString path = AlertSettingFile::filePath(2, AlertSettingFile::Copy::Pending);
        QVERIFY(QDir().mkpath(AlertSettingFile::folderPath()));
        QVERIFY(AlertSettingFile::write(path, { terrestrial, optical }));
        QCOMPARE(TestFiles::readBytes(path),
                 QByteArray("'BandTabIndex,Channel,LevelMin,LevelMax,MER/CN,BER,HikariLevelMin,"
                            "HikariLevelMax,ConvertCNR\n"
                            "0,13,47.0,90.0,20.0,2.0E-4,-10.0,0.0,20.0\n"
                            "6,1,50.0,81.0,---,---,-12.5,1.5,---\n"));

        QVector<AlertSettingRow> back;
        QVERIFY(AlertSettingFile::read(path, &back));
        QCOMPARE(summaries(back), summaries({ terrestrial, optical }));

        // A regular file named blocker sits where a folder would be needed, so the target path
        // cannot be created and write must return false.
        QVERIFY(TestFiles::writeBytes(root.path() + "/blocker", "x"));
        QVERIFY(!AlertSettingFile::write(root.path() + "/blocker/alert_1.csv", { terrestrial }));
    }

    // Converted names map to the same band as their plain form, terrestrial to 0. An unknown name
    // and the empty name fall back to 0.
    void bandTabIndexOfName_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("band");

        QTest::newRow("terrestrial") << "地デジ" << 0;
        QTest::newRow("terrestrial converted") << "地デジ(換算)" << 0;
        QTest::newRow("CATV converted") << "CATV(換算)" << 5;
        QTest::newRow("optical service") << "スカパー！光" << 6;
        QTest::newRow("PILOT") << "PILOT" << 18;
        QTest::newRow("unknown") << "BS(換算)" << 0;
        QTest::newRow("empty") << "" << 0;
    }

    void bandTabIndexOfName()
    {
        QFETCH(QString, name);
        QFETCH(int, band);
        QCOMPARE(AlertSettingFile::bandTabIndexOfName(name), band);
    }

    // With no pending copy, promote still reports success and leaves the committed file as it was.
    // With a pending copy, its contents replace the committed file and the pending file is gone.
    void promote()
    {
        const QString pending = AlertSettingFile::filePath(4, AlertSettingFile::Copy::Pending);
        const QString committed = AlertSettingFile::filePath(4);
        QVERIFY(TestFiles::writeBytes(committed, "old"));
        QVERIFY(AlertSettingFile::promote(4));
        QCOMPARE(TestFiles::readBytes(committed), QByteArray("old"));

        QVERIFY(TestFiles::writeBytes(pending, "new"));
        QVERIFY(AlertSettingFile::promote(4));
        QVERIFY(!QFile::exists(pending));
        QCOMPARE(TestFiles::readBytes(committed), QByteArray("new"));
    }

    // The device starts with two empty alert settings and a channel plan holding only band 5 C24.
    // After applyTo, exactly one setting is left, so the old settings are replaced, not appended
    // to. The setting has its marks stripped and the older-layout defaults. Applying an empty list
    // removes every setting, and a null device must be ignored without a crash.
    void applyToDevice()
    {
        LevelChecker device(1, QStringLiteral("A"), nullptr, 0, QString(), 0, QString(), QString(), 3);
        device.addAlertSetting(AlertSettingRow());
        device.addAlertSetting(AlertSettingRow());
        ChannelSettingRow c24;
        c24.bandTabIndex = 5;
        c24.channel = QStringLiteral("C24");
        device.replaceChannelSettings({c24});

        const QString path = AlertSettingFile::filePath(1);
        QVERIFY(TestFiles::writeBytes(path, kOldHeader + "\n5,C24,<50.0,>85.0,30.0,1.0E-5\n"));
        QVector<AlertSettingRow> rows;
        QVERIFY(AlertSettingFile::read(path, &rows));
        QCOMPARE(AlertSettingFile::applyTo(&device, rows), QVector<int>());
        QCOMPARE(device.alertSettingCount(), 1);
        QVERIFY(device.hasAlertSetting(0));
        QCOMPARE(summary(device.alertSetting(0)), QStringLiteral("5|C24|50.0|85.0|30.0|1.0E-5|-10.0|0.0|21.0"));

        QCOMPARE(AlertSettingFile::applyTo(&device, {}), QVector<int>());
        QVERIFY(!device.hasAlertSetting(0));
        AlertSettingFile::applyTo(nullptr, rows);
    }

private:
    // Created once with the test object and removed with it. Every test function and data row
    // shares this directory.
    QTemporaryDir root;
};

QTEST_GUILESS_MAIN(TestAlertSettingFile)
#include "tst_alertsettingfile.moc"
