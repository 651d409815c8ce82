// Time of recording a puzzle in the used-words list "jf.dat" (GravaJaUsadas,
// with the idle moment after it in which the program starts writing the file
// out), on the offscreen platform:
//   - on a full "jf.dat" of 520 words; goal: median under 5 ms;
//   - start-up (loading the game window, which reads the list) plus one
//     recording on a damaged "jf.dat" of 100 MB and on a sparse one of 40 GB
//     (both too large to be read), and on one just small enough to be read;
//     goal: under 2 s each, and no step over 1 s.

#include "bench_game.h"
#include "game/form1.h"
#include "game/game_data.h"
#include "game/used_words.h"
#include "headless.h"

#include <QApplication>
#include <QFile>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <vector>

#include <unistd.h>

namespace {

using Clock = std::chrono::steady_clock;

double msSince(Clock::time_point start)
{
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

void newPuzzle(int round)
{
    game::TotalItens = game::MaxItens;
    for (int i = 1; i <= game::MaxItens; ++i)
        game::ItensJogo.Palavra[i] = QStringLiteral("PALAVRA%1X%2").arg(round).arg(i);
}

double record(int round)
{
    newPuzzle(round);
    const auto start = Clock::now();
    game::GravaJaUsadas();
    QCoreApplication::processEvents();
    return msSince(start);
}

// Loads the game window, records one puzzle and prints the times; false when
// the goal is missed.
bool startAndRecord(const char *what)
{
    auto start = Clock::now();
    game::form1().load();
    const double loadMs = msSince(start);
    const double recordMs = record(1000);
    game::destroyForm1();
    const bool ok = loadMs + recordMs < 2000 && loadMs < 1000 && recordMs < 1000;
    std::printf("start-up and one recording on %s: %.1f ms (loading the game window %.1f ms, recording %.1f ms; "
                "goal: under 2 s)%s\n",
                what, loadMs + recordMs, loadMs, recordMs, ok ? "" : "  MISSED");
    return ok;
}

} // namespace

int main(int argc, char **argv)
{
    HeadlessEnvironment headless;
    QApplication app(argc, argv);
    BenchGame bench;
    const QString usedWords = bench.dataFile(game::ArquivoJaUsadas);

    // Twenty puzzles fill every slot.
    int round = 0;
    for (; round < 20; ++round)
        record(round);
    std::vector<double> times;
    for (int run = 0; run < 60; ++run, ++round)
        times.push_back(record(round));
    std::sort(times.begin(), times.end());
    const double median = times[times.size() / 2];
    bool ok = median < 5 && game::TotalJaUsadas == game::MaxJaUsadas;
    std::printf("GravaJaUsadas on a full jf.dat (%d slots in use): median %.2f ms, best %.2f ms, worst %.2f ms "
                "(goal: median under 5 ms)%s\n",
                int(game::TotalJaUsadas), median, times.front(), times.back(), ok ? "" : "  MISSED");

    // Lists that a damaged word file made grow with lines of no key: one just
    // small enough to be read (and rewritten), one far too large.
    const auto writeDamaged = [&](qint64 size) {
        QFile file(usedWords);
        file.open(QIODevice::WriteOnly | QIODevice::Truncate);
        file.write("[Indice]\r\nPalavra1=CASA\r\n");
        const QByteArray junk("RESTO DE UMA PALAVRA PARTIDA\r\n");
        while (file.size() + junk.size() <= size)
            file.write(junk);
    };
    writeDamaged((qint64(1) << 20) - 4096);
    ok = startAndRecord("a damaged jf.dat of almost 1 MB") && ok;
    writeDamaged(qint64(100) << 20);
    ok = startAndRecord("a damaged jf.dat of 100 MB") && ok;

    QFile::remove(usedWords);
    QFile(usedWords).open(QIODevice::WriteOnly);
    ::truncate(QFile::encodeName(usedWords).constData(), qint64(40) << 30);
    ok = startAndRecord("a sparse jf.dat of 40 GB") && ok;
    return ok ? 0 : 1;
}
