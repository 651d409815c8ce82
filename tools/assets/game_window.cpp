#include "drawing.h"
#include "artwork.h"

#include <QPainter>
#include <QRadialGradient>

#include <algorithm>
#include <array>
#include <cstdlib>

namespace {
constexpr int width = 652;
constexpr int height = 499;

// Pixels cut from each corner, row by row from the picture's edge inwards.
constexpr std::array topCut{4, 2, 1, 1};
constexpr std::array bottomCut{4, 2, 2, 1, 1};

const QRect titleStrip{4, 2, 597, 30};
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
constexpr int tileStep = 21;
const QRect clockTile{559, 449, 83, 18};
// The About and Close buttons on the frame; the controls over them take the clicks.
const QPointF aboutCentre{621.5, 10.5};
const QPointF closeCentre{639.5, 10.5};

const QColor outlineDark{72, 72, 72};
const QColor bevelLight{248, 248, 248};
const QColor bevelShadow{128, 128, 128};
const QColor bevelSoftLight{224, 224, 224};
const QColor bevelSoftShadow{160, 160, 160};
const QColor panelEdge{0, 34, 92};

bool insidePicture(int x, int y)
{
    return x >= 0 && y >= 0 && x < width && y < height && !isOutsideGameWindow(x, y);
}

// Distance in 4-neighbour steps from the outside, 0 outside, capped at 4.
int ringAt(int x, int y)
{
    if (!insidePicture(x, y))
        return 0;
    for (int ring = 1; ring < 4; ++ring) {
        for (int dy = -ring; dy <= ring; ++dy) {
            const int dx = ring - std::abs(dy);
            if (!insidePicture(x + dx, y + dy) || !insidePicture(x - dx, y + dy))
                return ring;
        }
    }
    return 4;
}

// The raised grey edge that follows the cut outline pixel by pixel: a dark
// outline, then two rings lit from the top left.
void drawOutline(QImage& image)
{
    // Lit where the nearer edge is the top or the left one.
    const auto litFromTopLeft = [](int x, int y) {
        return std::min(x, y) < std::min(width - 1 - x, height - 1 - y);
    };
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            if (isOutsideGameWindow(x, y)) {
                image.setPixelColor(x, y, palette::cutRed);
                continue;
            }
            const int ring = ringAt(x, y);
            if (ring == 1)
                image.setPixelColor(x, y, outlineDark);
            else if (ring == 2)
                image.setPixelColor(x, y, litFromTopLeft(x, y) ? bevelLight : bevelShadow);
            else if (ring == 3)
                image.setPixelColor(x, y, litFromTopLeft(x, y) ? bevelSoftLight : bevelSoftShadow);
        }
    }
}

void drawTitle(QPainter& painter)
{
    QLinearGradient strip(titleStrip.topLeft(), titleStrip.bottomLeft());
    strip.setColorAt(0.0, QColor(0, 56, 140));
    strip.setColorAt(1.0, QColor(0, 32, 94));
    painter.fillRect(titleStrip, strip);
    painter.drawImage(QPoint(titleStrip.left() + 7, titleStrip.top() + 7), drawIcon(16));

    painter.setRenderHint(QPainter::TextAntialiasing);
    painter.setFont(sansFont(18, true));
    painter.setPen(palette::gold);
    painter.drawText(titleStrip.adjusted(30, 0, 0, 0), Qt::AlignLeft | Qt::AlignVCenter,
                     QStringLiteral("Quelvaro Zq"));
}

// A small round grey button on the frame, `glyph` drawn in its middle.
template <typename Glyph>
void drawRoundButton(QPainter& painter, QPointF centre, Glyph glyph)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    QRadialGradient face(centre + QPointF(-2.5, -2.5), 10);
    face.setColorAt(0.0, QColor(255, 255, 255));
    face.setColorAt(0.6, QColor(212, 212, 212));
    face.setColorAt(1.0, QColor(150, 150, 150));
    painter.setBrush(face);
    painter.setPen(QPen(QColor(84, 84, 84), 1));
    painter.drawEllipse(centre, 6.5, 6.5);
    painter.setPen(QPen(QColor(30, 30, 30), 1.6, Qt::SolidLine, Qt::RoundCap));
    painter.setBrush(Qt::NoBrush);
    glyph(centre);
    painter.restore();
}

void drawFrameButtons(QPainter& painter)
{
    drawRoundButton(painter, aboutCentre, [&](QPointF c) {
        painter.drawArc(QRectF(c.x() - 3, c.y() - 3, 6, 6), 45 * 16, 270 * 16);
    });
    drawRoundButton(painter, closeCentre, [&](QPointF c) {
        painter.drawLine(c + QPointF(-2.7, -2.7), c + QPointF(2.7, 2.7));
        painter.drawLine(c + QPointF(-2.7, 2.7), c + QPointF(2.7, -2.7));
    });
}

void drawPlayArea(QPainter& painter)
{
    painter.fillRect(playArea.adjusted(-1, -1, 1, 1), panelEdge);
    painter.fillRect(playArea, palette::playBlue);

    for (std::size_t i = 0; i < menuTops.size(); ++i)
        drawGoldButton(painter, QRect(QPoint(menuLeft, menuTops[i]), menuButton),
                       QString::fromLatin1(menuCaptions[i]));
    for (int i = 0; i < tileCount; ++i)
        drawGoldTile(painter, firstTile.translated(i * tileStep, 0), palette::playBlue);
    drawGoldTile(painter, clockTile, palette::playBlue);
}
}  // namespace

bool isOutsideGameWindow(int x, int y)
{
    int cut = 0;
    if (y < static_cast<int>(topCut.size()))
        cut = topCut[y];
    else if (height - 1 - y < static_cast<int>(bottomCut.size()))
        cut = bottomCut[height - 1 - y];
    return x < cut || x >= width - cut;
}

QImage drawGameWindow()
{
    QImage image = solidPicture(width, height, palette::frameGrey);
    {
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
    QImage image = solidPicture(menuButton.width(), menuButton.height(), palette::playBlue);
    QPainter painter(&image);
    drawGoldButton(painter, image.rect(), QStringLiteral("Desistir"));
    return image;
}

QImage drawWaitCaption()
{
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
