#pragma once
// The folder that holds the program file, found from the file the process
// runs, whatever the bytes of its name.

#include <QByteArray>
#include <QString>

namespace platform {

// The folder of the running program file.
QString programFolder();

// The folder of the program file at program (its path as the file system
// spells it). A folder whose name is not text gets a path through a handle
// of the folder that the process keeps open, "/proc/self/fd/<n>", through
// which its files open, read and write as through the real path.
QString folderOfProgram(const QByteArray &program);

} // namespace platform
