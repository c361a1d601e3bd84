#include "storage/RetiredDeviceFiles.h"

#include "storage/AlertSettingFile.h"
#include "storage/ChannelSettingFile.h"
#include "storage/SettingFileText.h"

#include <QFileInfo>

namespace {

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
        for (const File &file : stillRetired(deviceNo)) {
            if (!SettingFileText::removeFile(file.path))
                removal.failedNames.append(QFileInfo(file.path).fileName());
        }
        removal.deleted = removal.failedNames.isEmpty();
        if (removal.deleted)
            pending.remove(deviceNo);
        removals.append(removal);
    }
    return removals;
}
