#include "platform/profile.h"

#include "platform/ansi.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QFile>
#include <QHash>
#include <QMutex>
#include <QMutexLocker>
#include <QSet>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <vector>

#include <fcntl.h>
#include <pthread.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {
namespace {

// Larger files are parsed again on every call instead of being kept in memory.
constexpr qint64 kMaxCachedSize = qint64(16) << 20;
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

// One profile file, held as the bytes it is written as (every line ending in
// CR LF), with the place of each line and an index of the first section of
// each name and of the first key of each name inside it.
class Document {
public:
    void parse(const QByteArray &bytes);
    const QByteArray &bytes() const { return content_; }

    // Index of the line holding key in section, or -1.
    qsizetype find(const QString &section, const QString &key) const;
    QString valueOf(qsizetype line) const;

    // Returns false when the file already says exactly that.
    bool set(const QString &section, const QString &key, const QString &value);

private:
    enum class Kind : quint8 { Other, Section, Key };
    struct Line {
        qsizetype offset = 0;
        qsizetype length = 0; // without the line end
        Kind kind = Kind::Other;
    };
    struct SectionEntry {
        qsizetype header = 0;
        QHash<QString, qsizetype> keys; // folded name -> line
    };

    QString decode(const char *data, qsizetype size) const
    {
        return utf8_ ? QString::fromUtf8(data, size) : fromAnsi(data, size);
    }
    QByteArray encode(const QString &text) const { return utf8_ ? text.toUtf8() : toAnsi(text); }
    QString foldedName(const char *data, Span span) const
    {
        return decode(data + span.begin, span.end - span.begin).toCaseFolded();
    }
    static QString folded(const QString &name) { return name.toCaseFolded(); }

    void addLine(const char *data, qsizetype size, qsizetype &section);
    void replaceLine(qsizetype index, const QByteArray &text);
    void insertLine(qsizetype at, const QByteArray &text, Kind kind);
    bool isBlankLine(qsizetype index) const;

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
            sections_.push_back(SectionEntry{qsizetype(lines_.size()), {}});
        }
    } else {
        line.kind = Kind::Key;
        if (section >= 0) {
            qsizetype eq = QByteArrayView(data + text.begin, text.end - text.begin).indexOf('=');
            eq = eq < 0 ? text.end : text.begin + eq;
            const QString name = foldedName(data, trimmed(data, text.begin, eq));
            QHash<QString, qsizetype> &keys = sections_[section].keys;
            if (!keys.contains(name))
                keys.insert(name, qsizetype(lines_.size()));
        }
    }
    lines_.push_back(line);
}

qsizetype Document::find(const QString &section, const QString &key) const
{
    const qsizetype s = sectionIndex_.value(folded(section), -1);
    return s < 0 ? -1 : sections_[s].keys.value(folded(key), -1);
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

bool Document::isBlankLine(qsizetype index) const
{
    const Line &line = lines_[index];
    const Span text = trimmed(content_.constData() + line.offset, 0, line.length);
    return text.begin == text.end;
}

void Document::replaceLine(qsizetype index, const QByteArray &text)
{
    Line &line = lines_[index];
    const qsizetype growth = text.size() - line.length;
    content_.replace(line.offset, line.length, text);
    line.length = text.size();
    for (auto it = lines_.begin() + index + 1; it != lines_.end(); ++it)
        it->offset += growth;
}

void Document::insertLine(qsizetype at, const QByteArray &text, Kind kind)
{
    const qsizetype offset = at < qsizetype(lines_.size()) ? lines_[at].offset : content_.size();
    content_.insert(offset, text + "\r\n");
    lines_.insert(lines_.begin() + at, Line{offset, text.size(), kind});
    for (auto it = lines_.begin() + at + 1; it != lines_.end(); ++it)
        it->offset += text.size() + 2;
    for (SectionEntry &section : sections_) {
        if (section.header >= at)
            ++section.header;
        for (qsizetype &line : section.keys)
            if (line >= at)
                ++line;
    }
}

bool Document::set(const QString &section, const QString &key, const QString &value)
{
    const QByteArray valueBytes = encode(value);
    const qsizetype existing = find(section, key);
    if (existing >= 0) {
        // Rewrite the line with the key spelt as the file has it.
        const Line &line = lines_[existing];
        const char *data = content_.constData() + line.offset;
        qsizetype eq = QByteArrayView(data, line.length).indexOf('=');
        if (eq < 0)
            eq = line.length;
        const Span name = trimmed(data, 0, eq);
        QByteArray text;
        text.reserve(name.end - name.begin + 1 + valueBytes.size());
        text.append(data + name.begin, name.end - name.begin).append('=').append(valueBytes);
        if (QByteArrayView(text) == QByteArrayView(data, line.length))
            return false;
        replaceLine(existing, text);
        return true;
    }

    const QByteArray text = encode(key) + '=' + valueBytes;
    const QString sectionName = folded(section);
    const qsizetype s = sectionIndex_.value(sectionName, -1);
    if (s >= 0) {
        // After the last key of the section, before the blank lines and
        // comments that end it.
        qsizetype at = sections_[s].header + 1;
        for (qsizetype i = at; i < qsizetype(lines_.size()) && lines_[i].kind != Kind::Section; ++i)
            if (lines_[i].kind == Kind::Key)
                at = i + 1;
        insertLine(at, text, Kind::Key);
        sections_[s].keys.insert(folded(key), at);
        return true;
    }

    const qsizetype count = qsizetype(lines_.size());
    if (count > 0 && !isBlankLine(count - 1))
        insertLine(count, QByteArray(), Kind::Other);
    insertLine(qsizetype(lines_.size()), '[' + encode(section) + ']', Kind::Section);
    sectionIndex_.insert(sectionName, qsizetype(sections_.size()));
    sections_.push_back(SectionEntry{qsizetype(lines_.size()) - 1, {}});
    insertLine(qsizetype(lines_.size()), text, Kind::Key);
    sections_.back().keys.insert(folded(key), qsizetype(lines_.size()) - 1);
    return true;
}

// Text that the parser would split or read differently from the line that
// set() keeps in memory; after writing it the file is parsed again.
bool changesLayout(const QString &section, const QString &key, const QString &value)
{
    const auto breaks = [](const QString &text) {
        return text.contains(QLatin1Char('\n')) || text.contains(QLatin1Char('\r'));
    };
    return breaks(section) || breaks(key) || breaks(value) || section.contains(QLatin1Char(']'))
           || key.contains(QLatin1Char('=')) || key.startsWith(QLatin1Char('['))
           || key.startsWith(QLatin1Char(';'));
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
        if (identity.size > kMaxCachedSize) {
            files.remove(path);
            return;
        }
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

bool readAll(int fd, QByteArray &bytes, qint64 expected)
{
    bytes.resize(qsizetype(expected));
    qsizetype filled = 0;
    for (;;) {
        if (filled == bytes.size())
            bytes.resize(bytes.size() + 4096); // the file grew while we read
        const ssize_t n = ::read(fd, bytes.data() + filled, size_t(bytes.size() - filled));
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return false;
        if (n == 0)
            break;
        filled += n;
    }
    bytes.resize(filled);
    return true;
}

// The parsed file at path whose stat() is st, from the cache when the file on
// disk is still the one that was parsed; its document is null when the file
// cannot be read.
CachedFile load(Cache &c, const QString &path, const QByteArray &nativePath, const struct stat &st)
{
    const auto cached = c.files.constFind(path);
    if (cached != c.files.cend() && cached->identity == FileIdentity::of(st))
        return *cached;

    const int fd = ::open(nativePath.constData(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) {
        c.files.remove(path);
        return {};
    }
    struct stat opened;
    QByteArray bytes;
    const bool ok = ::fstat(fd, &opened) == 0 && S_ISREG(opened.st_mode)
                    && readAll(fd, bytes, opened.st_size);
    ::close(fd);
    if (!ok) {
        c.files.remove(path);
        return {};
    }
    auto document = std::make_shared<Document>();
    document->parse(bytes);
    c.remember(path, FileIdentity::of(opened), document, false);
    return {FileIdentity::of(opened), document, false};
}

// getpid() is a system call, and a temporary file name needs it on every write.
pid_t processId()
{
    static pid_t id = [] {
        ::pthread_atfork(nullptr, nullptr, [] { id = ::getpid(); });
        return ::getpid();
    }();
    return id;
}

bool writeAll(int fd, const QByteArray &bytes)
{
    qsizetype done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.constData() + done, size_t(bytes.size() - done));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        done += n;
    }
    return true;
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
bool replaceFile(Cache &c, const QByteArray &temp, const QByteArray &target, bool targetExists)
{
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

int getPrivateProfileString(const QString &section, const QString &key,
                            const QString &defaultValue, QString &buffer, int bufferSize,
                            const QString &path)
{
    if (bufferSize <= 0) {
        buffer.clear();
        return 0;
    }
    QString result = defaultValue;
    const QString sectionName = trimmedName(throughAnsi(section));
    const QString keyName = trimmedName(throughAnsi(key));
    if (!sectionName.isEmpty() && !keyName.isEmpty()) {
        const QString file = normalizedPath(path);
        const QByteArray nativePath = QFile::encodeName(file);
        struct stat st;
        if (::stat(nativePath.constData(), &st) == 0 && S_ISREG(st.st_mode)) {
            Cache &c = cache();
            QMutexLocker lock(&c.mutex);
            const std::shared_ptr<Document> document = load(c, file, nativePath, st).document;
            const qsizetype line = document ? document->find(sectionName, keyName) : -1;
            if (line >= 0) {
                result = document->valueOf(line);
                const QChar first = result.isEmpty() ? QChar() : result.front();
                if (result.size() >= 2 && (first == QLatin1Char('"') || first == QLatin1Char('\''))
                    && result.back() == first)
                    result = result.mid(1, result.size() - 2);
            }
        }
    }
    buffer = result.left(bufferSize - 1);
    return int(buffer.size());
}

bool writePrivateProfileString(const QString &section, const QString &key, const QString &value,
                               const QString &path)
{
    return writePrivateProfileStrings({{section, key, value}}, path);
}

bool writePrivateProfileStrings(const QList<ProfileValue> &values, const QString &path)
{
    QList<ProfileValue> names;
    for (const ProfileValue &v : values) {
        names.append({trimmedName(throughAnsi(v.section)), trimmedName(throughAnsi(v.key)),
                      throughAnsi(v.value)});
        if (names.last().section.isEmpty() || names.last().key.isEmpty())
            return false;
    }

    QString file = normalizedPath(path);
    QByteArray nativePath = QFile::encodeName(file);
    struct stat st;
    bool exists = ::lstat(nativePath.constData(), &st) == 0;
    if (exists && S_ISLNK(st.st_mode)) {
        // Write through the link, so that it stays a link.
        char resolved[PATH_MAX];
        if (!::realpath(nativePath.constData(), resolved))
            return false;
        nativePath = resolved;
        file = QFile::decodeName(nativePath);
        exists = ::stat(nativePath.constData(), &st) == 0;
    }
    if (!exists && errno != ENOENT)
        return false;
    if (exists && !S_ISREG(st.st_mode))
        return false;

    Cache &c = cache();
    QMutexLocker lock(&c.mutex);
    const CachedFile loaded = exists ? load(c, file, nativePath, st)
                                     : CachedFile{{}, std::make_shared<Document>(), true};
    Document *document = loaded.document.get();
    if (!document || (!loaded.writable && exists && ::access(nativePath.constData(), W_OK) != 0))
        return false;
    bool changed = false;
    for (const ProfileValue &v : names) {
        if (!document->set(v.section, v.key, v.value))
            continue;
        changed = true;
        if (changesLayout(v.section, v.key, v.value)) {
            const QByteArray bytes = document->bytes();
            document->parse(bytes);
        }
    }
    if (!changed)
        return true;

    // The new content goes into a file beside the old one, which it then
    // replaces; a program killed meanwhile leaves the old file whole.
    const qsizetype slash = nativePath.lastIndexOf('/');
    const QByteArray temp = nativePath.left(slash + 1) + '.' + nativePath.mid(slash + 1) + '.'
                            + QByteArray::number(qint64(processId())) + ".tmp";
    const int fd = ::open(temp.constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOFOLLOW, 0666);
    if (fd < 0) {
        c.files.remove(file);
        return false;
    }
    struct stat written;
    bool ok = writeAll(fd, document->bytes()) && ::fstat(fd, &written) == 0;
    if (ok && exists && (written.st_mode & 07777) != (st.st_mode & 07777)) {
        ok = ::fchmod(fd, st.st_mode & 07777) == 0;
        written.st_mode = (written.st_mode & ~07777) | (st.st_mode & 07777);
    }
    ok = ::close(fd) == 0 && ok;
    ok = ok && replaceFile(c, temp, nativePath, exists);
    if (!ok) {
        ::unlink(temp.constData());
        c.files.remove(file);
        return false;
    }
    c.remember(file, FileIdentity::of(written), loaded.document, true);
    return true;
}

} // namespace platform
