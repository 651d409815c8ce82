// Plays the sound files named on the command line through the program's
// sound service, one after another, each a given number of milliseconds
// after the previous one, while the event loop runs.  Prints, for each play,
// how long the call took and when it was made (milliseconds since the epoch);
// after the last one, waits until every output stream is closed (ten seconds
// at most) and prints how many are still open.
//
//   sound_probe GAP_MS FILE...

#include "platform/services.h"

#include <QApplication>
#include <QAudioSink>
#include <QDateTime>
#include <QElapsedTimer>
#include <QTimer>

#include <cstdio>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    const QStringList args = app.arguments().mid(1);
    if (args.size() < 2)
        return 2;
    const int gap = args[0].toInt();
    const QStringList files = args.mid(1);
    const auto openStreams = [&app] { return app.findChildren<QAudioSink *>().size(); };

    int next = 0;
    QElapsedTimer sinceLast;
    QTimer timer;
    timer.setSingleShot(true);
    QObject::connect(&timer, &QTimer::timeout, [&] {
        if (next == files.size()) {
            if (openStreams() == 0 || sinceLast.elapsed() > 10000)
                app.quit();
            else
                timer.start(50);
            return;
        }
        const qint64 at = QDateTime::currentMSecsSinceEpoch();
        QElapsedTimer call;
        call.start();
        platform::playSound(files[next]);
        std::printf("played %s %.3f %lld\n", qPrintable(files[next]), call.nsecsElapsed() / 1e6,
                    static_cast<long long>(at));
        std::fflush(stdout);
        sinceLast.start();
        ++next;
        // Timed from this play, so that a late timer never brings two plays
        // closer together.
        timer.start(next == files.size() ? 50 : gap);
    });
    timer.start(0);
    app.exec();
    std::printf("streams %lld\n", static_cast<long long>(openStreams()));
    return 0;
}
