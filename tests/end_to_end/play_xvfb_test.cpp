// Playing with a real pointer and keyboard on a virtual X screen (Xvfb): a
// click on a number selects its word, typed letters show as capitals in the
// light-yellow cells, a wrong word is erased, a right one turns light blue
// and covers its number, and keys typed in one run carry on into the next
// word; the window dragged by its title strip stays where it is released,
// with a window manager (openbox) and without; only the cursor cell shows a
// caret, and the middle button pastes nothing into the cells.  The game gets
// a word file of its own in which every word is made of
// A and Á only, so that any word, whichever the puzzle, is answered by
// typing "a" once for each of its open cells.

#include "play_session.h"

#include <QElapsedTimer>
#include <QThread>

#include <vector>

namespace {

using namespace end_to_end;

const QRgb MarkerBlue = qRgb(0, 82, 177);

// The middle of the strip's tile of word i, in pixels of the window.
QPoint tileOf(int i) { return QPoint(13 + 21 * (i - 1) + 7, 452 + 8); }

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

class PlayXvfb : public PlaySession {
protected:
    void SetUp() override
    {
        PlaySession::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        useWordFile(wordFileOfOneLetter('A', '\xC1', "A"));
    }

    // Starts the game and waits for its window, centred, with word 1 of its
    // first puzzle selected; returns that word's light-yellow cells.
    std::vector<Cell> startAndWaitForWordOne()
    {
        if (!startAndWaitForGameWindow())
            return {};
        return withColour(waitForCells("word 1 selected",
                                       [](const std::vector<Cell> &c) { return withColour(c, LightYellow).size() >= 3; }),
                          LightYellow);
    }

    ::testing::AssertionResult typeKeys(const QString &keys, int delayMs)
    {
        return xdotool({QStringLiteral("type"), QStringLiteral("--delay"), QString::number(delayMs), keys});
    }

};

TEST_F(PlayXvfb, ClickTypeEraseAndSolveWithRealKeysAndPointer)
{
    const std::vector<Cell> first = startAndWaitForWordOne();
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
    EXPECT_TRUE(gameRunning()) << game.readAll().toStdString();
}

QStringList at(QPoint p) { return {QString::number(p.x()), QString::number(p.y())}; }

// The window follows the title strip while the left button is held and
// stays where the button was released; a window manager takes that release
// itself, and the pointer moving on afterwards must not carry the window.
// The window system going away under a game ends the program at once,
// without a crash on the way out.
TEST_F(PlayXvfb, TheProgramEndsCleanlyWhenTheScreenGoesAway)
{
    ASSERT_GE(startAndWaitForWordOne().size(), 3u);
    xvfb.terminate();
    ASSERT_TRUE(game.waitForFinished(10000)) << "the game went on without a screen";
    EXPECT_EQ(game.exitStatus(), QProcess::NormalExit) << "the game crashed: " << game.readAll().toStdString();
}

class DragXvfb : public PlayXvfb, public ::testing::WithParamInterface<bool> {};

TEST_P(DragXvfb, TheWindowStaysWhereTheTitleStripWasReleased)
{
    if (GetParam() && !startWindowManager())
        GTEST_SKIP() << "openbox is not installed";
    ASSERT_GE(startAndWaitForWordOne().size(), 3u);
    const QSize size(652, 499);
    const std::optional<QPoint> start = windowPosition(size);
    ASSERT_TRUE(start.has_value());

    const QPoint grip = *start + QPoint(300, 15);
    const QPoint by(-100, 60);
    ASSERT_TRUE(xdotool(QStringList{"mousemove"} + at(grip) + QStringList{"mousedown", "1"}));
    // The pointer nudged, one pixel to and fro, until the window follows it:
    // then the program (or the window manager it handed the move to) drags.
    QElapsedTimer nudged;
    nudged.start();
    std::optional<QPoint> following = start;
    for (int k = 0; following == start && nudged.elapsed() < kPatienceMs; ++k) {
        ASSERT_TRUE(xdotool(QStringList{"mousemove"} + at(grip + QPoint(-5 - k % 2, 3))));
        following = waitForWindowPosition(size, [&](std::optional<QPoint> p) { return p != start; }, 200);
    }
    ASSERT_NE(following, start) << "the window never followed the pointer";
    ASSERT_TRUE(xdotool(QStringList{"mousemove"} + at(grip + by)));
    const auto near = [](std::optional<QPoint> p, QPoint expected) {
        return p && std::abs(p->x() - expected.x()) <= 6 && std::abs(p->y() - expected.y()) <= 6;
    };
    waitForWindowPosition(size, [&](std::optional<QPoint> p) { return near(p, *start + by); });
    ASSERT_TRUE(xdotool({QStringLiteral("mouseup"), QStringLiteral("1")}));
    const std::optional<QPoint> released = settledWindowPosition(size);
    ASSERT_TRUE(released.has_value());
    EXPECT_NEAR(released->x(), start->x() + by.x(), 6);
    EXPECT_NEAR(released->y(), start->y() + by.y(), 6);

    // The pointer moves on with no button held: over the title strip, then
    // away from the window (the pauses keep the moves apart, so that the
    // program sees each).
    const QPoint strip = *released + QPoint(300, 15);
    ASSERT_TRUE(xdotool(QStringList{"mousemove"} + at(strip) + QStringList{"sleep", "0.2", "mousemove"}
                        + at(strip + QPoint(40, 30)) + QStringList{"sleep", "0.2", "mousemove", "60", "700"}));
    EXPECT_EQ(settledWindowPosition(size), released);

    // Clicks land where they are aimed: a click on number 2 selects its word.
    window = *released;
    const std::vector<Cell> before = withColour(cellsOnScreen(screenshot(), window), LightYellow);
    const QPoint tile2 = window + tileOf(2);
    ASSERT_TRUE(xdotool(QStringList{"mousemove"} + at(tile2) + QStringList{"click", "1"}));
    waitForCells("word 2 selected", [&](const std::vector<Cell> &c) {
        const auto y = withColour(c, LightYellow);
        return y.size() >= 3 && sameCells(y, before).size() < before.size();
    });
    // The click was taken after the moves before it: none of them moved the
    // window.
    EXPECT_EQ(windowPosition(size), released);
    EXPECT_TRUE(gameRunning()) << game.readAll().toStdString();
}

INSTANTIATE_TEST_SUITE_P(, DragXvfb, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool> &info) {
                             return std::string(info.param ? "UnderOpenbox" : "WithoutWindowManager");
                         });

// A click on a cell that is not the cursor cell and the Tab key leave the
// caret in the cursor cell alone: of screenshots over two blinks, only that
// cell changes.  The middle button, which pastes the X11 selection into text
// boxes, puts nothing into a cell.
TEST_F(PlayXvfb, OnlyTheCursorCellShowsACaretAndTheMiddleButtonPastesNothing)
{
    startWindowManager();
    const std::vector<Cell> word = startAndWaitForWordOne();
    ASSERT_GE(word.size(), 3u);

    ASSERT_TRUE(xdotool(QStringList{"mousemove"} + at(word[1].inside.center()) + QStringList{"click", "1", "sleep", "0.2",
                        "key", "Tab", "Tab", "mousemove"} + at(window + QPoint(508, 200)) + QStringList{"sleep", "0.2"}));
    const QImage first = screenshot();
    ASSERT_FALSE(first.isNull());
    // The click selected the word of that cell (the other word where it is a
    // crossing): the cursor is on its first cell, the first of its open,
    // light-yellow cells top to bottom and left to right.
    const std::vector<Cell> selected = withColour(cellsOnScreen(first, window), LightYellow);
    ASSERT_FALSE(selected.empty());
    const QRect cursor = selected.front().inside;
    QRect changed;
    QElapsedTimer watched;
    watched.start();
    while (watched.elapsed() < 2200) {
        const QImage shot = screenshot();
        const QRect area = Viewport.translated(window);
        for (int y = area.top(); y <= area.bottom(); ++y)
            for (int x = area.left(); x <= area.right(); ++x)
                if (shot.pixel(x, y) != first.pixel(x, y))
                    changed |= QRect(x, y, 1, 1);
        QThread::msleep(100);
    }
    EXPECT_FALSE(changed.isEmpty()) << "no caret blinks at all";
    EXPECT_TRUE(cursor.adjusted(-1, -1, 1, 1).contains(changed))
        << "pixels changed from " << changed.left() << "," << changed.top() << " to " << changed.right() << ","
        << changed.bottom() << "; the cursor cell is at " << cursor.left() << "," << cursor.top();

    // The X11 selection holds a run of allowed letters.
    if (QStandardPaths::findExecutable(QStringLiteral("xclip")).isEmpty())
        GTEST_SKIP() << "xclip is not installed";
    QProcess xclip;
    xclip.setProcessEnvironment(environment());
    xclip.start(QStringLiteral("xclip"), {QStringLiteral("-selection"), QStringLiteral("primary")});
    ASSERT_TRUE(xclip.waitForStarted(3000));
    xclip.write("AB");
    xclip.closeWriteChannel();
    ASSERT_TRUE(xclip.waitForFinished(3000));
    const std::vector<Cell> white = withColour(cellsOnScreen(first, window), White);
    ASSERT_FALSE(white.empty());
    for (const QPoint target : {word[1].inside.center(), white.front().inside.center()})
        ASSERT_TRUE(xdotool(QStringList{"mousemove"} + at(target) + QStringList{"click", "2", "sleep", "0.3"}));
    QThread::msleep(300);
    EXPECT_EQ(lettered(cellsOnScreen(screenshot(), window)), 0);
    EXPECT_TRUE(gameRunning()) << game.readAll().toStdString();
}

} // namespace
