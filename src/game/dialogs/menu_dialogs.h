#pragma once
// The dialogs the game window's menu opens, each modal and without owner.

namespace game {

void showLoadDialog();    // "Abrir"
void showSaveDialog();    // "Salvar"
void showRankingDialog(); // "Ranking"

} // namespace game
