// Colours, fonts and the pieces that several pictures share.
#pragma once

#include <QColor>
#include <QFont>
#include <QImage>
#include <QPointF>
#include <QRect>
#include <QSize>
#include <QString>

#include <functional>

class QPainter;

namespace palette {
inline const QColor playBlue{0, 130, 198};
inline const QColor gold{222, 199, 24};
inline const QColor frameGrey{192, 192, 192};
inline const QColor titleBlue{0, 40, 110};
// The one-pixel line around the panel under a window's title.
inline const QColor panelEdge{0, 34, 92};
inline const QColor markerBlue{0, 82, 177};
inline const QColor clueCyan{191, 255, 255};
// The windows are cut to their outline along pixels of exactly this colour.
inline const QColor cutRed{255, 0, 0};
}  // namespace palette

QFont sansFont(int pixelSize, bool bold);

// The skinned windows have small rounded corners: true for the pixels of a
// picture of that size that lie outside its outline.
bool isOutsideOutline(QSize picture, int x, int y);

// Paints the pixels outside the outline pure red and the raised grey edge
// that follows the outline pixel by pixel over the picture's border.
void drawOutline(QImage& image);

// The dark-blue band along the top of a skinned window, under its title.
void drawTitleBand(QPainter& painter, const QRect& band);

// A small round grey button on a window's frame, `glyph` drawn in its
// middle with a dark pen.
void drawRoundButton(QPainter& painter, QPointF centre,
                     const std::function<void(QPointF)>& glyph);
// The round button with an X that closes a skinned window.
void drawCloseButton(QPainter& painter, QPointF centre);

// A fully opaque RGB picture filled with one colour.
QImage solidPicture(int width, int height, const QColor& fill);

// The gold push button of the game window's menu, caption in black.
void drawGoldButton(QPainter& painter, const QRect& box, const QString& caption);

// A small gold plate (the word-number tiles and the clock) with a raised edge.
void drawGoldTile(QPainter& painter, const QRect& box, const QColor& background);

// One capital letter in the painter's font, centred on its cap height so
// that a descender (the tail of a Q) does not lift it.
void drawCentredLetter(QPainter& painter, const QRectF& box, QChar letter);

// The mini crossword that stands for the program: a few white cells with
// letters and their shadows, as the game draws its grid.
void drawCrosswordMotif(QPainter& painter, QPoint origin, int cell);
