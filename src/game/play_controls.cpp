#include "game/form1.h"

namespace game {

// The clock, the help, giving up and the restart come with the play itself;
// until then the first two menu buttons only click.
void Form1::NewGameOrGiveUp() {}
void Form1::Restart() {}

} // namespace game
