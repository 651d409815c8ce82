#include "platform/registry.h"

#include "platform/ansi.h"
#include "platform/file_replacement.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QVarLengthArray>
#include <QMutex>
#include <QMutexLocker>
#include <QStringList>

#include <algorithm>
#include <array>
#include <cstring>
#include <map>
#include <vector>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

// The file, Windows-1252 text with CR LF line ends:
//
//   QUELVAROZQ REGISTRY 1
//   [HKEY_CURRENT_USER\Control Panel\Desktop\WindowMetrics]
//   "AppliedDPI"=dword:00000060
//   "Name"="text%00"
//   "Bytes"=hex:0a,ff
//   "Other"=hex(7):61,00
//   END
//
// A key line stands for a key that has values or no subkeys; the keys above
// it exist through it.  In names and texts the bytes below 0x20, 0x7F, "%"
// and the double quote are written as "%" and two hex digits, so that every
// name and every text fits on its line.  A file that breaks any of this, or
// lacks the last line, is damaged; so is one larger than kMaxFileSize (far
// more than the program ever stores) or anything but a regular file.

namespace platform {
namespace {

constexpr int RootCount = 7;
const std::array<const char *, RootCount> kRootNames = {
    "HKEY_CLASSES_ROOT", "HKEY_CURRENT_USER", "HKEY_LOCAL_MACHINE", "HKEY_USERS",
    "HKEY_PERFORMANCE_DATA", "HKEY_CURRENT_CONFIG", "HKEY_DYN_DATA",
};

const QByteArray kHeader("QUELVAROZQ REGISTRY 1");
const QByteArray kEnd("END");
// Reading or writing a file of this size takes well under a second.
constexpr qint64 kMaxFileSize = qint64(1) << 20;
constexpr int kMaxValueNameLength = 16383;
constexpr HKEY kFirstHandle = 0x100;
constexpr HKEY kLastHandle = 0x7FFFFFF0;

struct Value {
    QString name;
    uint32_t type = REG_NONE;
    QByteArray data;
    bool removed = false;
};

// A name as an index looks it up: ignoring case one character at a time, as
// Windows compares names ("ß" is no "SS").
struct Name {
    QString text;
};

bool operator==(const Name &a, const Name &b)
{
    if (a.text.size() != b.text.size())
        return false;
    for (qsizetype i = 0; i < a.text.size(); ++i)
        if (a.text[i].toUpper() != b.text[i].toUpper())
            return false;
    return true;
}

size_t qHash(const Name &name, size_t seed)
{
    QVarLengthArray<char16_t, 256> upper(name.text.size());
    for (qsizetype i = 0; i < name.text.size(); ++i)
        upper[i] = name.text[i].toUpper().unicode();
    return qHash(QStringView(upper.constData(), upper.size()), seed);
}

using NameIndex = QHash<Name, qsizetype>;

// Subkeys and values are found through indexes of their names, so that a key
// with thousands of them is read and changed as fast as a small one.
struct Key {
    QString name;
    // In the order first set; a deleted value stays as removed until the
    // values are next listed or written, so that deleting is quick.
    std::vector<Value> values;
    qsizetype removedValues = 0;
    NameIndex valueAt;
    std::vector<Key> subkeys; // in the order created
    NameIndex subkeyAt;
    // Places in subkeys, alphabetically ignoring case; built when listed.
    std::vector<qsizetype> order;
};

using Tree = std::array<Key, RootCount>;

struct OpenKey {
    int root = 0;
    QStringList path;
    uint32_t access = 0;
};

struct FileIdentity {
    bool exists = false;
    bool regular = false;
    dev_t device = 0;
    ino_t inode = 0;
    off_t size = 0;
    timespec modified{};

    bool operator==(const FileIdentity &o) const
    {
        if (exists != o.exists)
            return false;
        return !exists
               || (regular == o.regular && device == o.device && inode == o.inode && size == o.size
                   && modified.tv_sec == o.modified.tv_sec && modified.tv_nsec == o.modified.tv_nsec);
    }

    static FileIdentity of(const QString &path)
    {
        FileIdentity id;
        struct stat st;
        if (::stat(QFile::encodeName(path).constData(), &st) == 0) {
            id.exists = true;
            id.regular = S_ISREG(st.st_mode);
            id.device = st.st_dev;
            id.inode = st.st_ino;
            id.size = st.st_size;
            id.modified = st.st_mtim;
        }
        return id;
    }
};

struct Registry {
    QMutex mutex;
    QString explicitPath;
    bool loaded = false;
    bool damaged = false;
    FileIdentity identity;
    Tree tree;
    std::map<HKEY, OpenKey> handles;
    HKEY nextHandle = kFirstHandle;
    // While a batch runs, changes stay in memory until it ends.
    int batches = 0;
    bool unsaved = false;
    // How many times changes made in batches were undone.
    uint64_t undone = 0;
    // While a snapshot runs, the file is not read again.
    int snapshots = 0;
};

Registry &registry()
{
    static Registry r;
    return r;
}

QString defaultFile()
{
    QString config = qEnvironmentVariable("XDG_CONFIG_HOME");
    if (config.isEmpty() || !QDir::isAbsolutePath(config))
        config = QDir::homePath() + QStringLiteral("/.config");
    return config + QStringLiteral("/QuelvaroZq/registry.dat");
}

QString currentFile(const Registry &r)
{
    return r.explicitPath.isEmpty() ? defaultFile() : r.explicitPath;
}

// ------------------------------------------------------------------ names

// A name as the ANSI functions receive it: a C string in the code page.
QString cString(const QString &text)
{
    const qsizetype nul = text.indexOf(QChar(0));
    return fromAnsi(toAnsi(nul < 0 ? text : text.left(nul)));
}

Key *subkey(Key &key, const QString &name)
{
    const auto at = key.subkeyAt.constFind(Name{name});
    return at == key.subkeyAt.cend() ? nullptr : &key.subkeys[size_t(*at)];
}

Value *value(Key &key, const QString &name)
{
    const auto at = key.valueAt.constFind(Name{name});
    return at == key.valueAt.cend() ? nullptr : &key.values[size_t(*at)];
}

Key *find(Tree &tree, int root, const QStringList &path)
{
    Key *key = &tree[root];
    for (const QString &name : path) {
        key = subkey(*key, name);
        if (!key)
            return nullptr;
    }
    return key;
}

Key &addSubkey(Key &parent, const QString &name)
{
    parent.subkeyAt.insert(Name{name}, qsizetype(parent.subkeys.size()));
    parent.order.clear();
    Key &k = parent.subkeys.emplace_back();
    k.name = name;
    return k;
}

void addValue(Key &key, Value v)
{
    key.valueAt.insert(Name{v.name}, qsizetype(key.values.size()));
    key.values.push_back(std::move(v));
}

void removeSubkey(Key &parent, const QString &name)
{
    const auto at = parent.subkeyAt.constFind(Name{name});
    if (at == parent.subkeyAt.cend())
        return;
    const auto place = size_t(*at);
    parent.subkeyAt.erase(at);
    if (place + 1 != parent.subkeys.size()) {
        parent.subkeys[place] = std::move(parent.subkeys.back());
        parent.subkeyAt[Name{parent.subkeys[place].name}] = qsizetype(place);
    }
    parent.subkeys.pop_back();
    parent.order.clear();
}

void removeValue(Key &key, const QString &name)
{
    const auto at = key.valueAt.constFind(Name{name});
    if (at == key.valueAt.cend())
        return;
    key.values[size_t(*at)].removed = true;
    key.valueAt.erase(at);
    ++key.removedValues;
}

// The values of key that are not removed, in their order.
const std::vector<Value> &liveValues(Key &key)
{
    if (key.removedValues > 0) {
        std::erase_if(key.values, [](const Value &v) { return v.removed; });
        key.removedValues = 0;
        key.valueAt.clear();
        for (std::size_t i = 0; i < key.values.size(); ++i)
            key.valueAt.insert(Name{key.values[i].name}, qsizetype(i));
    }
    return key.values;
}

// The subkeys of key, alphabetically ignoring case.
const std::vector<qsizetype> &alphabetical(Key &key)
{
    if (key.order.size() != key.subkeys.size()) {
        std::vector<QString> names;
        names.reserve(key.subkeys.size());
        for (const Key &k : key.subkeys) {
            QString upper = k.name;
            for (QChar &c : upper)
                c = c.toUpper();
            names.push_back(upper);
        }
        key.order.resize(key.subkeys.size());
        for (std::size_t i = 0; i < key.order.size(); ++i)
            key.order[i] = qsizetype(i);
        std::sort(key.order.begin(), key.order.end(),
                  [&](qsizetype a, qsizetype b) { return names[size_t(a)] < names[size_t(b)]; });
    }
    return key.order;
}

Key &makePath(Tree &tree, int root, const QStringList &path)
{
    Key *key = &tree[root];
    for (const QString &name : path) {
        Key *next = subkey(*key, name);
        key = next ? next : &addSubkey(*key, name);
    }
    return *key;
}

// Splits a sub path into key names.  One trailing "\" is allowed.
int32_t splitSubKey(const QString &subKey, QStringList *parts)
{
    QString s = cString(subKey);
    if (s.endsWith(QLatin1Char('\\')))
        s.chop(1);
    parts->clear();
    if (s.isEmpty())
        return ERROR_SUCCESS;
    *parts = s.split(QLatin1Char('\\'));
    for (const QString &p : std::as_const(*parts)) {
        if (p.isEmpty())
            return ERROR_BAD_PATHNAME;
        if (p.size() > MaxKeyNameLength)
            return ERROR_INVALID_PARAMETER;
    }
    return ERROR_SUCCESS;
}

// What Windows always has and the program reads.
void addBaseline(Tree &tree)
{
    Key &metrics = makePath(tree, int(HKEY_CURRENT_USER - HKEY_CLASSES_ROOT),
                            {QStringLiteral("Control Panel"), QStringLiteral("Desktop"),
                             QStringLiteral("WindowMetrics")});
    const QString name = QStringLiteral("AppliedDPI");
    if (!value(metrics, name)) {
        const uint32_t dpi = 96;
        addValue(metrics, {name, REG_DWORD, QByteArray(reinterpret_cast<const char *>(&dpi), 4)});
    }
}

// ------------------------------------------------------------------- file

bool mustEscape(unsigned char b)
{
    return b < 0x20 || b == 0x7F || b == '%' || b == '"';
}

QByteArray escaped(const QByteArray &bytes)
{
    QByteArray out;
    out.reserve(bytes.size());
    for (char c : bytes) {
        const auto b = static_cast<unsigned char>(c);
        if (mustEscape(b)) {
            out += '%';
            out += QByteArray::number(b, 16).rightJustified(2, '0').toUpper();
        } else {
            out += c;
        }
    }
    return out;
}

bool unescaped(const QByteArray &text, QByteArray *out)
{
    out->clear();
    for (qsizetype i = 0; i < text.size(); ++i) {
        const auto b = static_cast<unsigned char>(text[i]);
        if (b == '%') {
            if (i + 2 >= text.size())
                return false;
            const int hi = hexDigit(text[i + 1]);
            const int lo = hexDigit(text[i + 2]);
            if (hi < 0 || lo < 0)
                return false;
            out->append(char(hi * 16 + lo));
            i += 2;
        } else if (mustEscape(b)) {
            return false;
        } else {
            out->append(char(b));
        }
    }
    return true;
}

QByteArray hexList(const QByteArray &data)
{
    QByteArray out;
    for (qsizetype i = 0; i < data.size(); ++i) {
        if (i)
            out += ',';
        out += QByteArray::number(static_cast<unsigned char>(data[i]), 16).rightJustified(2, '0');
    }
    return out;
}

bool parseHexList(const QByteArray &text, QByteArray *out)
{
    out->clear();
    if (text.isEmpty())
        return true;
    const QList<QByteArray> pairs = text.split(',');
    for (const QByteArray &p : pairs) {
        if (p.size() != 2 || hexDigit(p[0]) < 0 || hexDigit(p[1]) < 0)
            return false;
        out->append(char(hexDigit(p[0]) * 16 + hexDigit(p[1])));
    }
    return true;
}

void writeKey(QByteArray &out, const QByteArray &path, Key &key, bool isRoot)
{
    const std::vector<Value> &values = liveValues(key);
    if (!values.empty() || (key.subkeys.empty() && !isRoot)) {
        out += '[' + path + "]\r\n";
        for (const Value &v : values) {
            out += '"' + escaped(toAnsi(v.name)) + "\"=";
            if (v.type == REG_SZ) {
                out += '"' + escaped(v.data) + '"';
            } else if (v.type == REG_DWORD && v.data.size() == 4) {
                uint32_t n;
                std::memcpy(&n, v.data.constData(), 4);
                out += "dword:" + QByteArray::number(n, 16).rightJustified(8, '0');
            } else if (v.type == REG_BINARY) {
                out += "hex:" + hexList(v.data);
            } else {
                out += "hex(" + QByteArray::number(v.type, 16) + "):" + hexList(v.data);
            }
            out += "\r\n";
        }
    }
    for (qsizetype at : alphabetical(key)) {
        Key &k = key.subkeys[size_t(at)];
        writeKey(out, path + '\\' + escaped(toAnsi(k.name)), k, false);
    }
}

QByteArray serialize(Tree &tree)
{
    QByteArray out = kHeader + "\r\n";
    for (int r = 0; r < RootCount; ++r)
        writeKey(out, kRootNames[r], tree[r], true);
    out += kEnd + "\r\n";
    return out;
}

bool parseValueLine(const QByteArray &line, Key &key)
{
    const qsizetype close = line.indexOf('"', 1);
    if (close < 0 || close + 1 >= line.size() || line[close + 1] != '=')
        return false;
    QByteArray nameBytes;
    if (!unescaped(line.mid(1, close - 1), &nameBytes) || nameBytes.contains('\0'))
        return false;
    const QString name = fromAnsi(nameBytes);
    if (name.size() > kMaxValueNameLength || value(key, name))
        return false;

    const QByteArray data = line.mid(close + 2);
    Value v;
    v.name = name;
    if (data.size() >= 2 && data.startsWith('"') && data.endsWith('"')) {
        v.type = REG_SZ;
        if (!unescaped(data.mid(1, data.size() - 2), &v.data))
            return false;
    } else if (data.startsWith("dword:")) {
        const QByteArray digits = data.mid(6);
        if (digits.size() != 8)
            return false;
        for (char c : digits)
            if (hexDigit(c) < 0)
                return false;
        const uint32_t n = digits.toUInt(nullptr, 16);
        v.type = REG_DWORD;
        v.data = QByteArray(reinterpret_cast<const char *>(&n), 4);
    } else if (data.startsWith("hex:")) {
        v.type = REG_BINARY;
        if (!parseHexList(data.mid(4), &v.data))
            return false;
    } else if (data.startsWith("hex(")) {
        const qsizetype end = data.indexOf("):");
        if (end < 5 || end > 12)
            return false;
        for (char c : data.mid(4, end - 4))
            if (hexDigit(c) < 0)
                return false;
        v.type = data.mid(4, end - 4).toUInt(nullptr, 16);
        if (!parseHexList(data.mid(end + 2), &v.data))
            return false;
    } else {
        return false;
    }
    addValue(key, std::move(v));
    return true;
}

Key *parseKeyLine(const QByteArray &line, Tree &tree)
{
    const QList<QByteArray> parts = line.mid(1, line.size() - 2).split('\\');
    int root = -1;
    for (int r = 0; r < RootCount; ++r)
        if (parts[0] == kRootNames[r])
            root = r;
    if (root < 0 || parts.size() - 1 > MaxKeyDepth)
        return nullptr;
    QStringList path;
    for (qsizetype i = 1; i < parts.size(); ++i) {
        QByteArray name;
        if (parts[i].isEmpty() || !unescaped(parts[i], &name) || name.contains('\0'))
            return nullptr;
        path << fromAnsi(name);
        if (path.last().size() > MaxKeyNameLength)
            return nullptr;
    }
    return &makePath(tree, root, path);
}

bool parse(const QByteArray &bytes, Tree &tree)
{
    QList<QByteArray> lines = bytes.split('\n');
    for (QByteArray &l : lines)
        if (l.endsWith('\r'))
            l.chop(1);
    while (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    if (lines.size() < 2 || lines.first() != kHeader || lines.last() != kEnd)
        return false;
    Key *key = nullptr;
    for (qsizetype i = 1; i + 1 < lines.size(); ++i) {
        const QByteArray &line = lines[i];
        if (line.isEmpty())
            continue;
        if (line.startsWith('[') && line.endsWith(']') && line.size() >= 2) {
            key = parseKeyLine(line, tree);
            if (!key)
                return false;
        } else if (line.startsWith('"') && key) {
            if (!parseValueLine(line, *key))
                return false;
        } else {
            return false;
        }
    }
    return true;
}

// Six letters as the random part of a temporary file's name has them: past
// the first, upper and lower case mixed, as no word written in one case, or
// capitalised, has.
bool randomLetters(QByteArrayView letters)
{
    bool upper = false;
    bool lower = false;
    for (qsizetype i = 0; i < letters.size(); ++i) {
        const char c = letters[i];
        const bool isUpper = c >= 'A' && c <= 'Z';
        const bool isLower = c >= 'a' && c <= 'z';
        if (!isUpper && !isLower)
            return false;
        upper = upper || (i > 0 && isUpper);
        lower = lower || (i > 0 && isLower);
    }
    return upper && lower;
}

// Earlier versions wrote the store through "registry.dat.XXXXXX", six
// random letters, a file that its writer held open until it took the
// store's place.  Such a file that holds the start of a store and that no
// process has open (the kernel grants a lease for writing only then) was
// left by a writer that was killed.  Any other file stays.
void removeEarlierLeftovers(const QByteArray &path)
{
    const QByteArray prefix = path.mid(path.lastIndexOf('/') + 1) + '.';
    const QByteArray start = kHeader + "\r\n";
    DIR *dir = ::opendir(folderOf(path).constData());
    if (!dir)
        return;
    while (const dirent *entry = ::readdir(dir)) {
        const QByteArrayView name(entry->d_name);
        if (name.size() != prefix.size() + 6 || !name.startsWith(prefix)
            || !randomLetters(name.sliced(prefix.size())))
            continue;
        const int fd = ::openat(::dirfd(dir), entry->d_name, O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
        if (fd < 0)
            continue;
        struct stat opened;
        char head[64];
        ssize_t n = -1;
        if (::fstat(fd, &opened) == 0 && S_ISREG(opened.st_mode))
            n = ::pread(fd, head, size_t(start.size()), 0);
        if (n >= 0 && QByteArrayView(head, n) == QByteArrayView(start).first(n)
            && ::fcntl(fd, F_SETLEASE, F_WRLCK) == 0) {
            struct stat named;
            if (::fstatat(::dirfd(dir), entry->d_name, &named, AT_SYMLINK_NOFOLLOW) == 0
                && named.st_dev == opened.st_dev && named.st_ino == opened.st_ino)
                ::unlinkat(::dirfd(dir), entry->d_name, 0);
            ::fcntl(fd, F_SETLEASE, F_UNLCK);
        }
        ::close(fd);
    }
    ::closedir(dir);
}

// Removes, once for each store and process, the temporary files beside it
// that writers killed while they wrote it left.
void removeLeftoversOf(const QByteArray &path)
{
    if (firstLookForLeftovers(path)) {
        removeLeftovers(path);
        removeEarlierLeftovers(path);
    }
}

void load(Registry &r, const QString &file, const FileIdentity &id)
{
    removeLeftoversOf(QFile::encodeName(file));
    r.tree = Tree();
    r.damaged = false;
    if (id.exists) {
        // A pipe or a device might never end, and a huge file would hold
        // the program up: neither is read.
        bool ok = id.regular && id.size <= kMaxFileSize;
        if (ok) {
            QFile f(file);
            const QByteArray bytes = f.open(QIODevice::ReadOnly) ? f.read(kMaxFileSize + 1) : QByteArray();
            Tree read;
            ok = f.isOpen() && bytes.size() <= kMaxFileSize && parse(bytes, read);
            if (ok)
                r.tree = std::move(read);
        }
        r.damaged = !ok;
    }
    addBaseline(r.tree);
    r.identity = id;
    r.loaded = true;
}

void refresh(Registry &r)
{
    // A batch or a snapshot works on what the file held when it began.
    if (r.loaded && (r.batches > 0 || r.snapshots > 0))
        return;
    const QString file = currentFile(r);
    const FileIdentity id = FileIdentity::of(file);
    if (!r.loaded || !(id == r.identity))
        load(r, file, id);
}

bool save(Registry &r, Tree &tree)
{
    const QByteArray bytes = serialize(tree);
    // A larger file would read back as damaged, and so as an empty registry.
    if (bytes.size() > kMaxFileSize)
        return false;
    const QString file = currentFile(r);
    if (!QDir().mkpath(QFileInfo(file).absolutePath()))
        return false;
    QByteArray target = QFile::encodeName(file);
    struct stat st;
    bool exists = false;
    if (!fileToReplace(&target, &st, &exists))
        return false;
    removeLeftoversOf(target);
    // Nothing is touched until the new file is whole on the disk: when it
    // cannot be written, for want of room or otherwise, the store stays.
    const QByteArray temp = temporaryFileOf(target);
    struct stat written;
    if (!writeTemporaryFile(temp, bytes, exists && S_ISREG(st.st_mode) ? &st : nullptr, true, &written))
        return false;
    if (r.damaged && r.identity.exists) {
        const QString damaged = QFile::decodeName(target);
        const QString kept = damaged + QStringLiteral(".damaged");
        QFile::remove(kept);
        QFile::rename(damaged, kept);
    }
    if (::rename(temp.constData(), target.constData()) != 0) {
        ::unlink(temp.constData());
        return false;
    }
    r.damaged = false;
    r.identity = FileIdentity::of(file);
    return true;
}

// Applies change to a copy of the registry and keeps the copy once the file
// holds it.  Inside a batch the change is made in place and the file is
// written when the batch ends.
template <typename Change>
int32_t changed(Registry &r, Change change)
{
    if (r.batches > 0) {
        const int32_t rc = change(r.tree);
        r.unsaved = r.unsaved || rc == ERROR_SUCCESS;
        return rc;
    }
    Tree next = r.tree;
    const int32_t rc = change(next);
    if (rc != ERROR_SUCCESS)
        return rc;
    if (!save(r, next))
        return ERROR_WRITE_FAULT;
    r.tree = std::move(next);
    return ERROR_SUCCESS;
}

// ---------------------------------------------------------------- handles

bool isRoot(HKEY key)
{
    return key >= HKEY_CLASSES_ROOT && key < HKEY_CLASSES_ROOT + RootCount;
}

// The key a handle stands for, and where it is now.
int32_t opened(Registry &r, HKEY key, OpenKey *out, Key **k = nullptr)
{
    if (isRoot(key)) {
        *out = {int(key - HKEY_CLASSES_ROOT), {}, KEY_ALL_ACCESS};
    } else {
        const auto it = r.handles.find(key);
        if (it == r.handles.end())
            return ERROR_INVALID_HANDLE;
        *out = it->second;
    }
    Key *found = find(r.tree, out->root, out->path);
    if (k)
        *k = found;
    return found ? ERROR_SUCCESS : ERROR_KEY_DELETED;
}

// The key a handle stands for, when the handle has the access needed.
int32_t openedWith(Registry &r, HKEY key, uint32_t access, OpenKey *out, Key **k)
{
    const int32_t rc = opened(r, key, out, k);
    if (rc != ERROR_SUCCESS)
        return rc;
    return (out->access & access) == access ? ERROR_SUCCESS : ERROR_ACCESS_DENIED;
}

HKEY newHandle(Registry &r, const OpenKey &key)
{
    while (r.handles.count(r.nextHandle)) {
        r.nextHandle += 4;
        if (r.nextHandle > kLastHandle)
            r.nextHandle = kFirstHandle;
    }
    const HKEY h = r.nextHandle;
    r.handles[h] = key;
    r.nextHandle = h + 4 > kLastHandle ? kFirstHandle : h + 4;
    return h;
}

// The store for one call: locked, and up to date with its file.
struct Session {
    Registry &r = registry();
    QMutexLocker<QMutex> lock{&r.mutex};
    Session() { refresh(r); }
};

// Runs body(registry, the open key, its parts below) for a handle and a sub
// path below it.
template <typename Body>
int32_t belowKey(HKEY key, const QString &subKey, Body body)
{
    const Session session;
    OpenKey base;
    int32_t rc = opened(session.r, key, &base);
    QStringList parts;
    if (rc == ERROR_SUCCESS)
        rc = splitSubKey(subKey, &parts);
    return rc == ERROR_SUCCESS ? body(session.r, base, parts) : rc;
}

// Runs body(registry, the open key, its key) for a handle that has the
// access needed.
template <typename Body>
int32_t onKey(HKEY key, uint32_t access, Body body)
{
    const Session session;
    OpenKey open;
    Key *k = nullptr;
    const int32_t rc = openedWith(session.r, key, access, &open, &k);
    return rc == ERROR_SUCCESS ? body(session.r, open, *k) : rc;
}

} // namespace

int32_t regOpenKeyEx(HKEY key, const QString &subKey, uint32_t access, HKEY *result)
{
    return belowKey(key, subKey, [&](Registry &r, const OpenKey &base, const QStringList &parts) {
        OpenKey target{base.root, base.path + parts, access};
        if (!find(r.tree, target.root, target.path))
            return ERROR_FILE_NOT_FOUND;
        *result = target.path.isEmpty() && isRoot(key) ? key : newHandle(r, target);
        return ERROR_SUCCESS;
    });
}

int32_t regOpenKey(HKEY key, const QString &subKey, HKEY *result)
{
    return regOpenKeyEx(key, subKey, KEY_ALL_ACCESS, result);
}

int32_t regCreateKey(HKEY key, const QString &subKey, HKEY *result)
{
    return belowKey(key, subKey, [&](Registry &r, const OpenKey &base, const QStringList &parts) {
        OpenKey target{base.root, base.path + parts, KEY_ALL_ACCESS};
        if (!find(r.tree, target.root, target.path)) {
            if (!(base.access & KEY_CREATE_SUB_KEY))
                return ERROR_ACCESS_DENIED;
            if (target.path.size() > MaxKeyDepth)
                return ERROR_INVALID_PARAMETER;
            const int32_t rc = changed(r, [&](Tree &tree) {
                makePath(tree, target.root, target.path);
                return ERROR_SUCCESS;
            });
            if (rc != ERROR_SUCCESS)
                return rc;
        }
        *result = target.path.isEmpty() && isRoot(key) ? key : newHandle(r, target);
        return ERROR_SUCCESS;
    });
}

int32_t regCloseKey(HKEY key)
{
    Registry &r = registry();
    QMutexLocker lock(&r.mutex);
    if (isRoot(key))
        return ERROR_SUCCESS;
    return r.handles.erase(key) ? ERROR_SUCCESS : ERROR_INVALID_HANDLE;
}

int32_t regDeleteKey(HKEY key, const QString &subKey)
{
    return belowKey(key, subKey, [&](Registry &r, const OpenKey &base, const QStringList &parts) {
        if (parts.isEmpty() && !(base.access & DELETE))
            return ERROR_ACCESS_DENIED;
        const QStringList path = base.path + parts;
        const Key *target = find(r.tree, base.root, path);
        if (!target)
            return ERROR_FILE_NOT_FOUND;
        if (path.isEmpty() || !target->subkeys.empty())
            return ERROR_ACCESS_DENIED;
        return changed(r, [&](Tree &tree) {
            Key *parent = find(tree, base.root, path.mid(0, path.size() - 1));
            removeSubkey(*parent, path.last());
            return ERROR_SUCCESS;
        });
    });
}

int32_t regDeleteValue(HKEY key, const QString &name)
{
    return onKey(key, KEY_SET_VALUE, [&](Registry &r, const OpenKey &open, Key &k) {
        const QString n = cString(name);
        if (!value(k, n))
            return ERROR_FILE_NOT_FOUND;
        return changed(r, [&](Tree &tree) {
            Key *target = find(tree, open.root, open.path);
            removeValue(*target, n);
            return ERROR_SUCCESS;
        });
    });
}

int32_t regSetValueEx(HKEY key, const QString &name, uint32_t type, const QByteArray &data)
{
    return onKey(key, KEY_SET_VALUE, [&](Registry &r, const OpenKey &open, Key &) {
        const QString n = cString(name);
        if (n.size() > kMaxValueNameLength)
            return ERROR_INVALID_PARAMETER;
        return changed(r, [&](Tree &tree) {
            Key *target = find(tree, open.root, open.path);
            if (Value *v = value(*target, n)) {
                v->type = type;
                v->data = data;
            } else {
                addValue(*target, {n, type, data});
            }
            return ERROR_SUCCESS;
        });
    });
}

int32_t regQueryValueEx(HKEY key, const QString &name, uint32_t *type, char *data, uint32_t *size)
{
    return onKey(key, KEY_QUERY_VALUE, [&](Registry &, const OpenKey &, Key &k) {
        const Value *v = value(k, cString(name));
        if (!v)
            return ERROR_FILE_NOT_FOUND;
        if (data && !size)
            return ERROR_INVALID_PARAMETER;
        const auto needed = uint32_t(v->data.size());
        if (data && *size < needed) {
            *size = needed;
            return ERROR_MORE_DATA;
        }
        if (data && needed)
            std::memcpy(data, v->data.constData(), needed);
        if (size)
            *size = needed;
        if (type)
            *type = v->type;
        return ERROR_SUCCESS;
    });
}

int32_t regEnumKeyEx(HKEY key, uint32_t index, QString *name)
{
    return onKey(key, KEY_ENUMERATE_SUB_KEYS, [&](Registry &, const OpenKey &, Key &k) {
        if (index >= k.subkeys.size())
            return ERROR_NO_MORE_ITEMS;
        if (name)
            *name = k.subkeys[size_t(alphabetical(k)[index])].name;
        return ERROR_SUCCESS;
    });
}

int32_t regEnumValue(HKEY key, uint32_t index, QString *name, uint32_t *type, QByteArray *data)
{
    return onKey(key, KEY_QUERY_VALUE, [&](Registry &, const OpenKey &, Key &k) {
        const std::vector<Value> &values = liveValues(k);
        if (index >= values.size())
            return ERROR_NO_MORE_ITEMS;
        const Value &v = values[index];
        if (name)
            *name = v.name;
        if (type)
            *type = v.type;
        if (data)
            *data = v.data;
        return ERROR_SUCCESS;
    });
}

RegistryBatch::RegistryBatch()
{
    const Session session;
    ++session.r.batches;
    undoneBefore_ = session.r.undone;
}

RegistryBatch::~RegistryBatch()
{
    commit();
}

bool RegistryBatch::commit()
{
    if (ended_)
        return written_;
    ended_ = true;
    Registry &r = registry();
    QMutexLocker lock(&r.mutex);
    --r.batches;
    // Also an inner batch writes what is pending: it cannot count on the
    // outer one to write its changes later.
    if (r.unsaved) {
        r.unsaved = false;
        if (!save(r, r.tree)) {
            // None of it reached the file: back to what the file holds.
            const QString file = currentFile(r);
            load(r, file, FileIdentity::of(file));
            ++r.undone;
        }
    }
    written_ = r.undone == undoneBefore_;
    return written_;
}

RegistrySnapshot::RegistrySnapshot()
{
    const Session session;
    ++session.r.snapshots;
}

RegistrySnapshot::~RegistrySnapshot()
{
    Registry &r = registry();
    QMutexLocker lock(&r.mutex);
    --r.snapshots;
}

QString registryFile()
{
    Registry &r = registry();
    QMutexLocker lock(&r.mutex);
    return currentFile(r);
}

void setRegistryFile(const QString &path)
{
    Registry &r = registry();
    QMutexLocker lock(&r.mutex);
    r.explicitPath = path;
    r.loaded = false;
}

int registryOpenHandles()
{
    Registry &r = registry();
    QMutexLocker lock(&r.mutex);
    return int(r.handles.size());
}

int hexDigit(char16_t c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    return -1;
}

} // namespace platform
