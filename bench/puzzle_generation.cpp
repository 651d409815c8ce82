// Time to build puzzles from the shipped word list.
//
//   bench_puzzle_generation [path of Perguntas.tes [number of puzzles]]
//
// Without an argument the word file laid beside the game is used
// (<folder of this program>/../game/Perguntas.tes); 300 puzzles by default
// (fewer help under a profiler).  Measures, on the
// offscreen platform:
//   - a complete new game (NovoJogo, failed generator runs included) on the
//     loaded but hidden game window, whose yields find an idle event loop;
//     goal: median under 5 ms;
//   - single generator runs (CarregaPalavras): time and the share that end
//     short of 26 words;
//   - the peak memory of the process;
//   - showing the game window: the time until its first puzzle stands;
//     goal: under 300 ms;
//   - new games on the shown window, where the yields also paint.

#include "bench_game.h"
#include "game/form1.h"
#include "game/game_data.h"
#include "platform/services.h"
#include "headless.h"

#include <QApplication>
#include <QFileInfo>

#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

double msSince(Clock::time_point start)
{
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

struct Summary {
    double median, p90, best, worst;
};

Summary summarize(std::vector<double> times)
{
    std::sort(times.begin(), times.end());
    return {times[times.size() / 2], times[times.size() * 9 / 10], times.front(), times.back()};
}

long peakMemoryKb()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

void stopTimers(game::Form1 &form)
{
    form.Timer1.setEnabled(false);
    form.Timer4.setEnabled(false);
}

} // namespace

int main(int argc, char **argv)
{
    HeadlessEnvironment headless;
    QApplication app(argc, argv);
    BenchGame bench(argc > 1 ? QString::fromLocal8Bit(argv[1]) : QString());
    const QString &words = bench.words();

    const int puzzles = argc > 2 ? std::max(1, std::atoi(argv[2])) : 300;
    const int runs = puzzles * 10 / 3;

    auto start = Clock::now();
    game::Form1 &form = game::form1();
    form.load();
    const double loadMs = msSince(start);
    std::printf("word file: %s (%d entries)\n", qPrintable(QFileInfo(words).canonicalFilePath()),
                int(game::TotalPerguntas));
    std::printf("loading the game window (hidden): %.1f ms\n", loadMs);

    // Complete new games on the hidden window.
    std::vector<double> times;
    for (int n = 0; n < puzzles; ++n) {
        platform::setRandomSource(platform::makeSeededRandomSource(n + 1));
        start = Clock::now();
        form.NovoJogo();
        times.push_back(msSince(start));
        stopTimers(form);
        if (game::TotalItens != game::MaxItens) {
            std::fprintf(stderr, "a new game ended with %d words\n", int(game::TotalItens));
            return 1;
        }
    }
    Summary s = summarize(times);
    std::printf("complete puzzle (NovoJogo, hidden window), %d puzzles: median %.2f ms, 90%% %.2f ms, "
                "best %.2f ms, worst %.2f ms (goal: median under 5 ms)\n",
                puzzles, s.median, s.p90, s.best, s.worst);

    // Single generator runs.
    times.clear();
    int short26 = 0;
    for (int n = 0; n < runs; ++n) {
        platform::setRandomSource(platform::makeSeededRandomSource(100000 + n));
        form.wzera();
        game::TotalItens = 0;
        start = Clock::now();
        form.CarregaPalavras();
        times.push_back(msSince(start));
        short26 += game::TotalItens < game::MaxItens;
    }
    s = summarize(times);
    std::printf("generator run (CarregaPalavras), %d runs: median %.2f ms, 90%% %.2f ms, worst %.2f ms; "
                "%d ended short of 26 words (%.1f %%)\n",
                runs, s.median, s.p90, s.worst, short26, 100.0 * short26 / runs);

    std::printf("peak memory before showing the window: %ld KB\n", peakMemoryKb());

    // The first activation of the shown window builds the first puzzle.
    form.wzera();
    game::TotalItens = 0;
    platform::setRandomSource(platform::makeSeededRandomSource(424242));
    start = Clock::now();
    form.show();
    const double showMs = msSince(start);
    while (game::TotalItens < game::MaxItens || form.Picespere.Visible()) {
        if (msSince(start) > 10000) {
            std::fprintf(stderr, "no puzzle 10 s after show\n");
            return 1;
        }
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 10);
    }
    const double firstMs = msSince(start);
    stopTimers(form);
    std::printf("show() returned after %.1f ms; first puzzle standing %.1f ms after show() began "
                "(goal: under 300 ms)\n",
                showMs, firstMs);

    // New games on the shown window.
    times.clear();
    for (int n = 0; n < 50; ++n) {
        platform::setRandomSource(platform::makeSeededRandomSource(5000 + n));
        start = Clock::now();
        form.NovoJogo();
        times.push_back(msSince(start));
        stopTimers(form);
    }
    s = summarize(times);
    std::printf("complete puzzle (NovoJogo, shown window), 50 puzzles: median %.2f ms, 90%% %.2f ms, "
                "worst %.2f ms\n",
                s.median, s.p90, s.worst);
    std::printf("peak memory: %ld KB\n", peakMemoryKb());

    game::destroyForm1();
    return 0;
}
