// Checks of the packed word file "Perguntas.tes" that the game reads: its
// record layout, and whether its words and clues make a fair puzzle.  The
// same content rules, run on the UTF-8 list with line numbers, are in
// tools/wordfile/check_entries.py.

#include "platform/ansi.h"

#include <QFile>
#include <QHash>
#include <QSet>
#include <QString>
#include <QStringList>

#include <gtest/gtest.h>

#include <map>
#include <string>

namespace {

constexpr int kWordSize = 15;
constexpr int kClueSize = 60;
constexpr int kRecordSize = 76;
constexpr int kRecordCount = 3000;
constexpr int kShownOffences = 20;

const QString kWordFile = QStringLiteral(GAME_DIR "/Perguntas.tes");
const QString kDictionary = QStringLiteral("/usr/share/dict/brazilian");
const QString kExceptions = QStringLiteral(SOURCE_DIR "/data/word-exceptions.txt");
const QString kLetters = QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZÇÁÉÍÓÚÀÈÌÒÙÃÕÂÊÎÔÛÜ");

struct Record {
    int number = 0; // 1-based, as the game counts
    QByteArray raw;
    QString word; // without the blanks that fill the field
    QString clue;
    QByteArray clueBytes;
};

QByteArray withoutTrailingBlanks(QByteArray field)
{
    while (field.endsWith(' '))
        field.chop(1);
    return field;
}

// Offending entries, reported in the failure message (the first few only).
class Offences {
public:
    void add(const Record &record, const QString &reason)
    {
        if (++m_count <= kShownOffences)
            m_lines += QStringLiteral("  record %1 \"%2\": %3\n").arg(record.number).arg(record.word, reason);
    }
    bool empty() const { return m_count == 0; }
    std::string report() const
    {
        return QStringLiteral("%1 offending entr%2%3:\n%4")
            .arg(m_count)
            .arg(m_count == 1 ? "y" : "ies")
            .arg(m_count > kShownOffences ? QStringLiteral(", the first %1").arg(kShownOffences) : QString())
            .arg(m_lines)
            .toStdString();
    }

private:
    int m_count = 0;
    QString m_lines;
};

// Upper case without accents or cedilla: "Coração" -> "CORACAO".
QString folded(const QString &text)
{
    const QString decomposed = text.toUpper().normalized(QString::NormalizationForm_D);
    QString out;
    for (QChar c : decomposed)
        if (c.category() != QChar::Mark_NonSpacing)
            out += c;
    return out;
}

QStringList wordsOf(const QString &text)
{
    QStringList words;
    QString current;
    for (QChar c : text) {
        if (c.isLetter()) {
            current += c;
        } else if (!current.isEmpty()) {
            words += current;
            current.clear();
        }
    }
    if (!current.isEmpty())
        words += current;
    return words;
}

// What part of its answer a clue gives away, or an empty text.  Case and
// accents are ignored.  An answer of 5 letters or more counts anywhere in the
// clue ("refazer" gives away FAZER); a shorter one only at the start of a
// clue word, so that RIO is not found in "território" nor ANO in "humano".
// An answer of 6 letters or more also gives itself away through its root,
// the answer less its last two letters, at the start of a clue word: CANT
// in "canto" or "cantor" for CANTAR, but not SENT in "assento" for SENTAR.
QString giveaway(const QString &answer, const QString &clue)
{
    const QString word = folded(answer);
    const QString text = folded(clue);
    const QStringList clueWords = wordsOf(text);
    const auto startsAWord = [&](const QString &part) {
        for (const QString &w : clueWords)
            if (w.startsWith(part))
                return true;
        return false;
    };
    if (word.size() >= 5 ? text.contains(word) : startsAWord(word))
        return word;
    if (word.size() >= 6) {
        const QString root = word.left(word.size() - 2);
        if (startsAWord(root))
            return root;
    }
    return {};
}

// Printable Windows-1252: no controls and no unassigned bytes, nor the
// no-break space and soft hyphen, which show as a blank or as nothing.
bool isPrintable(unsigned char b)
{
    if (b < 0x20 || b == 0x7F)
        return false;
    switch (b) {
    case 0x81: case 0x8D: case 0x8F: case 0x90: case 0x9D: case 0xA0: case 0xAD:
        return false;
    default:
        return true;
    }
}

class WordFile : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        QFile file(kWordFile);
        s_opened = file.open(QIODevice::ReadOnly);
        s_bytes = file.readAll();
        s_records.clear();
        for (qsizetype at = 0; at + kRecordSize <= s_bytes.size(); at += kRecordSize) {
            Record r;
            r.number = int(at / kRecordSize) + 1;
            r.raw = s_bytes.mid(at, kRecordSize);
            r.word = platform::fromAnsi(withoutTrailingBlanks(r.raw.left(kWordSize)));
            r.clueBytes = withoutTrailingBlanks(r.raw.mid(kWordSize, kClueSize));
            r.clue = platform::fromAnsi(r.clueBytes);
            s_records.push_back(r);
        }
    }

    void SetUp() override
    {
        ASSERT_TRUE(s_opened) << "cannot read " << kWordFile.toStdString()
                              << " (built by the target game_word_file)";
    }

    static inline bool s_opened = false;
    static inline QByteArray s_bytes;
    static inline std::vector<Record> s_records;
};

TEST_F(WordFile, Holds3000RecordsOf76BytesWithABlankReservedByte)
{
    EXPECT_EQ(s_bytes.size(), qsizetype(kRecordCount) * kRecordSize)
        << "the file holds " << s_bytes.size() / kRecordSize << " whole records and "
        << s_bytes.size() % kRecordSize << " bytes more; the game needs " << kRecordCount
        << " entries, and reads no more";

    Offences offences;
    for (const Record &r : s_records)
        if (r.raw.at(kRecordSize - 1) != ' ')
            offences.add(r, QStringLiteral("reserved byte 0x%1 instead of a blank")
                                .arg(quint8(r.raw.at(kRecordSize - 1)), 2, 16, QChar('0')));
    EXPECT_TRUE(offences.empty()) << offences.report();
}

TEST_F(WordFile, WordsAreDistinctAndOf3To15AllowedLetters)
{
    Offences offences;
    QHash<QString, int> firstRecord;
    for (const Record &r : s_records) {
        if (r.word.size() < 3)
            offences.add(r, QStringLiteral("%1 letters, at least 3 are needed").arg(r.word.size()));
        for (QChar c : r.word) {
            if (!kLetters.contains(c)) {
                offences.add(r, QStringLiteral("'%1' is not a capital letter of the game").arg(c));
                break;
            }
        }
        if (const auto earlier = firstRecord.constFind(r.word); earlier != firstRecord.cend())
            offences.add(r, QStringLiteral("also record %1").arg(*earlier));
        else
            firstRecord.insert(r.word, r.number);
    }
    EXPECT_TRUE(offences.empty()) << offences.report();
}

TEST_F(WordFile, WordsAreInTheDictionaryOrListedExceptions)
{
    QFile dictionary(kDictionary);
    ASSERT_TRUE(dictionary.open(QIODevice::ReadOnly))
        << "cannot read " << kDictionary.toStdString() << " (Debian package wbrazilian)";
    QSet<QString> known;
    for (const QByteArray &line : dictionary.readAll().split('\n'))
        known.insert(QString::fromUtf8(line.trimmed()));

    QFile exceptionsFile(kExceptions);
    ASSERT_TRUE(exceptionsFile.open(QIODevice::ReadOnly)) << "cannot read " << kExceptions.toStdString();
    QStringList badExceptions;
    int lineNumber = 0;
    for (const QByteArray &bytes : exceptionsFile.readAll().split('\n')) {
        ++lineNumber;
        const QString line = QString::fromUtf8(bytes).trimmed();
        if (line.isEmpty() || line.startsWith('#'))
            continue;
        const QString word = line.section('#', 0, 0).trimmed();
        const QString reason = line.section('#', 1).trimmed();
        bool wellFormed = !word.isEmpty() && !reason.isEmpty() && word == word.toLower();
        for (QChar c : word)
            wellFormed = wellFormed && kLetters.contains(c.toUpper());
        if (wellFormed)
            known.insert(word);
        else
            badExceptions += QStringLiteral("  line %1: %2").arg(lineNumber).arg(line);
    }
    EXPECT_TRUE(badExceptions.isEmpty())
        << "data/word-exceptions.txt wants one lower-case word a line, then # and the reason:\n"
        << badExceptions.join('\n').toStdString();

    Offences offences;
    for (const Record &r : s_records)
        if (!known.contains(r.word.toLower()))
            offences.add(r, QStringLiteral("\"%1\" is neither in %2 nor in data/word-exceptions.txt")
                                .arg(r.word.toLower(), kDictionary));
    EXPECT_TRUE(offences.empty()) << offences.report();
}

// The generator seeds every puzzle with a word of 5 letters or more and fits
// the rest around it; mid-sized words cross best.
TEST_F(WordFile, LengthSpreadSuitsTheGenerator)
{
    std::map<qsizetype, int> byLength;
    int fiveOrMore = 0;
    int fourToNine = 0;
    for (const Record &r : s_records) {
        ++byLength[r.word.size()];
        fiveOrMore += r.word.size() >= 5;
        fourToNine += r.word.size() >= 4 && r.word.size() <= 9;
    }
    std::string spread;
    for (const auto &[length, count] : byLength)
        spread += " " + std::to_string(length) + ":" + std::to_string(count);
    const int total = int(s_records.size());

    EXPECT_GE(fiveOrMore, kRecordCount / 2) << fiveOrMore << " words have 5 letters or more, "
                                            << kRecordCount / 2 << " are needed; by length:" << spread;
    EXPECT_GT(2 * fourToNine, total) << fourToNine << " of " << total
                                     << " words have 4 to 9 letters, not more than half; by length:" << spread;
}

// A clue always fits its 60-byte field; what is checked is what shows.
TEST_F(WordFile, CluesAreFilledAndPrintable)
{
    Offences offences;
    for (const Record &r : s_records) {
        if (r.clueBytes.isEmpty()) {
            offences.add(r, QStringLiteral("empty clue"));
            continue;
        }
        if (r.clueBytes.startsWith(' '))
            offences.add(r, QStringLiteral("clue \"%1\" starts with a blank").arg(r.clue));
        for (char b : r.clueBytes) {
            if (!isPrintable(quint8(b))) {
                offences.add(r, QStringLiteral("clue \"%1\" holds the byte 0x%2, which does not print")
                                    .arg(r.clue)
                                    .arg(quint8(b), 2, 16, QChar('0')));
                break;
            }
        }
    }
    EXPECT_TRUE(offences.empty()) << offences.report();
}

TEST_F(WordFile, CluesDoNotGiveAwayTheirAnswers)
{
    Offences offences;
    for (const Record &r : s_records)
        if (const QString part = giveaway(r.word, r.clue); !part.isEmpty())
            offences.add(r, QStringLiteral("clue \"%1\" holds \"%2\"").arg(r.clue, part));
    EXPECT_TRUE(offences.empty()) << offences.report();
}

// The rule above decides which entries the writers must rephrase, so it is
// pinned down on the cases it was made for.
TEST(ClueGiveaway, CatchesTheAnswerAndItsRootButNotChanceLetters)
{
    struct Case {
        const char *answer;
        const char *clue;
        const char *found;
    };
    const Case cases[] = {
        {"CAFÉ", "Bebida de café torrado", "CAFE"},
        {"CAFÉ", "Bebida quente de grãos torrados", ""},
        {"AÇÚCAR", "Doce como acucar", "ACUCAR"},
        {"FAZER", "Refazer é fazê-lo de novo", "FAZER"},
        {"CANTAR", "O que faz um cantor", "CANT"},
        {"CANTAR", "Soltar a voz em melodia", ""},
        {"SENTAR", "Ocupar um assento", ""},
        {"RIO", "Curso de água no território", ""},
        {"RIO", "Rios correm para o mar", "RIO"},
        {"ANO", "Tempo de vida de um humano", ""},
        {"ESCOLA", "Lugar de estudo", ""},
    };
    for (const Case &c : cases)
        EXPECT_EQ(giveaway(QString::fromUtf8(c.answer), QString::fromUtf8(c.clue)), QString::fromUtf8(c.found))
            << c.answer << " | " << c.clue;
}

} // namespace
