#include "platform/program_folder.h"

#include <QCoreApplication>
#include <QFile>
#include <QHash>
#include <QMutex>
#include <QMutexLocker>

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
    return folderOfProgram(QByteArray(path, size));
}

QString folderOfProgram(const QByteArray &program)
{
    const qsizetype slash = program.lastIndexOf('/');
    const QByteArray folder = slash <= 0 ? QByteArray("/") : program.left(slash);
    const QString text = QFile::decodeName(folder);
    if (QFile::encodeName(text) == folder)
        return text;

    // One handle for each such folder, open for as long as the process lives.
    static QMutex mutex;
    static QHash<QByteArray, QString> handles;
    QMutexLocker lock(&mutex);
    const auto known = handles.constFind(folder);
    if (known != handles.cend())
        return *known;
    const int fd = ::open(folder.constData(), O_PATH | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return text;
    const QString handle = QStringLiteral("/proc/self/fd/%1").arg(fd);
    handles.insert(folder, handle);
    return handle;
}

} // namespace platform
