#include "storage/IniKeyWriter.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <algorithm>

namespace {

struct Line {
    QByteArray text; // without its line end
    QByteArray end;  // "\r\n", "\n" or empty for a last line without one
};

QVector<Line> splitLines(const QByteArray &content)
{
    QVector<Line> lines;
    int from = 0;
    while (from < content.size()) {
        const int newline = content.indexOf('\n', from);
        if (newline < 0) {
            lines.append({content.mid(from), QByteArray()});
            break;
        }
        const bool crlf = newline > from && content.at(newline - 1) == '\r';
        const int textEnd = crlf ? newline - 1 : newline;
        lines.append({content.mid(from, textEnd - from), crlf ? QByteArrayLiteral("\r\n") : QByteArrayLiteral("\n")});
        from = newline + 1;
    }
    return lines;
}

// The group a "[name]" line opens, or a null array for any other line. The bytes are
// compared as they stand: a byte-order mark before the first line is not part of it.
QByteArray groupOf(QByteArray text, bool firstLine)
{
    if (firstLine && text.startsWith("\xEF\xBB\xBF"))
        text.remove(0, 3);
    text = text.trimmed();
    if (!text.startsWith('['))
        return QByteArray();
    const int close = text.indexOf(']');
    return close < 0 ? QByteArray() : text.mid(1, close - 1).trimmed();
}

// Where the value of a "name=value" line begins, or -1 when the line is no such line.
// Comment lines (";", "#") never match, since their first field is not a plain key.
int valueStartOf(const QByteArray &text, const QByteArray &name)
{
    const int equals = text.indexOf('=');
    if (equals < 0 || text.left(equals).trimmed() != name)
        return -1;
    int start = equals + 1;
    while (start < text.size() && (text.at(start) == ' ' || text.at(start) == '\t'))
        ++start;
    return start;
}

} // namespace

QByteArray IniKeyWriter::edited(const QByteArray &content, const QVector<Key> &keys)
{
    QVector<Line> lines = splitLines(content);
    // New lines end as the file's first line does.
    QByteArray lineEnd = QByteArrayLiteral("\n");
    for (const Line &line : qAsConst(lines)) {
        if (!line.end.isEmpty()) {
            lineEnd = line.end;
            break;
        }
    }

    QVector<QByteArray> groupAt(lines.size());
    QByteArray group;
    for (int i = 0; i < lines.size(); ++i) {
        const QByteArray opened = groupOf(lines.at(i).text, i == 0);
        if (!opened.isNull())
            group = opened;
        groupAt[i] = group;
    }

    // Every line of a key is written: a reader takes the last of two, so an old value
    // left in a repeated line would win over the new one.
    QVector<Key> missing;
    for (const Key &key : keys) {
        bool found = false;
        for (int i = 0; i < lines.size(); ++i) {
            if (groupAt.at(i) != key.group || !groupOf(lines.at(i).text, i == 0).isNull())
                continue;
            const int start = valueStartOf(lines.at(i).text, key.name);
            if (start < 0)
                continue;
            lines[i].text = lines.at(i).text.left(start) + key.value;
            found = true;
        }
        if (!found)
            missing.append(key);
    }

    // A missing key goes after the last line with content in its group's last section.
    for (const Key &key : qAsConst(missing)) {
        int after = -1;
        for (int i = 0; i < lines.size(); ++i) {
            if (groupAt.at(i) == key.group && !lines.at(i).text.trimmed().isEmpty())
                after = i;
        }
        const Line added {key.name + '=' + key.value, lineEnd};
        if (after >= 0) {
            if (lines.at(after).end.isEmpty())
                lines[after].end = lineEnd;
            lines.insert(after + 1, added);
            groupAt.insert(after + 1, key.group);
            continue;
        }
        if (!lines.isEmpty()) {
            if (lines.last().end.isEmpty())
                lines.last().end = lineEnd;
            if (!lines.last().text.trimmed().isEmpty()) {
                lines.append({QByteArray(), lineEnd});
                groupAt.append(groupAt.last());
            }
        }
        lines.append({'[' + key.group + ']', lineEnd});
        groupAt.append(key.group);
        lines.append(added);
        groupAt.append(key.group);
    }

    QByteArray result;
    result.reserve(content.size() + 64);
    for (const Line &line : qAsConst(lines))
        result += line.text + line.end;
    return result;
}

bool IniKeyWriter::write(const QString &path, const QVector<Key> &keys)
{
    QByteArray content;
    if (QFileInfo::exists(path)) {
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly))
            return false;
        content = file.readAll();
        if (file.error() != QFileDevice::NoError)
            return false;
    }
    const QByteArray result = edited(content, keys);
    if (result == content && QFileInfo::exists(path))
        return true;
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    if (file.write(result) != result.size()) {
        file.cancelWriting();
        return false;
    }
    return file.commit();
}
