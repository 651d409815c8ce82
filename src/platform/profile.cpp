#include "platform/profile.h"

#include "platform/ansi.h"

#include <QByteArray>
#include <QFile>
#include <QHash>
#include <QMutex>
#include <QMutexLocker>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {
namespace {

// Larger files are parsed again on every call instead of being kept in memory.
constexpr qint64 kMaxCachedSize = 1 << 20;
constexpr int kMaxCachedFiles = 16;

const QByteArray kUtf8Mark("\xEF\xBB\xBF");

bool isBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\r' || c == '\v' || c == '\f';
}

bool isBlankLine(const QByteArray &line)
{
    for (char c : line)
        if (!isBlank(c))
            return false;
    return true;
}

struct Span {
    qsizetype begin = 0;
    qsizetype end = 0;
};

// Shrinks [begin, end) of line past the blanks at both ends.
Span trimmed(const QByteArray &line, qsizetype begin, qsizetype end)
{
    while (begin < end && isBlank(line[begin]))
        ++begin;
    while (end > begin && isBlank(line[end - 1]))
        --end;
    return {begin, end};
}

// A name or value as the Windows ANSI functions see it: a C string in the
// code page, so it ends at the first NUL and foreign characters become '?'.
QString throughAnsi(const QString &text)
{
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

    static FileIdentity of(const struct stat &st)
    {
        return {st.st_dev, st.st_ino, st.st_size, st.st_mtim.tv_sec, st.st_mtim.tv_nsec};
    }
    bool operator==(const FileIdentity &) const = default;
};

// The lines of one profile file, with an index of its first sections and of
// the first key of each name inside them.
class Document {
public:
    void parse(const QByteArray &bytes);
    QByteArray serialize() const;

    // Index of the line holding key in section, or -1.
    qsizetype find(const QString &section, const QString &key) const;
    QString valueOf(qsizetype line) const;

    // Returns false when the file already says exactly that.
    bool set(const QString &section, const QString &key, const QString &value);

private:
    enum class Kind : quint8 { Other, Section, Key };
    struct Line {
        QByteArray raw; // without its line end
        Kind kind = Kind::Other;
    };
    struct SectionEntry {
        qsizetype header = 0;
        QHash<QString, qsizetype> keys; // folded name -> line
    };

    QString decode(const QByteArray &bytes) const
    {
        return utf8_ ? QString::fromUtf8(bytes) : fromAnsi(bytes);
    }
    QByteArray encode(const QString &text) const { return utf8_ ? text.toUtf8() : toAnsi(text); }
    static QString folded(const QString &name) { return name.toCaseFolded(); }

    void insertLine(qsizetype at, const QByteArray &raw, Kind kind);

    bool utf8_ = false;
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

    qsizetype current = -1;
    qsizetype pos = utf8_ ? kUtf8Mark.size() : 0;
    while (pos < bytes.size()) {
        qsizetype end = bytes.indexOf('\n', pos);
        const qsizetype next = end < 0 ? bytes.size() : end + 1;
        if (end < 0)
            end = bytes.size();
        if (end > pos && bytes[end - 1] == '\r')
            --end;
        Line line{bytes.mid(pos, end - pos), Kind::Other};
        pos = next;

        const Span text = trimmed(line.raw, 0, line.raw.size());
        const qsizetype close = text.begin < text.end && line.raw[text.begin] == '['
                                    ? line.raw.lastIndexOf(']', text.end - 1)
                                    : -1;
        if (text.begin == text.end || line.raw[text.begin] == ';') {
            // blank line or comment
        } else if (close > text.begin) {
            line.kind = Kind::Section;
            const Span name = trimmed(line.raw, text.begin + 1, close);
            const QString key = folded(decode(line.raw.mid(name.begin, name.end - name.begin)));
            // A repeated section is never read; only the first one counts.
            if (sectionIndex_.contains(key)) {
                current = -1;
            } else {
                current = qsizetype(sections_.size());
                sectionIndex_.insert(key, current);
                sections_.push_back(SectionEntry{qsizetype(lines_.size()), {}});
            }
        } else {
            line.kind = Kind::Key;
            if (current >= 0) {
                qsizetype eq = line.raw.indexOf('=', text.begin);
                if (eq < 0 || eq > text.end)
                    eq = text.end;
                const Span name = trimmed(line.raw, text.begin, eq);
                const QString key = folded(decode(line.raw.mid(name.begin, name.end - name.begin)));
                QHash<QString, qsizetype> &keys = sections_[current].keys;
                if (!keys.contains(key))
                    keys.insert(key, qsizetype(lines_.size()));
            }
        }
        lines_.push_back(std::move(line));
    }
}

QByteArray Document::serialize() const
{
    qsizetype size = utf8_ ? kUtf8Mark.size() : 0;
    for (const Line &line : lines_)
        size += line.raw.size() + 2;
    QByteArray bytes;
    bytes.reserve(size);
    if (utf8_)
        bytes += kUtf8Mark;
    for (const Line &line : lines_) {
        bytes += line.raw;
        bytes += "\r\n";
    }
    return bytes;
}

qsizetype Document::find(const QString &section, const QString &key) const
{
    const qsizetype s = sectionIndex_.value(folded(section), -1);
    return s < 0 ? -1 : sections_[s].keys.value(folded(key), -1);
}

QString Document::valueOf(qsizetype index) const
{
    const QByteArray &raw = lines_[index].raw;
    const qsizetype eq = raw.indexOf('=');
    if (eq < 0)
        return QString();
    const Span value = trimmed(raw, eq + 1, raw.size());
    return decode(raw.mid(value.begin, value.end - value.begin));
}

void Document::insertLine(qsizetype at, const QByteArray &raw, Kind kind)
{
    lines_.insert(lines_.begin() + at, Line{raw, kind});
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
        QByteArray &raw = lines_[existing].raw;
        qsizetype eq = raw.indexOf('=');
        if (eq < 0)
            eq = raw.size();
        const Span name = trimmed(raw, 0, eq);
        const QByteArray line = raw.mid(name.begin, name.end - name.begin) + '=' + valueBytes;
        if (line == raw)
            return false;
        raw = line;
        return true;
    }

    const QByteArray line = encode(key) + '=' + valueBytes;
    const QString sectionKey = folded(section);
    const qsizetype s = sectionIndex_.value(sectionKey, -1);
    if (s >= 0) {
        // After the last key of the section, before the blank lines and
        // comments that end it.
        qsizetype at = sections_[s].header + 1;
        for (qsizetype i = at; i < qsizetype(lines_.size()) && lines_[i].kind != Kind::Section; ++i)
            if (lines_[i].kind == Kind::Key)
                at = i + 1;
        insertLine(at, line, Kind::Key);
        sections_[s].keys.insert(folded(key), at);
        return true;
    }

    if (!lines_.empty() && !isBlankLine(lines_.back().raw))
        lines_.push_back(Line{QByteArray(), Kind::Other});
    sectionIndex_.insert(sectionKey, qsizetype(sections_.size()));
    sections_.push_back(SectionEntry{qsizetype(lines_.size()), {}});
    lines_.push_back(Line{'[' + encode(section) + ']', Kind::Section});
    sections_.back().keys.insert(folded(key), qsizetype(lines_.size()));
    lines_.push_back(Line{line, Kind::Key});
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
};

struct Cache {
    QMutex mutex;
    QHash<QString, CachedFile> files;

    void remember(const QString &path, const FileIdentity &identity,
                  std::shared_ptr<Document> document)
    {
        if (identity.size > kMaxCachedSize) {
            files.remove(path);
            return;
        }
        if (files.size() >= kMaxCachedFiles && !files.contains(path))
            files.clear();
        files.insert(path, CachedFile{identity, std::move(document)});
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
// disk is still the one that was parsed. Null when it cannot be read.
std::shared_ptr<Document> load(Cache &c, const QString &path, const QByteArray &nativePath,
                               const struct stat &st)
{
    const auto cached = c.files.constFind(path);
    if (cached != c.files.cend() && cached->identity == FileIdentity::of(st))
        return cached->document;

    const int fd = ::open(nativePath.constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        c.files.remove(path);
        return nullptr;
    }
    struct stat opened;
    QByteArray bytes;
    const bool ok = ::fstat(fd, &opened) == 0 && S_ISREG(opened.st_mode)
                    && readAll(fd, bytes, opened.st_size);
    ::close(fd);
    if (!ok) {
        c.files.remove(path);
        return nullptr;
    }
    auto document = std::make_shared<Document>();
    document->parse(bytes);
    c.remember(path, FileIdentity::of(opened), document);
    return document;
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

// Puts the file at temp in the place of the file at target in one step.
bool replaceFile(const QByteArray &temp, const QByteArray &target, bool targetExists)
{
#ifdef RENAME_EXCHANGE
    // Exchanging spares ext4 the flush it starts when a rename replaces a file
    // (about 0.1 ms a write, most of the cost of recording a puzzle).
    if (targetExists) {
        if (::renameat2(AT_FDCWD, temp.constData(), AT_FDCWD, target.constData(), RENAME_EXCHANGE) == 0) {
            ::unlink(temp.constData());
            return true;
        }
        if (errno != EINVAL && errno != ENOSYS && errno != ENOENT)
            return false;
    }
#else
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
            const std::shared_ptr<Document> document = load(c, file, nativePath, st);
            const qsizetype line = document ? document->find(sectionName, keyName) : -1;
            if (line >= 0) {
                result = document->valueOf(line);
                if (result.size() >= 2 && (result.front() == QLatin1Char('"') || result.front() == QLatin1Char('\''))
                    && result.back() == result.front())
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
    const QString sectionName = trimmedName(throughAnsi(section));
    const QString keyName = trimmedName(throughAnsi(key));
    const QString valueText = throughAnsi(value);
    if (sectionName.isEmpty() || keyName.isEmpty())
        return false;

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
    if (exists && (!S_ISREG(st.st_mode) || ::access(nativePath.constData(), W_OK) != 0))
        return false;

    Cache &c = cache();
    QMutexLocker lock(&c.mutex);
    std::shared_ptr<Document> document = exists ? load(c, file, nativePath, st)
                                                : std::make_shared<Document>();
    if (!document)
        return false;
    if (!document->set(sectionName, keyName, valueText))
        return true;
    const QByteArray bytes = document->serialize();
    if (changesLayout(sectionName, keyName, valueText))
        document->parse(bytes);

    // The new content goes into a file beside the old one, which it then
    // replaces; a program killed meanwhile leaves the old file whole.
    const qsizetype slash = nativePath.lastIndexOf('/');
    const QByteArray temp = nativePath.left(slash + 1) + '.' + nativePath.mid(slash + 1) + '.'
                            + QByteArray::number(qint64(::getpid())) + ".tmp";
    const int fd = ::open(temp.constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    if (fd < 0) {
        c.files.remove(file);
        return false;
    }
    struct stat written;
    bool ok = (!exists || ::fchmod(fd, st.st_mode & 07777) == 0) && writeAll(fd, bytes)
              && ::fstat(fd, &written) == 0;
    ok = ::close(fd) == 0 && ok;
    ok = ok && replaceFile(temp, nativePath, exists);
    if (!ok) {
        ::unlink(temp.constData());
        c.files.remove(file);
        return false;
    }
    c.remember(file, FileIdentity::of(written), document);
    return true;
}

} // namespace platform
