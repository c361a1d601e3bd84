// The INI readers (application settings, polling intervals) on any file content, and the
// system setting save's edit of it: every value it writes reads back through the reader.
#include "FuzzFile.h"

#include "core/ApplicationSetting.h"
#include "storage/PollingSettings.h"

#include <QSettings>

#include <cstdio>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const FuzzFile file(data, size, ".ini");
    ApplicationSetting::readFile(file.path());
    PollingSettings::read(file.path());

    PollingSettings saved;
    const auto intervals = saved.intervals();
    for (std::size_t i = 0; i < intervals.size(); ++i)
        *intervals[i] = 1000 * int(i + 1);
    saved.chMonitoring = 1;
    // A copy of its own: the settings reader takes a file of the same name, size and time
    // from its cache, and the save here follows the reads above within the same millisecond.
    const FuzzFile edited(data, size, ".ini");
    if (!saved.write(edited.path()))
        return 0;
    // Outside the oracle, where the save reports the failure: a file in which the reader
    // does not find keys added at its end in the two groups (an open quote takes them in; a
    // group "[PollingInterval\\x]" hides the group's keys from the reader's look-up), and
    // names escaped as "%XX", a later one of which stands for a written key.
    const QByteArray content(reinterpret_cast<const char *>(data), int(size));
    if (content.contains('%'))
        return 0;
    const QByteArray probed = content + "\n\n[PollingInterval]\nProbe=1\n[ChMonitoring]\nProbe=1\n";
    const FuzzFile probe(reinterpret_cast<const std::uint8_t *>(probed.constData()), std::size_t(probed.size()), ".ini");
    {
        const QSettings ini(probe.path(), QSettings::IniFormat);
        if (ini.value(QStringLiteral("PollingInterval/Probe")).toInt() != 1
            || ini.value(QStringLiteral("ChMonitoring/Probe")).toInt() != 1)
            return 0;
    }
    const QStringList lost = saved.differingKeys(PollingSettings::readUnbounded(edited.path()));
    if (!lost.isEmpty()) {
        std::fprintf(stderr, "not read back: %s\n", qPrintable(lost.join(QLatin1Char(' '))));
        std::abort();
    }
    return 0;
}
