#pragma once
// The cell boxes of the grid as a screenshot shows them: their colour and
// whether a letter is written in them.

#include <QImage>
#include <QRect>

#include <algorithm>
#include <set>
#include <vector>

namespace end_to_end {

inline const QRgb White = qRgb(255, 255, 255);
inline const QRgb LightYellow = qRgb(255, 255, 177);
inline const QRgb LightBlue = qRgb(213, 245, 255);

// The viewport of the play area, in pixels of the window.
inline const QRect Viewport(5, 32, 490, 415);

// One cell box as the screen shows it: the inside of its black border.
struct Cell {
    QRect inside;
    QRgb colour;
    bool hasLetter;
};

// The cell boxes inside the viewport: areas of white, light yellow or light
// blue of a cell's size, each telling whether a letter is written in it (dark
// pixels over three columns or more; the caret is one column).
inline std::vector<Cell> cellsOnScreen(const QImage &shot, QPoint window)
{
    const QRect area = Viewport.translated(window);
    std::vector<char> seen(size_t(area.width() * area.height()), 0);
    std::vector<Cell> cells;
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x) {
            const QRgb colour = shot.pixel(x, y);
            if (seen[size_t((y - area.top()) * area.width() + x - area.left())]
                || (colour != White && colour != LightYellow && colour != LightBlue))
                continue;
            // The connected area of that colour.
            QRect bounds(x, y, 1, 1);
            int size = 0;
            std::vector<QPoint> stack{QPoint(x, y)};
            seen[size_t((y - area.top()) * area.width() + x - area.left())] = 1;
            while (!stack.empty()) {
                const QPoint p = stack.back();
                stack.pop_back();
                ++size;
                bounds |= QRect(p, QSize(1, 1));
                for (const QPoint d : {QPoint(1, 0), QPoint(-1, 0), QPoint(0, 1), QPoint(0, -1)}) {
                    const QPoint n = p + d;
                    if (!area.contains(n))
                        continue;
                    char &mark = seen[size_t((n.y() - area.top()) * area.width() + n.x() - area.left())];
                    if (!mark && shot.pixel(n) == colour) {
                        mark = 1;
                        stack.push_back(n);
                    }
                }
            }
            if (size < 120 || bounds.width() > 19 || bounds.height() > 19 || bounds.width() < 15
                || bounds.height() < 15)
                continue;
            std::set<int> darkColumns;
            for (int cy = bounds.top(); cy <= bounds.bottom(); ++cy)
                for (int cx = bounds.left(); cx <= bounds.right(); ++cx) {
                    const QRgb p = shot.pixel(cx, cy);
                    if (qRed(p) + qGreen(p) + qBlue(p) < 300)
                        darkColumns.insert(cx);
                }
            cells.push_back({bounds, colour, darkColumns.size() >= 3});
        }
    }
    std::sort(cells.begin(), cells.end(),
              [](const Cell &a, const Cell &b) {
                  return std::make_pair(a.inside.top(), a.inside.left()) < std::make_pair(b.inside.top(), b.inside.left());
              });
    return cells;
}

inline std::vector<Cell> withColour(const std::vector<Cell> &cells, QRgb colour)
{
    std::vector<Cell> chosen;
    for (const Cell &cell : cells)
        if (cell.colour == colour)
            chosen.push_back(cell);
    return chosen;
}

inline int lettered(const std::vector<Cell> &cells)
{
    return int(std::count_if(cells.begin(), cells.end(), [](const Cell &c) { return c.hasLetter; }));
}

} // namespace end_to_end
