/*
 * Scans a MeasureResultModel from the top to find a device's rows. Top rows are those with
 * latestData set, matched on no. Channel rows are the rest, matched on deviceNo as decimal text. A
 * null model yields nothing.
 */
#include "support/ResultRows.h"

#include "core/MeasureResultModel.h"

int ResultRows::topRow(const MeasureResultModel *rows, int deviceNo)
{
    for (int r = 0; rows && r < rows->rowCount(); ++r) {
        const MeasureResultRow row = rows->row(r);
        // The no field is compared as a number through toInt, so "07" matches 7. In channel rows,
        // deviceNo must equal QString::number exactly, so "07" would not match there.
        if (row.latestData && row.no.toInt() == deviceNo)
            return r;
    }
    return -1;
}

MeasureResultRow ResultRows::channelRow(const MeasureResultModel *rows, int deviceNo, const QString &channel)
{
    const QString number = QString::number(deviceNo);
    for (int r = 0; rows && r < rows->rowCount(); ++r) {
        const MeasureResultRow row = rows->row(r);
        // Only the first row that matches is returned.
        if (!row.latestData && row.deviceNo == number && row.channel == channel)
            return row;
    }
    return MeasureResultRow();
}

QStringList ResultRows::channels(const MeasureResultModel *rows, int deviceNo)
{
    const QString number = QString::number(deviceNo);
    QStringList found;
    for (int r = 0; rows && r < rows->rowCount(); ++r) {
        const MeasureResultRow row = rows->row(r);
        if (!row.latestData && row.deviceNo == number)
            found.append(row.channel);
    }
    return found;
}
