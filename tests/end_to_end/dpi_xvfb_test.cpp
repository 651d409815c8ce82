// Every skinned window on a real screen (Xvfb) at 120 DPI against the same
// window at 96: the same size in pixels, and the same pixels, so that every
// control stands over the same pixels of the window's picture and every
// text is drawn at the same size.  At 96 the windows are shown as when the
// registry holds no DPI: fitted to their pictures, as every window is above
// 96 (only the name dialog, one pixel narrower than its picture, changes).
// Needs Xvfb, xdotool and xwd; skipped without them.

#include "xvfb_session.h"

#include <QProcess>

namespace {

using namespace end_to_end;

class DpiXvfb : public XvfbSession {
protected:
    // The window as the screen shows it at this DPI.
    QImage shownAt(const QString &window, const QString &dpi)
    {
        QProcess probe;
        probe.setProcessEnvironment(environment());
        probe.start(QStringLiteral(SHOW_WINDOW), {window, work.path(), dpi});
        QRect at;
        if (probe.waitForStarted(5000) && probe.waitForReadyRead(kPatienceMs)) {
            const QStringList numbers = QString::fromLatin1(probe.readLine()).split(QLatin1Char(' '));
            if (numbers.size() == 4)
                at = QRect(numbers[0].toInt(), numbers[1].toInt(), numbers[2].toInt(), numbers[3].toInt());
        }
        // Painted once two screenshots in a row show it alike.
        QImage shown;
        if (at.isValid()) {
            QImage before;
            waitForScreen(kPatienceMs, [&](const QImage &shot) {
                shown = shot.copy(at);
                const bool settled = shown == before;
                before = shown;
                return settled;
            });
        }
        probe.kill();
        probe.waitForFinished(2000);
        EXPECT_TRUE(at.isValid()) << window.toStdString() << " at " << dpi.toStdString() << " was never shown";
        return shown;
    }
};

TEST_F(DpiXvfb, EveryWindowStandsOnTheSamePixelsAtOneHundredAndTwentyAsAtNinetySix)
{
    // Out of the way of every window, so that nothing is hovered.
    ASSERT_TRUE(xdotool({QStringLiteral("mousemove"), QStringLiteral("0"), QStringLiteral("0")}));
    const struct {
        const char *name;
        QSize size;
    } windows[] = {
        {"FrmSplash", {361, 90}},  {"Form1", {652, 499}},     {"FrmCarregar", {251, 373}}, {"FrmSalvar", {251, 373}},
        {"FrmSalvar2", {283, 99}}, {"FrmHanking", {385, 206}}, {"FrmSeuNome", {283, 99}},
    };
    for (const auto &w : windows) {
        SCOPED_TRACE(w.name);
        const QString name = QString::fromLatin1(w.name);
        const QImage standard = shownAt(name, QStringLiteral("none"));
        const QImage scaled = shownAt(name, QStringLiteral("120"));
        EXPECT_EQ(standard.size(), w.size);
        ASSERT_EQ(scaled.size(), standard.size());
        int differing = 0;
        for (int y = 0; y < scaled.height(); ++y)
            for (int x = 0; x < scaled.width(); ++x)
                differing += scaled.pixel(x, y) != standard.pixel(x, y);
        // A text box's blinking caret may stand or not.
        EXPECT_LE(differing, 20);
    }
}

} // namespace
