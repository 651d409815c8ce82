#pragma once
// Files replaced whole in one step: the new content goes into a temporary
// file beside the old one, ".<name>.<process id>.tmp", which then takes the
// old one's place.  A program killed meanwhile leaves the old file whole and
// its temporary file behind; a later process removes the temporary files of
// processes that are gone.

#include <QByteArray>

#include <sys/stat.h>
#include <sys/types.h>

namespace platform {

// This process's id, without a system call each time; a forked child has
// its own.
pid_t processId();

// The file that a write of path replaces: path itself, or the file it links
// to.  *exists tells whether there is one, and *st is then its stat().  False
// when the link cannot be followed or the path cannot be looked at.
bool fileToReplace(QByteArray *path, struct stat *st, bool *exists);

// The folder of the file at path.
QByteArray folderOf(const QByteArray &path);

// The temporary file that this process writes the file at path through.
QByteArray temporaryFileOf(const QByteArray &path);

// Writes bytes into the file at temp, created or emptied, with the
// permissions of keepModeOf when given (else those it is created with: 0666
// less the umask), and puts it on the disk when sync.  On success *written is
// its stat().  False when any step fails, the disk running full among them;
// a file that was created is then removed.
bool writeTemporaryFile(const QByteArray &temp, const QByteArray &bytes, const struct stat *keepModeOf,
                        bool sync, struct stat *written);

// Puts the names in folder on the disk.  A file system that cannot flush a
// folder at all has nothing more to offer than the file's own flush: that is
// no failure.
bool syncFolder(const QByteArray &folder);

// Whether this process has yet to look for leftover temporary files of the
// file at path: true the first time it asks, since a process that is gone
// stays gone.  A forked child is a new process and looks again.
bool firstLookForLeftovers(const QByteArray &path);

// Removes the temporary files that writes of the file at path left beside it
// when their process was killed: those of processes that are gone, and
// nothing else.
void removeLeftovers(const QByteArray &path);

} // namespace platform
