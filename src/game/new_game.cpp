#include "game/form1.h"

namespace game {

// Building a new puzzle comes with the generator; until then the board stays
// empty.
void Form1::NovoJogo() {}

} // namespace game
