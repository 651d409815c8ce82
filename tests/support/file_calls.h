#pragma once
// The program's calls to the file system that replace and flush files,
// watched: a test program that uses this file has its own fsync, opendir,
// rename, renameat2, unlink and write, which take the place of the C
// library's for the whole program and pass each call on to it.

#include <QByteArray>
#include <QList>

namespace file_calls {

struct Call {
    QByteArray name; // "fsync", "rename", "renameat2"
    QByteArray path; // the file flushed, or the name a file was moved to
};

// Notes the calls of fsync, rename and renameat2 from now on.
void startRecording();
// The calls noted since startRecording(); recording stops.
QList<Call> stopRecording();

// Kills the process (SIGKILL) just before its n-th call from now to write,
// fsync, rename, renameat2 or unlink: for a writer in a forked child.
void killBeforeCall(long n);

// How many times the process has opened a folder to read it.
long foldersOpened();

// Makes fsync of the file or folder at path fail with EIO from now on; an
// empty path ends that.
void failFsyncOf(const QByteArray &path);

} // namespace file_calls
