#pragma once
// The folder for scratch files.

#include <QString>

namespace services {

// The folder named by TEMP, else the current user's "Cache" folder of the
// registry, else the system's temporary folder; always ending in "/".
QString PastaTemporaria();

} // namespace services
