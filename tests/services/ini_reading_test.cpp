/*
 * Checks three text helpers against tables of cases: LeINI, which reads a key from an INI-style
 * file with a fallback value; Substitui, which replaces text repeatedly; and PegaCampo, which
 * takes one delimited field. Each test builds its inputs, runs every row through the function, and
 * tags any failure with that row's inputs. The LeINI files go into a QTemporaryDir. One is written
 * by hand with CRLF lines and awkward bytes. The other is written through
 * platform::writePrivateProfileString, so reads are checked against both kinds of writer.
 */
#include "services/ini_reading.h"

#include "platform/profile.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <ostream>

// Lets gtest print QString values as quoted text in failure messages instead of as raw objects.
static void PrintTo(const QString &text, std::ostream *out)
{
    *out << '"' << text.toStdString() << '"';
}

namespace {

using services::LeINI;
using services::PegaCampo;
using services::Substitui;

// The table pins down LeINI's rules. Section and key match in any case, and trailing blanks are
// trimmed. A value stops at an embedded NUL, and a long value is cut to 254 characters. An empty
// value, a pair of quotes, a missing key or section, a missing file, and a file in a missing
// folder all give the fallback argument.
TEST(LeINI, GivesTheValueOrPadraoWhenThereIsNone)
{
    QTemporaryDir dir;
    const QString file = dir.filePath("Ranking.dat");
    {
        // The QFile lives in its own block, so it is closed and flushed before LeINI opens the
        // same path.
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        QByteArray bytes("[Ranking1]\r\n"
                         "Nome=Ana           \r\n"
                         "Tempo=754\r\n"
                         "Vazio=\r\n"
                         "Aspas=\"\"\r\n");
        // The explicit length of 10 keeps the NUL byte and everything after it; without it the
        // literal would end at the NUL.
        bytes += QByteArray("Zero=a\0b\r\n", 10);
        // 300 characters are written so the case expecting exactly 254 proves that truncation
        // happens.
        bytes += "Longa=" + QByteArray(300, 'x') + "\r\n";
        // These non-ASCII bytes must come back as the accented text that the Acento case lists.
        bytes += "Acento=A\xC7\xC3O\r\n";
        f.write(bytes);
    }
    struct Case {
        const char *section;
        const char *key;
        QString file;
        QString expected;
    };
    const Case cases[] = {
        {"Ranking1", "Nome", file, "Ana"},
        {"Ranking1", "Tempo", file, "754"},
        {"ranking1", "TEMPO", file, "754"},
        {"Ranking1", "Acento", file, QStringLiteral("AÇÃO")},
        {"Ranking1", "Longa", file, QString(254, QLatin1Char('x'))},
        {"Ranking1", "Zero", file, "a"},
        {"Ranking1", "Vazio", file, "999999"},
        {"Ranking1", "Aspas", file, "999999"},
        {"Ranking1", "Falta", file, "999999"},
        {"Ranking2", "Tempo", file, "999999"},
        {"Ranking1", "Tempo", dir.filePath("Nada.dat"), "999999"},
        {"Ranking1", "Tempo", dir.filePath("Dados/Ranking.dat"), "999999"},
    };
    // Every call passes "999999" as the fallback, so that string in a row marks a read that found
    // nothing usable.
    for (const Case &c : cases)
        EXPECT_EQ(LeINI(c.section, c.key, c.file, "999999"), c.expected) << c.section << " / " << c.key;
}

// A value written by the platform writer must read back through LeINI with its surrounding blanks
// trimmed. An empty string written must read as the fallback "-" rather than as empty.
TEST(LeINI, ReadsBackWhatTheWriterWrote)
{
    QTemporaryDir dir;
    const QString file = dir.filePath("save.ini");
    const QString values[] = {"Sem nome 10", "  Ana  ", QStringLiteral("Ônibus espacial"), "12,25", ""};
    // ASSERT stops the test at the first failed write, so the reads never run against a
    // half-written file.
    for (int i = 0; i < 5; ++i)
        ASSERT_TRUE(platform::writePrivateProfileString("jogo10", "Dica" + QString::number(i), values[i], file));
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(LeINI("jogo10", "Dica" + QString::number(i), file, "-"),
                  values[i].isEmpty() ? "-" : values[i].trimmed());
}

// Substitui keeps replacing until the text holds no occurrence, so a replacement that forms a new
// occurrence is replaced again. When the replacement would keep forming occurrences for ever, each
// occurrence is replaced only once.
TEST(Substitui, ReplacesUntilNoOccurrenceIsLeft)
{
    struct Case {
        QString texto, procura, troca, expected;
    };
    // Trace of "aaaab", "ab", "b": the text shrinks one "a" per round, aaab, aab, ab, b. An empty
    // search text returns the input unchanged.
    const Case cases[] = {
        {"a  b", " ", "%20", "a%20%20b"},
        {"aab", "ab", "b", "b"},              // the first replacement forms the second occurrence
        {"aaaab", "ab", "b", "b"},
        {"xaabbx", "ab", "", "xx"},
        {"Quelvaro Zq", " ", "%20", "Quelvaro%20Zq"},
        {"sem nada", "#", "%23", "sem nada"},
        {"", " ", "%20", ""},
        {"  ", " ", "%20", "%20%20"},
        {"abc", "", "x", "abc"},              // an empty Procura changes nothing
        {"a a", " ", "  ", "a  a"},           // a Troca containing Procura: each once
        {"aa", "a", "aa", "aaaa"},
        {"aaab", "ab", "bba", "bbbbbbbbaaa"}, // longer and longer, but it ends
        {"abab", "ab", "ba", "bbaa"},
        {"aab", "ab", "bbaa", "abbaa"},       // "ab" formed again for ever: each once
        {"xaaby", "ab", "bbaa", "xabbaay"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(Substitui(c.texto, c.procura, c.troca), c.expected)
            << c.texto.toStdString() << " / " << c.procura.toStdString();
}

// Fields are counted from 1. A delimiter at the very start does not create an empty first field,
// but two delimiters in a row do. An N of zero or less, an N past the last field, or an empty
// delimiter gives an empty string.
TEST(PegaCampo, TakesTheFieldBetweenTheNthDelimiterAndTheNext)
{
    struct Case {
        QString texto, delim;
        int n;
        QString expected;
    };
    const Case cases[] = {
        {"1.5.1", ".", 1, "1"},
        {"1.5.1", ".", 2, "5"},
        {"1.5.1", ".", 3, "1"},
        {"1.5.1", ".", 4, ""},
        {"1.5.1", ".", 5, ""},
        {"1.5.1", ".", 40, ""},
        {"1.5", ".", 3, ""},
        {"", ".", 1, ""},
        {"1.5.1", ".", 0, ""},
        {"1.5.1", ".", -3, ""},
        {"!*!a!*!b", "!*!", 1, "a"},
        {"!*!a!*!b", "!*!", 2, "b"},
        {"a!*!b!*!", "!*!", 1, "a"},
        {"a!*!b!*!", "!*!", 2, "b"},
        {"!*!x!*!1.5.2!*!http://host/f.exe", "!*!", 2, "1.5.2"},
        {"!*!x!*!1.5.2!*!http://host/f.exe", "!*!", 3, "http://host/f.exe"},
        {"!*!x!*!1.5.2!*!http://host/f.exe", "!*!", 4, ""},
        {"a..b", ".", 2, ""},
        {"a..b", ".", 3, "b"},
        {"sem delimitador", ".", 1, "sem delimitador"},
        {"sem delimitador", ".", 2, ""},
        {"a.b", "", 1, ""},
        {"!*!*!a", "!*!", 1, "*!a"}, // a delimiter overlapping the first is none
    };
    for (const Case &c : cases)
        EXPECT_EQ(PegaCampo(c.texto, c.delim, c.n), c.expected)
            << c.texto.toStdString() << " at " << c.delim.toStdString() << " N=" << c.n;
}

} // namespace
