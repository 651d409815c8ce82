#pragma once
// "save.ini": ten slots of saved games, the sections "jogo1" to "jogo10".

#include <QString>

namespace game {

constexpr int MaxLocais = 10;
inline const QString ArquivoJogos = QStringLiteral("save.ini");

QString savedGamesFile();
QString slotSection(int n);

// The saved time as written, with the decimal sign of any locale.
bool parseSavedTime(const QString &text, double &seconds);

// Whether slot n holds a game that can be rebuilt: 26 items that lie on
// the grid, at least one of them unsolved, and a time.
bool slotCanBeLoaded(int n);

} // namespace game
