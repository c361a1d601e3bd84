// ctest-label: results
// A simulated level checker measured by the real polling worker, its plan and thresholds
// loaded as start-up loads them from an alert file whose rows are in another order than the
// plan's channels: each channel is judged by its own row, not by the row at its position.

#include "ResultListHost.h"
#include "core/ChannelStatus.h"
#include "storage/AlertSettingFile.h"
#include "storage/ChannelSettingFile.h"
#include "storage/DevicePlanLoader.h"
#include "support/SimDevices.h"

#include <QtTest>

namespace {
using Role = MeasureResultModel::Role;

const QByteArray PlanFile = "'BandTabIndex,Channel,Frequency[KHz],BroadbandSystem,localFrequency[KHz],powerSupply,measuring\n"
                            "0,13,473142,0,0,0,1\n"
                            "0,20,515142,0,0,0,1\n";
// The simulated terrestrial level lies near 68 dBuV: 20's own maximum of 60 is broken by it,
// 13's maximum of 80 is not.
const QByteArray AlertFile = "'BandTabIndex,Channel,LevelMin,LevelMax,MER/CN,BER,HikariLevelMin,HikariLevelMax,ConvertCNR\n"
                             "0,20,40.0,60.0,20.0,1.0E-4,-10.0,0.0,21.0\n"
                             "0,13,40.0,80.0,20.0,1.0E-4,-10.0,0.0,21.0\n";
} // namespace

class TestOwnThresholds : public QObject
{
    Q_OBJECT

private slots:
    void cleanup()
    {
        if (m_host.app()) {
            m_host.devices()->stopMeasurementAt(-1);
            m_host.devices()->waitForPollingLoops();
        }
        m_host.teardown();
    }

    void eachChannelJudgedByItsOwnRow()
    {
        SimDevices sim;
        QVERIFY2(sim.start(1), qPrintable(sim.lastError()));
        QVERIFY(m_host.prepare());
        LevelChecker *device = m_host.addDevice(QStringLiteral("受信点"), sim.host(1), sim.port(1));
        QVERIFY(device);
        QVERIFY(TestFiles::writeBytes(ChannelSettingFile::filePath(1), PlanFile));
        QVERIFY(TestFiles::writeBytes(AlertSettingFile::filePath(1), AlertFile));
        QVERIFY(DevicePlanLoader::loadPlan(device, 1, DevicePlanLoader::Naming::EveryPlan));
        QVERIFY(DevicePlanLoader::loadThresholds(device, 1));
        device->setMeasurable(1);
        m_host.createHandler();
        MeasureResultModel *model = m_host.model();
        m_host.handler()->onMakeMeasurementResultModel();

        DeviceList *list = m_host.devices();
        list->startMonitoringAt(-1);
        QTRY_VERIFY_WITH_TIMEOUT(device->measurementHistoryCount(0) >= 1 && device->measurementHistoryCount(1) >= 1,
                                 60000);
        list->stopMeasurementAt(-1);
        QVERIFY(list->waitForPollingLoops());
        QCoreApplication::processEvents();

        const int top = model->deviceTopRow(0);
        QVERIFY(top >= 0);
        const int own13 = top + 1;
        const int own20 = top + 2;
        QCOMPARE(model->data(model->index(own13), Role::ChannelRole).toString(), QStringLiteral("13"));
        QCOMPARE(model->data(model->index(own20), Role::ChannelRole).toString(), QStringLiteral("20"));
        QCOMPARE(model->data(model->index(own13), Role::ChannelStatusRole).toInt(), 0);
        QCOMPARE(model->data(model->index(own13), Role::ErrorLevelRole).toBool(), false);
        QCOMPARE(model->data(model->index(own20), Role::ChannelStatusRole).toInt(), int(ChannelStatus::Abnormal));
        QCOMPARE(model->data(model->index(own20), Role::ErrorLevelRole).toBool(), true);
        // The status record carries the row it was judged by.
        QVERIFY(device->alertRecordCount(1) >= 1);
        QCOMPARE(device->alertRecord(1, 0).levelMax, QStringLiteral("60.0"));
        QCOMPARE(device->alertRecordCount(0), 0);
    }

private:
    ResultListHost m_host;
};

QTEST_MAIN(TestOwnThresholds)
#include "tst_ownthresholds.moc"
