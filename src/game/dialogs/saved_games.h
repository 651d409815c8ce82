#pragma once
// "save.ini": ten slots of saved games, the sections "jogo1" to "jogo10".

#include "game/game_data.h"

#include <QString>

#include <array>

namespace game {

constexpr int MaxLocais = 10;
inline const QString ArquivoJogos = QStringLiteral("save.ini");
// What the save and open dialogs show for an empty slot.
inline const QString SalvarAqui = QStringLiteral("Salvar aqui");
inline const QString Vazio = QStringLiteral("Vazio");

QString savedGamesFile();
QString slotSection(int n);

// The values slot n holds, as the file gives them (empty when missing):
// items 1 to MaxItens and the time.
struct SavedSlot {
    struct Item {
        QString Palavra, Dica, Ponto, Sentido, ItemResolvido;
    };
    std::array<Item, MaxItens + 1> itens;
    QString Tempo;
};
// Read from the file at one time.
SavedSlot readSlot(int n);

// The saved time as written, with the decimal sign of any locale.
bool parseSavedTime(const QString &text, double &seconds);
// The saved time as the game writes it: two decimals after the user's
// decimal comma, or after a point in every other locale.
QString formatSavedTime(double seconds);

// The name slot n is saved under: the typed name as the file gives it back
// (without outer blanks and enclosing quotes), or "Sem nome " and the slot
// number when that leaves nothing or the text of an empty slot.
QString savedName(int n, const QString &typed);

// Whether slot n holds a game that can be rebuilt: 26 items that lie on
// the grid, cross with equal letters and never overlap along their
// direction, at least one unsolved and each unsolved one made of letters a
// cell accepts and with a cell left to type, and a time.
bool slotCanBeLoaded(int n);

} // namespace game
