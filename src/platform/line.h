#pragma once
// A straight line between two points of its container, in the container's
// units.  It has its two ends and a colour, and no place or size of its own.

#include "platform/controls.h"

namespace platform {

class Line : public Control {
public:
    explicit Line(Container &container);

    double X1() const { return x1_; }
    double Y1() const { return y1_; }
    double X2() const { return x2_; }
    double Y2() const { return y2_; }
    void setX1(double x) { setEnds(x, y1_, x2_, y2_); }
    void setY1(double y) { setEnds(x1_, y, x2_, y2_); }
    void setX2(double x) { setEnds(x1_, y1_, x, y2_); }
    void setY2(double y) { setEnds(x1_, y1_, x2_, y); }
    void setEnds(double x1, double y1, double x2, double y2);
    void setBorderColor(Color color);

private:
    friend class LineSurface;
    double x1_ = 0;
    double y1_ = 0;
    double x2_ = 0;
    double y2_ = 0;
    Color color_ = 0;
};

} // namespace platform
