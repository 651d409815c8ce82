// Time of one recording of the used-words list (GravaJaUsadas) on a full
// "jf.dat": 494 reads and 520 writes for the shift, 521 reads for the reload,
// then the idle moment in which the program starts writing the file out.
// Goal: under 20 ms.

#include "game/game_data.h"
#include "game/used_words.h"
#include "services/process_state.h"

#include <QCoreApplication>
#include <QTemporaryDir>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <vector>

namespace {

void newPuzzle(int round)
{
    game::TotalItens = game::MaxItens;
    for (int i = 1; i <= game::MaxItens; ++i)
        game::ItensJogo.Palavra[i] = QStringLiteral("PALAVRA%1X%2").arg(round).arg(i);
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QTemporaryDir dir;
    services::PastaDados = dir.path();

    // Twenty puzzles fill every slot.
    int round = 0;
    for (; round < 20; ++round) {
        newPuzzle(round);
        game::GravaJaUsadas();
    }

    std::vector<double> times;
    for (int run = 0; run < 60; ++run, ++round) {
        newPuzzle(round);
        const auto start = std::chrono::steady_clock::now();
        game::GravaJaUsadas();
        QCoreApplication::processEvents();
        times.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
    }
    std::sort(times.begin(), times.end());
    std::printf("GravaJaUsadas on a full jf.dat (%d slots in use): median %.2f ms, best %.2f ms, worst %.2f ms (goal: under 20 ms)\n",
                int(game::TotalJaUsadas), times[times.size() / 2], times.front(), times.back());
    return game::TotalJaUsadas == game::MaxJaUsadas ? 0 : 1;
}
