/*
 * Draws small pictures: a down arrow, a right-and-down arrow pair, a hand pointer and an
 * application icon of any size. Both arrow pictures fill a shaft and a triangular head into a box
 * on solid cyan, and the right arrow is the down arrow turned. The hand is a vector outline plus
 * crease lines. Each is rendered to a coverage mask, then thresholded into a white fill with a
 * one-pixel black rim.
 */
#include "drawing.h"
#include "artwork.h"

#include <QPainter>
#include <QPainterPath>

namespace {
// A black arrow pointing down, centred in `box`, drawn pixel by pixel.
void drawDownArrowIn(QImage& image, const QRect& box, int shaftWidth)
{
    // Head rows are half the width rounded up. For drawDownArrow's 10x11 box this gives headRows
    // 5, shaftRows 6 and middle 5.5, so the shaft covers columns 4 to 7, head row 0 spans 1 to 10
    // and row 4 spans 5 to 6.
    const int headRows = (box.width() + 1) / 2;
    const int shaftRows = box.height() - headRows;
    const double middle = box.left() + (box.width() - 1) / 2.0;
    for (int row = 0; row < shaftRows; ++row)
        for (int x = 0; x < shaftWidth; ++x)
            image.setPixelColor(static_cast<int>(middle - (shaftWidth - 1) / 2.0) + x, box.top() + row,
                                Qt::black);
    for (int row = 0; row < headRows; ++row) {
        const int left = box.left() + row;
        const int right = box.right() - row;
        for (int x = left; x <= right; ++x)
            image.setPixelColor(x, box.top() + shaftRows + row, Qt::black);
    }
}
}  // namespace

QImage drawDownArrow()
{
    QImage image = solidPicture(12, 13, palette::clueCyan);
    drawDownArrowIn(image, QRect(1, 1, 10, 11), 4);
    return image;
}

QImage drawDirectionArrows()
{
    QImage down = solidPicture(14, 14, palette::clueCyan);
    drawDownArrowIn(down, QRect(2, 1, 10, 12), 4);
    // Rotating by -90 degrees turns the down arrow to point right; the square stays 14x14 and is
    // placed above the down arrow.
    const QImage right = down.transformed(QTransform().rotate(-90));

    QImage image = solidPicture(14, 28, palette::clueCyan);
    QPainter painter(&image);
    painter.drawImage(0, 0, right);
    painter.drawImage(0, 14, down);
    return image;
}

namespace {
// The hand's outline in its own frame: the index finger points up, its tip
// (a right-angled point) at the origin; the folded fingers lie to the right,
// the thumb to the left.  Turned by 45 degrees the finger points up-left
// with its tip in the picture's corner.
QPainterPath handShape()
{
    QPainterPath finger;
    finger.moveTo(-3.2, 3.2);
    finger.lineTo(-0.6, 0.6);
    finger.quadTo(0, 0, 0.6, 0.6);
    finger.lineTo(3.2, 3.2);
    finger.lineTo(3.2, 20);
    finger.lineTo(-3.2, 20);
    finger.closeSubpath();

    const auto rounded = [](const QRectF& box, double radius) {
        QPainterPath path;
        path.addRoundedRect(box, radius, radius);
        return path;
    };
    QPainterPath hand = finger.united(rounded(QRectF(-4, 16, 16.6, 11), 3.5));
    // Knuckles of the folded fingers, each a little lower than the last.
    hand = hand.united(rounded(QRectF(3.2, 12.5, 3.3, 8), 1.6));
    hand = hand.united(rounded(QRectF(6.5, 14, 3.2, 7.5), 1.6));
    hand = hand.united(rounded(QRectF(9.7, 15.5, 2.9, 7), 1.45));
    const QPainterPath thumb = rounded(QRectF(-9, 16.5, 6.8, 4.4), 2.2);
    // Turns the thumb by 35 degrees about the point (-2, 20).
    hand = hand.united(QTransform().translate(-2, 20).rotate(35).translate(2, -20).map(thumb));
    QPainterPath cuff;
    cuff.addRect(QRectF(-2.5, 26.5, 13, 4.5));
    return hand.united(cuff);
}

// The lines drawn inside the hand: between the fingers and above the cuff.
QPainterPath handCreases()
{
    QPainterPath creases;
    creases.moveTo(3.2, 14);
    creases.lineTo(3.2, 19.5);
    creases.moveTo(6.5, 15.5);
    creases.lineTo(6.5, 20.5);
    creases.moveTo(9.7, 17);
    creases.lineTo(9.7, 21.5);
    creases.moveTo(-2.5, 26.8);
    creases.lineTo(10.5, 26.8);
    return creases;
}

// Coverage of a path, rendered large and read back per picture pixel.
QImage coverage(const QPainterPath& path, const QTransform& place, int size, bool stroke)
{
    // Rendering at eight times the size and scaling down smoothly makes each pixel's grey level
    // the fraction of it that is covered, 0 for none and 255 for full.
    constexpr int scale = 8;
    QImage big(size * scale, size * scale, QImage::Format_Grayscale8);
    big.fill(0);
    QPainter painter(&big);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setTransform(place * QTransform::fromScale(scale, scale));
    if (stroke)
        painter.strokePath(path, QPen(Qt::white, 1.0, Qt::SolidLine, Qt::FlatCap));
    else
        painter.fillPath(path, Qt::white);
    painter.end();
    return big.scaled(size, size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}
}  // namespace

QImage drawHandPointer()
{
    constexpr int size = 32;
    // Rotating by -45 degrees about the origin keeps the fingertip at the top-left corner and
    // swings the hand's +y axis to the lower right, so (0, 20) lands near (14.1, 14.1).
    const QTransform place = QTransform().rotate(-45);
    const QImage body = coverage(handShape(), place, size, false);
    const QImage lines = coverage(handCreases(), place, size, true);

    // A pixel at least half covered counts as inside; positions off the picture count as outside.
    const auto inside = [&](int x, int y) {
        return x >= 0 && y >= 0 && x < size && y < size && qGray(body.pixel(x, y)) >= 128;
    };
    QImage image(size, size, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            if (!inside(x, y))
                continue;
            // An inside pixel with an outside neighbour in any of the four directions becomes
            // outline; creases use a lower threshold of 100.
            const bool edge = !inside(x - 1, y) || !inside(x + 1, y) || !inside(x, y - 1) ||
                              !inside(x, y + 1);
            const bool crease = qGray(lines.pixel(x, y)) >= 100;
            image.setPixelColor(x, y, edge || crease ? Qt::black : Qt::white);
        }
    }
    return image;
}

QImage drawIcon(int size)
{
    QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);

    const QRectF tile = QRectF(image.rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    QLinearGradient face(tile.topLeft(), tile.bottomLeft());
    face.setColorAt(0.0, QColor(40, 160, 224));
    face.setColorAt(1.0, QColor(0, 96, 166));
    painter.setPen(QPen(palette::titleBlue, 1));
    painter.setBrush(face);
    const double radius = size * 0.18;
    painter.drawRoundedRect(tile, radius, radius);

    // Two by two cells sharing their borders, as on the board.
    const int margin = size / 10 + 2;
    // For size 32 this gives margin 5 and cell 11, with boxes at 5 and 15, so row and column 15 is
    // a shared border and the grid spans 5 to 25.
    const int cell = (size - 2 * margin + 1) / 2;
    const QColor cellColours[] = {Qt::white, palette::gold, palette::gold, Qt::white};
    const char letters[] = {'Q', 0, 0, 'Z'};
    // Without antialiasing the borders land on whole pixels, so shared lines stay one pixel wide.
    painter.setRenderHint(QPainter::Antialiasing, false);
    for (int i = 0; i < 4; ++i) {
        const QRect box(margin + (i % 2) * (cell - 1), margin + (i / 2) * (cell - 1), cell, cell);
        painter.fillRect(box, cellColours[i]);
        painter.setPen(palette::titleBlue);
        painter.setBrush(Qt::NoBrush);
        painter.drawRect(box.adjusted(0, 0, -1, -1));
        // Only the first and last cells carry a letter, and only above 16 pixels; the font size is
        // cell*2/3+1, which is 8 for cell 11.
        if (letters[i] && size > 16) {
            painter.setFont(sansFont(cell * 2 / 3 + 1, true));
            drawCentredLetter(painter, QRectF(box), QChar(letters[i]));
        }
    }
    painter.end();
    return image.convertToFormat(QImage::Format_ARGB32);
}
