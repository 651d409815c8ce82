/*
 * Builds RIFF WAVE files in memory and checks what platform::parseWave makes of them. Small
 * helpers write little-endian fields, wrap bodies into chunks, build a fmt body from its fields
 * and put a RIFF header around the chunks. One table of files must parse to the given sample
 * format, channel count, rate and sample bytes. Another table must be refused, and so must reading
 * a path that does not exist.
 */
#include "platform/wave_file.h"

#include <QtEndian>

#include <gtest/gtest.h>

namespace {

// Writes the value low byte first, so 44100 (0xAC44) becomes the bytes 44 AC.
QByteArray le16(quint16 v)
{
    QByteArray bytes(2, '\0');
    qToLittleEndian(v, bytes.data());
    return bytes;
}

QByteArray le32(quint32 v)
{
    QByteArray bytes(4, '\0');
    qToLittleEndian(v, bytes.data());
    return bytes;
}

// The size field holds the body's own length, and one zero byte follows an odd body. So
// chunk("LIST", "abc") is 12 bytes long, with the size field still set to 3.
QByteArray chunk(const char *id, const QByteArray &body)
{
    QByteArray bytes = QByteArray(id) + le32(quint32(body.size())) + body;
    if (body.size() % 2)
        bytes += '\0';
    return bytes;
}

QByteArray fmt(quint16 tag, quint16 channels, quint32 rate, quint16 bits)
{
    // The frame size is worked out in integer arithmetic: 2 channels of 16 bits give 4 bytes, so
    // 44100 Hz gives a byte rate of 176400, while 1 channel of 4 bits gives 0.
    const quint16 block = channels * bits / 8;
    return chunk("fmt ", le16(tag) + le16(channels) + le32(rate) + le32(rate * block) + le16(block) + le16(bits));
}

// WAVE_FORMAT_EXTENSIBLE, whose sub-format names the sample coding.
QByteArray extensibleFmt(quint16 subFormat, quint16 channels, quint32 rate, quint16 bits)
{
    const quint16 block = channels * bits / 8;
    const QByteArray guidTail = QByteArray::fromHex("000000001000800000aa00389b71");
    return chunk("fmt ", le16(0xFFFE) + le16(channels) + le32(rate) + le32(rate * block) + le16(block) + le16(bits)
                             + le16(22) + le16(bits) + le32(3) + le16(subFormat) + guidTail);
}

QByteArray wave(const QByteArray &chunks)
{
    // The size field counts "WAVE" and every chunk after it, which is the whole file less its
    // first 8 bytes.
    return "RIFF" + le32(quint32(4 + chunks.size())) + "WAVE" + chunks;
}

TEST(WaveFile, ReadsTheSamplesAndTheirFormat)
{
    // Six bytes make whole frames of 1 or 2 bytes; adding "ab" makes 8 bytes, which fits the
    // 4-byte frames.
    const QByteArray six = QByteArray::fromHex("010002000300");
    struct Case {
        const char *name;
        QByteArray bytes;
        QAudioFormat::SampleFormat sample;
        int channels;
        int rate;
        QByteArray samples;
    };
    // In "cut short" the data chunk claims 100 bytes but only seven follow, so the test expects
    // three whole 16-bit frames, and the trailing "a" is left out of the samples.
    const Case cases[] = {
        {"16-bit mono", wave(fmt(1, 1, 44100, 16) + chunk("data", six)), QAudioFormat::Int16, 1, 44100, six},
        {"8-bit stereo", wave(fmt(1, 2, 11025, 8) + chunk("data", six)), QAudioFormat::UInt8, 2, 11025, six},
        {"32-bit integer", wave(fmt(1, 1, 8000, 32) + chunk("data", six + "ab")), QAudioFormat::Int32, 1, 8000,
         six + "ab"},
        {"32-bit float", wave(fmt(3, 1, 48000, 32) + chunk("data", six + "ab")), QAudioFormat::Float, 1, 48000,
         six + "ab"},
        {"extensible", wave(extensibleFmt(1, 2, 22050, 16) + chunk("data", six + "ab")), QAudioFormat::Int16, 2,
         22050, six + "ab"},
        // Chunks of other kinds, one of odd length and so padded, are passed over.
        {"other chunks", wave(chunk("LIST", "abc") + fmt(1, 1, 44100, 16) + chunk("fact", le32(3)) + chunk("data", six)),
         QAudioFormat::Int16, 1, 44100, six},
        // A file cut short: as many whole frames as it holds.
        {"cut short", wave(fmt(1, 1, 44100, 16) + "data" + le32(100) + six + "a"), QAudioFormat::Int16, 1, 44100, six},
    };
    for (const Case &c : cases) {
        const auto sound = platform::parseWave(c.bytes);
        // ASSERT rather than EXPECT, so a failed parse ends the test before sound is dereferenced.
        ASSERT_TRUE(sound) << c.name;
        EXPECT_EQ(sound->format.sampleFormat(), c.sample) << c.name;
        EXPECT_EQ(sound->format.channelCount(), c.channels) << c.name;
        EXPECT_EQ(sound->format.sampleRate(), c.rate) << c.name;
        EXPECT_EQ(sound->samples, c.samples) << c.name;
    }
}

TEST(WaveFile, RefusesWhatItCannotPlay)
{
    // Eight bytes divide evenly by every frame size used in the refused cases.
    const QByteArray data = chunk("data", QByteArray(8, '\1'));
    struct Case {
        const char *name;
        QByteArray bytes;
    };
    // Each case differs from an otherwise playable file in one respect. "not RIFF" swaps the first
    // four bytes, "not WAVE" swaps the form type, and "short format" gives a fmt body of only four
    // bytes.
    const Case cases[] = {
        {"empty", QByteArray()},
        {"not RIFF", "RIFX" + wave(fmt(1, 1, 44100, 16) + data).mid(4)},
        {"not WAVE", wave(fmt(1, 1, 44100, 16) + data).replace("WAVE", "AVI ")},
        {"data before its format", wave(data + fmt(1, 1, 44100, 16))},
        {"no data", wave(fmt(1, 1, 44100, 16))},
        {"24-bit", wave(fmt(1, 1, 44100, 24) + data)},
        {"ADPCM", wave(fmt(2, 1, 44100, 4) + data)},
        {"extensible ADPCM", wave(extensibleFmt(2, 1, 44100, 16) + data)},
        {"no channels", wave(fmt(1, 0, 44100, 16) + data)},
        {"short format", wave(chunk("fmt ", le16(1) + le16(1)) + data)},
    };
    for (const Case &c : cases)
        EXPECT_FALSE(platform::parseWave(c.bytes)) << c.name;
    // A file that cannot be read gives an empty result as well.
    EXPECT_FALSE(platform::readWaveFile(QStringLiteral("/nonexistent/select.wav")));
}

} // namespace
