/*
 * Keeps one device's settings and stored results, and carries out its SNMP requests. Settings,
 * alert rows, latest results, per-channel history, alert records and error messages live in lists
 * indexed by channel slot; channel and application settings sit behind mutexes, and most scalar
 * fields are atomics read across threads. A request is made in three steps: addPduVariable with
 * newPdu true begins a pending PDU and adds variables, then sendRequest takes that PDU, opens a
 * session, sends and waits. The library then calls snmpCallback, which passes the reply to
 * print_result, and emitResponse emits each text on one of two signals chosen by the request mode.
 * The callback clears m_outstandingRequests, which sendRequest polls.
 */
#include "monitor/LevelChecker.h"

#include "monitor/SnmpLibrary.h"
#include "monitor/SnmpObject.h"
#include "monitor/SnmpSessionSlot.h"
#include "platform/PlatformSleep.h"

#include <QDateTime>
#include <QStringList>
#include <QTextCodec>
#include <QTextStream>
#include <QThread>
#include <QTimer>

#include <sys/select.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <type_traits>

// parseOidText fills an unsigned long array that addPduVariable hands to the library as oid names,
// so the two types must match for that pass to compile without a cast.
static_assert(std::is_same<oid, unsigned long>::value,
              "LevelChecker::parseOidText writes the library's oid type");

namespace {

// One select of at most this long per request; the library's own timeout (1 s) has
// expired by then, so snmp_sess_timeout reports the request as timed out.
constexpr int ReplyWaitSeconds = 2;
// Bounded wait for a request that is still outstanding after the select.
constexpr int OutstandingWaitSteps = 500;
// With 500 steps of 10 ms, the wait after the select ends after about 5 s.
constexpr unsigned long OutstandingWaitStepMs = 10;

// The two callback operations snmpCallback tells apart; every other operation is reported as a
// timeout.
constexpr int OperationReceived = NETSNMP_CALLBACK_OP_RECEIVED_MESSAGE;
constexpr int OperationResend = NETSNMP_CALLBACK_OP_RESEND;

QString addressText(quint32 address)
{
    unsigned char bytes[4];
    std::memcpy(bytes, &address, sizeof bytes);
    return QStringLiteral("%1.%2.%3.%4")
        .arg(unsigned(bytes[0]))
        .arg(unsigned(bytes[1]))
        .arg(unsigned(bytes[2]))
        .arg(unsigned(bytes[3]));
}

// One part of an OID text as a sub-identifier, as QString::toULong reads it (0 for a part
// that is no number): plain digits, the parts this system writes, are read here directly.
unsigned long subIdentifier(const QChar *part, int length)
{
    // An empty part, as after a trailing dot, is 0, which is also what toULong gives for it.
    if (length == 0)
        return 0;
    // Up to 19 digits cannot overflow the 64-bit type.
    if (length <= 19) {
        // Fast path: decimal digits only, accumulated directly without building a temporary
        // string.
        unsigned long value = 0;
        int i = 0;
        for (; i < length; ++i) {
            const ushort c = part[i].unicode();
            // Any non-digit leaves the loop early, so the part is handed to toULong below.
            if (c < '0' || c > '9')
                break;
            value = value * 10 + (c - '0');
        }
        // Only a part made entirely of digits is returned from the fast path.
        if (i == length)
            return value;
    }
    // Parts longer than 19 characters, or with any non-digit, go through toULong, which gives 0
    // when it cannot read a number.
    return QString(part, length).toULong();
}

// first is the position in a variable's OID where the result object's sub-identifiers begin;
// object holds those sub-identifiers in order.
struct MeasResultName
{
    int first = 0;
    QVector<unsigned long> object;
};

// The sub-identifiers that name the measurement result object: the two after the nine of the
// enterprise prefix. Made once from the texts.
const MeasResultName &measResultName()
{
    // A function-local static is initialised once, even when several worker threads reach it first
    // at the same moment.
    static const MeasResultName name = [] {
        MeasResultName n;
        const QStringList prefix = QString::fromLatin1(SnmpObject::EnterprisePrefix).split(QLatin1Char('.'));
        const QStringList object = QString::fromLatin1(SnmpObject::MeasResult).split(QLatin1Char('.'));
        // The prefix text ends with "." and so has one empty part after its nine numbers.
        n.first = prefix.size() - 2;
        // Each part goes through toULong, so a part that is not a number is stored as 0.
        for (const QString &part : object)
            n.object.append(part.toULong());
        return n;
    }();
    return name;
}

// Whether the first variable names the measurement result object.
bool isMeasResultVariable(const netsnmp_pdu *pdu)
{
    // A missing PDU or an empty variable list never counts as the result object.
    if (!pdu || !pdu->variables)
        return false;
    const MeasResultName &name = measResultName();
    const netsnmp_variable_list *variable = pdu->variables;
    // A name too short to reach every compared position is no match; this check also keeps the
    // reads below inside the name.
    if (variable->name_length < size_t(name.first + name.object.size()))
        return false;
    // Only the object's sub-identifiers at position first onward are compared; the prefix parts
    // before them are not checked.
    for (int i = 0; i < name.object.size(); ++i) {
        if (variable->name[name.first + i] != name.object.at(i))
            return false;
    }
    return true;
}

// A console trace: the workers of several devices write side by side, so each line goes
// out whole, with its line end, in one write.
void writeTrace(const QByteArray &line)
{
    ::flockfile(stdout);
    std::fwrite(line.constData(), 1, std::size_t(line.size()), stdout);
    std::fputc('\n', stdout);
    // The flush happens while the stream is still locked, so the whole line leaves before another
    // worker's line can start.
    std::fflush(stdout);
    ::funlockfile(stdout);
}

} // namespace

LevelChecker::LevelChecker(int deviceNo, QString name, const quint32 *ipAddress, int inputType,
                           QString settingFileName, int cycleInterval, QString startTime,
                           QString endTime, int wavelength, QObject *parent)
    : QObject(parent)
    , m_deviceNo(deviceNo)
    , m_name(std::move(name))
    , m_ipAddressText(QStringLiteral("0.0.0.0"))
    , m_inputType(inputType)
    , m_settingFileName(std::move(settingFileName))
    , m_timer(new QTimer(this))
    , m_startTime(std::move(startTime))
    , m_endTime(std::move(endTime))
    , m_cycleInterval(cycleInterval)
    , m_wavelength(wavelength)
{
    // A null address leaves m_ipAddress at its member default, and the text is rebuilt from that
    // value either way.
    if (ipAddress)
        m_ipAddress = *ipAddress;
    rebuildIpAddressText();
}

LevelChecker::~LevelChecker()
{
    // Frees a PDU built by addPduVariable that sendRequest never took.
    if (m_pendingPdu)
        snmp_free_pdu(m_pendingPdu);
    m_pendingPdu = nullptr;
    // The timer goes with the record's children.
}

int LevelChecker::deviceNo() const { return m_deviceNo; }
void LevelChecker::setDeviceNo(const int &deviceNo) { m_deviceNo = deviceNo; }
QString LevelChecker::name() const { return m_name; }
void LevelChecker::setName(QString name) { m_name = std::move(name); }
// Built from the number on every call, whereas ipAddressText returns the copy cached by
// setIpAddress.
QString LevelChecker::ipAddress() const { return addressText(m_ipAddress); }
QString LevelChecker::ipAddressText() const { return m_ipAddressText; }

void LevelChecker::setIpAddress(const quint32 *ipAddress)
{
    // A null pointer keeps the current address and text unchanged.
    if (!ipAddress)
        return;
    m_ipAddress = *ipAddress;
    rebuildIpAddressText();
}

void LevelChecker::rebuildIpAddressText() { m_ipAddressText = addressText(m_ipAddress); }

// Atomic because createSession reads the port on the worker's thread.
int LevelChecker::port() const { return m_port.load(); }
void LevelChecker::setPort(int port) { m_port.store(port); }

const char *LevelChecker::community() const
{
    return m_community.isNull() ? nullptr : m_community.constData();
}

void LevelChecker::setCommunity(const char *community)
{
    // A null pointer keeps the previous community.
    if (!community)
        return;
    m_community = QByteArray(community);
}

QString LevelChecker::inputTypeText() const
{
    // Only 0 and 1 have texts of their own; any other value shows "---".
    switch (m_inputType.load()) {
    case 0:
        return QStringLiteral("同軸");
    case 1:
        return QStringLiteral("光");
    default:
        return QStringLiteral("---");
    }
}

void LevelChecker::setInputType(const int &inputType) { m_inputType.store(inputType); }
QString LevelChecker::settingFileName() const { return m_settingFileName; }
void LevelChecker::setSettingFileName(QString settingFileName) { m_settingFileName = std::move(settingFileName); }
QString LevelChecker::startTime() const { return m_startTime; }
void LevelChecker::setStartTime(QString startTime) { m_startTime = std::move(startTime); }
QString LevelChecker::endTime() const { return m_endTime; }
void LevelChecker::setEndTime(QString endTime) { m_endTime = std::move(endTime); }
QString LevelChecker::serialNumber() const { return m_serialNumber; }
void LevelChecker::setSerialNumber(QString serialNumber) { m_serialNumber = std::move(serialNumber); }
QString LevelChecker::firmwareVersion() const { return m_firmwareVersion; }
void LevelChecker::setFirmwareVersion(QString firmwareVersion) { m_firmwareVersion = std::move(firmwareVersion); }
QString LevelChecker::macAddress() const { return m_macAddress; }
void LevelChecker::setMacAddress(QString macAddress) { m_macAddress = std::move(macAddress); }
bool LevelChecker::optionId() const { return m_optionId; }
void LevelChecker::setOptionId(const bool &optionId) { m_optionId = optionId; }
int LevelChecker::measurementState() const { return m_measurementState; }
void LevelChecker::setMeasurementState(int measurementState) { m_measurementState = measurementState; }
// Only the stored value 1 counts as measurable; any other value, 0 included, does not.
bool LevelChecker::isMeasurable() const { return m_measurable == 1; }
void LevelChecker::setMeasurable(const int &measurable) { m_measurable = measurable; }
bool LevelChecker::isBehindSettingFiles() const { return m_behindSettingFiles; }

void LevelChecker::setBehindSettingFiles(int terrestrialMerCn, int catvMerCn)
{
    // The values from the setting files are only held here; takeSettingFiles applies them later.
    m_behindSettingFiles = true;
    m_settingFilesTerrestrialMerCn = terrestrialMerCn;
    m_settingFilesCatvMerCn = catvMerCn;
}

void LevelChecker::takeSettingFiles()
{
    // Nothing is held, so nothing changes. The flag is cleared before applying, so a second call
    // does nothing.
    if (!m_behindSettingFiles)
        return;
    m_behindSettingFiles = false;
    setTerrestrialMerCn(m_settingFilesTerrestrialMerCn);
    setCatvMerCn(m_settingFilesCatvMerCn);
}

QString LevelChecker::settingTerrestrialMerCnText() const
{
    // While values are held, the setting texts show the held value instead of the applied one.
    return m_behindSettingFiles ? merCnText(m_settingFilesTerrestrialMerCn) : terrestrialMerCnText();
}

QString LevelChecker::settingCatvMerCnText() const
{
    return m_behindSettingFiles ? merCnText(m_settingFilesCatvMerCn) : catvMerCnText();
}

int LevelChecker::c24FrequencyType() const { return m_c24FrequencyType.load(); }
void LevelChecker::setC24FrequencyType(int type) { m_c24FrequencyType.store(type); }
int LevelChecker::ch8FrequencyType() const { return m_ch8FrequencyType.load(); }
void LevelChecker::setCh8FrequencyType(int type) { m_ch8FrequencyType.store(type); }
ApplicationSetting LevelChecker::applicationSetting() const
{
    // A copy is returned under the mutex, so a reader on another thread never sees a setting that
    // is only half written.
    QMutexLocker lock(&m_applicationSettingMutex);
    return m_applicationSetting;
}

void LevelChecker::setApplicationSetting(const ApplicationSetting &setting)
{
    QMutexLocker lock(&m_applicationSettingMutex);
    m_applicationSetting = setting;
}

QString LevelChecker::cycleIntervalText() const
{
    // Codes 1 to 4 have their own texts; 0 and any other value fall to the default text.
    switch (m_cycleInterval.load()) {
    case 1:
        return QStringLiteral("5分");
    case 2:
        return QStringLiteral("15分");
    case 3:
        return QStringLiteral("30分");
    case 4:
        return QStringLiteral("60分");
    default:
        return QStringLiteral("連続");
    }
}

void LevelChecker::setCycleInterval(const int &cycleInterval) { m_cycleInterval.store(cycleInterval); }

QString LevelChecker::wavelengthText() const
{
    // Values 0, 1, 2 and 4 have their own texts; 3 and any unlisted value give the default "1550".
    switch (m_wavelength.load()) {
    case 0:
        return QStringLiteral("1300");
    case 1:
        return QStringLiteral("1310");
    case 2:
        return QStringLiteral("1490");
    case 4:
        return QStringLiteral("1625");
    default:
        return QStringLiteral("1550");
    }
}

void LevelChecker::setWavelength(const int &wavelength) { m_wavelength.store(wavelength); }

QString LevelChecker::merCnText(int merCn)
{
    // Only 1 gives "CNR"; every other value gives "MER".
    return merCn == 1 ? QStringLiteral("CNR") : QStringLiteral("MER");
}

QString LevelChecker::terrestrialMerCnText() const { return merCnText(m_terrestrialMerCn.load()); }

void LevelChecker::setTerrestrialMerCn(const int &merCn) { m_terrestrialMerCn.store(merCn); }

QString LevelChecker::catvMerCnText() const { return merCnText(m_catvMerCn.load()); }

void LevelChecker::setCatvMerCn(const int &merCn) { m_catvMerCn.store(merCn); }

int LevelChecker::currentChannelIndex() const { return m_currentChannelIndex.load(); }
void LevelChecker::setCurrentChannelIndex(int index) { m_currentChannelIndex.store(index); }
int LevelChecker::requestMode() const { return m_requestMode.load(); }
void LevelChecker::setRequestMode(int requestMode) { m_requestMode.store(requestMode); }
quint64 LevelChecker::identityReadout() const { return m_identityReadout.load(); }
void LevelChecker::setIdentityReadout(quint64 readout) { m_identityReadout.store(readout); }
// Fixes the current readout as the tag of the pass that begins now; identityPassReadout keeps it
// while the readout moves on.
void LevelChecker::beginIdentityPass() { m_identityPassReadout.store(m_identityReadout.load()); }
quint64 LevelChecker::identityPassReadout() const { return m_identityPassReadout.load(); }
bool LevelChecker::isMonitoring() const { return m_monitoring.load(); }
void LevelChecker::setMonitoring(bool monitoring) { m_monitoring.store(monitoring); }
bool LevelChecker::isRebootRequested() const { return m_rebootRequested.load(); }
void LevelChecker::setRebootRequested(bool requested) { m_rebootRequested.store(requested); }
int LevelChecker::measurementActive() const { return m_measurementActive.load(); }
void LevelChecker::setMeasurementActive(int active) { m_measurementActive.store(active); }
// The acquire load pairs with the release store, so a thread that sees the flag cleared also sees
// the writes made before it was cleared.
int LevelChecker::pollingLoopActive() const { return m_pollingLoopActive.load(std::memory_order_acquire); }
void LevelChecker::setPollingLoopActive(int active) { m_pollingLoopActive.store(active, std::memory_order_release); }
int LevelChecker::outstandingRequests() const { return m_outstandingRequests.load(); }
const netsnmp_pdu *LevelChecker::pendingPdu() const { return m_pendingPdu; }

// --- lists ---

ChannelSettingRow LevelChecker::channelSetting(int index) const
{
    // QVector::value returns a default row for an index outside the list.
    QMutexLocker locker(&m_channelSettingsMutex);
    return m_channelSettings.value(index);
}

int LevelChecker::channelSettingCount() const
{
    QMutexLocker locker(&m_channelSettingsMutex);
    return m_channelSettings.size();
}

void LevelChecker::addChannelSetting(const ChannelSettingRow &row)
{
    QMutexLocker locker(&m_channelSettingsMutex);
    m_channelSettings.append(row);
}

void LevelChecker::clearChannelSettings()
{
    QMutexLocker locker(&m_channelSettingsMutex);
    m_channelSettings.clear();
}

void LevelChecker::replaceChannelSettings(const QVector<ChannelSettingRow> &rows)
{
    QMutexLocker locker(&m_channelSettingsMutex);
    m_channelSettings = rows;
}

AlertSettingRow LevelChecker::alertSetting(int index) const { return m_alertSettings.value(index); }
int LevelChecker::alertSettingCount() const { return m_alertSettings.size(); }
// m_alertSettingPresent runs parallel to m_alertSettings: both adders append to both lists, so
// positions line up. An index outside the list reads false.
bool LevelChecker::hasAlertSetting(int index) const { return m_alertSettingPresent.value(index, false); }

void LevelChecker::addAlertSetting(const AlertSettingRow &row)
{
    m_alertSettings.append(row);
    m_alertSettingPresent.append(true);
}

void LevelChecker::addMissingAlertSetting()
{
    // A default row fills the position so that later settings keep their indexes.
    m_alertSettings.append(AlertSettingRow());
    m_alertSettingPresent.append(false);
}

void LevelChecker::clearAlertSettings()
{
    m_alertSettings.clear();
    m_alertSettingPresent.clear();
}

ChannelResultRow LevelChecker::latestResult(int index) const { return m_latestResults.value(index); }
void LevelChecker::addLatestResult(const ChannelResultRow &row) { m_latestResults.append(row); }
void LevelChecker::clearLatestResults() { m_latestResults.clear(); }

int LevelChecker::findLatestResult(int bandTabIndex, QString channel) const
{
    // Linear search for the first row with the same band tab and channel; -1 when none matches.
    for (int i = 0; i < m_latestResults.size(); ++i) {
        const ChannelResultRow &row = m_latestResults.at(i);
        if (row.bandTabIndex == bandTabIndex && row.channel == channel)
            return i;
    }
    return -1;
}

int LevelChecker::updateLatestResult(const ChannelResultRow &row)
{
    const int index = findLatestResult(row.bandTabIndex, row.channel);
    // Only an existing row is replaced; a row not found is not appended, and the caller gets -1.
    if (index >= 0)
        m_latestResults[index] = row;
    return index;
}

// Valid slots are 0 to ChannelSlotCount - 1; every per-channel accessor below checks this first.
bool LevelChecker::isChannelSlot(int channel) const { return channel >= 0 && channel < ChannelSlotCount; }

ChannelResultRow LevelChecker::measurementHistory(int channel, int index) const
{
    // A bad channel or index gives a default row instead of reading outside the history.
    if (!isChannelSlot(channel) || index < 0 || index >= m_measurementHistory.count(channel))
        return ChannelResultRow();
    return m_measurementHistory.at(channel, index);
}

int LevelChecker::measurementHistoryCount(int channel) const
{
    return isChannelSlot(channel) ? m_measurementHistory.count(channel) : 0;
}

void LevelChecker::addMeasurementHistory(const ChannelResultRow &row, int channel)
{
    if (isChannelSlot(channel))
        m_measurementHistory.append(channel, row);
}

void LevelChecker::removeMeasurementHistory(int channel, int index)
{
    if (isChannelSlot(channel) && index >= 0 && index < m_measurementHistory.count(channel))
        m_measurementHistory.removeAt(channel, index);
}

void LevelChecker::clearMeasurementHistory()
{
    m_measurementHistory.clear();
}

int LevelChecker::dropMeasurementHistoryBefore(int channel, const QDateTime &cutoff)
{
    return isChannelSlot(channel) ? m_measurementHistory.dropBefore(channel, cutoff) : 0;
}

AlertRecord LevelChecker::alertRecord(int channel, int index) const
{
    // An index outside the slot's records gives a default record, through value().
    return isChannelSlot(channel) ? m_alertRecords[channel].value(index) : AlertRecord();
}

int LevelChecker::alertRecordCount(int channel) const
{
    return isChannelSlot(channel) ? m_alertRecords[channel].size() : 0;
}

void LevelChecker::addAlertRecord(const AlertRecord &record, int channel)
{
    if (isChannelSlot(channel))
        m_alertRecords[channel].append(record);
}

void LevelChecker::removeAlertRecord(int channel, int index)
{
    if (isChannelSlot(channel) && index >= 0 && index < m_alertRecords[channel].size())
        m_alertRecords[channel].removeAt(index);
}

void LevelChecker::clearAlertRecords()
{
    for (auto &list : m_alertRecords)
        list.clear();
}

int LevelChecker::dropAlertRecordsBefore(int channel, const QDateTime &cutoff)
{
    // A cutoff with no stamp (negative) drops nothing.
    const qint64 limit = StoredResultHistory::momentStamp(cutoff);
    if (!isChannelSlot(channel) || limit < 0)
        return 0;
    QVector<AlertRecord> &records = m_alertRecords[channel];
    QVector<QString> &messages = m_errorMessages[channel];
    // A message belongs to the record at its position; messages past the last record stay.
    int kept = 0;
    int keptMessages = 0;
    const int count = records.size();
    const int messageEnd = qMin(messages.size(), count);
    // One in-place pass that moves kept entries forward. Example: four records stamped old, new,
    // old, new and three messages (messageEnd 3): records 1 and 3 move to positions 0 and 1,
    // message 1 moves to 0, and record 3 has no message. That leaves kept 2, keptMessages 1, and
    // messages shrink from three to one.
    for (int k = 0; k < count; ++k) {
        const qint64 stamp = StoredResultHistory::leadingMomentStamp(records.at(k).dateTime);
        // A record whose leading stamp cannot be read (negative) is kept.
        if (stamp >= 0 && stamp < limit)
            continue;
        if (kept != k)
            records[kept] = std::move(records[k]);
        ++kept;
        if (k < messageEnd) {
            if (keptMessages != k)
                messages[keptMessages] = std::move(messages[k]);
            ++keptMessages;
        }
    }
    const int dropped = count - kept;
    // Nothing dropped: the lists and the revision stay as they were.
    if (dropped == 0)
        return 0;
    records.erase(records.begin() + kept, records.end());
    records.squeeze();
    // Messages at dropped positions go; those past the last record move up.
    messages.erase(messages.begin() + keptMessages, messages.begin() + messageEnd);
    messages.squeeze();
    // The revision tells readers that message positions have changed.
    ++m_errorMessageRevision;
    return dropped;
}

void LevelChecker::removeLeadingAlertRecords(int channel, int count)
{
    if (!isChannelSlot(channel) || count <= 0)
        return;
    QVector<AlertRecord> &records = m_alertRecords[channel];
    QVector<QString> &messages = m_errorMessages[channel];
    // One erase each: one removal at position 0 at a time moves every later entry each time,
    // which holds the GUI thread for seconds on a channel with days of records.
    records.erase(records.begin(), records.begin() + qMin(count, records.size()));
    // Capped by the messages' own size, which may be smaller than the record count.
    messages.erase(messages.begin(), messages.begin() + qMin(count, messages.size()));
    ++m_errorMessageRevision;
}

QString LevelChecker::errorMessage(int channel, int index) const
{
    // An index outside the slot's messages gives an empty text.
    return isChannelSlot(channel) ? m_errorMessages[channel].value(index) : QString();
}

int LevelChecker::errorMessageCount(int channel) const
{
    return isChannelSlot(channel) ? m_errorMessages[channel].size() : 0;
}

QVector<QString> LevelChecker::errorMessages(int channel) const
{
    return isChannelSlot(channel) ? m_errorMessages[channel] : QVector<QString>();
}

QString LevelChecker::joinedErrorMessages(int channel) const
{
    QString joined;
    if (isChannelSlot(channel)) {
        for (const QString &message : m_errorMessages[channel])
            joined += message;
    }
    return joined;
}

void LevelChecker::addErrorMessage(QString message, int channel)
{
    if (isChannelSlot(channel))
        m_errorMessages[channel].append(std::move(message));
}

void LevelChecker::removeErrorMessage(int channel, int index)
{
    if (isChannelSlot(channel) && index >= 0 && index < m_errorMessages[channel].size()) {
        m_errorMessages[channel].removeAt(index);
        // The revision moves only when a message was actually removed.
        ++m_errorMessageRevision;
    }
}

void LevelChecker::clearErrorMessages()
{
    for (auto &list : m_errorMessages)
        list.clear();
    // The revision moves even when every list was already empty.
    ++m_errorMessageRevision;
}

quint64 LevelChecker::errorMessageRevision() const
{
    return m_errorMessageRevision;
}

void LevelChecker::moveStoredResultsToChannelSettings(int positionCount)
{
    // Positions are clamped to 0 .. ChannelSlotCount, and the targets to the settings that exist
    // within them.
    const int positions = qBound(0, positionCount, int(ChannelSlotCount));
    QVector<QVector<int>> sources(ChannelSlotCount);
    std::array<QVector<AlertRecord>, ChannelSlotCount> records;
    std::array<QVector<QString>, ChannelSlotCount> messages;
    QVector<ChannelSettingRow> plan;
    {
        QMutexLocker locker(&m_channelSettingsMutex);
        // The settings are copied under the lock, and the regrouping below runs on the copy
        // without holding it.
        plan = m_channelSettings;
    }
    const int settings = qMin(plan.size(), positions);
    for (int target = 0; target < settings; ++target) {
        const ChannelSettingRow &setting = plan.at(target);
        // Each source slot whose first history row has the setting's band tab and channel is
        // gathered under that setting's position. A source that matches several settings is
        // gathered under each of them.
        for (int source = 0; source < positions; ++source) {
            if (m_measurementHistory.count(source) == 0)
                continue;
            const ChannelResultRow first = m_measurementHistory.at(source, 0);
            if (first.bandTabIndex != setting.bandTabIndex || first.channel != setting.channel)
                continue;
            sources[target].append(source);
            records[target] += m_alertRecords[source];
            messages[target] += m_errorMessages[source];
        }
    }
    m_measurementHistory.regroup(sources);
    // The new arrays start empty, so the records and messages of a source slot that no setting
    // matched are gone after this.
    m_alertRecords = std::move(records);
    m_errorMessages = std::move(messages);
    ++m_errorMessageRevision;
}

// Writes a trace line in Shift-JIS with the time, the object name and the thread, then ends the
// timer. Once the timer is gone, a later call only writes the trace.
void LevelChecker::stopTimer()
{
    QTextStream out(stdout);
    out.setCodec(QTextCodec::codecForName("Shift-JIS"));
    const QString threadId = QStringLiteral("thread id: 0x%1")
                                 .arg(quintptr(QThread::currentThreadId()));
    out << QStringLiteral("%1 [%2] Timer Stop %3")
               .arg(QDateTime::currentDateTime().toString(QStringLiteral("yyyy/MM/dd hh:mm:ss.zzz")),
                    objectName(), threadId)
        << '\n';
    out.flush();

    if (!m_timer)
        return;
    // Cuts every timeout connection from this timer to this object before the timer is stopped and
    // deleted.
    disconnect(m_timer, &QTimer::timeout, this, nullptr);
    if (m_timer->isActive())
        m_timer->stop();
    delete m_timer;
    m_timer = nullptr;
}

// --- SNMP exchange ---

int LevelChecker::parseOidText(QString text, unsigned long *out)
{
    // The parts between the dots, the first skipped, without a list of texts: this runs for
    // every variable of every request.
    const QChar *data = text.constData();
    // Example: ".1.3.6" gives 1, 3, 6 (count 3); "1.3.6" skips the leading "1" and gives 3, 6;
    // "1.3." gives 3, 0. A text with no dot gives count 0.
    const int size = text.size();
    int start = text.indexOf(QLatin1Char('.'));
    int count = 0;
    // At most MaxOidLength parts are written, so out must hold that many; later parts are ignored.
    while (start >= 0 && count < MaxOidLength) {
        const int from = start + 1;
        const int next = text.indexOf(QLatin1Char('.'), from);
        const int end = next < 0 ? size : next;
        out[count++] = subIdentifier(data + from, end - from); // 0 when the part is no number
        start = next;
    }
    return count;
}

void LevelChecker::addPduVariable(bool isSet, QString oidText, char type, QString value, bool newPdu)
{
    if (newPdu) {
        // A PDU that was built and never sent would otherwise be lost.
        if (m_pendingPdu)
            snmp_free_pdu(m_pendingPdu);
        // The PDU type follows isSet; later calls with newPdu false add to this same PDU.
        m_pendingPdu = snmp_pdu_create(isSet ? SNMP_MSG_SET : SNMP_MSG_GET);
    }
    // No PDU was begun, or creating it failed: the variable is dropped.
    if (!m_pendingPdu)
        return;

    oid name[MaxOidLength];
    const int length = parseOidText(oidText, name);
    // A text with no dot yields no parts and adds no variable.
    if (length == 0)
        return;
    if (isSet) {
        // The value goes as local 8-bit text, and snmp_add_var reads it according to the type
        // character.
        const QByteArray text = value.toLocal8Bit();
        snmp_add_var(m_pendingPdu, name, size_t(length), type, text.constData());
    } else {
        // A GET carries each name with a null value.
        snmp_add_null_var(m_pendingPdu, name, size_t(length));
    }
}

int LevelChecker::createSession(SnmpSessionSlot &slot, const char *host, const char *community)
{
    // Session opening and closing share one library-wide recursive mutex across the workers.
    std::lock_guard<std::recursive_mutex> lock(SnmpLibrary::sessionMutex());
    // A slot that still has a handle has it closed before the new session is set up.
    if (slot.handle) {
        snmp_sess_close(slot.handle);
        slot.handle = nullptr;
    }
    snmp_sess_init(&slot.session);

    // An address text is plain ASCII, which the local 8-bit encoding keeps as it is; any
    // other text takes the way through the encoding.
    const QByteArray hostText(host ? host : "");
    const bool plain = std::all_of(hostText.cbegin(), hostText.cend(),
                                   [](char c) { return static_cast<unsigned char>(c) < 0x80; });
    const QByteArray peer = plain ? hostText + ':' + QByteArray::number(port())
                                  : QStringLiteral("%1:%2")
                                        .arg(QString::fromLocal8Bit(hostText))
                                        .arg(port())
                                        .toLocal8Bit();
    const QByteArray communityText(community ? community : "");
    // snmp_sess_open copies the peer name and the community.
    slot.session.version = SNMP_VERSION_2c;
    slot.session.retries = 0;
    // These pointers point into the local peer and communityText, which live until after
    // snmp_sess_open below.
    slot.session.peername = const_cast<char *>(peer.constData());
    slot.session.community = reinterpret_cast<u_char *>(const_cast<char *>(communityText.constData()));
    slot.session.community_len = size_t(communityText.size());
    slot.session.securityModel = SNMP_SEC_MODEL_SNMPv2c;
    slot.session.callback = &LevelChecker::snmpCallback;
    slot.session.callback_magic = this;

    slot.handle = snmp_sess_open(&slot.session);
    // Cleared so that the slot keeps no pointer into locals that end when this function returns.
    slot.session.peername = nullptr;
    slot.session.community = nullptr;
    slot.session.community_len = 0;
    // Always 0; a failed open shows up only as a null slot.handle.
    return 0;
}

int LevelChecker::sendRequest(int deviceIndex, const char *host, const char *community)
{
    Q_UNUSED(deviceIndex)
    SnmpSessionSlot slot;
    createSession(slot, host, community);

    SendResult result = SendResult::Replied;
    // The pending PDU changes hands: cleared here, so neither the destructor nor the next
    // addPduVariable frees it again.
    netsnmp_pdu *pdu = m_pendingPdu;
    m_pendingPdu = nullptr;
    // snmp_sess_async_send returns 0 when it fails; in that case the PDU is still ours and is
    // freed in the else branch.
    if (slot.handle && pdu
        && snmp_sess_async_send(slot.handle, pdu, &LevelChecker::snmpCallback, this) != 0) {
        // Raised before waiting; the callback sets it back to 0 whatever the reply.
        ++m_outstandingRequests;

        fd_set readSet;
        FD_ZERO(&readSet);
        int fdCount = 0;
        int block = 1;
        timeval timeout {};
        snmp_sess_select_info(slot.handle, &fdCount, &readSet, &timeout, &block);
        // One wait of our own length, whatever the library proposes.
        timeout.tv_sec = ReplyWaitSeconds;
        timeout.tv_usec = 0;
        // Greater than 0 means the socket is readable, 0 means the wait ran out, and a negative
        // value means select failed.
        const int ready = select(fdCount, &readSet, nullptr, nullptr, &timeout);
        if (ready > 0) {
            // Reading a reply runs snmpCallback with a received message.
            snmp_sess_read(slot.handle, &readSet);
        } else if (ready == 0) {
            // Lets the library expire the request, which runs the callback as a timeout and
            // reports "Timeout" for it.
            snmp_sess_timeout(slot.handle);
            result = SendResult::NoAnswer;
        } else {
            // After a select error the result stays Replied and no callback has run, so the loop
            // below waits its full bound.
            std::perror("select failed");
        }

        // The callback only runs inside the library calls above, so this wait cannot
        // complete a request; it only bounds the delay before the session is closed.
        for (int step = 0; m_outstandingRequests.load() > 0; ++step) {
            // After 500 steps (about 5 s) the count is forced to 0, so the next request starts
            // from zero.
            if (step == OutstandingWaitSteps) {
                m_outstandingRequests.store(0);
                break;
            }
            PlatformSleep::sleepMs(OutstandingWaitStepMs);
        }
    } else {
        snmp_perror("snmp_send");
        if (pdu)
            snmp_free_pdu(pdu);
        result = SendResult::NotSent;
    }

    if (slot.handle) {
        std::lock_guard<std::recursive_mutex> lock(SnmpLibrary::sessionMutex());
        // Hands a request still pending to the callback as timed out.
        snmp_sess_close(slot.handle);
        slot.handle = nullptr;
    }
    // The SendResult value as an int: Replied, NoAnswer or NotSent.
    return int(result);
}

int LevelChecker::snmpCallback(int operation, netsnmp_session *session, int reqid, netsnmp_pdu *pdu,
                               void *magic)
{
    Q_UNUSED(reqid)
    auto *device = static_cast<LevelChecker *>(magic);
    // Without a device there is nothing to report to.
    if (!device)
        return 1;

    // In measurement mode only the result object becomes text; the replies to the
    // configuration SETs are dropped.
    if (device->requestMode() != int(RequestMode::Information) && !isMeasResultVariable(pdu)) {
        device->m_outstandingRequests.store(0);
        return 1;
    }
    // A received reply goes to print_result with status 0.
    if (operation == OperationReceived) {
        device->print_result(0, session, pdu);
        device->m_outstandingRequests.store(0);
        return 1;
    }
    if (operation == OperationResend)
        return 0;
    // Any other operation, such as a timeout, goes to print_result with status 2.
    device->print_result(2, session, pdu);
    device->m_outstandingRequests.store(0);
    return 1;
}

int LevelChecker::renderVariable(char *buffer, std::size_t size, const netsnmp_variable_list *variable)
{
    if (!buffer || size == 0)
        return 0;
    // A rendering that does not fit returns -1 and may leave the buffer unterminated and
    // partly unwritten: start from zeros and always end the text inside the buffer.
    std::memset(buffer, 0, size);
    if (variable)
        snprint_variable(buffer, size, variable->name, variable->name_length, variable);
    buffer[size - 1] = '\0';
    // The length of the text actually written, which is at most size - 1.
    return int(std::strlen(buffer));
}

int LevelChecker::print_result(int status, netsnmp_session *session, netsnmp_pdu *pdu)
{
    // A device that is not monitoring emits nothing for a late reply.
    if (!isMonitoring())
        return 0;

    const QByteArray trace("print_result: ");
    QByteArray peer("adress_err");
    if (session && session->peername) {
        const QByteArray name(session->peername);
        const int colon = name.indexOf(':');
        if (name.size() <= 16 || colon > 0)
            peer = name;
    }
    const QString peerName = QString::fromLocal8Bit(peer);
    // The channel is read when the reply arrives, and it becomes the number after the comma in the
    // Timeout and Error texts.
    const int channelIndex = currentChannelIndex();

    if (status == 2) {
        writeTrace(trace + peer + ": Timeout," + QByteArray::number(channelIndex));
        // Example: a timeout on channel 3 emits "Timeout,3\n".
        emitResponse(peerName, QStringLiteral("Timeout,%1\n").arg(channelIndex));
        return 0;
    }
    if (!pdu) {
        writeTrace(trace);
        return 0;
    }

    char buffer[RenderBufferSize];
    if (pdu->errstat != SNMP_ERR_NOERROR) {
        const netsnmp_variable_list *variable = pdu->variables;
        // errindex counts from 1. An errindex of 0, or one past the end of the list, leaves
        // variable null, and "(none)" is shown.
        for (long i = 1; variable && i != pdu->errindex; ++i)
            variable = variable->next_variable;
        if (variable) {
            std::memset(buffer, 0, sizeof buffer);
            snprint_objid(buffer, sizeof buffer, variable->name, variable->name_length);
            buffer[sizeof buffer - 1] = '\0';
        } else {
            std::snprintf(buffer, sizeof buffer, "%s", "(none)");
        }
        writeTrace(trace + peer + ": " + QByteArray(buffer) + ": " + snmp_errstring(int(pdu->errstat)));
        // Example: an error reply on channel 3 emits "Error,3\n".
        emitResponse(peerName, QStringLiteral("Error,%1\n").arg(channelIndex));
        return 0;
    }

    writeTrace(trace);
    // Each variable is emitted as its own text; a PDU with no variables emits only the trace.
    for (const netsnmp_variable_list *variable = pdu->variables; variable;
         variable = variable->next_variable) {
        const int length = renderVariable(buffer, sizeof buffer, variable);
        emitResponse(peerName, QString::fromLocal8Bit(buffer, length));
    }
    return 0;
}

void LevelChecker::emitResponse(const QString &peerName, const QString &response)
{
    // The same mode test that snmpCallback applies picks the signal, so information texts and
    // measurement texts go out on separate signals.
    if (requestMode() == int(RequestMode::Information))
        emit notifyRcvInfomationToList(peerName, response);
    else
        emit notifyRcvToList(peerName, response);
}

void LevelChecker::holdRegistrationLine(const QString &line, const QString &key)
{
    // Stores the line and key as given, with no checks; the two getters below return them
    // unchanged.
    m_heldRegistrationLine = line;
    m_heldRegistrationKey = key;
}

QString LevelChecker::heldRegistrationLine() const
{
    return m_heldRegistrationLine;
}

QString LevelChecker::heldRegistrationKey() const
{
    return m_heldRegistrationKey;
}
