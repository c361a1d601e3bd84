#pragma once

#include <QByteArray>
#include <QString>
#include <QVector>

// Writes some keys of an INI file in place: the lines of those keys get their new values,
// keys the file lacks are added to the end of their group (a group it lacks is added at the
// end of the file), and every other byte stays as it was (values in other encodings,
// comments, blank lines, the order of the groups, line ends). A settings library that
// parses and writes back the whole file would re-encode and reorder what it does not own.
// The lines are those the program's reader (QSettings) sees: a line continued by a final
// backslash or an open quote is one line with those after it, and a group header inside
// such a line is no header. New lines take the file's own line end.
class IniKeyWriter
{
public:
    struct Key {
        QByteArray group;
        QByteArray name;
        QByteArray value;
    };

    // The file with keys written, from its current bytes (empty for a new file).
    static QByteArray edited(const QByteArray &content, const QVector<Key> &keys);

    // Replaces the file at path by its edited bytes as a whole; a missing file is made.
    // False, the file untouched, when it cannot be read or the new one cannot be written.
    static bool write(const QString &path, const QVector<Key> &keys);
};
