#include "services/temporary_folder.h"

#include "services/registry_access.h"

#include <QDir>
#include <QFileInfo>

namespace services {

namespace {

bool isFolder(const QString &path)
{
    return !path.isEmpty() && QFileInfo(path).isDir();
}

} // namespace

QString PastaTemporaria()
{
    QString p = qEnvironmentVariable("TEMP");
    if (!isFolder(p))
        p = AcessoRegistro().ReadString(
            QStringLiteral("HKCU\\Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\Shell Folders"),
            QStringLiteral("Cache"), QString(), false, false);
    // Scratch files never go to the root folder.
    if (!isFolder(p))
        p = QDir::tempPath();
    if (!p.endsWith(QLatin1Char('/')))
        p += QLatin1Char('/');
    return p;
}

} // namespace services
