// The program's sound service heard through a real sound server: a
// PulseAudio server of the test's own on a null sink, whose monitor is
// recorded, with the sounds played by a separate probe program.  Skipped
// where PulseAudio is not installed.

#include "platform/wave_file.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <cstdlib>
#include <vector>

namespace {

const QString soundDir = QStringLiteral(SOUND_DIR);

QString sound(const char *name)
{
    return soundDir + QLatin1Char('/') + QLatin1String(name);
}

// What the probe printed after its plays: the output streams still open.
int streamsLeftOpen(const QByteArray &output)
{
    for (const QByteArray &line : output.split('\n'))
        if (line.startsWith("streams "))
            return line.mid(8).toInt();
    return -1;
}

// Runs the probe with the given environment; its standard output, and its
// standard error in *errors when asked.
QByteArray runProbe(const QProcessEnvironment &environment, int gapMs, const QStringList &files,
                    QByteArray *errors = nullptr)
{
    QProcess probe;
    probe.setProcessEnvironment(environment);
    probe.start(QStringLiteral(SOUND_PROBE), QStringList{QString::number(gapMs)} + files);
    // Room for a loaded machine; the probe never takes more than
    // (plays x gap) + 10 s on its own.
    const bool finished = probe.waitForFinished(60000 + gapMs * int(files.size()));
    EXPECT_TRUE(finished) << "the probe hung";
    if (!finished) {
        probe.kill();
        probe.waitForFinished();
    }
    EXPECT_EQ(probe.exitCode(), 0);
    if (errors)
        *errors = probe.readAllStandardError();
    return probe.readAllStandardOutput();
}

// When the probe made each play, in milliseconds since the epoch.
std::vector<qint64> playTimes(const QByteArray &output)
{
    std::vector<qint64> times;
    for (const QByteArray &line : output.split('\n'))
        if (line.startsWith("played "))
            times.push_back(line.split(' ').last().toLongLong());
    return times;
}

struct Burst {
    int startMs;
    int lengthMs;
};

// The sounds in a recording of 16-bit mono samples at 8 kHz: runs of 10 ms
// windows that peak above 300.  A gap shorter than 250 ms stays within one
// sound (a sound that stutters on a loaded machine is still one sound).
std::vector<Burst> bursts(const QByteArray &recording)
{
    constexpr int window = 80; // 10 ms
    const auto *samples = reinterpret_cast<const qint16 *>(recording.constData());
    const qsizetype count = recording.size() / 2;
    std::vector<Burst> found;
    for (qsizetype w = 0; w + window <= count; w += window) {
        int peak = 0;
        for (qsizetype i = w; i < w + window; ++i)
            peak = std::max(peak, std::abs(int(samples[i])));
        if (peak <= 300)
            continue;
        const int at = int(w / window) * 10;
        if (!found.empty() && at - (found.back().startMs + found.back().lengthMs) < 250)
            found.back().lengthMs = at + 10 - found.back().startMs;
        else
            found.push_back({at, 10});
    }
    return found;
}

int durationMs(const QString &file)
{
    const auto wave = platform::readWaveFile(file);
    if (!wave)
        return 0;
    return int(wave->format.durationForBytes(wave->samples.size()) / 1000);
}

// A PulseAudio server with a null sink, in a folder of its own, and a
// recording of the sink's monitor.
class SoundServer : public ::testing::Test {
protected:
    void SetUp() override
    {
        const QString pulseaudio = QStandardPaths::findExecutable(QStringLiteral("pulseaudio"));
        const QString parec = QStandardPaths::findExecutable(QStringLiteral("parec"));
        if (pulseaudio.isEmpty() || parec.isEmpty())
            GTEST_SKIP() << "PulseAudio is not installed";
        ASSERT_TRUE(folder_.isValid());
        const QString home = folder_.filePath(QStringLiteral("home"));
        const QString runtime = folder_.filePath(QStringLiteral("runtime"));
        const QString socket = folder_.filePath(QStringLiteral("sock"));
        ASSERT_TRUE(QDir().mkpath(home) && QDir().mkpath(runtime));
        QFile::setPermissions(runtime, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        environment_ = QProcessEnvironment::systemEnvironment();
        environment_.insert(QStringLiteral("HOME"), home);
        environment_.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime);
        environment_.insert(QStringLiteral("PULSE_SERVER"), QStringLiteral("unix:") + socket);
        environment_.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));

        server_.setProcessEnvironment(environment_);
        server_.setProcessChannelMode(QProcess::MergedChannels);
        server_.setStandardOutputFile(folder_.filePath(QStringLiteral("server.log")));
        server_.start(pulseaudio,
                      {QStringLiteral("-n"), QStringLiteral("--daemonize=no"), QStringLiteral("--exit-idle-time=-1"),
                       QStringLiteral("--use-pid-file=no"), QStringLiteral("-L"), QStringLiteral("module-null-sink"),
                       QStringLiteral("-L"),
                       QStringLiteral("module-native-protocol-unix socket=%1 auth-anonymous=1").arg(socket)});
        ASSERT_TRUE(server_.waitForStarted(10000));
        ASSERT_TRUE(QTest::qWaitFor([&] { return QFileInfo::exists(socket); }, 20000)) << "no server socket";

        // Asking for a short latency keeps the null sink rendering in short
        // blocks, as a sound card's sink does.  Left idle, the null sink
        // renders two seconds ahead, and a stream that asks for a short
        // latency (as Qt's streams do, and paplay's with --latency-msec) is
        // heard up to two seconds after it starts.
        recorder_.setProcessEnvironment(environment_);
        recorder_.setStandardOutputFile(recordingFile());
        recorder_.start(parec, {QStringLiteral("--latency-msec=20"), QStringLiteral("--device=null.monitor"),
                                QStringLiteral("--format=s16le"), QStringLiteral("--rate=8000"),
                                QStringLiteral("--channels=1")});
        ASSERT_TRUE(recorder_.waitForStarted(10000));
        ASSERT_TRUE(QTest::qWaitFor([&] { return QFileInfo(recordingFile()).size() > 0; }, 20000))
            << "the recording did not start";
    }

    void TearDown() override
    {
        for (QProcess *process : {&recorder_, &server_}) {
            if (process->state() == QProcess::NotRunning)
                continue;
            process->terminate();
            if (!process->waitForFinished(10000)) {
                process->kill();
                process->waitForFinished();
            }
        }
    }

    // The recording so far, once the sink has had time to render the end of
    // the last sound.
    QByteArray recording()
    {
        QTest::qWait(500);
        recorder_.terminate();
        recorder_.waitForFinished(10000);
        QFile file(recordingFile());
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    QString recordingFile() const { return folder_.filePath(QStringLiteral("monitor.raw")); }

    // Plays the files through the probe, then checks that the recording
    // holds one sound per play, none cut short (each lasts at least three
    // quarters of its file, less 30 ms for a short sound's quiet edges), and
    // that no output stream was left open.
    void expectEveryPlayHeard(int gapMs, const QStringList &files)
    {
        QByteArray errors;
        const QByteArray output = runProbe(environment_, gapMs, files, &errors);
        EXPECT_EQ(streamsLeftOpen(output), 0) << output.toStdString();
        const std::vector<Burst> heard = bursts(recording());
        std::string found;
        for (const Burst &b : heard)
            found += " " + std::to_string(b.startMs) + "+" + std::to_string(b.lengthMs);
        ASSERT_EQ(heard.size(), size_t(files.size()))
            << "sounds heard of " << files.size() << " played, at (ms of the recording)" << found
            << "\nthe probe said:\n" << output.toStdString() << errors.toStdString();
        for (size_t i = 0; i < heard.size(); ++i) {
            const int full = durationMs(files[qsizetype(i)]);
            EXPECT_GE(heard[i].lengthMs, full * 3 / 4 - 30)
                << "play " << i + 1 << " (" << qPrintable(QFileInfo(files[qsizetype(i)]).fileName())
                << ", " << full << " ms) cut short at " << heard[i].startMs << " ms";
        }
    }

    QTemporaryDir folder_;
    QProcessEnvironment environment_;
    QProcess server_;
    QProcess recorder_;
};

TEST_F(SoundServer, TwelvePlaysOfTheSameSoundAreAllHeardInFull)
{
    expectEveryPlayHeard(1200, QStringList(12, sound("select.wav")));
}

TEST_F(SoundServer, AMixedRunOfSoundsIsHeardInFull)
{
    const QStringList all = {sound("click.wav"), sound("select.wav"), sound("acerto1.wav"),
                             sound("acerto2.wav"), sound("erro1.wav"), sound("erro2.wav")};
    QStringList twice = all;
    std::reverse(twice.begin(), twice.end());
    expectEveryPlayHeard(1000, all + twice);
}

// The second sound, 150 ms after the first, cuts the first one off: what is
// heard is the start of the first sound and then the whole second one.
TEST_F(SoundServer, ANewSoundCutsOffTheOnePlaying)
{
    const QString first = sound("acerto2.wav"), second = sound("click.wav");
    const QByteArray output = runProbe(environment_, 150, {first, second});
    const std::vector<qint64> times = playTimes(output);
    const std::vector<Burst> heard = bursts(recording());
    ASSERT_EQ(times.size(), 2u);
    ASSERT_EQ(heard.size(), 1u) << "the two sounds run into each other";
    const int gap = int(times[1] - times[0]);
    const int cutOff = gap + durationMs(second) + 100;
    if (cutOff >= durationMs(first) - 100)
        GTEST_SKIP() << "the second play came too late (" << gap << " ms) to tell";
    EXPECT_LE(heard[0].lengthMs, cutOff) << "the first sound went on under the second";
}

// With no sound server at all, playing prints nothing more for many sounds
// than for one, and returns.
TEST(NoSoundServer, PlayingPrintsNothingPerSound)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("PULSE_SERVER"), QStringLiteral("unix:") + folder.filePath(QStringLiteral("none")));
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    const QStringList many = {sound("click.wav"), sound("select.wav"), sound("acerto1.wav"), sound("acerto2.wav"),
                              sound("erro1.wav"), sound("erro2.wav"), sound("select.wav"), sound("select.wav")};
    QByteArray once, often;
    EXPECT_EQ(streamsLeftOpen(runProbe(environment, 10, {sound("select.wav")}, &once)), 0);
    EXPECT_EQ(streamsLeftOpen(runProbe(environment, 10, many, &often)), 0);
    EXPECT_EQ(often.count('\n'), once.count('\n')) << "once:\n" << once.toStdString() << "often:\n" << often.toStdString();
}

} // namespace
