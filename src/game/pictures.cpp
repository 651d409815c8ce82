/*
 * Reads pictures by name from the :/pictures resources, and builds the application icon from its
 * 16, 32 and 48 pixel files.
 */
#include "game/pictures.h"

namespace game {

platform::Picture loadPicture(const QString &name)
{
    return platform::Picture::load(QStringLiteral(":/pictures/%1.png").arg(name));
}

QIcon applicationIcon()
{
    QIcon icon;
    for (int size : {16, 32, 48})
        icon.addFile(QStringLiteral(":/pictures/icon%1.png").arg(size), QSize(size, size));
    return icon;
}

} // namespace game
