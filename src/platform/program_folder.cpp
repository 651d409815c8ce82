#include "platform/program_folder.h"

#include <QCoreApplication>
#include <QFile>

#include <climits>

#include <fcntl.h>
#include <unistd.h>

namespace platform {

QString programFolder()
{
    char path[PATH_MAX];
    const ssize_t size = ::readlink("/proc/self/exe", path, sizeof path);
    if (size <= 0 || size >= ssize_t(sizeof path))
        return QCoreApplication::applicationDirPath();
    const QByteArray folder = folderOfProgram(QByteArray(path, size));
    const QString text = QFile::decodeName(folder);
    if (QFile::encodeName(text) == folder)
        return text;

    // The program's folder is the same for as long as it runs: one handle,
    // opened at the first call, is kept for the whole process.
    static const QString handle = [&] {
        const int fd = ::open(folder.constData(), O_PATH | O_DIRECTORY | O_CLOEXEC);
        return fd < 0 ? text : QStringLiteral("/proc/self/fd/%1").arg(fd);
    }();
    return handle;
}

QByteArray folderOfProgram(const QByteArray &program)
{
    const qsizetype slash = program.lastIndexOf('/');
    return slash <= 0 ? QByteArray("/") : program.left(slash);
}

} // namespace platform
