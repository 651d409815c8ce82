/*
 * Helpers shared by the picture drawers. isOutsideOutline defines the cut corners of every skinned
 * window; drawOutline paints that shape pixel by pixel, and the checker in draw_pictures.cpp tests
 * against the same function, so the two cannot drift apart. ringAt measures each pixel's distance
 * from the cut edge to choose the dark line and the two bevel rings. The gold button, gold tile,
 * round frame buttons and crossword motif are painted through a QPainter, and each helper that
 * changes the pen, brush, font or hints saves and restores the painter around its work.
 */
#include "drawing.h"

#include <QFontMetricsF>
#include <QLinearGradient>
#include <QPainter>
#include <QPen>
#include <QRadialGradient>
#include <QRegion>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>

namespace {
// The three gold gradient stops shared by drawGoldButton and drawGoldTile, with palette::gold as
// the middle stop.
const QColor goldLight{248, 234, 128};
const QColor goldDark{200, 176, 12};
const QColor goldEdge{124, 98, 0};

// Pixels cut from each corner, row by row from the picture's edge inwards.
constexpr std::array topCut{4, 2, 1, 1};
// The bottom corners are cut one row deeper than the top ones. For example, the bottom row loses 4
// pixels at each end, the next two rows 2, and the two after that 1.
constexpr std::array bottomCut{4, 2, 2, 1, 1};

// Ring 1 is this dark line, ring 2 the strong bevel pair and ring 3 the softer pair.
const QColor outlineDark{72, 72, 72};
const QColor bevelLight{248, 248, 248};
const QColor bevelShadow{128, 128, 128};
const QColor bevelSoftLight{224, 224, 224};
const QColor bevelSoftShadow{160, 160, 160};

// Interpolates each channel linearly and rounds to nearest, and the result is opaque. For example,
// goldEdge red 124 mixed into playBlue red 0 at 0.6 gives 124 - 74.4 + 0.5, which truncates to 50.
QColor mix(const QColor& a, const QColor& b, double amountOfB)
{
    const auto channel = [amountOfB](int x, int y) {
        return static_cast<int>(x + (y - x) * amountOfB + 0.5);
    };
    return QColor(channel(a.red(), b.red()), channel(a.green(), b.green()),
                  channel(a.blue(), b.blue()));
}
}  // namespace

// Full hinting snaps glyphs to whole pixels. If the family is missing, Qt substitutes another,
// which draw_pictures only warns about.
QFont sansFont(int pixelSize, bool bold)
{
    QFont font(QStringLiteral("Liberation Sans"));
    font.setPixelSize(pixelSize);
    font.setBold(bold);
    font.setHintingPreference(QFont::PreferFullHinting);
    return font;
}

namespace {
// Also false beyond the picture's edge, so ringAt treats what lies past the border as outside.
bool insideOutline(QSize picture, int x, int y)
{
    return x >= 0 && y >= 0 && x < picture.width() && y < picture.height() &&
           !isOutsideOutline(picture, x, y);
}

// Distance in 4-neighbour steps from the outside, 0 outside, capped at 4.
int ringAt(QSize picture, int x, int y)
{
    // Outside pixels get ring 0, and drawOutline paints them red before it ever asks.
    if (!insideOutline(picture, x, y))
        return 0;
    // Each pass tests the diamond of points exactly `ring` steps away, both x+dx and x-dx for
    // every dy, and the first pass that reaches an outside point gives the distance. For example,
    // (10, 2) stays inside for rings 1 and 2 but reaches (10, -1) at ring 3.
    for (int ring = 1; ring < 4; ++ring) {
        for (int dy = -ring; dy <= ring; ++dy) {
            const int dx = ring - std::abs(dy);
            if (!insideOutline(picture, x + dx, y + dy) || !insideOutline(picture, x - dx, y + dy))
                return ring;
        }
    }
    return 4;
}
}  // namespace

// Rows near the top read topCut and rows near the bottom read bottomCut; the same count is removed
// from both the left and right ends. For example, in a picture 499 high, row 498 is bottom index
// 0, so a cut of 4 makes x < 4 and x >= width - 4 outside.
bool isOutsideOutline(QSize picture, int x, int y)
{
    int cut = 0;
    if (y < static_cast<int>(topCut.size()))
        cut = topCut[y];
    else if (picture.height() - 1 - y < static_cast<int>(bottomCut.size()))
        cut = bottomCut[picture.height() - 1 - y];
    return x < cut || x >= picture.width() - cut;
}

// A dark outline, then two rings lit from the top left.
void drawOutline(QImage& image)
{
    const QSize size = image.size();
    // Lit where the nearer edge is the top or the left one.
    const auto litFromTopLeft = [size](int x, int y) {
        // Ties count as shadow, so a pixel equally near the left and bottom edges, such as (1,
        // 497) in a 652 x 499 picture, is shaded.
        return std::min(x, y) < std::min(size.width() - 1 - x, size.height() - 1 - y);
    };
    for (int y = 0; y < size.height(); ++y) {
        for (int x = 0; x < size.width(); ++x) {
            // The image is written directly, overwriting whatever was painted there, so callers
            // must end their QPainter before calling. Pixels of ring 4 and deeper are left
            // untouched, so only a three-pixel border replaces earlier drawing.
            if (isOutsideOutline(size, x, y)) {
                image.setPixelColor(x, y, palette::cutRed);
                continue;
            }
            const int ring = ringAt(size, x, y);
            if (ring == 1)
                image.setPixelColor(x, y, outlineDark);
            else if (ring == 2)
                image.setPixelColor(x, y, litFromTopLeft(x, y) ? bevelLight : bevelShadow);
            else if (ring == 3)
                image.setPixelColor(x, y, litFromTopLeft(x, y) ? bevelSoftLight : bevelSoftShadow);
        }
    }
}

void drawTitleBand(QPainter& painter, const QRect& band)
{
    QLinearGradient strip(band.topLeft(), band.bottomLeft());
    strip.setColorAt(0.0, QColor(0, 56, 140));
    strip.setColorAt(1.0, QColor(0, 32, 94));
    painter.fillRect(band, strip);
}

void drawRoundButton(QPainter& painter, QPointF centre,
                     const std::function<void(QPointF)>& glyph)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    // Offsetting the gradient's centre up and left makes the face lightest there, darkening
    // towards the lower right.
    QRadialGradient face(centre + QPointF(-2.5, -2.5), 10);
    face.setColorAt(0.0, QColor(255, 255, 255));
    face.setColorAt(0.6, QColor(212, 212, 212));
    face.setColorAt(1.0, QColor(150, 150, 150));
    painter.setBrush(face);
    painter.setPen(QPen(QColor(84, 84, 84), 1));
    painter.drawEllipse(centre, 6.5, 6.5);
    // The glyph pen is set, and the brush cleared, before the glyph runs, so a glyph only strokes
    // its shape.
    painter.setPen(QPen(QColor(30, 30, 30), 1.6, Qt::SolidLine, Qt::RoundCap));
    painter.setBrush(Qt::NoBrush);
    glyph(centre);
    painter.restore();
}

void drawCloseButton(QPainter& painter, QPointF centre)
{
    // Two diagonals reaching ±2.7 from the centre stay well inside the face of radius 6.5.
    drawRoundButton(painter, centre, [&](QPointF c) {
        painter.drawLine(c + QPointF(-2.7, -2.7), c + QPointF(2.7, 2.7));
        painter.drawLine(c + QPointF(-2.7, 2.7), c + QPointF(2.7, -2.7));
    });
}

QImage solidPicture(int width, int height, const QColor& fill)
{
    // RGB32 keeps every picture opaque. Skinned windows depend on pure red staying exact through
    // the later conversion.
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(fill);
    return image;
}

void drawGoldButton(QPainter& painter, const QRect& box, const QString& caption)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);

    // Half-pixel inset so that the one-pixel border lands on whole pixels.
    const QRectF outline = QRectF(box).adjusted(0.5, 0.5, -0.5, -0.5);
    QLinearGradient face(outline.topLeft(), outline.bottomLeft());
    face.setColorAt(0.0, goldLight);
    face.setColorAt(0.5, palette::gold);
    face.setColorAt(1.0, goldDark);
    painter.setPen(QPen(goldEdge, 1));
    painter.setBrush(face);
    painter.drawRoundedRect(outline, 4, 4);

    // A translucent highlight whose half-pixel y puts a one-pixel line on row top + 1. It starts 4
    // pixels in and ends 3 pixels in so that it stays clear of the rounded corners.
    painter.setPen(QPen(QColor(255, 252, 220, 190), 1));
    painter.drawLine(QPointF(box.left() + 4, box.top() + 1.5),
                     QPointF(box.right() - 3, box.top() + 1.5));

    painter.setFont(sansFont(13, true));
    painter.setPen(Qt::black);
    painter.drawText(box, Qt::AlignCenter, caption);
    painter.restore();
}

void drawGoldTile(QPainter& painter, const QRect& box, const QColor& background)
{
    painter.save();
    // Antialiasing is off so that the plate's edges fall on whole pixels.
    painter.setRenderHint(QPainter::Antialiasing, false);
    QLinearGradient face(box.topLeft(), box.bottomLeft());
    face.setColorAt(0.0, goldLight);
    face.setColorAt(0.5, palette::gold);
    face.setColorAt(1.0, goldDark);
    painter.fillRect(box, face);

    painter.setPen(goldEdge);
    painter.setBrush(Qt::NoBrush);
    // A one-pixel pen draws a rectangle one pixel wider and taller than its size, hence the -1. A
    // 20 x 18 box at (11, 449) is framed exactly from 11 to 30 and 449 to 466.
    painter.drawRect(box.adjusted(0, 0, -1, -1));
    painter.setPen(QColor(255, 250, 205));
    painter.drawLine(box.left() + 2, box.top() + 1, box.right() - 2, box.top() + 1);

    // Corners half way to the background: a hint of rounding.
    painter.setPen(mix(goldEdge, background, 0.6));
    // These points overwrite the edge colour already drawn at the four corners.
    for (const QPoint corner : {box.topLeft(), box.topRight(), box.bottomLeft(), box.bottomRight()})
        painter.drawPoint(corner);
    painter.restore();
}

void drawCentredLetter(QPainter& painter, const QRectF& box, QChar letter)
{
    const QFontMetricsF metrics(painter.font());
    const QString text(letter);
    // The ink box of the glyph itself, not its advance width, so that narrow and wide letters
    // centre alike.
    const QRectF ink = metrics.tightBoundingRect(text);
    // Both coordinates are rounded so that hinted glyphs start on whole pixels.
    const double x = std::round(box.center().x() - ink.center().x());
    // drawText's y is the baseline. Putting it half the cap height below the centre centres the
    // capital's body.
    const double y = std::round(box.center().y() + metrics.capHeight() / 2.0);
    painter.drawText(QPointF(x, y), text);
}

void drawCrosswordMotif(QPainter& painter, QPoint origin, int cell)
{
    struct Cell {
        int column;
        int row;
        char letter;
    };
    // CRUZ across, QUIZ down, crossing at the U.
    static constexpr Cell cells[] = {{2, 0, 'Q'}, {0, 1, 'C'}, {1, 1, 'R'}, {2, 1, 'U'},
                                     {3, 1, 'Z'}, {2, 2, 'I'}, {2, 3, 'Z'}};
    // Neighbouring cells share their border, as on the game's grid.
    const int step = cell - 1;
    // With a 20-pixel cell the step is 19, so column 2 starts 38 pixels right of the origin.
    const auto cellBox = [&](const Cell& c) {
        return QRect(origin.x() + c.column * step, origin.y() + c.row * step, cell, cell);
    };

    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, false);
    // One region, so that the overlapping shadows do not darken each other.
    QRegion shadow;
    for (const Cell& c : cells)
        shadow += cellBox(c).translated(3, 3);
    painter.setClipRegion(shadow);
    // With the clip set, one fill at alpha 90 covers the union once.
    painter.fillRect(shadow.boundingRect(), QColor(0, 0, 0, 90));
    painter.setClipping(false);
    // The white faces are drawn after the shadow, so the shadow shows only where it extends past
    // the cells, down and to the right.
    for (const Cell& c : cells) {
        const QRect box = cellBox(c);
        painter.fillRect(box, Qt::white);
        painter.setPen(QColor(0, 44, 96));
        painter.setBrush(Qt::NoBrush);
        painter.drawRect(box.adjusted(0, 0, -1, -1));
    }
    painter.setRenderHint(QPainter::TextAntialiasing);
    // The font is 5 pixels smaller than the cell, leaving room for the border.
    painter.setFont(sansFont(cell - 5, true));
    painter.setPen(palette::titleBlue);
    for (const Cell& c : cells)
        drawCentredLetter(painter, QRectF(cellBox(c)), QChar(c.letter));
    painter.restore();
}
