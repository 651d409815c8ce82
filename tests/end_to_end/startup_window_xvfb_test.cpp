// The start-up window on a real screen (Xvfb), with a window manager
// (openbox) and without: its picture stands on the screen, painted, for the
// whole pause of one second, and then the window closes as the game window
// opens.  Needs Xvfb, xdotool and xwd; skipped without them.

#include "xvfb_session.h"

#include "game/pictures.h"

#include <QDir>
#include <QElapsedTimer>

#include <vector>

namespace {

using namespace end_to_end;

class StartupWindowXvfb : public XvfbSession, public ::testing::WithParamInterface<bool> {};

TEST_P(StartupWindowXvfb, ShowsItsPictureForTheWholePauseThenCloses)
{
    if (GetParam() && !startWindowManager())
        GTEST_SKIP() << "openbox is not installed";
    const QImage splashPicture = game::loadPicture(QStringLiteral("splash")).image().convertToFormat(QImage::Format_RGB32);
    ASSERT_EQ(splashPicture.size(), QSize(361, 90));
    const QPoint splashAt((kScreenWidth - 361) / 2, (kScreenHeight - 90) / 2);
    // Only the version label paints over the picture.
    const auto noSplashControls = [](int x, int y) { return x >= 300 && y < 35; };

    // Screenshots one after the other, each with the times its taking began
    // and ended: the screen was caught somewhere between the two.
    struct Sample {
        qint64 begun;
        qint64 ended;
        bool shown;
    };
    std::vector<Sample> samples;
    QElapsedTimer clock;
    clock.start();
    startGame();
    std::optional<size_t> firstShown;
    std::optional<size_t> firstGone;
    QImage lastShot;
    while (!firstGone && clock.elapsed() < kPatienceMs && gameRunning()) {
        const qint64 begun = clock.elapsed();
        const QImage shot = screenshot();
        if (shot.isNull())
            continue;
        lastShot = shot;
        const bool shown = findPicture(shot, splashPicture, splashAt, 0.95, noSplashControls).has_value();
        samples.push_back({begun, clock.elapsed(), shown});
        if (shown && !firstShown)
            firstShown = samples.size() - 1;
        else if (!shown && firstShown)
            firstGone = samples.size() - 1;
    }
    if (!firstShown) {
        const QString saved = QDir::temp().filePath(QStringLiteral("startup_window_xvfb_failure.png"));
        lastShot.save(saved);
        FAIL() << "the start-up picture never showed (last screenshot: " << saved.toStdString()
               << "); the game said: " << game.readAll().toStdString();
    }
    ASSERT_TRUE(firstGone.has_value()) << "the start-up picture never made way for the game window";

    // The picture came after the last screenshot without it and was gone by
    // the end of the first screenshot that no longer shows it: in between,
    // every screenshot shows it.  That span holds the whole pause.
    const qint64 notYet = *firstShown > 0 ? samples[*firstShown - 1].begun : 0;
    const qint64 span = samples[*firstGone].ended - notYet;
    EXPECT_GE(span, 950) << "the picture stood on the screen for less than the pause: "
                         << *firstGone - *firstShown << " screenshots, seen at most " << span << " ms";

    // The start-up window is closed, not merely covered by the game window.
    const std::optional<QPoint> splash =
        waitForWindowPosition(QSize(361, 90), [](std::optional<QPoint> at) { return !at.has_value(); });
    EXPECT_FALSE(splash.has_value()) << "the start-up window is still open";
    EXPECT_TRUE(waitForWindowPosition(QSize(652, 499), [](std::optional<QPoint> at) { return at.has_value(); })
                    .has_value())
        << "the game window never opened";
    EXPECT_TRUE(gameRunning()) << game.readAll().toStdString();
}

INSTANTIATE_TEST_SUITE_P(, StartupWindowXvfb, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool> &info) {
                             return std::string(info.param ? "UnderOpenbox" : "WithoutWindowManager");
                         });

} // namespace
