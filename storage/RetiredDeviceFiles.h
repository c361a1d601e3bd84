#pragma once

#include "platform/PlatformFileIdentity.h"

#include <QMap>
#include <QObject>
#include <QString>
#include <QVector>

// The plans and thresholds of removed devices that still wait to be deleted. Files are kept
// by device number, so a removed device's files go only once a registration without the
// device has been written: a failed write must leave the registration's device with its
// files. Until they go, a new device given the number must not take them, and what is
// written for it since (a plan prepared for its row) must not go with them; so the files
// are told by what they are on disk, not by name.
// A file that could not be deleted stays noted beyond the run: the note is kept on disk
// (notePath()) once a registration without its device is on disk, so that a device given
// the number in a later run does not take the file either. Before that, the registration
// still names the device and the files are its own: the note lives in memory only.
// One per application object (of()), GUI thread only.
class RetiredDeviceFiles : public QObject
{
    Q_OBJECT

public:
    // What came of deleting one number's files.
    struct Removal {
        int deviceNo = 0;
        bool deleted = false;       // none of its files is left
        QStringList failedNames;    // the files that could not be deleted
    };

    // The application object's list, made on first use with what the note on disk holds;
    // null without an owner.
    static RetiredDeviceFiles *of(QObject *owner);

    // Reads the note on disk: the files that earlier runs could not delete.
    explicit RetiredDeviceFiles(QObject *parent = nullptr);

    // "RetiredDeviceFiles.csv" beside "DeviceRegistSetting.csv".
    static QString notePath();

    // Takes note of the files of device number deviceNo as they are now: they are the
    // removed device's. A later note of the number replaces this one.
    void retire(int deviceNo);
    bool isPending() const { return !pending.isEmpty(); }

    // Whether the file at path is still one a removed device left (not replaced since).
    bool isRetired(const QString &path) const;
    // Whether a file is at path that is the number's own, not one a removed device left;
    // retired may be null (nothing retired).
    static bool isOwnFile(const RetiredDeviceFiles *retired, const QString &path);

    // Deletes what is left of every noted number's files, in number order. A number whose
    // files are all gone is forgotten; one whose deletion failed stays noted with the files
    // left, and so does the note on disk, which goes when nothing is noted. Only for after a
    // registration without every noted device has been written.
    QVector<Removal> removeAll();

private:
    struct File {
        QString path;
        PlatformFileIdentity identity;
    };
    static bool sameAsNoted(const PlatformFileIdentity &now, const PlatformFileIdentity &noted);
    // The number's files that are still the noted ones.
    QVector<File> stillRetired(int deviceNo) const;

    void readNote();
    // The note on disk made to hold what is noted now; logged when it cannot.
    void writeNote();

    QMap<int, QVector<File>> pending;
    // A note on disk that could not be read is left as it is: replacing it would lose the
    // files it names.
    bool noteUnreadable = false;
};
