#include "storage/RetiredDeviceFiles.h"

#include "core/SharedTypes.h"
#include "core/SystemLog.h"
#include "storage/AlertSettingFile.h"
#include "storage/ChannelSettingFile.h"
#include "storage/RegistrationFile.h"
#include "storage/SettingFileText.h"

#include <QDir>
#include <QFileInfo>

namespace {

const QString NoteName = QStringLiteral("RetiredDeviceFiles.csv");
// One line per file: its device number, its name, and what tells the file itself from one
// put in its place since (see sameAsNoted()).
const QString NoteHeader = QStringLiteral("No,File,Device,Inode,ModifiedNs,Size");
constexpr int NoteFields = 6;

void logError(const QString &message)
{
    SystemLog::instance()->write(QStringLiteral("RetiredDeviceFiles"), message, LogError);
}

// Every file a device number has in the settings folders.
QStringList pathsOf(int deviceNo)
{
    return {
        ChannelSettingFile::filePath(deviceNo, ChannelSettingFile::Copy::Committed),
        ChannelSettingFile::filePath(deviceNo, ChannelSettingFile::Copy::Pending),
        ChannelSettingFile::filePath(deviceNo, ChannelSettingFile::Copy::Working),
        AlertSettingFile::filePath(deviceNo, AlertSettingFile::Copy::Committed),
        AlertSettingFile::filePath(deviceNo, AlertSettingFile::Copy::Pending),
    };
}

} // namespace

RetiredDeviceFiles *RetiredDeviceFiles::of(QObject *owner)
{
    if (!owner)
        return nullptr;
    if (auto *files = owner->findChild<RetiredDeviceFiles *>(QString(), Qt::FindDirectChildrenOnly))
        return files;
    return new RetiredDeviceFiles(owner);
}

RetiredDeviceFiles::RetiredDeviceFiles(QObject *parent)
    : QObject(parent)
{
    readNote();
}

QString RetiredDeviceFiles::notePath()
{
    return QFileInfo(RegistrationFile::filePath()).dir().filePath(NoteName);
}

// A line that is not one this class writes is no note: it names no file, and nothing is
// deleted for it. A line that is one names a file only while that file is as noted.
void RetiredDeviceFiles::readNote()
{
    const QString path = notePath();
    const QFileInfo info(path);
    if (!info.exists() && !info.isSymLink())
        return;
    QStringList lines;
    // Only a plain file is opened: a pipe would hold the start.
    if (!info.isFile() || !SettingFileText::readLines(path, &lines)) {
        noteUnreadable = true;
        logError(QStringLiteral("%1 cannot be read: left as it is").arg(NoteName));
        return;
    }
    for (int k = 0; k < lines.size(); ++k) {
        const QString &line = lines.at(k);
        if (line == NoteHeader || SettingFileText::isBlank(line))
            continue;
        const QStringList fields = line.split(QLatin1Char(','));
        bool numbers[5] = {};
        const int deviceNo = fields.value(0).toInt(&numbers[0]);
        File file;
        file.identity.exists = true;
        file.identity.device = fields.value(2).toULongLong(&numbers[1]);
        file.identity.inode = fields.value(3).toULongLong(&numbers[2]);
        file.identity.modifiedNs = fields.value(4).toLongLong(&numbers[3]);
        file.identity.size = fields.value(5).toLongLong(&numbers[4]);
        if (numbers[0] && deviceNo >= 1 && deviceNo <= RegistrationFile::MaxDevices) {
            for (const QString &candidate : pathsOf(deviceNo)) {
                if (QFileInfo(candidate).fileName() == fields.value(1))
                    file.path = candidate;
            }
        }
        if (fields.size() != NoteFields || file.path.isEmpty() || !numbers[1] || !numbers[2] || !numbers[3]
            || !numbers[4] || file.identity.size < 0) {
            logError(QStringLiteral("%1 line %2: damaged, not used").arg(NoteName).arg(k + 1));
            continue;
        }
        pending[deviceNo].append(file);
    }
}

void RetiredDeviceFiles::writeNote()
{
    if (noteUnreadable) {
        if (!pending.isEmpty())
            logError(QStringLiteral("%1 was not read at start: left as it is, the files not deleted are "
                                    "known to this run only")
                         .arg(NoteName));
        return;
    }
    const QString path = notePath();
    if (pending.isEmpty()) {
        if (!SettingFileText::removeFile(path))
            logError(QStringLiteral("%1 cannot be removed").arg(NoteName));
        return;
    }
    QByteArray bytes = NoteHeader.toUtf8() + '\n';
    for (auto it = pending.cbegin(); it != pending.cend(); ++it) {
        for (const File &file : it.value()) {
            bytes += QStringLiteral("%1,%2,%3,%4,%5,%6\n")
                         .arg(it.key())
                         .arg(QFileInfo(file.path).fileName())
                         .arg(file.identity.device)
                         .arg(file.identity.inode)
                         .arg(file.identity.modifiedNs)
                         .arg(file.identity.size)
                         .toUtf8();
        }
    }
    if (!SettingFileText::writeAtomically(path, bytes))
        logError(QStringLiteral("%1 write ERROR: the files not deleted are known to this run only").arg(NoteName));
}

void RetiredDeviceFiles::retire(int deviceNo)
{
    QVector<File> files;
    for (const QString &path : pathsOf(deviceNo)) {
        const PlatformFileIdentity identity = PlatformFileIdentity::ofPath(path);
        if (identity.exists)
            files.append({path, identity});
    }
    pending.insert(deviceNo, files);
}

// A save replaces a file by a new one, and a move keeps its modification time: the same
// entry with the same modification time and size is the file noted.
bool RetiredDeviceFiles::sameAsNoted(const PlatformFileIdentity &now, const PlatformFileIdentity &noted)
{
    return now.sameFile(noted) && now.modifiedNs == noted.modifiedNs && now.size == noted.size;
}

QVector<RetiredDeviceFiles::File> RetiredDeviceFiles::stillRetired(int deviceNo) const
{
    QVector<File> found;
    const QVector<File> noted = pending.value(deviceNo);
    for (const QString &path : pathsOf(deviceNo)) {
        const PlatformFileIdentity now = PlatformFileIdentity::ofPath(path);
        if (!now.exists)
            continue;
        for (const File &file : noted) {
            if (sameAsNoted(now, file.identity)) {
                found.append({path, now});
                break;
            }
        }
    }
    return found;
}

bool RetiredDeviceFiles::isRetired(const QString &path) const
{
    for (auto it = pending.cbegin(); it != pending.cend(); ++it) {
        if (!pathsOf(it.key()).contains(path))
            continue;
        for (const File &file : stillRetired(it.key())) {
            if (file.path == path)
                return true;
        }
    }
    return false;
}

bool RetiredDeviceFiles::isOwnFile(const RetiredDeviceFiles *retired, const QString &path)
{
    return QFileInfo(path).isFile() && !(retired && retired->isRetired(path));
}

QVector<RetiredDeviceFiles::Removal> RetiredDeviceFiles::removeAll()
{
    QVector<Removal> removals;
    const QList<int> numbers = pending.keys();
    for (int deviceNo : numbers) {
        Removal removal;
        removal.deviceNo = deviceNo;
        QVector<File> left;
        for (const File &file : stillRetired(deviceNo)) {
            if (SettingFileText::removeFile(file.path))
                continue;
            removal.failedNames.append(QFileInfo(file.path).fileName());
            left.append(file);
        }
        removal.deleted = left.isEmpty();
        if (removal.deleted)
            pending.remove(deviceNo);
        else
            pending.insert(deviceNo, left);
        removals.append(removal);
    }
    // The registration on disk is without these devices now: their files are no device's
    // own, in this run or a later one.
    writeNote();
    return removals;
}
