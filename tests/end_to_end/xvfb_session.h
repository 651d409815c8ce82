#pragma once
// A virtual X screen of its own (Xvfb) for the tests that need a real
// screen, with the program installed in a temporary folder beside its own
// home, screenshots taken with xwd and the pointer and
// keyboard driven with xdotool.  A test is skipped when one of these tools
// is missing.

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QRandomGenerator>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>
#include <QtEndian>

#include <gtest/gtest.h>

#include <bit>
#include <cstdlib>
#include <functional>
#include <optional>
#include <vector>

namespace end_to_end {

// How long a wait for the screen may last: generous, as the machine may
// be loaded; a wait that succeeds ends at once.
inline constexpr int kPatienceMs = 20000;

inline constexpr int kScreenWidth = 1024;
inline constexpr int kScreenHeight = 768;
inline const QRgb kRed = qRgb(255, 0, 0);
inline const QRgb kPlayAreaBlue = qRgb(0, 130, 198);

inline bool sameColour(QRgb a, QRgb b, int tolerance = 8)
{
    return std::abs(qRed(a) - qRed(b)) <= tolerance && std::abs(qGreen(a) - qGreen(b)) <= tolerance
           && std::abs(qBlue(a) - qBlue(b)) <= tolerance;
}

// Where on the screen a picture shows, searched one pixel around where it
// should be: the place whose sampled pixels match best, when at least
// `needed` of them match.  `skip` leaves out the parts of the picture that
// controls paint over.
inline std::optional<QPoint> findPicture(const QImage &screen, const QImage &picture, QPoint expected, double needed,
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
inline int paintedOver(const QImage &screen, QPoint window, const QImage &picture, const QRect &rect)
{
    int count = 0;
    for (int y = rect.top(); y <= rect.bottom(); ++y)
        for (int x = rect.left(); x <= rect.right(); ++x)
            count += !sameColour(screen.pixel(window + QPoint(x, y)), picture.pixel(x, y), 60);
    return count;
}

// Pixels of a rectangle of the screen that have exactly this colour.
inline int pixelsOfColour(const QImage &screen, const QRect &rect, QRgb colour)
{
    int count = 0;
    const QRect inside = rect & screen.rect();
    for (int y = inside.top(); y <= inside.bottom(); ++y)
        for (int x = inside.left(); x <= inside.right(); ++x)
            count += screen.pixel(x, y) == colour;
    return count;
}

// A screen dump of xwd in true or direct colour with 3 or 4 bytes a pixel
// (Xvfb's 24-bit screens give either, its lines padded beyond the pixels)
// as an image; a null image for anything else.  Xvfb's colour maps are the identity, so the masks give the colour.
inline QImage fromXwd(const QByteArray &dump)
{
    const auto *bytes = reinterpret_cast<const uchar *>(dump.constData());
    // The header's fields are 32-bit numbers, most significant byte first.
    const auto field = [&](int k) { return quint32(qFromBigEndian<quint32>(bytes + 4 * k)); };
    if (dump.size() < 100)
        return {};
    const quint32 headerSize = field(0), width = field(4), height = field(5), byteOrder = field(7);
    const quint32 bitsPerPixel = field(11), bytesPerLine = field(12);
    const quint32 masks[3] = {field(14), field(15), field(16)};
    const quint32 colours = field(19);
    const qint64 start = qint64(headerSize) + qint64(colours) * 12;
    const quint32 stride = bitsPerPixel / 8;
    if (field(2) != 2 || (bitsPerPixel != 24 && bitsPerPixel != 32) || bytesPerLine < stride * width
        || start + qint64(bytesPerLine) * height > dump.size())
        return {};
    const auto channel = [](quint32 pixel, quint32 mask) {
        return mask ? int((pixel & mask) >> std::countr_zero(mask)) & 0xff : 0;
    };
    QImage image(int(width), int(height), QImage::Format_RGB32);
    for (quint32 y = 0; y < height; ++y) {
        const uchar *line = bytes + start + qint64(bytesPerLine) * y;
        auto *out = reinterpret_cast<QRgb *>(image.scanLine(int(y)));
        for (quint32 x = 0; x < width; ++x) {
            const uchar *p = line + stride * x;
            quint32 pixel = 0;
            for (quint32 b = 0; b < stride; ++b)
                pixel |= quint32(p[b]) << (8 * (byteOrder ? stride - 1 - b : b));
            out[x] = qRgb(channel(pixel, masks[0]), channel(pixel, masks[1]), channel(pixel, masks[2]));
        }
    }
    return image;
}

class XvfbSession : public ::testing::Test {
protected:
    void SetUp() override
    {
        for (const char *tool : {"Xvfb", "xdotool", "xwd"})
            if (QStandardPaths::findExecutable(QString::fromLatin1(tool)).isEmpty())
                GTEST_SKIP() << tool << " is not installed";
        ASSERT_TRUE(work.isValid());
        startXvfb();
        ASSERT_FALSE(display.isEmpty()) << "no virtual screen could be started";
        installGame();
    }

    void TearDown() override
    {
        // A game that ended by itself during the test ended normally: a crash
        // fails the test, and so does a report of the sanitizer build, which
        // aborts the game.
        if (gameStarted && !gameRunning())
            EXPECT_EQ(game.exitStatus(), QProcess::NormalExit) << "the game crashed: " << game.readAll().toStdString();
        for (QProcess *process : {&game, &windowManager, &xvfb}) {
            if (process->state() != QProcess::NotRunning) {
                process->terminate();
                if (!process->waitForFinished(2000)) {
                    process->kill();
                    process->waitForFinished(2000);
                }
            }
        }
    }

    // The server is started with -noreset: an X server resets when its last
    // client leaves and drops the connections made meanwhile, so a
    // screenshot or xdotool call that ended just as the game connected made
    // the game fail to start.  Its display number is drawn at random from a
    // wide range rather than taken as the lowest free one, so that servers
    // started and stopped at the same moment by tests running side by side
    // never contend for one number.  The server writes the number to its
    // standard output once it accepts connections; a number already taken
    // makes it exit, and another one is tried.
    void startXvfb()
    {
        for (int attempt = 0; attempt < 10 && display.isEmpty(); ++attempt) {
            if (xvfb.state() != QProcess::NotRunning) {
                xvfb.kill();
                xvfb.waitForFinished(2000);
            }
            const int number = QRandomGenerator::global()->bounded(1000, 30000);
            xvfb.setProcessChannelMode(QProcess::ForwardedErrorChannel);
            xvfb.start(QStringLiteral("Xvfb"),
                       {QStringLiteral(":%1").arg(number), QStringLiteral("-displayfd"), QStringLiteral("1"),
                        QStringLiteral("-screen"), QStringLiteral("0"),
                        QStringLiteral("%1x%2x24").arg(kScreenWidth).arg(kScreenHeight), QStringLiteral("-nolisten"),
                        QStringLiteral("tcp"), QStringLiteral("-noreset")});
            if (!xvfb.waitForStarted(kPatienceMs))
                continue;
            QByteArray out;
            QElapsedTimer waited;
            waited.start();
            while (!out.contains('\n') && waited.elapsed() < kPatienceMs && xvfb.state() == QProcess::Running) {
                xvfb.waitForReadyRead(100);
                out += xvfb.readAllStandardOutput();
            }
            if (out.trimmed().toInt() == number && xvfb.state() == QProcess::Running)
                display = QStringLiteral(":%1").arg(number);
        }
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

    // The whole screen.  xwd is several times faster than ImageMagick's
    // import, so that short-lived windows such as the start-up window are
    // caught even on a loaded machine.
    QImage screenshot() const
    {
        QProcess xwd;
        xwd.setProcessEnvironment(environment());
        xwd.start(QStringLiteral("xwd"), {QStringLiteral("-display"), display, QStringLiteral("-root"),
                                          QStringLiteral("-silent")});
        if (!xwd.waitForFinished(5000))
            return {};
        return fromXwd(xwd.readAllStandardOutput());
    }

    // Starts the installed program on the virtual screen.
    void startGame()
    {
        game.setProcessEnvironment(environment());
        game.setWorkingDirectory(work.path());
        game.setProcessChannelMode(QProcess::MergedChannels);
        game.start(work.filePath(QStringLiteral("QuelvaroZq")), {});
        ASSERT_TRUE(game.waitForStarted(5000));
        gameStarted = true;
    }

    // Whether the game started is still running.  A test runs no event
    // loop, so the end of the game's process is seen only when it is waited
    // for.
    bool gameRunning()
    {
        return gameStarted && !game.waitForFinished(0) && game.state() == QProcess::Running;
    }

    // Starts a window manager (openbox) on the virtual screen, as on a
    // desktop, and waits until it manages the screen; false when it or
    // xprop is not installed, or it never took the screen over.
    bool startWindowManager()
    {
        for (const char *tool : {"openbox", "xprop"})
            if (QStandardPaths::findExecutable(QString::fromLatin1(tool)).isEmpty())
                return false;
        windowManager.setProcessEnvironment(environment());
        windowManager.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        windowManager.start(QStringLiteral("openbox"), {QStringLiteral("--sm-disable")});
        if (!windowManager.waitForStarted(5000))
            return false;
        // A window manager names its check window on the root once it has
        // taken the screen's window management over.
        QElapsedTimer waited;
        waited.start();
        while (waited.elapsed() < kPatienceMs && windowManager.state() == QProcess::Running) {
            QProcess xprop;
            xprop.setProcessEnvironment(environment());
            xprop.start(QStringLiteral("xprop"), {QStringLiteral("-root"), QStringLiteral("_NET_SUPPORTING_WM_CHECK")});
            if (xprop.waitForFinished(5000) && xprop.readAllStandardOutput().contains("window id"))
                return true;
            QThread::msleep(50);
        }
        return false;
    }

    // The program's visible windows, as the X server reports them.
    struct ProgramWindow {
        QString id;
        QPoint position;
        QSize size;
    };
    std::vector<ProgramWindow> programWindows() const
    {
        QProcess search;
        search.setProcessEnvironment(environment());
        search.start(QStringLiteral("xdotool"), {QStringLiteral("search"), QStringLiteral("--onlyvisible"),
                                                 QStringLiteral("--name"), QStringLiteral("Quelvaro Zq")});
        search.waitForFinished(5000);
        std::vector<ProgramWindow> windows;
        for (const QByteArray &line : search.readAllStandardOutput().split('\n')) {
            const QString id = QString::fromLatin1(line.trimmed());
            if (id.isEmpty())
                continue;
            QProcess geometry;
            geometry.setProcessEnvironment(environment());
            geometry.start(QStringLiteral("xdotool"), {QStringLiteral("getwindowgeometry"), id});
            geometry.waitForFinished(5000);
            // "Position: 186,134 (screen: 0)" and "Geometry: 652x499".
            const QString out = QString::fromLatin1(geometry.readAllStandardOutput());
            const QString position = out.section(QStringLiteral("Position: "), 1).section(QLatin1Char(' '), 0, 0);
            const QString extent = out.section(QStringLiteral("Geometry: "), 1).section(QLatin1Char('\n'), 0, 0).trimmed();
            windows.push_back({id,
                               QPoint(position.section(QLatin1Char(','), 0, 0).toInt(),
                                      position.section(QLatin1Char(','), 1, 1).toInt()),
                               QSize(extent.section(QLatin1Char('x'), 0, 0).toInt(),
                                     extent.section(QLatin1Char('x'), 1, 1).toInt())});
        }
        return windows;
    }

    // Where the program's visible window of this size stands on the screen.
    std::optional<QPoint> windowPosition(QSize size) const
    {
        for (const ProgramWindow &w : programWindows())
            if (w.size == size)
                return w.position;
        return std::nullopt;
    }

    // Reads where the window of this size stands until check passes or the
    // time is up; the last position read.
    std::optional<QPoint> waitForWindowPosition(QSize size, const std::function<bool(std::optional<QPoint>)> &check,
                                                int timeoutMs = kPatienceMs) const
    {
        QElapsedTimer waited;
        waited.start();
        std::optional<QPoint> at = windowPosition(size);
        while (!check(at) && waited.elapsed() < timeoutMs) {
            QThread::msleep(50);
            at = windowPosition(size);
        }
        return at;
    }

    // Where the window of this size stands once it has stood still for a
    // while (or the time is up).
    std::optional<QPoint> settledWindowPosition(QSize size) const
    {
        std::optional<QPoint> last = windowPosition(size);
        QElapsedTimer still;
        still.start();
        return waitForWindowPosition(size, [&](std::optional<QPoint> at) {
            if (at != last) {
                last = at;
                still.restart();
            }
            return still.elapsed() >= 500;
        });
    }

    // Runs xdotool with these arguments; true when it succeeded.
    ::testing::AssertionResult xdotool(const QStringList &arguments) const
    {
        QProcess tool;
        tool.setProcessEnvironment(environment());
        tool.setProcessChannelMode(QProcess::MergedChannels);
        tool.start(QStringLiteral("xdotool"), arguments);
        if (!tool.waitForFinished(5000) || tool.exitStatus() != QProcess::NormalExit || tool.exitCode() != 0)
            return ::testing::AssertionFailure() << "xdotool " << arguments.join(' ').toStdString() << ": "
                                                 << tool.readAll().toStdString();
        return ::testing::AssertionSuccess();
    }

    // Takes screenshots until check finds what it looks for in one, or the
    // time is up, or the game started has ended; returns the last
    // screenshot.
    QImage waitForScreen(int timeoutMs, const std::function<bool(const QImage &)> &check)
    {
        QElapsedTimer waited;
        waited.start();
        QImage shot;
        do {
            shot = screenshot();
            if (!shot.isNull() && check(shot))
                break;
            // Waiting on the game, rather than sleeping, notices at once that
            // it has ended.
            if (gameStarted)
                game.waitForFinished(50);
            else
                QThread::msleep(50);
        } while (waited.elapsed() < timeoutMs && (!gameStarted || gameRunning()));
        return shot;
    }

    QTemporaryDir work;
    QString display;
    QProcess xvfb;
    QProcess windowManager;
    QProcess game;
    bool gameStarted = false;
};

} // namespace end_to_end
