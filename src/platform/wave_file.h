#pragma once
// Reads the samples of a WAV file (PCM of 8, 16 or 32 bits, or 32-bit
// floating point, any rate and channel count) for the sound service.

#include <QAudioFormat>
#include <QByteArray>
#include <QString>

#include <optional>

namespace platform {

struct WaveSound {
    QAudioFormat format;
    QByteArray samples; // whole frames only
};

// Nothing when the file cannot be read or is not a WAV file of a kind above.
std::optional<WaveSound> readWaveFile(const QString &path);
std::optional<WaveSound> parseWave(const QByteArray &bytes);

} // namespace platform
