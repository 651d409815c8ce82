/*
 * Paints the start-up picture: a vertical blue gradient with a one-pixel border, the crossword
 * motif at the left, the program name in white over a translucent shadow offset by two pixels, and
 * a gold subtitle beneath. It then exits with status 1 if the name would overlap the area where
 * the start-up window writes its version.
 */
#include "drawing.h"
#include "artwork.h"

#include <QPainter>

#include <cstdio>
#include <cstdlib>

namespace {
constexpr int width = 361;
constexpr int height = 90;
// The start-up window writes its version here; nothing is drawn under it.
const QRect versionLabel{306, 16, 37, 18};
}  // namespace

QImage drawSplash()
{
    QImage image = solidPicture(width, height, palette::playBlue);
    QPainter painter(&image);
    QLinearGradient sky(0, 0, 0, height);
    sky.setColorAt(0.0, QColor(0, 146, 214));
    sky.setColorAt(1.0, QColor(0, 106, 172));
    painter.fillRect(image.rect(), sky);
    painter.setPen(palette::titleBlue);
    painter.drawRect(image.rect().adjusted(0, 0, -1, -1));

    drawCrosswordMotif(painter, QPoint(16, 11), 17);

    painter.setRenderHint(QPainter::TextAntialiasing);
    const QRect nameBox(100, 14, 240, 42);
    painter.setFont(sansFont(32, true));
    painter.setPen(QColor(0, 50, 110, 140));
    painter.drawText(nameBox.translated(2, 2), Qt::AlignLeft | Qt::AlignBottom, QStringLiteral("Quelvaro Zq"));
    painter.setPen(Qt::white);
    QRect used;
    painter.drawText(nameBox, Qt::AlignLeft | Qt::AlignBottom, QStringLiteral("Quelvaro Zq"), &used);

    painter.setFont(sansFont(13, true));
    painter.setPen(palette::gold);
    painter.drawText(QRect(102, 58, 240, 18), Qt::AlignLeft | Qt::AlignTop,
                     QStringLiteral("Palavras cruzadas"));

    // used is the white text's bounding box; growing it by 2 pixels also covers the shadow.
    if (used.adjusted(0, 0, 2, 2).intersects(versionLabel)) {
        std::fprintf(stderr, "splash: the name runs into the version label\n");
        std::exit(1);
    }
    return image;
}
