/*
 * Prepares the whole-file replacement that callers finish: new bytes go into a temporary file
 * beside the target, named after the file and this process's id, and are optionally flushed, along
 * with the folder. processId caches that id and refreshes it in a forked child, so both
 * temporaryFileOf and removeLeftovers see the right one. firstLookForLeftovers, under a mutex,
 * tells a caller when to sweep a path's folder, and removeLeftovers then deletes the temporary
 * files of processes that no longer exist.
 */
#include "platform/file_replacement.h"

#include <QMutex>
#include <QMutexLocker>
#include <QSet>

#include <cerrno>
#include <climits>
#include <cstdlib>

#include <dirent.h>
#include <fcntl.h>
#include <pthread.h>
#include <signal.h>
#include <unistd.h>

namespace platform {
namespace {

// Bound on remembered paths: past it the set is emptied, so a path may be swept again, which costs
// only one more folder read.
constexpr int kMaxSweptFiles = 256;

bool writeAll(int fd, const QByteArray &bytes)
{
    qsizetype done = 0;
    // A write may take only part of the bytes, so the loop goes on from where it stopped; an
    // interrupted call is retried, and a zero count fails rather than looping for ever.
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

// ".name.<process id>.tmp"
QByteArray temporaryName(const QByteArray &name, pid_t process)
{
    // For example, name "a.ini" and process 42 give ".a.ini.42.tmp".
    return '.' + name + '.' + QByteArray::number(qint64(process)) + ".tmp";
}

} // namespace

// getpid() is a system call, and a temporary file name needs it on every write.
pid_t processId()
{
    // A function static is set up once even with several threads; the fork handler gives the child
    // its own id, so its temporary names differ from the parent's.
    static pid_t id = [] {
        ::pthread_atfork(nullptr, nullptr, [] { id = ::getpid(); });
        return ::getpid();
    }();
    return id;
}

bool fileToReplace(QByteArray *path, struct stat *st, bool *exists)
{
    *exists = ::lstat(path->constData(), st) == 0;
    if (*exists && S_ISLNK(st->st_mode)) {
        // Write through the link, so that it stays a link.
        char resolved[PATH_MAX];
        // realpath follows the whole chain of links, so the path becomes the final file and not
        // the next link.
        if (!::realpath(path->constData(), resolved))
            return false;
        *path = resolved;
        *exists = ::stat(path->constData(), st) == 0;
    }
    // A missing file, ENOENT from lstat or stat, is no error, since the write creates it; errno
    // still holds the code of the call that failed.
    return *exists || errno == ENOENT;
}

QByteArray folderOf(const QByteArray &path)
{
    const qsizetype slash = path.lastIndexOf('/');
    // "a.ini" gives ".", "/a.ini" gives "/", and "x/a.ini" gives "x".
    return slash < 0 ? QByteArray(".") : slash == 0 ? QByteArray("/") : path.left(slash);
}

QByteArray temporaryFileOf(const QByteArray &path)
{
    const qsizetype slash = path.lastIndexOf('/');
    // With no slash, left(0) is empty and the whole path is the name.
    return path.left(slash + 1) + temporaryName(path.mid(slash + 1), processId());
}

bool writeTemporaryFile(const QByteArray &temp, const QByteArray &bytes, const struct stat *keepModeOf,
                        bool sync, struct stat *written)
{
    // O_NOFOLLOW makes open fail on a symbolic link at the temporary name instead of writing
    // through it; O_TRUNC empties a file left under the same name.
    const int fd = ::open(temp.constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOFOLLOW, 0666);
    if (fd < 0)
        return false;
    bool ok = writeAll(fd, bytes) && ::fstat(fd, written) == 0;
    // Only the permission bits are compared and copied; the file type bits stay as fstat gave
    // them.
    if (ok && keepModeOf && (written->st_mode & 07777) != (keepModeOf->st_mode & 07777)) {
        ok = ::fchmod(fd, keepModeOf->st_mode & 07777) == 0;
        // fstat ran before fchmod, so the reported mode is patched to what was set.
        written->st_mode = (written->st_mode & ~07777) | (keepModeOf->st_mode & 07777);
    }
    // On a file system that allocates late, a full disk shows only here.
    if (sync)
        ok = ok && ::fsync(fd) == 0;
    // close always runs, even after a failure, and its own error fails the write too.
    ok = ::close(fd) == 0 && ok;
    if (!ok)
        ::unlink(temp.constData());
    return ok;
}

bool syncFolder(const QByteArray &folder)
{
    const int fd = ::open(folder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return false;
    // EINVAL is what fsync gives on a folder it cannot flush, which the header counts as no
    // failure.
    const bool ok = ::fsync(fd) == 0 || errno == EINVAL;
    ::close(fd);
    return ok;
}

bool firstLookForLeftovers(const QByteArray &path)
{
    static QMutex mutex;
    static QSet<QByteArray> swept;
    static pid_t sweptBy = 0;
    QMutexLocker lock(&mutex);
    // A different id means this is a forked child, which must look again; a full set is dropped to
    // keep memory bounded.
    if (sweptBy != processId() || swept.size() >= kMaxSweptFiles) {
        swept.clear();
        sweptBy = processId();
    }
    if (swept.contains(path))
        return false;
    swept.insert(path);
    return true;
}

// Other programs' files in the folder are not looked at: only names of the
// form ".name.<process id>.tmp" count, and only regular files are removed.
void removeLeftovers(const QByteArray &path)
{
    const qsizetype slash = path.lastIndexOf('/');
    const QByteArray prefix = '.' + path.mid(slash + 1) + '.';
    DIR *dir = ::opendir(folderOf(path).constData());
    if (!dir)
        return;
    while (const dirent *entry = ::readdir(dir)) {
        const QByteArrayView entryName(entry->d_name);
        if (entryName.size() < prefix.size() + 4 || !entryName.startsWith(prefix) || !entryName.endsWith(".tmp"))
            continue;
        // The text between the prefix and ".tmp", which must be all digits.
        const QByteArrayView digits = entryName.sliced(prefix.size()).chopped(4);
        qint64 process = digits.isEmpty() ? -1 : 0;
        for (char d : digits) {
            // Stopping once the number passes INT_MAX keeps process times 10 plus 9 inside qint64.
            if (d < '0' || d > '9' || process > INT_MAX) {
                process = -1;
                break;
            }
            process = process * 10 + (d - '0');
        }
        // This process's own file is skipped, since it may be in the middle of a write.
        if (process <= 0 || process > INT_MAX || pid_t(process) == processId())
            continue;
        // Signal 0 only checks for the process: EPERM means it exists under another user, so only
        // ESRCH counts as gone.
        if (::kill(pid_t(process), 0) == 0 || errno != ESRCH)
            continue; // still running, or not ours to know
        struct stat st;
        // Checked without following links, so only a regular file is removed, never a link or a
        // folder.
        if (::fstatat(::dirfd(dir), entry->d_name, &st, AT_SYMLINK_NOFOLLOW) == 0 && S_ISREG(st.st_mode))
            ::unlinkat(::dirfd(dir), entry->d_name, 0);
    }
    ::closedir(dir);
}

} // namespace platform
