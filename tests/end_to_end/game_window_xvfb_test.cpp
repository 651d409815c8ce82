// The program as the player meets it, on a virtual X screen of its own
// (Xvfb): the start-up window, then the shaped game window centred on the
// screen, and "Sair" ending the process.  Needs Xvfb, xdotool and
// ImageMagick's import; skipped without them.

#include "game/pictures.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <optional>

namespace {

constexpr int kScreenWidth = 1024;
constexpr int kScreenHeight = 768;
const QRgb kRed = qRgb(255, 0, 0);
const QRgb kPlayAreaBlue = qRgb(0, 130, 198);

bool sameColour(QRgb a, QRgb b, int tolerance = 8)
{
    return std::abs(qRed(a) - qRed(b)) <= tolerance && std::abs(qGreen(a) - qGreen(b)) <= tolerance
           && std::abs(qBlue(a) - qBlue(b)) <= tolerance;
}

// Where on the screen a picture shows, searched one pixel around where it
// should be: the place whose sampled pixels match best, when at least
// `needed` of them match.  `skip` leaves out the parts of the picture that
// controls paint over.
std::optional<QPoint> findPicture(const QImage &screen, const QImage &picture, QPoint expected, double needed,
                                  const std::function<bool(int x, int y)> &skip)
{
    std::optional<QPoint> best;
    double bestShare = 0;
    for (int dy = -1; dy <= 1; ++dy) {
        for (int dx = -1; dx <= 1; ++dx) {
            const QPoint at = expected + QPoint(dx, dy);
            int sampled = 0;
            int matched = 0;
            for (int y = 0; y < picture.height(); y += 3) {
                for (int x = 0; x < picture.width(); x += 3) {
                    const QRgb p = picture.pixel(x, y);
                    if (p == kRed || skip(x, y))
                        continue;
                    const QPoint s = at + QPoint(x, y);
                    if (!screen.rect().contains(s))
                        continue;
                    ++sampled;
                    matched += sameColour(screen.pixel(s), p);
                }
            }
            const double share = sampled ? double(matched) / sampled : 0;
            if (share > bestShare) {
                bestShare = share;
                best = at;
            }
        }
    }
    return bestShare >= needed ? best : std::nullopt;
}

// Pixels of a rectangle of the window that differ from its background
// picture: what the controls painted there.
int paintedOver(const QImage &screen, QPoint window, const QImage &picture, const QRect &rect)
{
    int count = 0;
    for (int y = rect.top(); y <= rect.bottom(); ++y)
        for (int x = rect.left(); x <= rect.right(); ++x)
            count += !sameColour(screen.pixel(window + QPoint(x, y)), picture.pixel(x, y), 60);
    return count;
}

class GameWindowXvfb : public ::testing::Test {
protected:
    void SetUp() override
    {
        for (const char *tool : {"Xvfb", "xdotool", "import"})
            if (QStandardPaths::findExecutable(QString::fromLatin1(tool)).isEmpty())
                GTEST_SKIP() << tool << " is not installed";
        ASSERT_TRUE(work.isValid());
        startXvfb();
        ASSERT_FALSE(display.isEmpty()) << "no virtual screen could be started";
        installGame();
    }

    void TearDown() override
    {
        for (QProcess *process : {&game, &xvfb}) {
            if (process->state() != QProcess::NotRunning) {
                process->terminate();
                if (!process->waitForFinished(2000)) {
                    process->kill();
                    process->waitForFinished(2000);
                }
            }
        }
    }

    // The server picks a free display number itself and writes it to its
    // standard output: no race with servers started meanwhile.
    void startXvfb()
    {
        xvfb.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        xvfb.start(QStringLiteral("Xvfb"),
                   {QStringLiteral("-displayfd"), QStringLiteral("1"), QStringLiteral("-screen"), QStringLiteral("0"),
                    QStringLiteral("%1x%2x24").arg(kScreenWidth).arg(kScreenHeight), QStringLiteral("-nolisten"),
                    QStringLiteral("tcp")});
        if (!xvfb.waitForStarted(3000))
            return;
        QByteArray out;
        QElapsedTimer waited;
        waited.start();
        while (!out.contains('\n') && waited.elapsed() < 5000 && xvfb.state() == QProcess::Running) {
            xvfb.waitForReadyRead(100);
            out += xvfb.readAllStandardOutput();
        }
        bool ok = false;
        const int number = out.trimmed().toInt(&ok);
        if (ok)
            display = QStringLiteral(":%1").arg(number);
    }

    // The program with its files in a folder of its own, so that nothing it
    // writes lands in the build.
    void installGame()
    {
        const QDir from(QStringLiteral(GAME_DIR));
        QDir to(work.path());
        QStringList files = from.entryList({QStringLiteral("*.wav")}, QDir::Files);
        files << QStringLiteral("QuelvaroZq") << QStringLiteral("Perguntas.tes");
        for (const QString &file : files)
            ASSERT_TRUE(QFile::copy(from.filePath(file), to.filePath(file))) << file.toStdString();
        ASSERT_TRUE(to.mkpath(QStringLiteral("Dados")));
        ASSERT_TRUE(to.mkpath(QStringLiteral("home")));
        QFile::setPermissions(to.filePath(QStringLiteral("home")),
                              QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    }

    QProcessEnvironment environment() const
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("DISPLAY"), display);
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
        env.insert(QStringLiteral("HOME"), work.filePath(QStringLiteral("home")));
        env.insert(QStringLiteral("XDG_RUNTIME_DIR"), work.filePath(QStringLiteral("home")));
        return env;
    }

    QImage screenshot() const
    {
        QProcess import;
        import.setProcessEnvironment(environment());
        import.start(QStringLiteral("import"),
                     {QStringLiteral("-display"), display, QStringLiteral("-window"), QStringLiteral("root"),
                      QStringLiteral("png:-")});
        if (!import.waitForFinished(5000))
            return {};
        return QImage::fromData(import.readAllStandardOutput(), "PNG").convertToFormat(QImage::Format_RGB32);
    }

    // Takes screenshots until check finds what it looks for in one, or the
    // time is up; returns the last screenshot.
    QImage waitForScreen(int timeoutMs, const std::function<bool(const QImage &)> &check) const
    {
        QElapsedTimer waited;
        waited.start();
        QImage shot;
        do {
            shot = screenshot();
            if (!shot.isNull() && check(shot))
                break;
            QThread::msleep(50);
        } while (waited.elapsed() < timeoutMs && game.state() == QProcess::Running);
        return shot;
    }

    QTemporaryDir work;
    QString display;
    QProcess xvfb;
    QProcess game;
};

TEST_F(GameWindowXvfb, SplashThenCentredShapedGameWindowAndSairEnds)
{
    const QImage splashPicture = game::loadPicture(QStringLiteral("splash")).image().convertToFormat(QImage::Format_RGB32);
    const QImage windowPicture = game::loadPicture(QStringLiteral("form1")).image().convertToFormat(QImage::Format_RGB32);
    ASSERT_EQ(splashPicture.size(), QSize(361, 90));
    ASSERT_EQ(windowPicture.size(), QSize(652, 499));

    game.setProcessEnvironment(environment());
    game.setWorkingDirectory(work.path());
    game.setProcessChannelMode(QProcess::MergedChannels);
    game.start(work.filePath(QStringLiteral("QuelvaroZq")), {});
    ASSERT_TRUE(game.waitForStarted(5000));

    // The start-up window, centred; only the version label paints over it.
    const QPoint splashAt((kScreenWidth - 361) / 2, (kScreenHeight - 90) / 2);
    const auto noSplashControls = [](int x, int y) { return x >= 300 && y < 35; };
    std::optional<QPoint> splash;
    const QImage splashShot = waitForScreen(5000, [&](const QImage &shot) {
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
    const QImage shot = waitForScreen(8000, [&](const QImage &screen) {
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

    // "Sair": the middle of menu button 5.
    const QPoint sair = window + QPoint((7875 + 1695 / 2) / 15, (3720 + 405 / 2) / 15);
    QProcess xdotool;
    xdotool.setProcessEnvironment(environment());
    xdotool.start(QStringLiteral("xdotool"),
                  {QStringLiteral("mousemove"), QString::number(sair.x()), QString::number(sair.y()),
                   QStringLiteral("click"), QStringLiteral("1")});
    ASSERT_TRUE(xdotool.waitForFinished(5000));
    ASSERT_EQ(xdotool.exitCode(), 0) << xdotool.readAll().toStdString();

    ASSERT_TRUE(game.waitForFinished(2000)) << "the game did not end after a click on Sair";
    EXPECT_EQ(game.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(game.exitCode(), 0);
    // Ending writes nothing.
    EXPECT_EQ(QDir(work.filePath(QStringLiteral("Dados"))).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
              QStringList());
}

} // namespace
