#include "storage/IniKeyWriter.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QSaveFile>
#include <QSettings>
#include <QTemporaryFile>
#include <QVariant>

#include <algorithm>
#include <atomic>

namespace {

const char Bom[] = "\xEF\xBB\xBF";

bool isBreak(char c)
{
    return c == '\n' || c == '\r';
}

bool isSpaceOrTab(char c)
{
    return c == ' ' || c == '\t';
}

// One line as the settings reader takes it: a line that a continuation or an open quote
// carries on takes the following lines into its text, so that its value and the headers
// hidden in it are edited as one.
struct Line {
    QByteArray text;   // without its line end
    QByteArray end;    // "\r\n", "\n", "\r", or empty for a last line without one
    int body = 0;      // where the reader starts: past a byte-order mark on the first line
    int comment = -1;  // where a ";" comment starts, or -1
    int equals = -1;   // the "=" that parts key and value, or -1
    // Ends the file in a continuation: a line end put after it would join the next line
    // to it.
    bool continues = false;
};

// The file's lines as the settings reader splits them, from its bytes (not its decoded
// text: a Shift-JIS character whose second byte is a backslash escapes like one). A line
// ends at LF, CR LF or a lone CR, unless a backslash escapes that line end (which continues
// the line) or a double quote is open. A ";" outside quotes comments out the rest of the
// physical line, backslashes and quotes included.
QVector<Line> readerLines(const QByteArray &content)
{
    QVector<Line> lines;
    const int size = content.size();
    int from = 0;
    int pos = content.startsWith(Bom) ? int(sizeof Bom - 1) : 0;
    while (from < size) {
        Line line;
        line.body = pos - from;
        bool quoted = false;
        int textEnd = size;
        int next = size;
        while (pos < size) {
            const char c = content.at(pos);
            if (isBreak(c) && !quoted) {
                textEnd = pos;
                next = pos + (c == '\r' && pos + 1 < size && content.at(pos + 1) == '\n' ? 2 : 1);
                break;
            }
            if (c == '\\') {
                if (pos + 1 == size) {
                    line.continues = true;
                    ++pos;
                    break;
                }
                const char escaped = content.at(pos + 1);
                pos += 2;
                // CR LF and LF CR after the backslash are one line end, continued as one; a
                // lone one at the end of the file would pair with a line end added after it.
                if (isBreak(escaped)) {
                    if (pos < size && isBreak(content.at(pos)) && content.at(pos) != escaped)
                        ++pos;
                    else if (pos == size)
                        line.continues = true;
                }
                continue;
            }
            if (c == '"') {
                quoted = !quoted;
            } else if (c == ';' && !quoted) {
                if (line.comment < 0)
                    line.comment = pos - from;
                while (pos + 1 < size && !isBreak(content.at(pos + 1)))
                    ++pos;
            } else if (c == '=' && line.equals < 0) {
                line.equals = pos - from;
            }
            ++pos;
        }
        line.text = content.mid(from, textEnd - from);
        line.end = content.mid(textEnd, next - textEnd);
        lines.append(line);
        from = pos = next;
    }
    return lines;
}

bool isBlank(const Line &line)
{
    return line.text.mid(line.body).trimmed().isEmpty();
}

// The group a "[name]" line opens (up to its "]", its comment or its end), or a null array
// for any other line. Only spaces and tabs may stand before the "[".
QByteArray groupOf(const Line &line)
{
    const int end = line.comment < 0 ? line.text.size() : line.comment;
    int open = line.body;
    while (open < end && isSpaceOrTab(line.text.at(open)))
        ++open;
    if (open == end || line.text.at(open) != '[')
        return QByteArray();
    int close = line.text.indexOf(']', open + 1);
    if (close < 0 || close > end)
        close = end;
    const QByteArray name = line.text.mid(open + 1, close - open - 1).trimmed();
    return name.isNull() ? QByteArrayLiteral("") : name;
}

// Where the value of a "name=value" line begins, or -1 when the line is no such line. The
// reader looks a key up with only spaces and tabs around it taken away.
int valueStartOf(const Line &line, const QByteArray &name)
{
    if (line.equals < 0)
        return -1;
    int first = line.body;
    int last = line.equals;
    while (first < last && isSpaceOrTab(line.text.at(first)))
        ++first;
    while (last > first && isSpaceOrTab(line.text.at(last - 1)))
        --last;
    if (line.text.mid(first, last - first) != name)
        return -1;
    int start = line.equals + 1;
    while (start < line.text.size() && isSpaceOrTab(line.text.at(start)))
        ++start;
    return start;
}

using Reading = QMap<QString, QVariant>;

// Every key of content as the program's readers take the file (INI, codec UTF-8), false
// when content cannot be put where the reader reads it. The reader keeps each file it read
// by name and takes it again while size and time match: every reading gets a name of its
// own.
bool readKeys(const QByteArray &content, Reading *keys)
{
    static std::atomic<unsigned> serial {0};
    QTemporaryFile file(QDir::tempPath() + QStringLiteral("/nrt52-ini-%1-XXXXXX.ini").arg(++serial));
    if (!file.open() || file.write(content) != content.size() || !file.flush())
        return false;
    file.close();
    QSettings ini(file.fileName(), QSettings::IniFormat);
    ini.setIniCodec("UTF-8");
    for (const QString &key : ini.allKeys())
        keys->insert(key, ini.value(key));
    return true;
}

bool sameReading(const QVariant &a, const QVariant &b)
{
    return a.userType() == b.userType() && a == b;
}

// The keys that after does not read as the edit means them: the written keys missing or
// not holding their text, then every other key changed, gone or new since before.
QStringList readOtherwise(const Reading &before, const Reading &after, const QVector<IniKeyWriter::Key> &keys)
{
    QStringList concerned;
    QStringList written;
    for (const IniKeyWriter::Key &key : keys) {
        const QString name = QString::fromUtf8(key.group + '/' + key.name);
        written.append(name);
        const auto found = after.constFind(name);
        if ((found == after.cend() || !sameReading(*found, QString::fromUtf8(key.value))) && !concerned.contains(name))
            concerned.append(name);
    }
    QStringList names = before.keys() + after.keys();
    names.sort();
    names.removeDuplicates();
    for (const QString &name : qAsConst(names)) {
        if (written.contains(name))
            continue;
        const auto was = before.constFind(name);
        const auto is = after.constFind(name);
        if (was == before.cend() || is == after.cend() || !sameReading(*was, *is))
            concerned.append(name);
    }
    return concerned;
}

} // namespace

QByteArray IniKeyWriter::edited(const QByteArray &content, const QVector<Key> &keys)
{
    QVector<Line> lines = readerLines(content);
    // New lines end as the file's first line does.
    QByteArray lineEnd = QByteArrayLiteral("\n");
    for (const Line &line : qAsConst(lines)) {
        if (!line.end.isEmpty()) {
            lineEnd = line.end;
            break;
        }
    }

    QVector<QByteArray> groupAt(lines.size());
    QVector<bool> isHeader(lines.size());
    QByteArray group;
    for (int i = 0; i < lines.size(); ++i) {
        const QByteArray opened = groupOf(lines.at(i));
        isHeader[i] = !opened.isNull();
        if (isHeader.at(i))
            group = opened;
        groupAt[i] = group;
    }

    // Every line of a key is written: a reader takes the last of two, so an old value
    // left in a repeated line would win over the new one.
    QVector<Key> missing;
    for (const Key &key : keys) {
        bool found = false;
        for (int i = 0; i < lines.size(); ++i) {
            if (groupAt.at(i) != key.group || isHeader.at(i))
                continue;
            const int start = valueStartOf(lines.at(i), key.name);
            if (start < 0)
                continue;
            Line &line = lines[i];
            line.text = line.text.left(start) + key.value;
            line.comment = -1;
            line.continues = false;
            found = true;
        }
        if (!found)
            missing.append(key);
    }

    // Lines added after the last one: it gets a line end, and one that would continue into
    // them a second, which ends it where it ended before (an empty line follows it).
    auto endLastLine = [&] {
        Line &last = lines.last();
        if (last.end.isEmpty())
            last.end = last.continues ? lineEnd + lineEnd : lineEnd;
    };

    // A missing key goes after the last line with content in its group's last section.
    for (const Key &key : qAsConst(missing)) {
        int after = -1;
        for (int i = 0; i < lines.size(); ++i) {
            if (groupAt.at(i) == key.group && !isBlank(lines.at(i)))
                after = i;
        }
        const Line added {key.name + '=' + key.value, lineEnd};
        if (after >= 0) {
            if (after == lines.size() - 1)
                endLastLine();
            lines.insert(after + 1, added);
            groupAt.insert(after + 1, key.group);
            isHeader.insert(after + 1, false);
            continue;
        }
        if (!lines.isEmpty()) {
            endLastLine();
            if (!isBlank(lines.last()) && !lines.last().continues) {
                lines.append({QByteArray(), lineEnd});
                groupAt.append(groupAt.last());
                isHeader.append(false);
            }
        }
        lines.append({'[' + key.group + ']', lineEnd});
        groupAt.append(key.group);
        isHeader.append(true);
        lines.append(added);
        groupAt.append(key.group);
        isHeader.append(false);
    }

    QByteArray result;
    result.reserve(content.size() + 64);
    for (const Line &line : qAsConst(lines))
        result += line.text + line.end;
    return result;
}

bool IniKeyWriter::write(const QString &path, const QVector<Key> &keys, QStringList *concerned)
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
    Reading before;
    Reading after;
    if (!readKeys(content, &before) || !readKeys(result, &after))
        return false;
    const QStringList otherwise = readOtherwise(before, after, keys);
    if (!otherwise.isEmpty()) {
        if (concerned)
            *concerned = otherwise;
        return false;
    }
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
