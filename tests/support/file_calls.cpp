/*
 * Puts fsync, opendir, rename, renameat2, unlink and write of C linkage in front of the C
 * library's, reaching the real functions through dlsym with RTLD_NEXT. All of them except opendir
 * run the shared kill countdown. fsync, rename and renameat2 also record their path while
 * recording is on, and fsync can be made to fail for one chosen path. The recorded list and the
 * failing path are shared across threads under one mutex, while the countdown and the opendir
 * count are atomics.
 */
#include "support/file_calls.h"

#include <QMutex>
#include <QMutexLocker>

#include <atomic>
#include <cerrno>
#include <climits>
#include <utility>

#include <dirent.h>
#include <dlfcn.h>
#include <signal.h>
#include <stdio.h>
#include <unistd.h>

namespace file_calls {
namespace {

QMutex mutex;
bool recording = false;
QList<Call> calls;
// A value of -1 turns the countdown off.
std::atomic<long> callsLeft{-1};
QByteArray failingFsync;
std::atomic<long> opendirCalls{0};

template <typename F>
F real(const char *name)
{
    // RTLD_NEXT finds the next definition after this object, which is the library function these
    // wrappers replace.
    return reinterpret_cast<F>(::dlsym(RTLD_NEXT, name));
}

void countDown()
{
    // fetch_sub returns the old value. After killBeforeCall(3) sets 2, the calls see 2, 1 and then
    // 0, so the third call raises SIGKILL before it does anything.
    if (callsLeft.load(std::memory_order_relaxed) >= 0 && callsLeft.fetch_sub(1) == 0)
        ::raise(SIGKILL);
}

void note(const char *name, const QByteArray &path)
{
    QMutexLocker lock(&mutex);
    if (recording)
        calls.append({name, path});
}

QByteArray pathOf(int fd)
{
    char path[PATH_MAX];
    // readlink does not end the name with a zero, so the byte count it returns sets the length.
    // When the call fails, the path is empty.
    const ssize_t size = ::readlink(QByteArray("/proc/self/fd/" + QByteArray::number(fd)).constData(), path,
                                    sizeof path);
    return size > 0 ? QByteArray(path, size) : QByteArray();
}

} // namespace

void startRecording()
{
    QMutexLocker lock(&mutex);
    calls.clear();
    recording = true;
}

QList<Call> stopRecording()
{
    QMutexLocker lock(&mutex);
    recording = false;
    return std::exchange(calls, {});
}

// The value is set one lower so that the n-th call is the one that reads zero.
void killBeforeCall(long n) { callsLeft = n - 1; }

long foldersOpened() { return opendirCalls; }

void failFsyncOf(const QByteArray &path)
{
    QMutexLocker lock(&mutex);
    failingFsync = path;
}

} // namespace file_calls

using namespace file_calls;

extern "C" {

ssize_t write(int fd, const void *data, size_t size)
{
    static const auto call = real<ssize_t (*)(int, const void *, size_t)>("write");
    countDown();
    return call(fd, data, size);
}

int fsync(int fd)
{
    static const auto call = real<int (*)(int)>("fsync");
    countDown();
    // The path is found before taking the lock, because note takes the same mutex.
    const QByteArray path = pathOf(fd);
    note("fsync", path);
    {
        QMutexLocker lock(&mutex);
        // The failure returns before the real fsync, so nothing is flushed. An empty failingFsync
        // never matches.
        if (!failingFsync.isEmpty() && path == failingFsync) {
            errno = EIO;
            return -1;
        }
    }
    return call(fd);
}

DIR *opendir(const char *path)
{
    static const auto call = real<DIR *(*)(const char *)>("opendir");
    // opendir only counts. It neither runs the countdown nor records anything.
    ++opendirCalls;
    return call(path);
}

int rename(const char *from, const char *to) noexcept
{
    static const auto call = real<int (*)(const char *, const char *)>("rename");
    countDown();
    note("rename", to);
    return call(from, to);
}

int renameat2(int fromFolder, const char *from, int toFolder, const char *to, unsigned int flags) noexcept
{
    static const auto call = real<int (*)(int, const char *, int, const char *, unsigned int)>("renameat2");
    countDown();
    note("renameat2", to);
    return call(fromFolder, from, toFolder, to, flags);
}

int unlink(const char *path) noexcept
{
    static const auto call = real<int (*)(const char *)>("unlink");
    countDown();
    return call(path);
}

} // extern "C"
