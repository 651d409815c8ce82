#pragma once
// The pictures compiled into the program.

#include "platform/picture.h"

#include <QIcon>

namespace game {

// A picture by its name, such as "form1".
platform::Picture loadPicture(const QString &name);

// The application icon in all its sizes.
QIcon applicationIcon();

} // namespace game
