#include "game/dialogs/menu_dialogs.h"

namespace game {

// The saved games and the ranking come later; until then these open nothing.
void showLoadDialog() {}
void showSaveDialog() {}
void showRankingDialog() {}

} // namespace game
