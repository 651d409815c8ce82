/*
 * Parses a RIFF WAVE image held in memory into a Qt audio format and its sample bytes, and
 * readWaveFile feeds it a whole file. parseWave walks the chunks after the 12-byte header. It
 * builds the format from each "fmt " chunk it meets and returns at the first "data" chunk, so the
 * format has to come before the data.
 */
#include "platform/wave_file.h"

#include <QFile>
#include <QtEndian>

namespace platform {
namespace {

constexpr quint16 FormatPcm = 1;
constexpr quint16 FormatFloat = 3;
constexpr quint16 FormatExtensible = 0xFFFE;

quint16 word(const QByteArray &bytes, qsizetype at)
{
    return qFromLittleEndian<quint16>(bytes.constData() + at);
}

quint32 dword(const QByteArray &bytes, qsizetype at)
{
    return qFromLittleEndian<quint32>(bytes.constData() + at);
}

// Only these four pairs of tag and bit depth map to a Qt sample format. Anything else, such as
// 24-bit PCM or 64-bit float, gives nothing, and the file is refused.
std::optional<QAudioFormat::SampleFormat> sampleFormat(quint16 tag, quint16 bits)
{
    if (tag == FormatPcm && bits == 8)
        return QAudioFormat::UInt8;
    if (tag == FormatPcm && bits == 16)
        return QAudioFormat::Int16;
    if (tag == FormatPcm && bits == 32)
        return QAudioFormat::Int32;
    if (tag == FormatFloat && bits == 32)
        return QAudioFormat::Float;
    return std::nullopt;
}

} // namespace

std::optional<WaveSound> parseWave(const QByteArray &bytes)
{
    if (bytes.size() < 12 || !bytes.startsWith("RIFF") || bytes.mid(8, 4) != "WAVE")
        return std::nullopt;
    std::optional<QAudioFormat> format;
    // The chunks follow one another, each padded to an even length; a
    // declared length past the end of the file (a file cut short) is read as
    // far as the file goes.
    for (qsizetype at = 12; at + 8 <= bytes.size();) {
        const QByteArray id = bytes.mid(at, 4);
        const qsizetype body = at + 8;
        // The length is clipped to what the file holds. Once a length check below passes, the word
        // and dword reads that follow stay inside the bytes.
        const qsizetype length = qMin<qsizetype>(dword(bytes, at + 4), bytes.size() - body);
        if (id == "fmt ") {
            if (length < 16)
                return std::nullopt;
            quint16 tag = word(bytes, body);
            const quint16 channels = word(bytes, body + 2);
            const quint32 rate = dword(bytes, body + 4);
            const quint16 bits = word(bytes, body + 14);
            if (tag == FormatExtensible) {
                if (length < 40)
                    return std::nullopt;
                // In an extensible header the sub-format starts 24 bytes into the body, and its
                // first two bytes hold the plain format tag checked next.
                tag = word(bytes, body + 24); // the first field of the sub-format
            }
            const auto sample = sampleFormat(tag, bits);
            if (!sample || channels == 0 || rate == 0)
                return std::nullopt;
            format.emplace();
            format->setSampleFormat(*sample);
            format->setChannelCount(channels);
            format->setSampleRate(int(rate));
        } else if (id == "data") {
            if (!format)
                return std::nullopt;
            const qsizetype frame = format->bytesPerFrame();
            // Bytes of a trailing partial frame are dropped. For example, with 16-bit stereo a
            // frame is 4 bytes, so a 10-byte chunk keeps 8.
            return WaveSound{*format, bytes.mid(body, length - length % frame)};
        }
        // An odd length skips one pad byte. A length clipped at the file's end moves past the end
        // and stops the loop.
        at = body + length + (length & 1);
    }
    return std::nullopt;
}

std::optional<WaveSound> readWaveFile(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    return parseWave(file.readAll());
}

} // namespace platform
