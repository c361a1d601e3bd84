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

    // The application object's list, made on first use; null without an owner.
    static RetiredDeviceFiles *of(QObject *owner);

    explicit RetiredDeviceFiles(QObject *parent = nullptr);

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
    // files are all gone is forgotten; one whose deletion failed stays noted.
    QVector<Removal> removeAll();

private:
    struct File {
        QString path;
        PlatformFileIdentity identity;
    };
    static bool sameAsNoted(const PlatformFileIdentity &now, const PlatformFileIdentity &noted);
    // The number's files that are still the noted ones.
    QVector<File> stillRetired(int deviceNo) const;

    QMap<int, QVector<File>> pending;
};
