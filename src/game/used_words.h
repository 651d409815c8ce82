#pragma once
// The words of the last twenty recorded puzzles, which new puzzles avoid:
// the file "jf.dat" in the data folder and its copy in memory.

#include <QString>

#include <array>
#include <cstdint>

namespace game {

// The last slot: 20 puzzles of 26 words.
constexpr int MaxJaUsadas = 520;
inline const QString ArquivoJaUsadas = QStringLiteral("jf.dat");

// Each word at the slot of its key in the file; empty slots are empty text.
extern std::array<QString, MaxJaUsadas + 1> JaUsadas;
// The number of non-empty slots found by the last reading.
extern int16_t TotalJaUsadas;

void CarregaJaUsadas();
// Records the current puzzle's words in slots 1 to 26, moving the earlier
// ones 26 slots up, and reads the list again.
void GravaJaUsadas();

} // namespace game
