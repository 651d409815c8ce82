// Each picture the game carries, drawn from scratch.
#pragma once

#include <QImage>

// The game window's background and the pieces laid over it.
QImage drawGameWindow();
QImage drawGiveUpButton();
QImage drawWaitCaption();
QImage drawSelectionMarker();
QImage drawSolvedMark();

// True for the pixels of the game window that lie outside its rounded outline.
bool isOutsideGameWindow(int x, int y);

QImage drawSplash();

QImage drawDownArrow();
QImage drawDirectionArrows();
QImage drawHandPointer();
QImage drawIcon(int size);
