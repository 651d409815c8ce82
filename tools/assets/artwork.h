// Each picture the game carries, drawn from scratch.
#pragma once

#include <QImage>

// The game window's background and the pieces laid over it.
QImage drawGameWindow();
QImage drawGiveUpButton();
QImage drawWaitCaption();
QImage drawSelectionMarker();
QImage drawSolvedMark();

// The backgrounds of the dialogs: the ranking table, the name dialog shared by
// the player's name and the save's name, the save slots and the load slots.
QImage drawRankingDialog();
QImage drawNameDialog();
QImage drawSaveDialog();
QImage drawLoadDialog();

QImage drawSplash();

QImage drawDownArrow();
QImage drawDirectionArrows();
QImage drawHandPointer();
QImage drawIcon(int size);

// The About window: the maker's logo and the download control's icon.
QImage drawAboutLogo();
QImage drawDownloadIcon();
