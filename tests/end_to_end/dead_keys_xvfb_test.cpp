// Letters typed with dead keys on a Brazilian keyboard (ABNT2) on a virtual
// X screen (Xvfb), with a window manager (openbox) and without: a game whose
// last letter is typed as ~ then a ends, and the letter stays in its cell;
// the name then typed into the name dialog is the name stored in the
// ranking, nothing before it.  The game gets a word file of its own in which
// every word is made of Ã alone, in capitals or not (the words differ only
// in case), so that any cell of any puzzle is answered by a or by ã.  Needs
// Xvfb, xdotool, xwd and setxkbmap; skipped without them.

#include "play_session.h"

#include <algorithm>
#include <vector>

namespace {

using namespace end_to_end;

class DeadKeysXvfb : public PlaySession, public ::testing::WithParamInterface<bool> {
protected:
    void SetUp() override
    {
        PlaySession::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        if (QStandardPaths::findExecutable(QStringLiteral("setxkbmap")).isEmpty())
            GTEST_SKIP() << "setxkbmap is not installed";
        useWordFile(wordFileOfOneLetter('\xC3', '\xE3', "\xC3"));
        if (HasFatalFailure())
            return;
        QProcess layout;
        layout.setProcessEnvironment(environment());
        layout.setProcessChannelMode(QProcess::MergedChannels);
        layout.start(QStringLiteral("setxkbmap"), {QStringLiteral("-layout"), QStringLiteral("br"),
                                                   QStringLiteral("-variant"), QStringLiteral("abnt2")});
        ASSERT_TRUE(layout.waitForFinished(kPatienceMs) && layout.exitCode() == 0)
            << "setxkbmap: " << layout.readAll().toStdString();
    }

    // The X id of the program's visible window of one of these sizes.
    QString windowId(const std::vector<QSize> &sizes) const
    {
        for (const ProgramWindow &w : programWindows())
            if (std::find(sizes.begin(), sizes.end(), w.size) != sizes.end())
                return w.id;
        return {};
    }

    QString focusedWindow() const
    {
        QProcess focus;
        focus.setProcessEnvironment(environment());
        focus.start(QStringLiteral("xdotool"), {QStringLiteral("getwindowfocus")});
        focus.waitForFinished(5000);
        return QString::fromLatin1(focus.readAllStandardOutput().trimmed());
    }

    // Waits until the program's window of one of these sizes is shown and
    // has the keyboard; false when the time is up first.
    bool waitForFocusedWindow(const std::vector<QSize> &sizes)
    {
        QElapsedTimer waited;
        waited.start();
        do {
            const QString id = windowId(sizes);
            if (!id.isEmpty() && id == focusedWindow())
                return true;
            QThread::msleep(50);
        } while (waited.elapsed() < kPatienceMs && gameRunning());
        return false;
    }
};

TEST_P(DeadKeysXvfb, ALastLetterTypedWithADeadKeyStaysOutOfTheNameDialog)
{
    if (GetParam() && !startWindowManager())
        GTEST_SKIP() << "openbox is not installed";
    ASSERT_TRUE(startAndWaitForGameWindow());
    ASSERT_TRUE(waitForFocusedWindow({QSize(652, 499)})) << "the game window never took the keyboard";

    // Every open cell of the puzzle, once word 1 is selected.
    std::vector<Cell> open;
    waitForCells("word 1 selected", [&](const std::vector<Cell> &c) {
        open = c;
        return withColour(c, LightYellow).size() >= 3;
    });
    const int n = int(open.size());
    ASSERT_GT(n, 26) << "the cells of the puzzle never showed";

    // All but the last letter typed as plain a: each solved word selects the
    // next, until one open cell is left.
    ASSERT_TRUE(xdotool({QStringLiteral("type"), QStringLiteral("--delay"), QStringLiteral("20"),
                         QString(n - 1, QLatin1Char('a'))}));
    waitForCells("one cell left to type", [&](const std::vector<Cell> &c) {
        return int(c.size()) == n && lettered(c) == n - 1 && withColour(c, LightYellow).size() >= 1;
    });
    ASSERT_FALSE(HasFailure());

    // The last letter, ã, typed the Brazilian way; the time enters the empty
    // ranking, so the name dialog opens.
    ASSERT_TRUE(xdotool({QStringLiteral("key"), QStringLiteral("dead_tilde"), QStringLiteral("a")}));
    ASSERT_TRUE(waitForFocusedWindow({QSize(283, 99), QSize(282, 99)}))
        << "the name dialog never opened with the keyboard";
    ASSERT_TRUE(xdotool({QStringLiteral("type"), QStringLiteral("--delay"), QStringLiteral("20"), QStringLiteral("Xis")}));
    ASSERT_TRUE(xdotool({QStringLiteral("key"), QStringLiteral("Return")}));
    ASSERT_TRUE(waitForFocusedWindow({QSize(385, 206)})) << "the ranking table never opened with the keyboard";
    ASSERT_TRUE(xdotool({QStringLiteral("key"), QStringLiteral("Return")}));
    ASSERT_TRUE(waitForFocusedWindow({QSize(652, 499)})) << "the ranking table never closed";

    // The whole puzzle solved, the last letter in its cell.
    waitForCells("the whole puzzle solved", [&](const std::vector<Cell> &c) {
        const std::vector<Cell> solved = withColour(c, LightBlue);
        return int(solved.size()) == n && lettered(solved) == n;
    });

    QFile ranking(work.filePath(QStringLiteral("Dados/Ranking.dat")));
    ASSERT_TRUE(ranking.open(QIODevice::ReadOnly)) << "no ranking was written";
    const QByteArray stored = ranking.readAll();
    EXPECT_TRUE(stored.contains("\r\nNome=Xis           \r\n")) << stored.toStdString();
    EXPECT_TRUE(gameRunning()) << game.readAll().toStdString();
}

INSTANTIATE_TEST_SUITE_P(, DeadKeysXvfb, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool> &info) {
                             return std::string(info.param ? "UnderOpenbox" : "WithoutWindowManager");
                         });

} // namespace
