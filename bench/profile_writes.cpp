// Time of one recording of the used-words list: the 494 reads and 520 writes
// of the shift and the 521 reads of the reload, on a full "jf.dat", followed
// by the idle moment in which the program starts writing the file out.
#include "platform/profile.h"

#include <QCoreApplication>
#include <QString>
#include <QTemporaryDir>

#include <chrono>
#include <cstdio>
#include <memory>

#if __has_include(<benchmark/benchmark.h>)
#include <benchmark/benchmark.h>
// Defined only when the Google Benchmark header can be included; otherwise main times the
// recordings with its own clock.
#define HAVE_GOOGLE_BENCHMARK 1
#endif

namespace {

// Slots 1 to 520 hold words, and slot 0 is also written, so the count in recordPuzzle runs over
// 521 keys.
constexpr int kSlots = 520;
// Words in one puzzle; each recording moves every kept word up by this many slots.
constexpr int kItems = 26;

QString key(int slot)
{
    return QStringLiteral("Palavra") + QString::number(slot);
}

QString read(const QString &file, int slot)
{
    QString buffer;
    platform::getPrivateProfileString(QStringLiteral("Indice"), key(slot), QString(), buffer, 255, file);
    return buffer;
}

void write(const QString &file, int slot, const QString &value)
{
    platform::writePrivateProfileString(QStringLiteral("Indice"), key(slot), value, file);
}

// A file as twenty recorded puzzles leave it.
void fill(const QString &file)
{
    // Slot 0 is written empty, so on a full file recordPuzzle counts 520 used slots, not 521.
    write(file, 0, QString());
    for (int slot = kSlots; slot >= 1; --slot)
        write(file, slot, QStringLiteral("PALAVRA%1").arg(slot % 97));
}

int recordPuzzle(const QString &file, int round)
{
    // Runs from the top down so each slot reads its source before that source is overwritten: slot
    // 520 takes 494, down to slot 27 taking 1, which makes 494 reads and writes. Running upward
    // would copy already moved words again.
    for (int slot = kSlots; slot > kItems; --slot)
        write(file, slot, read(file, slot - kItems));
    // The round number keeps each puzzle's 26 words different from those of earlier rounds.
    for (int item = 1; item <= kItems; ++item)
        write(file, item, QStringLiteral("NOVA%1X%2").arg(round).arg(item));
    int used = 0;
    for (int slot = 0; slot <= kSlots; ++slot)
        used += read(file, slot).isEmpty() ? 0 : 1;
    QCoreApplication::processEvents();
    return used;
}

#ifdef HAVE_GOOGLE_BENCHMARK

void RecordPuzzle(benchmark::State &state)
{
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("jf.dat"));
    fill(file);
    int round = 0;
    // One filled file is kept across iterations, so every timed recording runs on a full list.
    for (auto _ : state)
        benchmark::DoNotOptimize(recordPuzzle(file, ++round));
}
BENCHMARK(RecordPuzzle)->Unit(benchmark::kMillisecond)->MinTime(2.0);

// The first recording ever: no "jf.dat" yet, every key is new.
void FirstRecording(benchmark::State &state)
{
    int round = 0;
    for (auto _ : state) {
        // Timing is paused while the folder is made and removed, so only the recording into a
        // missing file is measured.
        state.PauseTiming();
        auto dir = std::make_unique<QTemporaryDir>();
        const QString file = dir->filePath(QStringLiteral("jf.dat"));
        state.ResumeTiming();
        benchmark::DoNotOptimize(recordPuzzle(file, ++round));
        state.PauseTiming();
        dir.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(FirstRecording)->Unit(benchmark::kMillisecond)->MinTime(2.0);

#endif

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
#ifdef HAVE_GOOGLE_BENCHMARK
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
#else
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("jf.dat"));
    fill(file);
    // Fifty rounds on one filled file give an average time for a single recording.
    constexpr int kRounds = 50;
    const auto start = std::chrono::steady_clock::now();
    for (int round = 1; round <= kRounds; ++round)
        recordPuzzle(file, round);
    const std::chrono::duration<double, std::milli> elapsed = std::chrono::steady_clock::now() - start;
    std::printf("one recording of jf.dat (494 reads, 520 writes, 521 reads): %.2f ms\n",
                elapsed.count() / kRounds);
#endif
}
