// ctest-label: core
// The seven list models as QML types: registered in their own modules, instantiated by a
// view with their object names, found again from C++ and bound by role name.
#include "app/QmlTypeRegistry.h"
#include "core/ChannelDetailsModel.h"
#include "core/DeviceSettingModel.h"
#include "core/IndividualResultListModel.h"
#include "core/IndividualResultsModel.h"
#include "core/InformationListModel.h"
#include "core/MeasureResultModel.h"

#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QtQml>
#include <QtTest>

#include <memory>

namespace {

// Imports each model from its own module, creates one instance named after it, and gives each a
// Repeater whose delegate reads one role by name. The device-setting delegate also writes the
// devicename role back. A role name that a model does not offer leads to a warning or an undefined
// value, and the test then fails.
const char kView[] = R"(
import QtQuick 2.15
import velmora.levelchecker.measureResultModel 1.0
import velmora.levelchecker.statusErrorModel 1.0
import velmora.levelchecker.deviceSettingModel 1.0
import velmora.levelchecker.channelDetailsModel 1.0
import velmora.levelchecker.individualResultsModel 1.0
import velmora.levelchecker.informationListModel 1.0
import velmora.levelchecker.individualResultListModel 1.0

Item {
    MeasureResultModel { id: measureResultModel; objectName: "measureResultModel" }
    StatusErrorModel { id: statusErrorModel; objectName: "statusErrorModel" }
    DeviceSettingModel { id: deviceSettingModel; objectName: "deviceSettingModel" }
    ChannelDetailsModel { id: channelDetailsModel; objectName: "channelDetailsModel" }
    IndividualResultsModel { id: individualResultsModel; objectName: "individualResultsModel" }
    InformationListModel { id: informationListModel; objectName: "informationListModel" }
    IndividualResultListModel { id: individualResultListModel; objectName: "individualResultListModel" }

    Repeater { objectName: "measureResultView"; model: measureResultModel
        delegate: Item { property var shown: model.statusPoopupCheckbox } }
    Repeater { objectName: "statusErrorView"; model: statusErrorModel
        delegate: Item { property var shown: model.alertBer } }
    Repeater { objectName: "deviceSettingView"; model: deviceSettingModel
        delegate: Item {
            property var shown: model.hikariWaveLength
            function rename(text) { model.devicename = text }
        } }
    Repeater { objectName: "channelDetailsView"; model: channelDetailsModel
        delegate: Item { property var shown: model.BandName } }
    Repeater { objectName: "individualResultsView"; model: individualResultsModel
        delegate: Item { property var shown: model.linelength } }
    Repeater { objectName: "informationListView"; model: informationListModel
        delegate: Item { property var shown: model.infofwversion } }
    Repeater { objectName: "individualResultListView"; model: individualResultListModel
        delegate: Item { property var shown: model.ModulationListRole } }
}
)";

} // namespace

// The view is built once in initTestCase and shared by every test function. Each function starts
// with an empty warning list and fails in cleanup if the engine warned while it ran.
class TestListModelQml : public QObject
{
    Q_OBJECT

    QQmlEngine *m_engine = nullptr;
    // Owns the root object returned by create(). It is reset before the engine is deleted.
    std::unique_ptr<QObject> m_root;
    // Warnings the engine reports between init() and cleanup().
    QList<QQmlError> m_warnings;

    // Finds the Repeater by its object name and calls its invokable itemAt. The result is null
    // when the view is missing, when the call fails, or when the index has no delegate.
    QQuickItem *delegateAt(const char *view, int index)
    {
        auto *repeater = m_root->findChild<QQuickItem *>(QString::fromLatin1(view));
        if (!repeater)
            return nullptr;
        QQuickItem *item = nullptr;
        QMetaObject::invokeMethod(repeater, "itemAt", Q_RETURN_ARG(QQuickItem *, item), Q_ARG(int, index));
        return item;
    }

    // Returns -1 for a missing view, so that case cannot pass for a view with no delegates.
    int delegateCount(const char *view)
    {
        auto *repeater = m_root->findChild<QQuickItem *>(QString::fromLatin1(view));
        return repeater ? repeater->property("count").toInt() : -1;
    }

private slots:
    // Uses the program's own registration instead of registering the types again, so the imports
    // in kView check the real module names.
    void initTestCase()
    {
        // The program's own registration: a wrong import name there fails here.
        QmlTypeRegistry::registerListModels();

        m_engine = new QQmlEngine(this);
        // Collects the warnings instead of letting them go only to the log, so that cleanup() can
        // fail on them.
        connect(m_engine, &QQmlEngine::warnings, this, [this](const QList<QQmlError> &w) { m_warnings += w; });
        QQmlComponent component(m_engine);
        // The document is compiled from memory. The qrc URL only gives it a name for error
        // messages.
        component.setData(QByteArray(kView), QUrl(QStringLiteral("qrc:/test/ListModels.qml")));
        // An unknown import or type leaves the component not ready; errorString then names it.
        QVERIFY2(component.isReady(), qPrintable(component.errorString()));
        m_root.reset(component.create());
        QVERIFY(m_root);
    }

    void cleanupTestCase()
    {
        // The view goes first, while the engine that created it still exists.
        m_root.reset();
        delete m_engine;
    }

    void init() { m_warnings.clear(); }

    // Each warning is printed before the check, so a failure shows which binding or role caused
    // it.
    void cleanup()
    {
        for (const QQmlError &w : qAsConst(m_warnings))
            qWarning() << w.toString();
        QVERIFY(m_warnings.isEmpty());
    }

    void eachModelFoundByObjectName_data()
    {
        QTest::addColumn<QString>("objectName");
        QTest::addColumn<QByteArray>("className");
        QTest::newRow("measureResultModel") << "measureResultModel" << QByteArray("MeasureResultModel");
        QTest::newRow("statusErrorModel") << "statusErrorModel" << QByteArray("StatusErrorModel");
        QTest::newRow("deviceSettingModel") << "deviceSettingModel" << QByteArray("DeviceSettingModel");
        QTest::newRow("channelDetailsModel") << "channelDetailsModel" << QByteArray("ChannelDetailsModel");
        QTest::newRow("individualResultsModel") << "individualResultsModel" << QByteArray("IndividualResultsModel");
        QTest::newRow("informationListModel") << "informationListModel" << QByteArray("InformationListModel");
        QTest::newRow("individualResultListModel") << "individualResultListModel" << QByteArray("IndividualResultListModel");
    }

    void eachModelFoundByObjectName()
    {
        QFETCH(QString, objectName);
        QFETCH(QByteArray, className);
        // findChildren searches the whole tree. Exactly one match per name, with the expected C++
        // class, shows the QML type name maps to the right model class.
        const QList<QAbstractListModel *> found = m_root->findChildren<QAbstractListModel *>(objectName);
        QCOMPARE(found.size(), 1);
        QCOMPARE(QByteArray(found.first()->metaObject()->className()), className);
    }

    void viewsBindTheRoles()
    {
        // findChild with the concrete class returns null if the name or the type behind it does
        // not match.
        auto *results = m_root->findChild<MeasureResultModel *>(QStringLiteral("measureResultModel"));
        auto *devices = m_root->findChild<DeviceSettingModel *>(QStringLiteral("deviceSettingModel"));
        auto *channels = m_root->findChild<ChannelDetailsModel *>(QStringLiteral("channelDetailsModel"));
        auto *points = m_root->findChild<IndividualResultsModel *>(QStringLiteral("individualResultsModel"));
        auto *identities = m_root->findChild<InformationListModel *>(QStringLiteral("informationListModel"));
        auto *history = m_root->findChild<IndividualResultListModel *>(QStringLiteral("individualResultListModel"));
        QVERIFY(results && devices && channels && points && identities && history);

        // Adds one row to every model but the status-error model, setting the field its delegate
        // reads.
        MeasureResultRow result;
        result.statusPoopupCheckbox = 1;
        results->addRow(result);
        DeviceSettingRow device;
        device.deviceno = QStringLiteral("1");
        device.hikariWaveLength = QStringLiteral("1550");
        devices->addRow(device);
        ChannelDetailsRow channel;
        channel.channelNo = QStringLiteral("1");
        channel.BandName = QStringLiteral("BS右旋");
        channels->addRow(channel);
        IndividualResultsRow point;
        point.linelength = 12.5;
        points->addRow(point);
        InformationListRow identity;
        identity.infodeviceno = QStringLiteral("1");
        identity.infofwversion = QStringLiteral("V1.02");
        identities->addRow(identity);
        IndividualResultListRow row;
        row.ModulationListRole = QStringLiteral("64QAM");
        history->addRow(row);

        const struct {
            const char *view;
            QVariant expected;
        } cases[] = {
            {"measureResultView", 1},
            {"deviceSettingView", QStringLiteral("1550")},
            {"channelDetailsView", QStringLiteral("BS右旋")},
            {"individualResultsView", 12.5},
            {"informationListView", QStringLiteral("V1.02")},
            {"individualResultListView", QStringLiteral("64QAM")},
        };
        // A count of 1 shows addRow announced the inserted row to the Repeater; the delegate's
        // shown value shows the role name maps to that field.
        for (const auto &c : cases) {
            QCOMPARE(delegateCount(c.view), 1);
            QQuickItem *item = delegateAt(c.view, 0);
            QVERIFY2(item, c.view);
            QCOMPARE(item->property("shown"), c.expected);
        }
        // No row was added here, so this view must stay empty.
        QCOMPARE(delegateCount("statusErrorView"), 0);

        // A change from C++ reaches the bound delegate.
        results->setStatusPopupCheckbox(0, false, 0);
        // The binding is re-evaluated only if the model reports a change to that row's role, so
        // this checks the setter's change notification.
        QCOMPARE(delegateAt("measureResultView", 0)->property("shown"), QVariant(0));
        devices->setHikariWaveLength(QStringLiteral("1310"), 0);
        QCOMPARE(delegateAt("deviceSettingView", 0)->property("shown"), QVariant(QStringLiteral("1310")));

        // An edit row writes its name back through the model.
        QMetaObject::invokeMethod(delegateAt("deviceSettingView", 0), "rename",
                                  Q_ARG(QVariant, QVariant(QStringLiteral("受信点B"))));
        QCOMPARE(devices->deviceName(0), QStringLiteral("受信点B"));

        // clear() must announce the removal, otherwise the Repeater keeps its old delegate.
        channels->clear();
        QCOMPARE(delegateCount("channelDetailsView"), 0);
    }
};

// QQuickItem needs a GUI application, unlike the guiless main used elsewhere.
QTEST_MAIN(TestListModelQml)
#include "tst_listmodelqml.moc"
