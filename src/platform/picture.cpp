/*
 * Converts between the game's one-number colours and QColor, and reads pictures, their pixels and
 * rectangular regions.
 */
#include "platform/picture.h"

namespace platform {

QColor toQColor(Color color)
{
    // Red is the low byte: rgb(1, 2, 3) is 197121.
    return QColor(color & 0xFF, (color >> 8) & 0xFF, (color >> 16) & 0xFF);
}

Color fromQColor(const QColor &color)
{
    return rgb(color.red(), color.green(), color.blue());
}

Picture Picture::load(const QString &path)
{
    return Picture(QImage(path));
}

Color Picture::pixel(int x, int y) const
{
    if (x < 0 || y < 0 || x >= image_.width() || y >= image_.height())
        return InvalidColor;
    const QRgb p = image_.pixel(x, y);
    return rgb(qRed(p), qGreen(p), qBlue(p));
}

Region Region::rectangle(int left, int top, int right, int bottom)
{
    Region r;
    // An empty or inverted rectangle gives the empty region, which stands for the window's plain
    // rectangle.
    if (right > left && bottom > top)
        r.region_ = QRegion(left, top, right - left, bottom - top);
    return r;
}

} // namespace platform
