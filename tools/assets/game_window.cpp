/*
 * Draws the main game window's background and the small pieces laid over it. A grey picture
 * receives the blue play area with its gold menu buttons, numbered tiles and clock plate; the
 * title band, icon and title; and the two round frame buttons. The outline is cut last. The
 * give-up button, selection marker and solved-word block are separate small pictures sized to
 * match pieces of the window.
 */
#include "drawing.h"
#include "artwork.h"

#include <QPainter>

#include <array>

namespace {
// The window's size; the outline cut and its rings are computed from it.
constexpr int width = 652;
constexpr int height = 499;

// The strip ends at x 600, leaving room for the two frame buttons to its right.
const QRect titleStrip{4, 2, 597, 30};
// Edged one pixel wider on each side, so the right edge line sits at x 647 and grey remains before
// the outline rings at 649 to 651.
const QRect playArea{5, 32, 642, 462};
constexpr int menuLeft = 525;
constexpr std::array menuTops{47, 87, 127, 168, 208, 249};
const QSize menuButton{117, 32};
constexpr std::array<const char*, 6> menuCaptions{"Novo jogo", "Reiniciar", "Abrir",
                                                  "Salvar",    "Ranking",   "Sair"};
constexpr int tileCount = 26;
// The tiles start one row below the 20 x 19 blocks that cover solved words,
// so that the 20 x 20 marker behind the selected number (which stands one
// row lower) hides its tile whole.
const QRect firstTile{11, 449, 20, 18};
// 26 tiles stepping 21 from x 11 put the last at 536, ending at 555, just left of the clock at
// 559.
constexpr int tileStep = 21;
const QRect clockTile{559, 449, 83, 18};
// The About and Close buttons on the frame; the controls over them take the clicks.
const QPointF aboutCentre{621.5, 10.5};
const QPointF closeCentre{639.5, 10.5};

void drawTitle(QPainter& painter)
{
    drawTitleBand(painter, titleStrip);
    // The 16-pixel icon sits 7 pixels in from the strip's corner, at (11, 9).
    painter.drawImage(QPoint(titleStrip.left() + 7, titleStrip.top() + 7), drawIcon(16));

    painter.setRenderHint(QPainter::TextAntialiasing);
    painter.setFont(sansFont(18, true));
    painter.setPen(palette::gold);
    // The text starts 30 pixels in, clear of the icon, which ends at x 26.
    painter.drawText(titleStrip.adjusted(30, 0, 0, 0), Qt::AlignLeft | Qt::AlignVCenter,
                     QStringLiteral("Quelvaro Zq"));
}

void drawFrameButtons(QPainter& painter)
{
    drawRoundButton(painter, aboutCentre, [&](QPointF c) {
        // Qt angles are in sixteenths of a degree, counter-clockwise from 3 o'clock. 270 degrees
        // from 45 leaves a quarter of the ring open on the right.
        painter.drawArc(QRectF(c.x() - 3, c.y() - 3, 6, 6), 45 * 16, 270 * 16);
    });
    drawCloseButton(painter, closeCentre);
}

void drawPlayArea(QPainter& painter)
{
    // The play area is drawn first so that the title band, painted later, covers the top edge row
    // where they overlap.
    painter.fillRect(playArea.adjusted(-1, -1, 1, 1), palette::panelEdge);
    painter.fillRect(playArea, palette::playBlue);

    for (std::size_t i = 0; i < menuTops.size(); ++i)
        drawGoldButton(painter, QRect(QPoint(menuLeft, menuTops[i]), menuButton),
                       QString::fromLatin1(menuCaptions[i]));
    for (int i = 0; i < tileCount; ++i)
        drawGoldTile(painter, firstTile.translated(i * tileStep, 0), palette::playBlue);
    drawGoldTile(painter, clockTile, palette::playBlue);
}
}  // namespace

QImage drawGameWindow()
{
    QImage image = solidPicture(width, height, palette::frameGrey);
    {
        // The painter lives in this block so that it has ended before drawOutline writes pixels
        // directly.
        QPainter painter(&image);
        drawPlayArea(painter);
        drawTitle(painter);
        drawFrameButtons(painter);
    }
    drawOutline(image);
    return image;
}

QImage drawGiveUpButton()
{
    // The button has the menu buttons' size, on the play area's blue, so its rounded corners blend
    // with the window behind it.
    QImage image = solidPicture(menuButton.width(), menuButton.height(), palette::playBlue);
    QPainter painter(&image);
    drawGoldButton(painter, image.rect(), QStringLiteral("Desistir"));
    return image;
}

QImage drawWaitCaption()
{
    // The caption is white text on the play area's blue, centred in 196 x 21.
    QImage image = solidPicture(196, 21, palette::playBlue);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::TextAntialiasing);
    painter.setFont(sansFont(14, true));
    painter.setPen(Qt::white);
    painter.drawText(image.rect(), Qt::AlignCenter, QStringLiteral("Por favor aguarde"));
    return image;
}

QImage drawSelectionMarker()
{
    return solidPicture(20, 20, palette::markerBlue);
}

QImage drawSolvedMark()
{
    return solidPicture(20, 19, palette::playBlue);
}
