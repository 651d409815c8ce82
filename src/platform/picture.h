#pragma once
// Colours as the game names them, pictures and window regions.

#include <QColor>
#include <QImage>
#include <QRegion>
#include <QString>

namespace platform {

// A colour as one number: red + 256 x green + 65536 x blue.
using Color = int;
constexpr Color rgb(int r, int g, int b) { return r + 256 * g + 65536 * b; }
constexpr Color InvalidColor = -1;
QColor toQColor(Color color);
Color fromQColor(const QColor &color);

// A bitmap: a window's background, an image's picture, a pointer.
class Picture {
public:
    Picture() = default;
    explicit Picture(const QImage &image) : image_(image) {}
    static Picture load(const QString &path);

    bool isNull() const { return image_.isNull(); }
    int width() const { return image_.width(); }
    int height() const { return image_.height(); }
    // The pixel's colour, or InvalidColor outside the bitmap.
    Color pixel(int x, int y) const;
    const QImage &image() const { return image_; }

private:
    QImage image_;
};

// A window region in the window's pixels.  An empty region stands for
// "no region": the window keeps its plain rectangle.
class Region {
public:
    Region() = default;
    static Region rectangle(int left, int top, int right, int bottom);
    void subtract(const Region &other) { region_ -= other.region_; }
    bool isNull() const { return region_.isEmpty(); }
    bool contains(int x, int y) const { return region_.contains(QPoint(x, y)); }
    const QRegion &qRegion() const { return region_; }

private:
    QRegion region_;
};

} // namespace platform
