// The program as the player meets it, on a virtual X screen of its own
// (Xvfb): the start-up window, then the shaped game window centred on the
// screen, and "Sair" ending the process.  Needs Xvfb, xdotool and xwd;
// skipped without them.

#include "xvfb_session.h"

#include "game/pictures.h"

#include <QDir>

namespace {

using namespace end_to_end;

class GameWindowXvfb : public XvfbSession {};

TEST_F(GameWindowXvfb, SplashThenCentredShapedGameWindowAndSairEnds)
{
    const QImage splashPicture = game::loadPicture(QStringLiteral("splash")).image().convertToFormat(QImage::Format_RGB32);
    const QImage windowPicture = game::loadPicture(QStringLiteral("form1")).image().convertToFormat(QImage::Format_RGB32);
    ASSERT_EQ(splashPicture.size(), QSize(361, 90));
    ASSERT_EQ(windowPicture.size(), QSize(652, 499));

    startGame();

    // The start-up window, centred; only the version label paints over it.
    const QPoint splashAt((kScreenWidth - 361) / 2, (kScreenHeight - 90) / 2);
    const auto noSplashControls = [](int x, int y) { return x >= 300 && y < 35; };
    std::optional<QPoint> splash;
    const QImage splashShot = waitForScreen(kPatienceMs, [&](const QImage &shot) {
        splash = findPicture(shot, splashPicture, splashAt, 0.95, noSplashControls);
        return splash.has_value();
    });
    ASSERT_TRUE(splash.has_value()) << "the start-up window never showed";
    EXPECT_FALSE(sameColour(splashShot.pixel(kScreenWidth / 2, kScreenHeight / 2), qRgb(0, 0, 0)));

    // The game window, centred.  Its controls paint over the viewport of the
    // play area (the grid), the number strip, the clock and the clue line.
    const QPoint windowAt((kScreenWidth - 652) / 2, (kScreenHeight - 499) / 2);
    const QRect viewport(5, 32, 490, 415);
    const auto noWindowControls = [&](int x, int y) { return viewport.contains(x, y) || (y >= 448 && y < 495); };
    std::optional<QPoint> found;
    const QImage shot = waitForScreen(kPatienceMs, [&](const QImage &screen) {
        found = findPicture(screen, windowPicture, windowAt, 0.97, noWindowControls);
        return found.has_value();
    });
    ASSERT_TRUE(found.has_value()) << "the game window never showed; the game said: "
                                   << game.readAll().toStdString();
    const QPoint window = *found;

    // The play area's blue, beside the viewport and below the menu.
    EXPECT_TRUE(sameColour(shot.pixel(window + QPoint(508, 200)), kPlayAreaBlue, 2));
    EXPECT_TRUE(sameColour(shot.pixel(window + QPoint(600, 420)), kPlayAreaBlue, 2));
    // The outline: the corners outside it are cut away and show the screen
    // behind, never the red of the picture.
    for (const QPoint corner : {QPoint(0, 0), QPoint(651, 0), QPoint(0, 498), QPoint(651, 498)}) {
        ASSERT_EQ(windowPicture.pixel(corner), kRed);
        EXPECT_FALSE(sameColour(shot.pixel(window + corner), kRed, 60))
            << "corner " << corner.x() << "," << corner.y();
    }
    // The numbers 1 and 26 on their tiles, the clock "00:00:00" on its own.
    EXPECT_GE(paintedOver(shot, window, windowPicture, QRect(13, 452, 15, 17)), 5) << "number 1";
    EXPECT_GE(paintedOver(shot, window, windowPicture, QRect(538, 452, 15, 17)), 5) << "number 26";
    EXPECT_GE(paintedOver(shot, window, windowPicture, QRect(563, 451, 74, 17)), 20) << "clock";

    // "Sair": the middle of menu button 5, once the first puzzle stands and
    // its first word is selected (until then the menu takes no clicks).
    const QRgb lightYellow = qRgb(255, 255, 177);
    const QImage ready = waitForScreen(kPatienceMs, [&](const QImage &screen) {
        return pixelsOfColour(screen, viewport.translated(window), lightYellow) >= 3 * 17 * 17;
    });
    ASSERT_GE(pixelsOfColour(ready, viewport.translated(window), lightYellow), 3 * 17 * 17)
        << "no word of the first puzzle was ever selected";
    const QPoint sair = window + QPoint((7875 + 1695 / 2) / 15, (3720 + 405 / 2) / 15);
    ASSERT_TRUE(xdotool({QStringLiteral("mousemove"), QString::number(sair.x()), QString::number(sair.y()),
                         QStringLiteral("click"), QStringLiteral("1")}));

    ASSERT_TRUE(game.waitForFinished(2000)) << "the game did not end after a click on Sair";
    EXPECT_EQ(game.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(game.exitCode(), 0);
    // Ending writes nothing.
    EXPECT_EQ(QDir(work.filePath(QStringLiteral("Dados"))).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
              QStringList());
}

} // namespace
