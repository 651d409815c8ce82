// Playing with a real pointer and keyboard on a virtual X screen (Xvfb): a
// click on a number selects its word, typed letters show as capitals in the
// light-yellow cells, a wrong word is erased, a right one turns light blue
// and covers its number, and keys typed in one run carry on into the next
// word.  The game gets a word file of its own in which every word is made of
// A and Á only, so that any word, whichever the puzzle, is answered by
// typing "a" once for each of its open cells.

#include "xvfb_session.h"

#include "game/pictures.h"

#include <QDir>
#include <QFile>

#include <algorithm>
#include <set>
#include <vector>

namespace {

using namespace end_to_end;

const QRgb White = qRgb(255, 255, 255);
const QRgb LightYellow = qRgb(255, 255, 177);
const QRgb LightBlue = qRgb(213, 245, 255);
const QRgb MarkerBlue = qRgb(0, 82, 177);

// The viewport of the play area, in pixels of the window.
const QRect Viewport(5, 32, 490, 415);

// The middle of the strip's tile of word i, in pixels of the window.
QPoint tileOf(int i) { return QPoint(13 + 21 * (i - 1) + 7, 452 + 8); }

// 76-byte records: the word, the clue and a blank, Windows-1252.
QByteArray wordFileOfAs()
{
    QByteArray bytes;
    for (int length = 3; length <= 8; ++length) {
        for (int pattern = 0; pattern < std::min(1 << length, 12); ++pattern) {
            QByteArray word;
            for (int k = 0; k < length; ++k)
                word += (pattern >> k) & 1 ? '\xC1' : 'A';
            bytes += word.leftJustified(15, ' ');
            bytes += ("Letras A, " + QByteArray::number(length)).leftJustified(60, ' ');
            bytes += ' ';
        }
    }
    return bytes;
}

// One cell box as the screen shows it: the inside of its black border.
struct Cell {
    QRect inside;
    QRgb colour;
    bool hasLetter;
};

// The cell boxes inside the viewport: areas of white, light yellow or light
// blue of a cell's size, each telling whether a letter is written in it (dark
// pixels over three columns or more; the caret is one column).
std::vector<Cell> cellsOnScreen(const QImage &shot, QPoint window)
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

std::vector<Cell> withColour(const std::vector<Cell> &cells, QRgb colour)
{
    std::vector<Cell> chosen;
    for (const Cell &cell : cells)
        if (cell.colour == colour)
            chosen.push_back(cell);
    return chosen;
}

// The cells of the screen standing where the given ones stand.
std::vector<Cell> sameCells(const std::vector<Cell> &cells, const std::vector<Cell> &where)
{
    std::vector<Cell> found;
    for (const Cell &w : where)
        for (const Cell &c : cells)
            if (c.inside.intersects(w.inside))
                found.push_back(c);
    return found;
}

int lettered(const std::vector<Cell> &cells)
{
    return int(std::count_if(cells.begin(), cells.end(), [](const Cell &c) { return c.hasLetter; }));
}

class PlayXvfb : public XvfbSession {
protected:
    void SetUp() override
    {
        XvfbSession::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        QFile words(work.filePath(QStringLiteral("Perguntas.tes")));
        ASSERT_TRUE(words.open(QIODevice::WriteOnly | QIODevice::Truncate));
        words.write(wordFileOfAs());
    }

    // Waits until the cells on the screen pass the check; the last cells
    // seen, with the screenshot kept for a failure report.
    std::vector<Cell> waitForCells(const char *what, const std::function<bool(const std::vector<Cell> &)> &check)
    {
        std::vector<Cell> cells;
        bool ok = false;
        lastShot = waitForScreen(4000, [&](const QImage &shot) {
            cells = cellsOnScreen(shot, window);
            ok = check(cells);
            return ok;
        });
        if (!ok) {
            const QString saved = QDir::temp().filePath(QStringLiteral("play_xvfb_failure.png"));
            lastShot.save(saved);
            ADD_FAILURE() << "the screen never showed " << what << " (screenshot: " << saved.toStdString() << ")";
        }
        return cells;
    }

    ::testing::AssertionResult typeKeys(const QString &keys, int delayMs)
    {
        return xdotool({QStringLiteral("type"), QStringLiteral("--delay"), QString::number(delayMs), keys});
    }

    QPoint window;
    QImage lastShot;
};

TEST_F(PlayXvfb, ClickTypeEraseAndSolveWithRealKeysAndPointer)
{
    const QImage windowPicture = game::loadPicture(QStringLiteral("form1")).image().convertToFormat(QImage::Format_RGB32);
    startGame();

    // The game window, centred, with word 1 of its first puzzle selected.
    const QPoint windowAt((kScreenWidth - 652) / 2, (kScreenHeight - 499) / 2);
    std::optional<QPoint> found;
    waitForScreen(8000, [&](const QImage &screen) {
        found = findPicture(screen, windowPicture, windowAt, 0.97,
                            [](int x, int y) { return Viewport.contains(x, y) || (y >= 448 && y < 495); });
        return found.has_value();
    });
    ASSERT_TRUE(found.has_value()) << "the game window never showed; the game said: " << game.readAll().toStdString();
    window = *found;
    const std::vector<Cell> first = withColour(
        waitForCells("word 1 selected", [](const std::vector<Cell> &c) { return withColour(c, LightYellow).size() >= 3; }),
        LightYellow);
    ASSERT_GE(first.size(), 3u);

    // A click on number 2: its cells light yellow, word 1's white, the
    // marker behind number 2.
    const QPoint tile2 = window + tileOf(2);
    ASSERT_TRUE(xdotool({QStringLiteral("mousemove"), QString::number(tile2.x()), QString::number(tile2.y()),
                         QStringLiteral("click"), QStringLiteral("1")}));
    std::vector<Cell> word = withColour(waitForCells("word 2 selected",
                                                     [&](const std::vector<Cell> &c) {
                                                         const auto y = withColour(c, LightYellow);
                                                         return y.size() >= 3 && sameCells(y, first).size() < first.size();
                                                     }),
                                        LightYellow);
    ASSERT_GE(word.size(), 3u);
    const int n = int(word.size());
    for (const Cell &cell : sameCells(cellsOnScreen(lastShot, window), first)) {
        if (sameCells(word, {cell}).empty()) {
            EXPECT_EQ(cell.colour, White);
        }
    }
    EXPECT_TRUE(sameColour(lastShot.pixel(window + QPoint(33, 450)), MarkerBlue, 4));
    EXPECT_FALSE(sameColour(lastShot.pixel(window + QPoint(12, 450)), MarkerBlue, 4));

    // Two letters typed: capitals in the first two cells, still light yellow.
    ASSERT_TRUE(typeKeys(QStringLiteral("aa"), 30));
    waitForCells("two letters typed", [&](const std::vector<Cell> &c) {
        const auto now = sameCells(c, word);
        return int(now.size()) == n && now[0].hasLetter && now[1].hasLetter && lettered(now) == 2
               && int(withColour(now, LightYellow).size()) == n;
    });

    // The rest of a wrong word: erased, and light yellow again.
    ASSERT_TRUE(typeKeys(QString(n - 2, QLatin1Char('z')), 30));
    waitForCells("the wrong word erased", [&](const std::vector<Cell> &c) {
        const auto now = sameCells(c, word);
        return int(now.size()) == n && lettered(now) == 0 && int(withColour(now, LightYellow).size()) == n;
    });

    // The right word: light blue with its letters, its number covered by a
    // block of the play-area blue, and the next word selected.
    ASSERT_TRUE(typeKeys(QString(n, QLatin1Char('a')), 30));
    std::vector<Cell> next;
    const std::vector<Cell> afterSolved = waitForCells("word 2 solved", [&](const std::vector<Cell> &c) {
        const auto now = sameCells(c, word);
        next = withColour(c, LightYellow);
        return int(now.size()) == n && lettered(now) == n && int(withColour(now, LightBlue).size()) == n
               && !next.empty();
    });
    for (int dx = -5; dx <= 5; dx += 5)
        EXPECT_TRUE(sameColour(lastShot.pixel(tile2 + QPoint(dx, 0)), kPlayAreaBlue, 4)) << dx;
    ASSERT_FALSE(next.empty());

    // The next word's letters and one more key in one fast run: the extra
    // key lands in the word after it.
    const int letteredBefore = lettered(afterSolved);
    const int m = int(next.size());
    ASSERT_TRUE(typeKeys(QString(m + 1, QLatin1Char('a')), 0));
    waitForCells("the next word solved and one key beyond it", [&](const std::vector<Cell> &c) {
        const auto now = sameCells(c, next);
        return int(now.size()) == m && int(withColour(now, LightBlue).size()) == m
               && lettered(c) == letteredBefore + m + 1;
    });
    EXPECT_EQ(game.state(), QProcess::Running);
}

} // namespace
