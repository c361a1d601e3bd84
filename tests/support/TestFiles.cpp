/*
 * Writes and reads whole test files as raw bytes, and decodes Shift-JIS files into text. It also
 * copies the shipped template channel plan to the program's template path and supplies the first
 * lines of the setting files.
 */
#include "support/TestFiles.h"

#include "storage/ChannelSettingFile.h"
#include "support/TestPaths.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTextCodec>

bool TestFiles::writeBytes(const QString &path, const QByteArray &bytes)
{
    // The mkpath result is ignored; if the folder cannot be made, the open below fails instead.
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    // A short write returns false, even though part of the file may already be on disk.
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

QByteArray TestFiles::readBytes(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QString TestFiles::readShiftJis(const QString &path)
{
    return QTextCodec::codecForName("Shift-JIS")->toUnicode(readBytes(path));
}

bool TestFiles::installTemplatePlan()
{
    const QByteArray bytes = readBytes(TestPaths::sourceDir()
                                       + QStringLiteral("/demo/root/InternalReadOnly/CheckerSettings/"
                                                        "MeasurementChannelSetting/user_datalogger_setting_template.csv"));
    // A missing or empty template counts as failure rather than being installed as an empty file.
    return !bytes.isEmpty() && writeBytes(ChannelSettingFile::templatePath(), bytes);
}

QByteArray TestFiles::registrationHeader()
{
    // These two headers are encoded as UTF-8 bytes. The plan and alert headers below are plain
    // ASCII and begin with an apostrophe.
    return QStringLiteral("No,名称,IPアドレス,同軸/光,サイクル間隔,測定開始時間,測定終了時間,光波長,"
                          "シリアルナンバー,MACアドレス,バージョン,測定状態,MER/CN(地デジ),MER/CN(CATV)\n")
        .toUtf8();
}

QByteArray TestFiles::deviceListHeader()
{
    return QStringLiteral("No,名称,IPアドレス,同軸/光,サイクル間隔,測定開始時間,測定終了時間,光波長\n").toUtf8();
}

QByteArray TestFiles::planHeader()
{
    return "'BandTabIndex,Channel,Frequency[KHz],BroadbandSystem,localFrequency[KHz],powerSupply,measuring\n";
}

QByteArray TestFiles::alertHeader()
{
    return "'BandTabIndex,Channel,LevelMin,LevelMax,MER/CN,BER,HikariLevelMin,HikariLevelMax,ConvertCNR\n";
}
