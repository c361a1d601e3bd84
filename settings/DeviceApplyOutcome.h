#pragma once

#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>

#include <array>

// What an apply of the device setting screen and the end of its identity readout leave to
// each other and to the operator: the devices restarted for the readout, the devices whose
// worker did not leave its loop, the pending plans that could not go into service, the files
// of removed devices that could not be deleted and the devices whose identity was not read.
class DeviceApplyOutcome
{
public:
    static constexpr int MaxDevices = 50;

    // A new apply: skipped, unread and failed devices are forgotten. The restart flags are
    // kept while a readout runs, so that its end, now the new apply's, returns those
    // devices to measuring.
    void beginApply(bool readoutRunning);

    void setRestarted(int deviceIndex, bool restarted);
    bool isRestarted(int deviceIndex) const;
    // The restarted devices among the first count.
    QList<int> restarted(int count) const;

    // A device whose worker did not leave its loop; returns the log line that says so.
    QString noteSkipped(int deviceIndex, const char *step);
    bool isSkipped(int deviceIndex) const { return skippedIndexes.contains(deviceIndex); }
    QList<int> skippedDeviceIndexes() const { return skippedIndexes; }
    QList<int> skippedDeviceNos() const { return skippedNos; }

    void clearFailedPairs() { failedPairNos.clear(); }
    void addFailedPair(int deviceNo) { failedPairNos.append(deviceNo); }

    // The files of removed devices that the last deletion left, by device number: they
    // stay noted, and the operator is to know that they are still there.
    void setUndeletable(const QMap<int, QStringList> &fileNames) { undeletable = fileNames; }

    // "機器No.2(名前)" for each device of the ended readout whose identity was not read.
    void setUnread(const QStringList &devices) { unread = devices; }

    // The text that ends an operation: text, then what could not be done, so that a
    // partial failure never reads as a plain success.
    QString finishedText(const QString &text) const;

private:
    std::array<bool, MaxDevices> restartFlags {};
    QList<int> skippedNos;
    QList<int> skippedIndexes;
    QList<int> failedPairNos;
    QMap<int, QStringList> undeletable;
    QStringList unread;
};
