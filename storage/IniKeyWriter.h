#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QVector>

// Writes some keys of an INI file in place: the lines of those keys get their new values,
// keys the file lacks are added to the end of their group (a group it lacks is added at the
// end of the file), and every other byte stays as it was (values in other encodings,
// comments, blank lines, the order of the groups, line ends). A settings library that
// parses and writes back the whole file would re-encode and reorder what it does not own.
// The lines are those the program's reader (QSettings) sees: a line continued by a final
// backslash or an open quote is one line with those after it, and a group header inside
// such a line is no header. New lines take the file's own line end.
// What the file will hold is read with the program's reader before it is written: an edit
// after which a written key would not read as written, or another key would read otherwise
// (its value changed, gone, or new), is not written at all.
class IniKeyWriter
{
public:
    // Group and name are plain: the reader names the key "group/name".
    struct Key {
        QByteArray group;
        QByteArray name;
        QByteArray value;
    };

    // The file with keys written, from its current bytes (empty for a new file).
    static QByteArray edited(const QByteArray &content, const QVector<Key> &keys);

    // Replaces the file at path by its edited bytes as a whole; a missing file is made.
    // False, the file untouched, when it cannot be read, the edit cannot be read back or the
    // new file cannot be written; and when the reader would read the edit otherwise, with
    // concerned (when given) naming, as the reader does, the written keys that would not
    // read as written and then the other keys that would change.
    static bool write(const QString &path, const QVector<Key> &keys, QStringList *concerned = nullptr);
};
