/*
 * Converts between Windows-1252 bytes and text, one character per byte. Bytes 0x80 to 0x9F decode
 * through the table and every other byte to the code point of the same value. Encoding reverses
 * this: a character with no byte becomes '?' in toAnsi and makes isAnsi false.
 */
#include "platform/ansi.h"

#include <array>

namespace platform {
namespace {

// Bytes 0x80 to 0x9F of Windows-1252; the five unassigned bytes map to the
// C1 control of the same value, as Windows' own conversion does.
constexpr std::array<char16_t, 32> kHighControls = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

char16_t decodeByte(unsigned char b)
{
    if (b >= 0x80 && b <= 0x9F)
        return kHighControls[b - 0x80];
    return b;
}

int encodeChar(char16_t c)
{
    // Code points below 0x80 and from 0xA0 to 0xFF are their own byte; a character between 0x80
    // and 0x9F encodes only if the table lists it, and anything else gives -1.
    if (c < 0x80 || (c >= 0xA0 && c <= 0xFF))
        return c;
    for (std::size_t i = 0; i < kHighControls.size(); ++i)
        if (kHighControls[i] == c)
            return int(0x80 + i);
    return -1;
}

} // namespace

QString fromAnsi(const char *data, qsizetype size)
{
    // Every decoded character is a single UTF-16 unit, so the text has exactly as many units as
    // there are bytes.
    QString text(size, Qt::Uninitialized);
    QChar *out = text.data();
    for (qsizetype i = 0; i < size; ++i)
        out[i] = QChar(decodeByte(static_cast<unsigned char>(data[i])));
    return text;
}

QString fromAnsi(const QByteArray &bytes)
{
    return fromAnsi(bytes.constData(), bytes.size());
}

QByteArray toAnsi(const QString &text)
{
    // Each UTF-16 unit gives one byte, so a character outside the Basic Multilingual Plane becomes
    // two '?'.
    QByteArray bytes(text.size(), Qt::Uninitialized);
    for (qsizetype i = 0; i < text.size(); ++i) {
        const int b = encodeChar(text[i].unicode());
        bytes[i] = b < 0 ? '?' : char(b);
    }
    return bytes;
}

bool isAnsi(const QString &text)
{
    for (QChar c : text)
        if (encodeChar(c.unicode()) < 0)
            return false;
    return true;
}

} // namespace platform
