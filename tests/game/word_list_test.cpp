// Reading the word-and-clue file "Perguntas.tes": fixed 76-byte records of
// blank-padded Windows-1252 text, at most 3000 of them.

#include "game_fixture.h"

#include "platform/ansi.h"

#include <QElapsedTimer>
#include <QFileInfo>
#include <QThread>

#include <signal.h>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <functional>
#include <optional>
#include <utility>
#include <vector>

namespace game_test {
namespace {

using game::CarregaLista;
using game::Perguntas;
using game::TotalPerguntas;

// Record n holds the word "Wn" and the clue "Clue n", so the first and last records read back can
// be told apart.
QByteArray records(int count)
{
    QByteArray bytes;
    for (int n = 1; n <= count; ++n)
        bytes += wordRecord("W" + QByteArray::number(n), "Clue " + QByteArray::number(n));
    return bytes;
}

class WordListTest : public GameTest {};

struct CountCase {
    const char *name;
    QByteArray bytes;
    int expected;
};

TEST_F(WordListTest, CountsWholeRecordsUpToThreeThousand)
{
    // Only whole 76-byte records count: 75 bytes give none, 5 × 76 + 40 bytes give 5, and 3005
    // records stop at 3000 with W3000 last.
    const std::vector<CountCase> cases = {
        {"empty file", QByteArray(), 0},
        {"one byte short of a record", records(1).left(75), 0},
        {"one record", records(1), 1},
        {"five records and 40 stray bytes", records(5) + QByteArray(40, 'x'), 5},
        {"exactly 3000 records", records(3000), 3000},
        {"3005 records", records(3005), 3000},
    };
    for (const CountCase &c : cases) {
        SCOPED_TRACE(c.name);
        writeWordFile(c.bytes);
        ASSERT_TRUE(CarregaLista());
        EXPECT_EQ(TotalPerguntas, c.expected);
        if (c.expected > 0) {
            EXPECT_EQ(Perguntas.Palavra[1], QStringLiteral("W1"));
            EXPECT_EQ(Perguntas.Dica[1], QStringLiteral("Clue 1"));
            const QString last = QString::number(c.expected);
            EXPECT_EQ(Perguntas.Palavra[c.expected], QStringLiteral("W") + last);
            EXPECT_EQ(Perguntas.Dica[c.expected], QStringLiteral("Clue ") + last);
        }
        // Reading never changes the file.
        EXPECT_EQ(readBytes(programFile(game::ArquivoPerguntas)), c.bytes);
    }
}

struct FieldCase {
    const char *name;
    QByteArray word;
    QByteArray clue;
    QString expectedWord;
    QString expectedClue;
};

TEST_F(WordListTest, TrimsOuterBlanksKeepsInnerOnesOfTheClueAndDecodesWindows1252)
{
    // In "fields filled to the end" the word takes 15 bytes and the clue 60, which with the
    // reserved byte make the whole 76-byte record.
    const std::vector<FieldCase> cases = {
        {"blanks around", "  CASA", "   Lugar onde se mora  ", QStringLiteral("CASA"),
         QStringLiteral("Lugar onde se mora")},
        {"blanks inside the clue", " BEMVINDO ", "a  b", QStringLiteral("BEMVINDO"), QStringLiteral("a  b")},
        {"fields filled to the end", "ABCDEFGHIJKLMNO", QByteArray(60, 'z'),
         QStringLiteral("ABCDEFGHIJKLMNO"), QString(60, QLatin1Char('z'))},
        {"blank fields", "", "", QString(), QString()},
        {"Windows-1252 letters", "A\xC7\xC3O", "Cora\xE7\xE3o, p\xE9 e \x80", QStringLiteral("AÇÃO"),
         QStringLiteral("Coração, pé e €")},
        {"other blank-like bytes stay in the clue", "CASA", "\tx\t", QStringLiteral("CASA"), QStringLiteral("\tx\t")},
    };
    // All cases share one file; the list is 1-based, so case i is read back at index i + 1.
    QByteArray bytes;
    for (const FieldCase &c : cases)
        bytes += wordRecord(c.word, c.clue, 'R');
    writeWordFile(bytes);

    ASSERT_TRUE(CarregaLista());
    ASSERT_EQ(TotalPerguntas, int(cases.size()));
    for (size_t i = 0; i < cases.size(); ++i) {
        SCOPED_TRACE(cases[i].name);
        EXPECT_EQ(Perguntas.Palavra[i + 1], cases[i].expectedWord);
        // The reserved byte ('R') belongs to neither field.
        EXPECT_EQ(Perguntas.Dica[i + 1], cases[i].expectedClue);
    }
}

TEST_F(WordListTest, MissingFileIsCreatedEmpty)
{
    const QString path = programFile(game::ArquivoPerguntas);
    ASSERT_FALSE(QFileInfo::exists(path));
    // A leftover count of 7 must be reset to 0 when the new empty file is read.
    TotalPerguntas = 7;

    ASSERT_TRUE(CarregaLista());

    EXPECT_EQ(TotalPerguntas, 0);
    ASSERT_TRUE(QFileInfo::exists(path));
    EXPECT_EQ(QFileInfo(path).size(), 0);
}

TEST_F(WordListTest, FailsWhenTheFileCanNeitherBeReadNorCreated)
{
    // The word file's folder does not exist, so it can neither be opened nor created; the loader
    // must not create the folder either.
    services::PastaApp = folder.path() + QStringLiteral("/no such folder");
    EXPECT_FALSE(CarregaLista());
    EXPECT_FALSE(QFileInfo::exists(services::PastaApp));
}

// CarregaLista's result, got in a child process that is killed after ten
// seconds: a read that blocks fails the test instead of hanging it.
std::optional<bool> loadsInTime()
{
    // The child exits with 1 when CarregaLista returns true and 0 when it returns false; _exit
    // skips the child's exit handlers and static destructors.
    const pid_t child = ::fork();
    if (child < 0)
        return std::nullopt;
    if (child == 0)
        ::_exit(CarregaLista() ? 1 : 0);
    QElapsedTimer waited;
    waited.start();
    int status = 0;
    // The parent polls every 10 ms without blocking; after ten seconds it kills and reaps the
    // child, and a failed fork, a timeout or an abnormal end all give nullopt.
    while (::waitpid(child, &status, WNOHANG) == 0) {
        if (waited.elapsed() > 10000) {
            ::kill(child, SIGKILL);
            ::waitpid(child, &status, 0);
            return std::nullopt;
        }
        QThread::msleep(10);
    }
    if (!WIFEXITED(status))
        return std::nullopt;
    return WEXITSTATUS(status) == 1;
}

TEST_F(WordListTest, AWordFileThatIsNoPlainFileCannotBeRead)
{
    const QString path = programFile(game::ArquivoPerguntas);
    const QByteArray native = QFile::encodeName(path);
    struct Case {
        const char *what;
        std::function<void()> make;
    };
    // Opening a pipe for reading blocks until a writer appears, and /dev/zero never ends, so a
    // loader that reads these as plain files would hang or fill its list.
    const Case cases[] = {
        {"a pipe", [&] { ASSERT_EQ(::mkfifo(native.constData(), 0600), 0); }},
        {"a folder", [&] { ASSERT_TRUE(QDir().mkdir(path)); }},
        {"a link to a pipe",
         [&] {
             const QByteArray pipe = QFile::encodeName(folder.filePath(QStringLiteral("pipe")));
             ASSERT_EQ(::mkfifo(pipe.constData(), 0600), 0);
             ASSERT_EQ(::symlink(pipe.constData(), native.constData()), 0);
         }},
        {"a link to a device", [&] { ASSERT_EQ(::symlink("/dev/zero", native.constData()), 0); }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // The leftovers of the previous case are removed first: a file or link, a folder, and the
        // pipe a link pointed to.
        QFile::remove(path);
        QDir().rmdir(path);
        QFile::remove(folder.filePath(QStringLiteral("pipe")));
        c.make();
        const QFileInfo before(path);

        EXPECT_EQ(loadsInTime(), std::optional<bool>(false));

        const QFileInfo after(path);
        // The kind of entry must be unchanged, so the loader neither replaced nor removed what
        // stood at the path.
        EXPECT_EQ(after.isDir(), before.isDir());
        EXPECT_EQ(after.isFile(), before.isFile());
        EXPECT_EQ(after.isSymLink(), before.isSymLink());
    }
}

TEST_F(WordListTest, LeavesOutTheRecordsWhoseWordCannotBeTyped)
{
    // A cell takes the letters A to Z, Ç, the accented vowels of
    // Portuguese and the digits; a word is typed in capitals.
    const std::pair<QByteArray, bool> words[] = {
        {"casa", true},
        {"A\xE7\xE3o", true},          // ação
        {"\xDC\xC2\xE0\xF5", true},   // ÜÂàõ
        {"R2D2", true},
        {"", true},                    // a blank field stays, as it always has
        {"BEM VINDO", false},
        {"GUARDA-CHUVA", false},
        {"A=B", false},
        {"[SECAO]", false},
        {"CR\rLF", false},
        {"LF\nCR", false},
        {"\tTAB", false},
        {QByteArray("NUL\0X", 5), false},
        {"\x01\x02", false},
        {"\xD1" "ANDU", false},            // Ñ
        {"stra\xDF" "e", false},           // ß, two capitals
        {"\xFF", false},                  // ÿ
        {"\x80", false},                  // €
    };
    QByteArray bytes;
    QStringList kept;
    int n = 0;
    // Clues are numbered over every record, kept or not, so a dropped record's clue can never
    // appear beside another word.
    for (const auto &[word, typeable] : words) {
        const QByteArray clue = "Clue " + QByteArray::number(++n);
        bytes += wordRecord(word, clue);
        if (typeable)
            kept << platform::fromAnsi(word) + QLatin1Char('|') + QString::fromLatin1(clue);
    }
    writeWordFile(bytes);

    ASSERT_TRUE(CarregaLista());

    QStringList read;
    for (int i = 1; i <= TotalPerguntas; ++i)
        read << Perguntas.Palavra[i] + QLatin1Char('|') + Perguntas.Dica[i];
    // Comparing word and clue together shows that whole records are left out, not words shifted
    // onto other clues.
    EXPECT_EQ(read, kept);
}

TEST_F(WordListTest, AHugeSparseFileGivesItsFirstThreeThousandRecords)
{
    // 40 GB of which only the first records were ever written: the rest
    // reads as NUL bytes, words no one can type.
    writeWordFile(records(2));
    QFile file(programFile(game::ArquivoPerguntas));
    // The file grows sparsely to 40 GiB; reading stops at 3000 records, and those after the first
    // two hold only NUL bytes and are dropped.
    ASSERT_TRUE(file.resize(qint64(40) << 30));

    ASSERT_TRUE(CarregaLista());
    EXPECT_EQ(TotalPerguntas, 2);
    EXPECT_EQ(Perguntas.Palavra[2], QStringLiteral("W2"));
}

TEST_F(WordListTest, ReadingNeverOpensTheFileForWriting)
{
    // The program may stand in a folder the player cannot write. The
    // kernel tells a file closed after writing access from one closed after
    // reading, for the superuser too.
    writeWordFile(records(2));
    const QString path = programFile(game::ArquivoPerguntas);
    // The file is made read-only for its owner and group, so an open for writing by an ordinary
    // user fails.
    ASSERT_TRUE(QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::ReadGroup));
    const int watcher = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    ASSERT_GE(watcher, 0);
    ASSERT_GE(::inotify_add_watch(watcher, QFile::encodeName(path).constData(), IN_CLOSE_WRITE | IN_CLOSE_NOWRITE), 0);

    ASSERT_TRUE(CarregaLista());

    uint32_t closed = 0;
    alignas(inotify_event) char buffer[4096];
    // The watcher is non-blocking, so the loop ends once every queued event is read; each event
    // carries a name of variable length, hence the step of sizeof(inotify_event) plus len.
    for (ssize_t got; (got = ::read(watcher, buffer, sizeof buffer)) > 0;)
        for (char *p = buffer; p < buffer + got; p += sizeof(inotify_event) + reinterpret_cast<inotify_event *>(p)->len)
            closed |= reinterpret_cast<inotify_event *>(p)->mask;
    ::close(watcher);
    // The masks of all events are OR-ed together, so any close after writing access would add
    // IN_CLOSE_WRITE and fail the test.
    EXPECT_EQ(closed, uint32_t(IN_CLOSE_NOWRITE));
    EXPECT_EQ(TotalPerguntas, 2);
    EXPECT_EQ(Perguntas.Palavra[2], QStringLiteral("W2"));
}

} // namespace
} // namespace game_test
