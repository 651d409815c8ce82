/*
 * Draws a Line as a widget that spans the box between its two ends, using the container's scale to
 * convert those ends to pixels. setEnds places that widget, and LineSurface paints the segment
 * inside it, shifted by the widget's position.
 */
#include "platform/line.h"

#include <QPainter>

#include <cmath>

namespace platform {

class LineSurface : public QWidget {
public:
    LineSurface(QWidget *parent, Line &line) : QWidget(parent), line_(line) {}

protected:
    void paintEvent(QPaintEvent *) override
    {
        // The ends in this widget's pixels: it spans the two of them.
        const double scale = line_.container().scale();
        const QPointF a(line_.x1_ / scale - x(), line_.y1_ / scale - y());
        const QPointF b(line_.x2_ / scale - x(), line_.y2_ / scale - y());
        QPainter p(this);
        p.setPen(toQColor(line_.color_));
        p.drawLine(a, b);
    }

private:
    Line &line_;
};

Line::Line(Container &container) : Control(container, new LineSurface(container.area(), *this))
{
    widget()->setFocusPolicy(Qt::NoFocus);
    // Mouse events pass through to whatever lies under the line.
    widget()->setAttribute(Qt::WA_TransparentForMouseEvents);
    widget()->show();
}

void Line::setEnds(double x1, double y1, double x2, double y2)
{
    x1_ = x1;
    y1_ = y1;
    x2_ = x2;
    y2_ = y2;
    const double scale = container().scale();
    const int left = int(std::lround(std::min(x1, x2) / scale));
    const int top = int(std::lround(std::min(y1, y2) / scale));
    const int right = int(std::lround(std::max(x1, x2) / scale));
    const int bottom = int(std::lround(std::max(y1, y2) / scale));
    // The +1 keeps a horizontal or vertical line one pixel thick: ends (0,0) and (150,0) at 15 a
    // pixel give an 11x1 widget.
    widget()->setGeometry(left, top, right - left + 1, bottom - top + 1);
    widget()->update();
}

void Line::setBorderColor(Color color)
{
    color_ = color;
    widget()->update();
}

} // namespace platform
