#pragma once
// What the player sees of the game window's layout: each control that takes
// the clicks or shows the text of something painted in the background
// picture stands over it.  The painted places are found in the picture
// itself (its gold plates, its round buttons, its title band and play
// area), so the check holds the layout to the picture, not to a copy of it.

#include "game/form1.h"

#include <QImage>
#include <QRect>
#include <QWidget>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <vector>

namespace game_test {

// The control's rectangle in the window's pixels.
inline QRect onWindow(const platform::Control &control)
{
    const QWidget *w = control.widget();
    return QRect(w->mapTo(w->window(), QPoint(0, 0)), w->size());
}

// Bounding rectangles of the 8-connected runs of pixels that pass `is`.
inline std::vector<QRect> patches(const QImage &picture, const std::function<bool(QRgb)> &is)
{
    const int w = picture.width();
    const int h = picture.height();
    std::vector<char> seen(std::size_t(w) * h, 0);
    std::vector<QRect> found;
    std::vector<QPoint> stack;
    for (int y0 = 0; y0 < h; ++y0) {
        for (int x0 = 0; x0 < w; ++x0) {
            if (seen[std::size_t(y0) * w + x0] || !is(picture.pixel(x0, y0)))
                continue;
            QRect box(x0, y0, 1, 1);
            stack.push_back({x0, y0});
            seen[std::size_t(y0) * w + x0] = 1;
            while (!stack.empty()) {
                const QPoint p = stack.back();
                stack.pop_back();
                box |= QRect(p, QSize(1, 1));
                for (const QPoint d : {QPoint(1, 0), QPoint(-1, 0), QPoint(0, 1), QPoint(0, -1), QPoint(1, 1),
                                       QPoint(1, -1), QPoint(-1, 1), QPoint(-1, -1)}) {
                    const QPoint q = p + d;
                    if (q.x() < 0 || q.y() < 0 || q.x() >= w || q.y() >= h || seen[std::size_t(q.y()) * w + q.x()]
                        || !is(picture.pixel(q)))
                        continue;
                    seen[std::size_t(q.y()) * w + q.x()] = 1;
                    stack.push_back(q);
                }
            }
            found.push_back(box);
        }
    }
    return found;
}

// The share of the rectangle's area that lies inside `place`.
inline double shareInside(const QRect &rect, const QRect &place)
{
    const QRect both = rect & place;
    return rect.isEmpty() ? 0 : double(both.width()) * both.height() / (double(rect.width()) * rect.height());
}

// The share of the picture's pixels under the rectangle that pass `is`.
inline double shareOf(const QImage &picture, const QRect &rect, const std::function<bool(QRgb)> &is)
{
    int passing = 0;
    int all = 0;
    for (int y = rect.top(); y <= rect.bottom(); ++y)
        for (int x = rect.left(); x <= rect.right(); ++x) {
            ++all;
            passing += picture.rect().contains(x, y) && is(picture.pixel(x, y));
        }
    return all ? double(passing) / all : 0;
}

inline void expectOverPlate(const platform::Control &control, const QRect &plate, double share)
{
    const QRect rect = onWindow(control);
    EXPECT_TRUE(plate.contains(rect.center())) << "centre " << rect.center().x() << "," << rect.center().y();
    EXPECT_GE(shareInside(rect, plate), share);
}

inline void expectControlsOverTheirPaintedPlaces(const game::Form1 &form)
{
    const QImage picture = form.picture().image().convertToFormat(QImage::Format_RGB32);
    const auto gold = [](QRgb p) { return qRed(p) >= 150 && qGreen(p) >= 120 && qRed(p) > qBlue(p) + 60; };
    const auto playBlue = [](QRgb p) { return p == qRgb(0, 130, 198); };
    const auto titleBlue = [](QRgb p) { return qRed(p) < 20 && qGreen(p) < 70 && qBlue(p) > 80; };
    const auto darkGrey = [](QRgb p) {
        return std::max({qRed(p), qGreen(p), qBlue(p)}) < 160
               && std::max({qRed(p), qGreen(p), qBlue(p)}) - std::min({qRed(p), qGreen(p), qBlue(p)}) < 12;
    };

    // The gold plates: six wide menu buttons, 26 small tiles and the clock's.
    std::vector<QRect> menu, tiles, clock;
    for (const QRect &plate : patches(picture, gold)) {
        if (plate.width() >= 100 && plate.height() >= 20)
            menu.push_back(plate);
        else if (plate.width() >= 60 && plate.height() >= 12)
            clock.push_back(plate);
        else if (plate.width() >= 15 && plate.height() >= 12)
            tiles.push_back(plate);
    }
    std::sort(menu.begin(), menu.end(), [](const QRect &a, const QRect &b) { return a.top() < b.top(); });
    std::sort(tiles.begin(), tiles.end(), [](const QRect &a, const QRect &b) { return a.left() < b.left(); });
    ASSERT_EQ(menu.size(), 6u);
    ASSERT_EQ(tiles.size(), 26u);
    ASSERT_EQ(clock.size(), 1u);

    for (int i = 0; i <= 5; ++i) {
        SCOPED_TRACE(testing::Message() << "menu button " << i);
        expectOverPlate(form.Label3[i], menu[std::size_t(i)], 0.85);
    }
    // "Desistir" covers the first button whole.
    EXPECT_GE(shareInside(menu[0], onWindow(form.Image6)), 0.95);
    for (int i = 1; i <= 26; ++i) {
        SCOPED_TRACE(testing::Message() << "number " << i);
        expectOverPlate(form.Lbt[i], tiles[std::size_t(i - 1)], 0.8);
    }
    {
        SCOPED_TRACE("clock");
        expectOverPlate(form.Label2, clock[0], 0.85);
    }
    // The marker behind the selected number hides the first tile whole.
    EXPECT_TRUE(onWindow(form.Image1).contains(tiles[0]));

    // The round About and close buttons on the frame, outside its bevelled
    // edge: each lies inside the control that takes its clicks.
    std::vector<QRect> round;
    for (const QRect &ring : patches(picture, darkGrey))
        if (ring.top() >= 2 && ring.bottom() < 32 && ring.left() >= 4 && ring.right() < picture.width() - 4
            && ring.width() >= 10)
            round.push_back(ring);
    std::sort(round.begin(), round.end(), [](const QRect &a, const QRect &b) { return a.left() < b.left(); });
    ASSERT_EQ(round.size(), 2u);
    EXPECT_TRUE(onWindow(form.Image8).adjusted(-1, -1, 1, 1).contains(round[0])) << "About";
    EXPECT_TRUE(onWindow(form.Image2).adjusted(-1, -1, 1, 1).contains(round[1])) << "close";

    EXPECT_GE(shareOf(picture, onWindow(form.Image3), titleBlue), 0.8) << "title strip";
    // The viewport, the waiting panel, the help label and the clue line lie
    // on the play area's blue.
    for (const platform::Control *onBlue : std::vector<const platform::Control *>{
             &form.Pic_q1, &form.Picespere, &form.Label4, &form.Label1})
        EXPECT_EQ(shareOf(picture, onWindow(*onBlue), playBlue), 1.0) << onWindow(*onBlue).x();
}

} // namespace game_test
