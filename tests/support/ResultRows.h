#pragma once

#include "core/MeasureResultRow.h"

#include <QString>
#include <QStringList>

class MeasureResultModel;

// Looks up a device's rows in the result list's model as the page shows them: its top row
// (latest data, numbered) and the rows of its channels below.
class ResultRows
{
public:
    // The position of the device's top row, -1 when it has none (or rows is null).
    static int topRow(const MeasureResultModel *rows, int deviceNo);
    // The device's row of the channel; an empty row when there is none.
    static MeasureResultRow channelRow(const MeasureResultModel *rows, int deviceNo, const QString &channel);
    // The channels of the device's rows, in order.
    static QStringList channels(const MeasureResultModel *rows, int deviceNo);
};
