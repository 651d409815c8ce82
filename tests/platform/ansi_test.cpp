/*
 * Checks the conversions between QString and single-byte Windows-1252 text. toAnsi encodes,
 * fromAnsi decodes from a QByteArray or from a pointer and length, and isAnsi tells whether every
 * character has a byte. The tests pin a round trip of accented text, a lossless round trip of all
 * 256 byte values checked against Qt's own decoder, and the question mark that replaces each
 * character the code page lacks.
 */
#include "platform/ansi.h"

#include <QStringDecoder>

#include <gtest/gtest.h>

#include <ostream>

// gtest finds this overload, so a failing QString comparison prints the text in quotes instead of
// raw bytes.
static void PrintTo(const QString &text, std::ostream *out)
{
    *out << '"' << text.toStdString() << '"';
}

namespace {

using platform::fromAnsi;
using platform::isAnsi;
using platform::toAnsi;

TEST(Ansi, PortugueseTextRoundTripsThroughItsWindows1252Bytes)
{
    const QString text = QStringLiteral("AÇÃO é € ç õ ü «»");
    const QByteArray bytes("A\xC7\xC3O \xE9 \x80 \xE7 \xF5 \xFC \xAB\xBB");
    EXPECT_EQ(toAnsi(text), bytes);
    EXPECT_EQ(fromAnsi(bytes), text);
    // Both fromAnsi overloads get the same bytes, so they are held to agree.
    EXPECT_EQ(fromAnsi(bytes.constData(), bytes.size()), text);
    EXPECT_TRUE(isAnsi(text));
}

TEST(Ansi, EveryByteRoundTripsAndAgreesWithTheSystemsCodePage)
{
    QByteArray all;
    for (int b = 0; b < 256; ++b)
        all.append(char(b));
    const QString text = fromAnsi(all);
    // Each byte must decode to exactly one character, or the byte-for-byte comparison below would
    // prove nothing.
    ASSERT_EQ(text.size(), 256);
    // The unassigned bytes must come back unchanged as well, so the mapping is one-to-one over the
    // whole byte range.
    EXPECT_EQ(toAnsi(text), all);
    EXPECT_TRUE(isAnsi(text));

    // The five bytes that Windows-1252 leaves unassigned aside, each byte
    // means what the system's converter says.
    QStringDecoder decoder("windows-1252");
    ASSERT_TRUE(decoder.isValid());
    for (int b = 0; b < 256; ++b) {
        if (b == 0x81 || b == 0x8D || b == 0x8F || b == 0x90 || b == 0x9D)
            continue;
        const QByteArray one(1, char(b));
        EXPECT_EQ(fromAnsi(one), QString(decoder(one))) << "byte " << b;
    }
}

TEST(Ansi, ACharacterOutsideTheCodePageBecomesAQuestionMark)
{
    struct Case {
        QString text;
        QByteArray bytes;
    };
    // The replacement is per character: in Łódź only Ł and ź become '?', while ó keeps its byte.
    // The literal is split after the hex escape so the following d is not read as part of it.
    const Case cases[] = {
        {QStringLiteral("Łódź"), "?\xF3" "d?"},
        {QStringLiteral("中"), "?"},
        {QStringLiteral("a\u2192b"), "a?b"},
        {QStringLiteral("\u0100"), "?"},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(toAnsi(c.text), c.bytes) << c.text.toStdString();
        EXPECT_FALSE(isAnsi(c.text)) << c.text.toStdString();
    }
}

} // namespace
