#pragma once
// The folder that holds the program file, found from the file the process
// runs, whatever the bytes of its name.

#include <QByteArray>
#include <QString>

namespace platform {

// The folder of the running program file. When its name is not text (bytes
// that are not UTF-8), a path through a handle of the folder that the process
// keeps open, "/proc/self/fd/<n>", through which its files open, read and
// write as through the real path; that one handle serves every call.
QString programFolder();

// The folder of the program file at program, both as the file system spells
// them.
QByteArray folderOfProgram(const QByteArray &program);

} // namespace platform
