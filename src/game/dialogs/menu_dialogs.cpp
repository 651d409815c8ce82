#include "game/dialogs/menu_dialogs.h"

namespace game {

// The saved games come later; until then these open nothing.
void showLoadDialog() {}
void showSaveDialog() {}

} // namespace game
