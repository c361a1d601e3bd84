// The INI readers (application settings, polling intervals) on any file content, and the
// system setting save's edit of it: a save that reports success leaves every other key as
// the reader read it and the written ones present with their values; a refused one leaves
// the file byte for byte.
#include "FuzzFile.h"

#include "core/ApplicationSetting.h"
#include "storage/PollingSettings.h"

#include <QFile>
#include <QMap>
#include <QSettings>
#include <QVariant>

#include <cstdio>
#include <cstdlib>

namespace {

// Every key of the file as the program's reader reads it.
QMap<QString, QVariant> readerKeys(const QString &path)
{
    QSettings ini(path, QSettings::IniFormat);
    ini.setIniCodec("UTF-8");
    QMap<QString, QVariant> keys;
    for (const QString &key : ini.allKeys())
        keys.insert(key, ini.value(key));
    return keys;
}

[[noreturn]] void fail(const char *what, const QString &key)
{
    std::fprintf(stderr, "%s: %s\n", what, qPrintable(key));
    std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const FuzzFile file(data, size, ".ini");
    ApplicationSetting::readFile(file.path());
    PollingSettings::read(file.path());
    const QMap<QString, QVariant> before = readerKeys(file.path());

    PollingSettings saved;
    const auto intervals = saved.intervals();
    QMap<QString, int> written;
    static const char *const names[] = {"FirstRecv", "PowerRecv", "UhfRecv", "BsRecv", "CsRecv", "CatvRecv",
                                        "SkyperfectvRecv", "JcsatRecv", "SccRecv", "LteRecv", "FmRecv", "PilotRecv"};
    for (std::size_t i = 0; i < intervals.size(); ++i) {
        *intervals[i] = 1000 * int(i + 1);
        written.insert(QStringLiteral("PollingInterval/") + QLatin1String(names[i]), *intervals[i]);
    }
    saved.chMonitoring = 1;
    written.insert(QStringLiteral("ChMonitoring/ChMonitoring"), saved.chMonitoring);
    // A copy of its own: the settings reader takes a file of the same name, size and time
    // from its cache, and the save here follows the reads above within the same millisecond.
    const FuzzFile edited(data, size, ".ini");
    if (!saved.write(edited.path())) {
        QFile copy(edited.path());
        if (!copy.open(QIODevice::ReadOnly)
            || copy.readAll() != QByteArray(reinterpret_cast<const char *>(data), int(size)))
            fail("refused save changed the file", edited.path());
        return 0;
    }
    const QMap<QString, QVariant> after = readerKeys(edited.path());
    for (auto it = written.cbegin(); it != written.cend(); ++it) {
        if (!after.contains(it.key()) || after.value(it.key()).toInt() != it.value())
            fail("not read back", it.key());
    }
    for (auto it = before.cbegin(); it != before.cend(); ++it) {
        if (written.contains(it.key()))
            continue;
        const auto now = after.constFind(it.key());
        if (now == after.cend() || now->userType() != it->userType() || *now != *it)
            fail("another key changed", it.key());
    }
    for (auto it = after.cbegin(); it != after.cend(); ++it) {
        if (!before.contains(it.key()) && !written.contains(it.key()))
            fail("a key appeared", it.key());
    }
    return 0;
}
