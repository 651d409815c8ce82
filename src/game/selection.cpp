#include "game/form1.h"

namespace game {

// Selecting a word comes with the play itself.
void Form1::Lbt_Click(int) {}

} // namespace game
