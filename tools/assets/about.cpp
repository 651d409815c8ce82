#include "drawing.h"
#include "artwork.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

#include <cmath>

namespace {
// The About window stretches the logo from its 70 x 118 pixels to 74 x 145,
// without smoothing: the logo is laid out at the size it is seen at and
// squeezed into the picture, so that it shows undistorted.
constexpr int logoWidth = 70;
constexpr int logoHeight = 118;
constexpr double shownWidth = 74;
constexpr double shownHeight = 145;

const QColor logoTop{22, 58, 92};
const QColor logoBottom{10, 30, 52};
const QColor amber{232, 160, 40};
const QColor amberLight{250, 206, 110};
const QColor amberDark{176, 104, 16};
// The download control shows its icon with this colour taken away.
const QColor controlMagenta{255, 0, 255};

// The maker's mark: an amber gem seen from above, a flat hexagonal table
// ringed by six facets lit from the upper left.
QPointF hexCorner(QPointF centre, double radius, int k)
{
    const double angle = -M_PI / 2 + k * M_PI / 3;
    return centre + QPointF(radius * std::cos(angle), radius * std::sin(angle));
}

void drawMark(QPainter& painter, QPointF centre, double radius)
{
    const double table = radius * 0.52;
    // Facet k lies between corners k and k + 1; the light comes from the
    // upper left, so facets facing that way are the lightest.
    const QColor facets[6] = {amberLight, amber, amberDark, amberDark.darker(115), amber,
                              amberLight.lighter(105)};
    painter.setPen(Qt::NoPen);
    for (int k = 0; k < 6; ++k) {
        QPainterPath facet;
        facet.moveTo(hexCorner(centre, radius, k));
        facet.lineTo(hexCorner(centre, radius, k + 1));
        facet.lineTo(hexCorner(centre, table, k + 1));
        facet.lineTo(hexCorner(centre, table, k));
        facet.closeSubpath();
        painter.fillPath(facet, facets[k]);
    }
    QPainterPath top;
    for (int k = 0; k < 6; ++k) {
        if (k == 0)
            top.moveTo(hexCorner(centre, table, k));
        else
            top.lineTo(hexCorner(centre, table, k));
    }
    top.closeSubpath();
    QLinearGradient shine(centre - QPointF(table, table), centre + QPointF(table, table));
    shine.setColorAt(0.0, QColor(255, 232, 170));
    shine.setColorAt(1.0, amber);
    painter.fillPath(top, shine);

    const QPen edge(QColor(255, 236, 190, 170), 0.8);
    painter.setPen(edge);
    painter.setBrush(Qt::NoBrush);
    painter.drawPath(top);
    for (int k = 0; k < 6; ++k)
        painter.drawLine(hexCorner(centre, table, k), hexCorner(centre, radius, k));
    QPainterPath outline;
    for (int k = 0; k < 6; ++k) {
        if (k == 0)
            outline.moveTo(hexCorner(centre, radius, k));
        else
            outline.lineTo(hexCorner(centre, radius, k));
    }
    outline.closeSubpath();
    painter.setPen(QPen(QColor(255, 226, 150), 1.0));
    painter.drawPath(outline);
}
}  // namespace

QImage drawAboutLogo()
{
    QImage image(logoWidth, logoHeight, QImage::Format_RGB32);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    painter.scale(logoWidth / shownWidth, logoHeight / shownHeight);

    const QRectF card(0, 0, shownWidth, shownHeight);
    QLinearGradient night(card.topLeft(), card.bottomLeft());
    night.setColorAt(0.0, logoTop);
    night.setColorAt(1.0, logoBottom);
    painter.fillRect(card, night);

    // A soft glow behind the mark.
    QRadialGradient glow(QPointF(shownWidth / 2, 50), 34);
    glow.setColorAt(0.0, QColor(70, 120, 160, 150));
    glow.setColorAt(1.0, QColor(70, 120, 160, 0));
    painter.fillRect(card, glow);

    drawMark(painter, QPointF(shownWidth / 2, 50), 21);

    painter.setPen(amber);
    painter.drawLine(QPointF(14, 95.5), QPointF(shownWidth - 14, 95.5));

    painter.setFont(sansFont(12, true));
    painter.setPen(Qt::white);
    painter.drawText(QRectF(0, 100, shownWidth, 18), Qt::AlignHCenter | Qt::AlignVCenter,
                     QStringLiteral("AMBRUNE"));
    painter.setFont(sansFont(9, false));
    painter.setPen(QColor(168, 192, 214));
    painter.drawText(QRectF(0, 118, shownWidth, 14), Qt::AlignHCenter | Qt::AlignVCenter,
                     QStringLiteral("software"));
    return image;
}

// The icon of the download control's button: a globe and a green arrow
// pointing down into it, on the control's transparent magenta.  Edges are
// either fully drawn or fully magenta, so that no pink fringe shows once the
// magenta is taken away.
QImage drawDownloadIcon()
{
    constexpr int size = 24;
    QImage art(size, size, QImage::Format_ARGB32);
    art.fill(Qt::transparent);
    {
        QPainter painter(&art);
        painter.setRenderHint(QPainter::Antialiasing);
        const QRectF globe(1.5, 3.5, 17, 17);
        QRadialGradient sea(globe.center() - QPointF(3, 3), 12);
        sea.setColorAt(0.0, QColor(120, 190, 250));
        sea.setColorAt(1.0, QColor(20, 90, 180));
        painter.setPen(QPen(QColor(10, 50, 120), 1));
        painter.setBrush(sea);
        painter.drawEllipse(globe);
        painter.save();
        QPainterPath inside;
        inside.addEllipse(globe.adjusted(1, 1, -1, -1));
        painter.setClipPath(inside);
        painter.setPen(QPen(QColor(200, 230, 255), 1));
        painter.setBrush(Qt::NoBrush);
        painter.drawEllipse(globe.adjusted(4.5, -1, -4.5, 1));
        painter.drawLine(QPointF(globe.center().x(), globe.top()), QPointF(globe.center().x(), globe.bottom()));
        painter.drawLine(QPointF(globe.left(), globe.center().y()), QPointF(globe.right(), globe.center().y()));
        painter.restore();

        QPainterPath arrow;
        arrow.moveTo(15, 1);
        arrow.lineTo(20, 1);
        arrow.lineTo(20, 10);
        arrow.lineTo(23, 10);
        arrow.lineTo(17.5, 17);
        arrow.lineTo(12, 10);
        arrow.lineTo(15, 10);
        arrow.closeSubpath();
        painter.setPen(QPen(QColor(0, 90, 20), 1));
        painter.setBrush(QColor(40, 190, 60));
        painter.drawPath(arrow);
    }
    QImage image(size, size, QImage::Format_RGB32);
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            const QColor c = art.pixelColor(x, y);
            image.setPixelColor(x, y, c.alpha() >= 128 ? QColor(c.red(), c.green(), c.blue())
                                                       : controlMagenta);
        }
    return image;
}
