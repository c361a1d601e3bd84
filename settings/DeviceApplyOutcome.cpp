/*
 * Builds the text and bookkeeping that one apply and its identity readout leave behind. beginApply
 * resets the per-apply lists, noteSkipped records a stuck device both by number and by index
 * without duplicates and returns its log line, and finishedText puts every recorded failure after
 * the operation's own end text. The restart flags are range-checked, so an index outside
 * 0..MaxDevices-1 is ignored on write and reads as false.
 */
#include "settings/DeviceApplyOutcome.h"

namespace {

// Device numbers as the messages name them: "1,3,4".
QString numberList(const QList<int> &numbers)
{
    QStringList texts;
    for (int number : numbers)
        texts.append(QString::number(number));
    return texts.join(QLatin1Char(','));
}

} // namespace

void DeviceApplyOutcome::beginApply(bool readoutRunning)
{
    // When a readout is running, the flags it set must survive, so only an apply with no readout
    // running clears them.
    if (!readoutRunning)
        restartFlags.fill(false);
    // Failed pairs are not cleared here; only clearFailedPairs empties them.
    skippedNos.clear();
    skippedIndexes.clear();
    undeletable.clear();
    unread.clear();
}

void DeviceApplyOutcome::setRestarted(int deviceIndex, bool restarted)
{
    if (deviceIndex >= 0 && deviceIndex < MaxDevices)
        restartFlags[deviceIndex] = restarted;
}

bool DeviceApplyOutcome::isRestarted(int deviceIndex) const
{
    return deviceIndex >= 0 && deviceIndex < MaxDevices && restartFlags[deviceIndex];
}

QList<int> DeviceApplyOutcome::restarted(int count) const
{
    QList<int> indexes;
    // Stops at whichever comes first, count or MaxDevices, so a count of 60 still scans only the
    // 50 flags.
    for (int i = 0; i < count && i < MaxDevices; ++i) {
        if (restartFlags[i])
            indexes.append(i);
    }
    return indexes;
}

QString DeviceApplyOutcome::noteSkipped(int deviceIndex, const char *step)
{
    // Indexes are zero-based and numbers one-based: index 2 is logged and listed as device 3.
    const int deviceNo = deviceIndex + 1;
    if (!skippedNos.contains(deviceNo))
        skippedNos.append(deviceNo);
    if (!skippedIndexes.contains(deviceIndex))
        skippedIndexes.append(deviceIndex);
    return QStringLiteral("device %1: its worker did not leave its loop (%2); left as it was")
        .arg(deviceNo)
        .arg(QLatin1String(step));
}

QString DeviceApplyOutcome::finishedText(const QString &text) const
{
    QStringList failures;
    if (!failedPairNos.isEmpty())
        failures.append(QStringLiteral("機器No.%1 の設定ファイルを置き換えられませんでした。").arg(numberList(failedPairNos)));
    // One line per removed device, in ascending device number because the map is ordered, its
    // files joined with the ideographic comma.
    for (auto it = undeletable.cbegin(); it != undeletable.cend(); ++it) {
        failures.append(QStringLiteral("登録から外した機器No.%1 の %2 を削除できませんでした。")
                            .arg(it.key())
                            .arg(it.value().join(QStringLiteral("、"))));
    }
    QString shown = text;
    if (!failures.isEmpty()) {
        const QString failed = failures.join(QLatin1Char('\n'));
        // The plain completion text is dropped rather than followed by failures: only failed pairs
        // 1 and 3 give just the pair line, never a success line above it.
        shown = text == QStringLiteral("設定完了") ? failed : text + QLatin1Char('\n') + failed;
    }
    // Unread devices and skipped devices are appended even when there is no other failure.
    if (!unread.isEmpty())
        shown += QStringLiteral("\n%1 の機器情報を取得できませんでした。").arg(unread.join(QStringLiteral("、")));
    if (skippedNos.isEmpty())
        return shown;
    return shown + QStringLiteral("\n機器No.%1 は停止できず、変更されていません。").arg(numberList(skippedNos));
}
