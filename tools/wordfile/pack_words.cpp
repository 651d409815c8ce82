// pack_words: turns the UTF-8 word list (one "WORD|clue" a line) into the
// game's word file, a plain sequence of 76-byte Windows-1252 records:
// 15 bytes of word, 60 bytes of clue, one reserved byte, all filled up with
// blanks.  Every bad line is reported with its number; when there is any,
// nothing is written.  The output is replaced atomically.
//
// usage: pack_words <input.txt> <output.tes>

#include <array>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>
#include <unistd.h>
#include <vector>

namespace {

constexpr std::size_t kWordSize = 15;
constexpr std::size_t kClueSize = 60;
// Each record is 76 bytes, and the last byte is always written as a blank.
constexpr std::size_t kRecordSize = kWordSize + kClueSize + 1;
constexpr std::size_t kRecordsRead = 3000; // the game ignores the rest

// Characters of bytes 0x80 to 0x9F; 0 marks the five bytes with none.
constexpr std::array<char32_t, 32> kHighBytes = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0,      0x017D, 0,
    0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178,
};

// Printable ASCII and 0xA0 to 0xFF keep their own value as the byte. Any other code point is
// looked up in kHighBytes, where index i gives byte 0x80 + i, so a match at index 3 yields 0x83.
// Zero entries are skipped and never match, and tab, other control characters and DEL give
// nullopt.
std::optional<char> toWindows1252(char32_t c)
{
    if ((c >= 0x20 && c < 0x7F) || (c >= 0xA0 && c <= 0xFF))
        return char(c);
    for (std::size_t i = 0; i < kHighBytes.size(); ++i)
        if (kHighBytes[i] != 0 && kHighBytes[i] == c)
            return char(0x80 + i);
    return std::nullopt;
}

// "'ł' (U+0142)", or just "U+0009" for a control character.
std::string describe(char32_t c, bool printable)
{
    char buffer[16];
    std::snprintf(buffer, sizeof buffer, "U+%04X", unsigned(c));
    if (!printable)
        return buffer;
    std::string utf8;
    // This is reached only for code points from 0x100 up, since lower ones either map or are
    // control characters. For example, U+0142 encodes as 0xC5 0x82: 0x142 >> 6 = 5 gives 0xC0 | 5,
    // and 0x142 & 0x3F = 2 gives 0x80 | 2.
    if (c < 0x800) {
        utf8 = {char(0xC0 | (c >> 6)), char(0x80 | (c & 0x3F))};
    } else if (c < 0x10000) {
        utf8 = {char(0xE0 | (c >> 12)), char(0x80 | ((c >> 6) & 0x3F)), char(0x80 | (c & 0x3F))};
    } else {
        utf8 = {char(0xF0 | (c >> 18)), char(0x80 | ((c >> 12) & 0x3F)),
                char(0x80 | ((c >> 6) & 0x3F)), char(0x80 | (c & 0x3F))};
    }
    return "'" + utf8 + "' (" + buffer + ")";
}

// Decodes strict UTF-8; nullopt on any malformed sequence.
std::optional<std::u32string> decodeUtf8(std::string_view text)
{
    std::u32string out;
    std::size_t i = 0;
    while (i < text.size()) {
        const auto lead = static_cast<unsigned char>(text[i]);
        int extra;
        char32_t c;
        if (lead < 0x80) {
            extra = 0;
            c = lead;
        } else if ((lead & 0xE0) == 0xC0) {
            extra = 1;
            c = lead & 0x1F;
        } else if ((lead & 0xF0) == 0xE0) {
            extra = 2;
            c = lead & 0x0F;
        } else if ((lead & 0xF8) == 0xF0) {
            extra = 3;
            c = lead & 0x07;
        } else {
            return std::nullopt;
        }
        // The remaining length includes the lead byte, so a sequence cut short by the end of the
        // text fails. A lone 0xC3 as the last byte leaves 1, which is not more than extra = 1.
        if (text.size() - i <= std::size_t(extra))
            return std::nullopt;
        for (int k = 1; k <= extra; ++k) {
            const auto next = static_cast<unsigned char>(text[i + k]);
            if ((next & 0xC0) != 0x80)
                return std::nullopt;
            c = (c << 6) | (next & 0x3F);
        }
        // Rejects overlong forms, such as 0xC0 0x80 decoding to 0, below the 0x80 a two-byte form
        // needs, as well as surrogates and values above U+10FFFF.
        static constexpr char32_t kSmallest[] = {0, 0x80, 0x800, 0x10000};
        if (c < kSmallest[extra] || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF))
            return std::nullopt;
        out.push_back(c);
        i += extra + 1;
    }
    return out;
}

std::string_view trimBlanks(std::string_view text)
{
    // Only spaces and tabs are trimmed; a line of blanks alone gives an empty view.
    const auto first = text.find_first_not_of(" \t");
    if (first == std::string_view::npos)
        return {};
    const auto last = text.find_last_not_of(" \t");
    return text.substr(first, last - first + 1);
}

struct Entry {
    std::string word; // Windows-1252
    std::string clue;
};

class ListReader {
public:
    explicit ListReader(std::string name) : m_name(std::move(name)) {}

    void readLine(std::string_view line, int number)
    {
        m_line = number;
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        if (number == 1 && line.starts_with("\xEF\xBB\xBF"))
            line.remove_prefix(3);
        const std::string_view content = trimBlanks(line);
        // After trimming, blank lines and lines starting with '#' are skipped without error.
        if (content.empty() || content.front() == '#')
            return;

        const auto bar = content.find('|');
        if (bar == std::string_view::npos) {
            fail("no '|' between word and clue");
            return;
        }
        if (content.find('|', bar + 1) != std::string_view::npos) {
            fail("more than one '|'");
            return;
        }
        Entry entry;
        // The || stops at a bad word, so each line reports at most one error, and an entry is kept
        // only when both fields encode.
        if (!encodeField("word", trimBlanks(content.substr(0, bar)), kWordSize, entry.word)
            || !encodeField("clue", trimBlanks(content.substr(bar + 1)), kClueSize, entry.clue))
            return;
        m_entries.push_back(std::move(entry));
    }

    const std::vector<Entry> &entries() const { return m_entries; }
    int errorCount() const { return m_errors; }

private:
    bool encodeField(const char *field, std::string_view utf8, std::size_t limit, std::string &out)
    {
        if (utf8.empty())
            return fail(std::string("empty ") + field);
        const auto text = decodeUtf8(utf8);
        if (!text)
            return fail(std::string(field) + " is not valid UTF-8");
        for (char32_t c : *text) {
            const auto byte = toWindows1252(c);
            if (!byte) {
                // Control characters are C0, DEL and C1, so a tab inside a field ends up here.
                const bool control = c < 0x20 || (c >= 0x7F && c < 0xA0);
                return fail(std::string(field) + " holds " + describe(c, !control)
                            + (control ? ", a control character" : ", which has no Windows-1252 byte"));
            }
            out.push_back(*byte);
        }
        // Checked after encoding: Windows-1252 has one byte per character, so a 16-letter word
        // gives 16 bytes and fails against the limit of 15.
        if (out.size() > limit)
            return fail(std::string(field) + " \"" + std::string(utf8) + "\" is "
                        + std::to_string(out.size()) + " bytes long, at most "
                        + std::to_string(limit) + " fit");
        return true;
    }

    // Returns false so callers can return fail(...) directly; the line number is the one set by
    // the latest readLine.
    bool fail(const std::string &message)
    {
        std::cerr << m_name << ':' << m_line << ": " << message << '\n';
        ++m_errors;
        return false;
    }

    std::string m_name;
    int m_line = 0;
    int m_errors = 0;
    std::vector<Entry> m_entries;
};

std::string padded(const std::string &text, std::size_t size)
{
    // Requires text.size() <= size, which encodeField's limit check ensures for every stored
    // entry.
    return text + std::string(size - text.size(), ' ');
}

bool writeAtomically(const std::filesystem::path &output, const std::vector<Entry> &entries)
{
    std::filesystem::path temporary = output;
    // The temporary sits beside the output and is named with the process id, so rename can replace
    // the output in one step.
    temporary += ".tmp" + std::to_string(::getpid());
    std::error_code error;
    {
        std::ofstream file(temporary, std::ios::binary | std::ios::trunc);
        for (const Entry &entry : entries)
            file << padded(entry.word, kWordSize) << padded(entry.clue, kClueSize) << ' ';
        // Closing first flushes the buffer, so a failed write shows in the stream state checked
        // next.
        file.close();
        if (!file) {
            std::cerr << "pack_words: cannot write " << temporary.string() << ": "
                      << std::strerror(errno) << '\n';
            // The error_code overload keeps a failed removal from throwing; that error is not
            // reported.
            std::filesystem::remove(temporary, error);
            return false;
        }
    }
    // The inner scope has closed the stream before the rename.
    std::filesystem::rename(temporary, output, error);
    if (error) {
        std::cerr << "pack_words: cannot replace " << output.string() << ": " << error.message() << '\n';
        std::filesystem::remove(temporary, error);
        return false;
    }
    return true;
}

} // namespace

int main(int argc, char **argv)
{
    if (argc != 3) {
        std::cerr << "usage: pack_words <input.txt> <output.tes>\n";
        return 2;
    }
    const std::filesystem::path input = argv[1];
    const std::filesystem::path output = argv[2];

    std::ifstream file(input, std::ios::binary);
    if (!file) {
        std::cerr << "pack_words: cannot open " << input.string() << '\n';
        return 1;
    }
    ListReader reader(input.string());
    std::string line;
    // Line numbers start at 1, which matches the reader's byte order mark check; every line is
    // read before anything is written.
    for (int number = 1; std::getline(file, line); ++number)
        reader.readLine(line, number);

    // Exit status is 2 for wrong arguments and 1 for any failure; an input with no entries writes
    // an empty file.
    if (reader.errorCount() > 0) {
        std::cerr << "pack_words: " << reader.errorCount() << " bad line(s) in " << input.string()
                  << "; nothing written\n";
        return 1;
    }
    if (!writeAtomically(output, reader.entries()))
        return 1;

    const std::size_t count = reader.entries().size();
    std::cout << "pack_words: " << count << " records (" << count * kRecordSize
              << " bytes) written to " << output.string() << '\n';
    // Records past kRecordsRead are still written; only a warning follows.
    if (count > kRecordsRead)
        std::cerr << "pack_words: warning: the game reads only the first " << kRecordsRead
                  << " records\n";
    return 0;
}
