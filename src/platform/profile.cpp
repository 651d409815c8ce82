#include "platform/profile.h"

#include "platform/ansi.h"
#include "platform/file_replacement.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QFile>
#include <QHash>
#include <QMutex>
#include <QMutexLocker>
#include <QSet>

#include <cerrno>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {
namespace {

// Profile files hold a few hundred short values: a larger file is not one
// that a program wrote through these functions, and counts as damaged.
constexpr qint64 kMaxFileSize = qint64(1) << 20;
constexpr int kMaxCachedFiles = 16;

const QByteArray kUtf8Mark("\xEF\xBB\xBF");

bool isBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\r' || c == '\v' || c == '\f';
}

struct Span {
    qsizetype begin = 0;
    qsizetype end = 0;
};

// Shrinks [begin, end) of data past the blanks at both ends.
Span trimmed(const char *data, qsizetype begin, qsizetype end)
{
    while (begin < end && isBlank(data[begin]))
        ++begin;
    while (end > begin && isBlank(data[end - 1]))
        --end;
    return {begin, end};
}

// A name or value as the Windows ANSI functions see it: a C string in the
// code page, so it ends at the first NUL and foreign characters become '?'.
QString throughAnsi(const QString &text)
{
    bool plain = true;
    for (QChar c : text)
        plain = plain && c.unicode() != 0 && c.unicode() < 0x80;
    if (plain)
        return text;
    const qsizetype nul = text.indexOf(QChar(0));
    return fromAnsi(toAnsi(nul < 0 ? text : text.left(nul)));
}

// A value without one pair of quotes, single or double, around it.
QString withoutEnclosingQuotes(const QString &value)
{
    const QChar first = value.isEmpty() ? QChar() : value.front();
    if (value.size() >= 2 && (first == QLatin1Char('"') || first == QLatin1Char('\'')) && value.back() == first)
        return value.mid(1, value.size() - 2);
    return value;
}

QString trimmedName(const QString &name)
{
    const auto blank = [](QChar c) { return c.unicode() < 0x80 && isBlank(char(c.unicode())); };
    qsizetype begin = 0, end = name.size();
    while (begin < end && blank(name[begin]))
        ++begin;
    while (end > begin && blank(name[end - 1]))
        --end;
    return name.mid(begin, end - begin);
}

struct FileIdentity {
    dev_t device = 0;
    ino_t inode = 0;
    off_t size = 0;
    time_t seconds = 0;
    long nanoseconds = 0;
    mode_t mode = 0;
    uid_t owner = 0;
    gid_t group = 0;

    static FileIdentity of(const struct stat &st)
    {
        return {st.st_dev,  st.st_ino,  st.st_size, st.st_mtim.tv_sec, st.st_mtim.tv_nsec,
                st.st_mode, st.st_uid, st.st_gid};
    }
    bool operator==(const FileIdentity &) const = default;
};

bool holdsLineBreak(const QString &text)
{
    return text.contains(QLatin1Char('\n')) || text.contains(QLatin1Char('\r'));
}

// A value as one line of the file: a line break in it would end its line
// and let the rest read as lines of their own, another section among them.
QString withoutLineBreaks(const QString &value)
{
    if (!holdsLineBreak(value))
        return value;
    QString line = value;
    line.remove(QLatin1Char('\r'));
    line.remove(QLatin1Char('\n'));
    return line;
}

// Names that the parser would read differently from the line that they were
// written as.
bool changesLayout(const QString &section, const QString &key)
{
    return section.contains(QLatin1Char(']')) || key.contains(QLatin1Char('=')) || key.startsWith(QLatin1Char('['))
           || key.startsWith(QLatin1Char(';'));
}

// One profile file, held as the bytes it is written as (every line ending in
// CR LF), with the place of each line and an index of the first section of
// each name and of the first key of each name inside it.
class Document {
public:
    void parse(const QByteArray &bytes);
    const QByteArray &bytes() const { return content_; }

    // Index of the section of that name, or -1.
    qsizetype findSection(const QString &section) const { return sectionIndex_.value(folded(section), -1); }
    // Index of the line holding key in the section found, or -1.
    qsizetype findKey(qsizetype section, const QString &key) const
    {
        return section < 0 ? -1 : sections_[section].keys.value(folded(key), -1);
    }
    QString valueOf(qsizetype line) const;

    // Sets the values in order, with the result of that many single writes,
    // in time linear in the size of the file. Returns false when the file
    // already says exactly that.
    bool set(const QList<ProfileValue> &values);

private:
    enum class Kind : quint8 { Other, Section, Key };
    struct Line {
        qsizetype offset = 0;
        qsizetype length = 0; // without the line end
        Kind kind = Kind::Other;
    };
    struct SectionEntry {
        qsizetype header = 0;
        qsizetype insertAt = 0; // where a new key goes: after the last key of the section
        QHash<QString, qsizetype> keys; // folded name -> line
    };
    // Lines set but not yet laid into content_.
    struct NewLine {
        QByteArray name;
        QByteArray value;
    };
    struct NewSection {
        QByteArray header;
        std::vector<size_t> lines; // into newLines
    };
    struct Edits {
        QHash<qsizetype, QByteArray> replaced; // line -> its new text
        std::vector<NewLine> newLines;
        std::map<qsizetype, std::vector<size_t>> insertedBefore; // line -> into newLines
        std::vector<NewSection> newSections;
        QHash<QString, size_t> newKeys;     // folded section '\n' folded key -> into newLines
        QHash<QString, size_t> newSectionIndex; // folded name -> into newSections
        bool empty() const { return replaced.isEmpty() && newLines.empty(); }
    };

    QString decode(const char *data, qsizetype size) const
    {
        return utf8_ ? QString::fromUtf8(data, size) : fromAnsi(data, size);
    }
    QByteArray encode(const QString &text) const { return utf8_ ? text.toUtf8() : toAnsi(text); }
    QString foldedName(const char *data, Span span) const
    {
        const qsizetype size = span.end - span.begin;
        data += span.begin;
        QString name(size, Qt::Uninitialized);
        for (qsizetype i = 0; i < size; ++i) {
            if (uchar(data[i]) >= 0x80)
                return decode(data, size).toCaseFolded();
            name[i] = QLatin1Char(data[i] >= 'A' && data[i] <= 'Z' ? data[i] + ('a' - 'A') : data[i]);
        }
        return name;
    }
    // Names are compared case-folded; plain ASCII ones, nearly all of them,
    // are folded here without the general (slow) routine.
    static QString folded(const QString &name)
    {
        QString result = name;
        for (QChar &c : result) {
            if (c.unicode() >= 0x80)
                return name.toCaseFolded();
            if (c >= QLatin1Char('A') && c <= QLatin1Char('Z'))
                c = QChar(c.unicode() + ('a' - 'A'));
        }
        return result;
    }

    void addLine(const char *data, qsizetype size, qsizetype &section);
    void stage(Edits &edits, const ProfileValue &v) const;
    void apply(const Edits &edits);

    bool utf8_ = false;
    QByteArray content_;
    std::vector<Line> lines_;
    std::vector<SectionEntry> sections_;
    QHash<QString, qsizetype> sectionIndex_; // folded name -> entry of sections_
};

void Document::parse(const QByteArray &bytes)
{
    lines_.clear();
    sections_.clear();
    sectionIndex_.clear();
    utf8_ = bytes.startsWith(kUtf8Mark);
    content_.clear();
    content_.reserve(bytes.size() + bytes.size() / 16 + 2);
    if (utf8_)
        content_ += kUtf8Mark;

    qsizetype section = -1;
    qsizetype pos = utf8_ ? kUtf8Mark.size() : 0;
    while (pos < bytes.size()) {
        qsizetype end = bytes.indexOf('\n', pos);
        const qsizetype next = end < 0 ? bytes.size() : end + 1;
        if (end < 0)
            end = bytes.size();
        if (end > pos && bytes[end - 1] == '\r')
            --end;
        addLine(bytes.constData() + pos, end - pos, section);
        pos = next;
    }
}

// Appends one line read from a file; section is the entry of sections_ that
// the lines belong to, -1 before the first section and in repeated ones.
void Document::addLine(const char *raw, qsizetype size, qsizetype &section)
{
    Line line{content_.size(), size, Kind::Other};
    content_.append(raw, size);
    content_.append("\r\n", 2);
    const char *data = content_.constData() + line.offset;
    const qsizetype index = qsizetype(lines_.size());

    const Span text = trimmed(data, 0, size);
    if (text.begin == text.end || data[text.begin] == ';') {
        // blank line or comment
    } else if (qsizetype close = data[text.begin] == '['
                                     ? QByteArrayView(data, text.end).lastIndexOf(']')
                                     : -1;
               close > text.begin) {
        line.kind = Kind::Section;
        const QString name = foldedName(data, trimmed(data, text.begin + 1, close));
        // Only the first section of a name is ever read.
        if (sectionIndex_.contains(name)) {
            section = -1;
        } else {
            section = qsizetype(sections_.size());
            sectionIndex_.insert(name, section);
            sections_.push_back(SectionEntry{index, index + 1, {}});
        }
    } else {
        line.kind = Kind::Key;
        if (section >= 0) {
            qsizetype eq = QByteArrayView(data + text.begin, text.end - text.begin).indexOf('=');
            eq = eq < 0 ? text.end : text.begin + eq;
            const QString name = foldedName(data, trimmed(data, text.begin, eq));
            SectionEntry &entry = sections_[section];
            if (!entry.keys.contains(name))
                entry.keys.insert(name, index);
            entry.insertAt = index + 1;
        }
    }
    lines_.push_back(line);
}

QString Document::valueOf(qsizetype index) const
{
    const Line &line = lines_[index];
    const char *data = content_.constData() + line.offset;
    const qsizetype eq = QByteArrayView(data, line.length).indexOf('=');
    if (eq < 0)
        return QString();
    const Span value = trimmed(data, eq + 1, line.length);
    return decode(data + value.begin, value.end - value.begin);
}

// Notes where v goes: over the line of its key, after the last key of its
// section, or in a new section at the end of the file.
void Document::stage(Edits &edits, const ProfileValue &v) const
{
    const QByteArray value = encode(v.value);
    const QString sectionName = folded(v.section);
    const qsizetype s = sectionIndex_.value(sectionName, -1);
    const qsizetype existing = findKey(s, v.key);
    if (existing >= 0) {
        // The key stays spelt as the file has it.
        const Line &line = lines_[existing];
        const char *data = content_.constData() + line.offset;
        qsizetype eq = QByteArrayView(data, line.length).indexOf('=');
        if (eq < 0)
            eq = line.length;
        const Span name = trimmed(data, 0, eq);
        edits.replaced.insert(existing, QByteArray(data + name.begin, name.end - name.begin) + '=' + value);
        return;
    }

    const QString keyName = sectionName + QLatin1Char('\n') + folded(v.key);
    const auto staged = edits.newKeys.constFind(keyName);
    if (staged != edits.newKeys.cend()) {
        edits.newLines[*staged].value = value;
        return;
    }
    const size_t line = edits.newLines.size();
    edits.newLines.push_back({encode(v.key), value});
    edits.newKeys.insert(keyName, line);

    if (s >= 0) {
        edits.insertedBefore[sections_[s].insertAt].push_back(line);
        return;
    }
    auto added = edits.newSectionIndex.constFind(sectionName);
    if (added == edits.newSectionIndex.cend()) {
        added = edits.newSectionIndex.insert(sectionName, edits.newSections.size());
        edits.newSections.push_back({'[' + encode(v.section) + ']', {}});
    }
    edits.newSections[*added].lines.push_back(line);
}

// Lays the staged lines into the file and parses the result again.
void Document::apply(const Edits &edits)
{
    QByteArray out;
    out.reserve(content_.size() + content_.size() / 8 + 64 * qsizetype(edits.newLines.size()) + 64);
    qsizetype lastLine = -1; // offset in out of the last line written
    const auto write = [&](QByteArrayView text) {
        lastLine = out.size();
        out.append(text.data(), text.size());
        out.append("\r\n", 2);
    };
    const auto writeNew = [&](size_t i) {
        write(edits.newLines[i].name + '=' + edits.newLines[i].value);
    };
    const auto writeInsertedBefore = [&](qsizetype index) {
        const auto inserted = edits.insertedBefore.find(index);
        if (inserted != edits.insertedBefore.end())
            for (size_t i : inserted->second)
                writeNew(i);
    };

    if (utf8_)
        out += kUtf8Mark;
    for (qsizetype i = 0; i < qsizetype(lines_.size()); ++i) {
        writeInsertedBefore(i);
        const auto replaced = edits.replaced.constFind(i);
        write(replaced != edits.replaced.cend()
                  ? QByteArrayView(*replaced)
                  : QByteArrayView(content_.constData() + lines_[i].offset, lines_[i].length));
    }
    writeInsertedBefore(qsizetype(lines_.size()));
    for (const NewSection &section : edits.newSections) {
        // A blank line before a new section, unless the file ends in one.
        if (lastLine >= 0) {
            const Span text = trimmed(out.constData(), lastLine, out.size() - 2);
            if (text.begin != text.end)
                write({});
        }
        write(section.header);
        for (size_t i : section.lines)
            writeNew(i);
    }
    parse(out);
}

bool Document::set(const QList<ProfileValue> &values)
{
    const QByteArray before = content_;
    Edits edits;
    for (const ProfileValue &v : values) {
        stage(edits, v);
        // Text that the parser reads differently from the line written must
        // be in the file before the next value finds its place.
        if (changesLayout(v.section, v.key)) {
            apply(edits);
            edits = Edits();
        }
    }
    if (!edits.empty())
        apply(edits);
    return content_ != before;
}

struct CachedFile {
    FileIdentity identity;
    std::shared_ptr<Document> document;
    bool writable = false; // known to be, because we wrote it
};

struct Cache {
    QMutex mutex;
    QHash<QString, CachedFile> files;
    QSet<QByteArray> unflushed; // files replaced by exchange since the program was last idle

    void remember(const QString &path, const FileIdentity &identity,
                  std::shared_ptr<Document> document, bool writable)
    {
        if (files.size() >= kMaxCachedFiles && !files.contains(path))
            files.clear();
        files.insert(path, CachedFile{identity, std::move(document), writable});
    }
};

Cache &cache()
{
    static Cache instance;
    return instance;
}

QString normalizedPath(const QString &path)
{
    QString normalized = path;
    normalized.replace(QLatin1Char('\\'), QLatin1Char('/'));
    return normalized;
}

// Reads the whole file; false when it cannot be read or holds (by now) more
// than kMaxFileSize bytes.
bool readAll(int fd, QByteArray &bytes, qint64 expected)
{
    bytes.resize(qsizetype(std::min(expected, kMaxFileSize)) + 1);
    qsizetype filled = 0;
    while (filled < bytes.size()) {
        const ssize_t n = ::read(fd, bytes.data() + filled, size_t(bytes.size() - filled));
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return false;
        if (n == 0)
            break;
        filled += n;
        if (filled == bytes.size() && filled <= kMaxFileSize) // the file grew while we read
            bytes.resize(qsizetype(std::min<qint64>(filled + 65536, kMaxFileSize + 1)));
    }
    if (filled > kMaxFileSize)
        return false;
    bytes.resize(filled);
    return true;
}

// The parsed file at path whose stat() is st, from the cache when the file on
// disk is still the one that was parsed; its document is null when the file
// cannot be read or is too large to be a profile file.
CachedFile load(Cache &c, const QString &path, const QByteArray &nativePath, const struct stat &st)
{
    const auto cached = c.files.constFind(path);
    if (cached != c.files.cend() && cached->identity == FileIdentity::of(st))
        return *cached;
    c.files.remove(path);
    if (st.st_size > kMaxFileSize)
        return {};

    const int fd = ::open(nativePath.constData(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0)
        return {};
    struct stat opened;
    QByteArray bytes;
    const bool ok = ::fstat(fd, &opened) == 0 && S_ISREG(opened.st_mode)
                    && readAll(fd, bytes, opened.st_size);
    ::close(fd);
    if (!ok)
        return {};
    auto document = std::make_shared<Document>();
    document->parse(bytes);
    c.remember(path, FileIdentity::of(opened), document, false);
    return {FileIdentity::of(opened), document, false};
}

void startWriteback(const QByteArray &nativePath)
{
#ifdef SYNC_FILE_RANGE_WRITE
    const int fd = ::open(nativePath.constData(), O_RDONLY | O_CLOEXEC);
    if (fd >= 0) {
        ::sync_file_range(fd, 0, 0, SYNC_FILE_RANGE_WRITE);
        ::close(fd);
    }
#else
    Q_UNUSED(nativePath);
#endif
}

// When a rename replaces a file, ext4 starts writing the new content out at
// once, which keeps it through a power cut but costs about 0.1 ms a write,
// most of the time of recording a puzzle. Exchanging the two files instead
// skips that; the writeback is started here once the program is idle again.
void startWritebackWhenIdle(Cache &c, const QByteArray &nativePath)
{
    QCoreApplication *app = QCoreApplication::instance();
    if (!app || c.unflushed.contains(nativePath))
        return;
    c.unflushed.insert(nativePath);
    if (c.unflushed.size() > 1)
        return;
    QMetaObject::invokeMethod(
        app,
        [] {
            Cache &c = cache();
            QSet<QByteArray> files;
            {
                QMutexLocker lock(&c.mutex);
                files.swap(c.unflushed);
            }
            for (const QByteArray &file : std::as_const(files))
                startWriteback(file);
        },
        Qt::QueuedConnection);
}

// Puts the file at temp in the place of the file at target in one step.
bool replaceFile(Cache &c, const QByteArray &temp, const QByteArray &target, bool targetExists,
                 const QByteArray &folder, Durability durability)
{
    if (durability == Durability::Synced) {
        if (::rename(temp.constData(), target.constData()) != 0)
            return false;
        // The new file is in place now, but may not survive a power cut
        // unless its name is on the disk too: a failure here still fails.
        return syncFolder(folder);
    }
#ifdef RENAME_EXCHANGE
    if (targetExists) {
        if (::renameat2(AT_FDCWD, temp.constData(), AT_FDCWD, target.constData(), RENAME_EXCHANGE) == 0) {
            ::unlink(temp.constData());
            startWritebackWhenIdle(c, target);
            return true;
        }
        if (errno != EINVAL && errno != ENOSYS && errno != ENOENT)
            return false;
    }
#else
    Q_UNUSED(c);
    Q_UNUSED(targetExists);
#endif
    return ::rename(temp.constData(), target.constData()) == 0;
}

} // namespace

QStringList getPrivateProfileStrings(const QString &section, const QStringList &keys,
                                     const QString &defaultValue, int bufferSize, const QString &path)
{
    QStringList values;
    values.reserve(keys.size());
    if (bufferSize <= 0) {
        values.resize(keys.size());
        return values;
    }
    std::shared_ptr<Document> document;
    const QString sectionName = trimmedName(throughAnsi(section));
    if (!sectionName.isEmpty()) {
        const QString file = normalizedPath(path);
        const QByteArray nativePath = QFile::encodeName(file);
        struct stat st;
        if (::stat(nativePath.constData(), &st) == 0 && S_ISREG(st.st_mode)) {
            Cache &c = cache();
            QMutexLocker lock(&c.mutex);
            document = load(c, file, nativePath, st).document;
        }
    }
    const qsizetype s = document ? document->findSection(sectionName) : -1;
    for (const QString &key : keys) {
        const QString keyName = trimmedName(throughAnsi(key));
        const qsizetype line = document && !keyName.isEmpty() ? document->findKey(s, keyName) : -1;
        QString result = defaultValue;
        if (line >= 0) {
            result = withoutEnclosingQuotes(document->valueOf(line));
        }
        values.append(result.left(bufferSize - 1));
    }
    return values;
}

QString profileValueAsRead(const QString &value)
{
    return withoutEnclosingQuotes(trimmedName(withoutLineBreaks(throughAnsi(value))));
}

QString profileValueThatReadsBack(const QString &value)
{
    QString written = value;
    for (QString read = profileValueAsRead(written); read != written; read = profileValueAsRead(written))
        written = read;
    return written;
}

int getPrivateProfileString(const QString &section, const QString &key,
                            const QString &defaultValue, QString &buffer, int bufferSize,
                            const QString &path)
{
    buffer = getPrivateProfileStrings(section, {key}, defaultValue, bufferSize, path).constFirst();
    return int(buffer.size());
}

bool writePrivateProfileString(const QString &section, const QString &key, const QString &value,
                               const QString &path)
{
    return writePrivateProfileStrings({{section, key, value}}, path);
}

bool writePrivateProfileStrings(const QList<ProfileValue> &values, const QString &path,
                                Durability durability)
{
    QList<ProfileValue> names;
    for (const ProfileValue &v : values) {
        names.append({trimmedName(throughAnsi(v.section)), trimmedName(throughAnsi(v.key)),
                      withoutLineBreaks(throughAnsi(v.value))});
        const ProfileValue &name = names.last();
        if (name.section.isEmpty() || name.key.isEmpty() || holdsLineBreak(name.section)
            || holdsLineBreak(name.key))
            return false;
    }

    QByteArray nativePath = QFile::encodeName(normalizedPath(path));
    struct stat st;
    bool exists = false;
    if (!fileToReplace(&nativePath, &st, &exists) || (exists && !S_ISREG(st.st_mode)))
        return false;
    const QString file = QFile::decodeName(nativePath);

    Cache &c = cache();
    QMutexLocker lock(&c.mutex);
    const CachedFile loaded = exists ? load(c, file, nativePath, st)
                                     : CachedFile{{}, std::make_shared<Document>(), true};
    Document *document = loaded.document.get();
    if (!document || (!loaded.writable && exists && ::access(nativePath.constData(), W_OK) != 0))
        return false;
    if (!document->set(names))
        return true;
    if (document->bytes().size() > kMaxFileSize) {
        // It would not read back: the file stays as it is.
        c.files.remove(file);
        return false;
    }

    // The new content goes into a file beside the old one, which it then
    // replaces; a program killed meanwhile leaves the old file whole, and
    // the first write of that file by a later process removes what it left.
    if (firstLookForLeftovers(nativePath))
        removeLeftovers(nativePath);
    const QByteArray temp = temporaryFileOf(nativePath);
    struct stat written;
    bool ok = writeTemporaryFile(temp, document->bytes(), exists ? &st : nullptr,
                                 durability == Durability::Synced, &written);
    if (ok && !replaceFile(c, temp, nativePath, exists, folderOf(nativePath), durability)) {
        // A synced write whose folder could not be flushed has replaced the
        // file already: it reads the new values, but is not known to be on
        // the disk, and the caller hears of it as of any failed write.
        ::unlink(temp.constData());
        ok = false;
    }
    if (!ok) {
        c.files.remove(file);
        return false;
    }
    c.remember(file, FileIdentity::of(written), loaded.document, true);
    return true;
}

} // namespace platform
