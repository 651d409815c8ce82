/*
 * Tests a registry that offers Windows-style calls (regOpenKeyEx, regSetValueEx, regEnumKeyEx and
 * the like) with Windows error codes, and keeps its keys and values in one text file. SetUp points
 * the registry at a file in a fresh temporary folder. The tests drive the calls through the
 * fixture's query, set and listed helpers, then check the file's exact bytes, or call
 * setRegistryFile again to read the same file back from disk. TearDown fails any test that leaves
 * a handle open. RegistryBatch holds changes in memory and writes them in one go, and commit
 * reports whether that write happened. Further cases cover damaged or oversized files, replacing
 * the file in one step, full disks and writers killed while they write.
 */
#include "platform/registry.h"
#include "support/file_calls.h"
#include "support/files.h"
#include "support/full_disk.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <csignal>
#include <cstring>
#include <functional>
#include <iostream>
#include <optional>
#include <ostream>

#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

// googletest calls this to show a QString in failure messages, as quoted UTF-8 text rather than as
// an object's bytes.
static void PrintTo(const QString &text, std::ostream *out)
{
    *out << '"' << text.toStdString() << '"';
}

namespace {

using namespace platform;

// Copies the four bytes of n in the machine's own byte order, which is how REG_DWORD data is
// compared here. On a little-endian host, dword(96) gives 60 00 00 00, and the file shows it as
// dword:00000060.
QByteArray dword(uint32_t n)
{
    return QByteArray(reinterpret_cast<const char *>(&n), 4);
}

// Each test gets its own temporary folder, and the registry file inside it does not exist until a
// change is written.
class RegistryTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // An ASSERT in SetUp ends the test before any registry call can run against a folder that
        // was never made.
        ASSERT_TRUE(dir.isValid());
        // Points the registry at the fresh, absent file, so every test starts from the default
        // contents that the first test checks.
        setRegistryFile(file());
    }

    void TearDown() override
    {
        // registryOpenHandles counts handles opened and not yet closed. Any helper or test that
        // skips regCloseKey fails here.
        EXPECT_EQ(registryOpenHandles(), 0) << "a test left a key open";
        // Runs before the fixture's QTemporaryDir member is destroyed with its folder.
        setRegistryFile(QString());
    }

    QString file() const { return dir.filePath(QStringLiteral("registry.dat")); }
    QString path(const QString &name) const { return dir.filePath(name); }

    // The value as stored, or "<error N>".
    static QByteArray query(HKEY root, const QString &subKey, const QString &name, uint32_t *type = nullptr)
    {
        // Opened with KEY_READ only. A failure is turned into text such as "<error 2>"
        // (ERROR_FILE_NOT_FOUND), so one EXPECT_EQ against bytes covers both the data and the
        // error code.
        HKEY key = 0;
        int32_t rc = regOpenKeyEx(root, subKey, KEY_READ, &key);
        if (rc != ERROR_SUCCESS)
            return "<error " + QByteArray::number(rc) + '>';
        uint32_t size = 0;
        // A first call with a null buffer asks only for the size. The buffer is then made exactly
        // that big, and the second call fills it. A zero-size value such as an empty REG_BINARY
        // yields an empty QByteArray.
        rc = regQueryValueEx(key, name, type, nullptr, &size);
        QByteArray data(qsizetype(size), '\0');
        if (rc == ERROR_SUCCESS)
            rc = regQueryValueEx(key, name, type, data.data(), &size);
        // Closed on both the success and the failure path after opening, so TearDown's open-handle
        // count stays at zero.
        regCloseKey(key);
        return rc == ERROR_SUCCESS ? data : "<error " + QByteArray::number(rc) + '>';
    }

    static int32_t set(HKEY root, const QString &subKey, const QString &name, uint32_t type,
                       const QByteArray &data)
    {
        HKEY key = 0;
        // regCreateKey opens the key, or makes it together with any missing keys along the path.
        // The first failing code is returned as is, so tests can compare it with ERROR_WRITE_FAULT
        // and the like.
        int32_t rc = regCreateKey(root, subKey, &key);
        if (rc != ERROR_SUCCESS)
            return rc;
        rc = regSetValueEx(key, name, type, data);
        // The handle is closed even when the write fails, and the write's code is still the one
        // returned.
        regCloseKey(key);
        return rc;
    }

    // The names the subkeys' or the values' listing gives, or "<missing>".
    static QStringList listed(HKEY root, const QString &subKey, bool values)
    {
        HKEY key = 0;
        QStringList names;
        // A key that cannot be opened gives the single entry "<missing>", which tells a missing
        // key apart from one with nothing under it.
        if (regOpenKey(root, subKey, &key) != ERROR_SUCCESS)
            return {QStringLiteral("<missing>")};
        QString name;
        // Asks for index 0, 1, 2 and so on until a call fails, normally with ERROR_NO_MORE_ITEMS.
        // Any other failure also ends the list without a report. One QString is reused for every
        // name.
        for (uint32_t i = 0; (values ? regEnumValue(key, i, &name, nullptr, nullptr) : regEnumKeyEx(key, i, &name))
                             == ERROR_SUCCESS;
             ++i)
            names << name;
        regCloseKey(key);
        return names;
    }

    static QStringList subkeys(HKEY root, const QString &subKey) { return listed(root, subKey, false); }
    static QStringList valueNames(HKEY root, const QString &subKey) { return listed(root, subKey, true); }

    // Removed together with everything in it when the fixture is destroyed, after TearDown.
    QTemporaryDir dir;
};

// The only key a fresh registry holds. Its AppliedDPI value is the one default value.
const QString kMetrics = QStringLiteral("Control Panel\\Desktop\\WindowMetrics");

// Reading a fresh registry must create no file. Only HKEY_CURRENT_USER has a subkey, and every
// other root lists empty.
TEST_F(RegistryTest, AFreshRegistryHoldsOnlyTheDpiOfNinetySixAndWritesNothingUntilChanged)
{
    uint32_t type = 0;
    EXPECT_EQ(query(HKEY_CURRENT_USER, kMetrics, QStringLiteral("AppliedDPI"), &type), dword(96));
    EXPECT_EQ(type, REG_DWORD);
    EXPECT_EQ(subkeys(HKEY_CURRENT_USER, QString()), QStringList{QStringLiteral("Control Panel")});
    // The "<< root" part prints the failing root's handle value in the message.
    for (HKEY root : {HKEY_CLASSES_ROOT, HKEY_LOCAL_MACHINE, HKEY_USERS, HKEY_PERFORMANCE_DATA,
                      HKEY_CURRENT_CONFIG, HKEY_DYN_DATA})
        EXPECT_TRUE(subkeys(root, QString()).isEmpty()) << root;
    EXPECT_FALSE(QFileInfo::exists(file()));
}

TEST_F(RegistryTest, TypedValuesRoundTripThroughTheFileInWindows1252)
{
    const QString key = QStringLiteral("Software\\Ação");
    // Holds a quote, a percent sign, CR, LF and a trailing NUL. The file escapes each as % and two
    // hex digits: quote becomes %22, percent %25, CR %0D, LF %0A and NUL %00, as the expected
    // "Texto" line below shows.
    const QByteArray text = QByteArray("Ol\xE1 \"100%\"\r\nfim") + '\0';
    // Bytes 00 and FF are included, and the file writes them as lowercase hex pairs:
    // hex:00,0a,81,ff.
    const QByteArray bytes("\x00\x0A\x81\xFF", 4);
    ASSERT_EQ(set(HKEY_CURRENT_USER, key, QStringLiteral("Texto"), REG_SZ, text), ERROR_SUCCESS);
    ASSERT_EQ(set(HKEY_CURRENT_USER, key, QStringLiteral("Bytes"), REG_BINARY, bytes), ERROR_SUCCESS);
    // Written as eight lowercase hex digits, dword:fffffffe.
    ASSERT_EQ(set(HKEY_CURRENT_USER, key, QStringLiteral("Número"), REG_DWORD, dword(0xFFFFFFFE)), ERROR_SUCCESS);
    // Empty binary data is written as "hex:" with nothing after the colon, and it reads back as an
    // empty value.
    ASSERT_EQ(set(HKEY_CURRENT_USER, key, QStringLiteral("Vazio"), REG_BINARY, {}), ERROR_SUCCESS);
    // An empty name paired with type 7, which has no named constant here. An empty name is written
    // as "", and a type without a named form is written as hex(7): followed by its bytes.
    ASSERT_EQ(set(HKEY_CURRENT_USER, key, QString(), 7, QByteArray("a\0b\0", 4)), ERROR_SUCCESS);
    ASSERT_EQ(set(HKEY_LOCAL_MACHINE, QStringLiteral("Vazia"), QStringLiteral("x"), REG_SZ, "1"), ERROR_SUCCESS);
    HKEY leaf = 0;
    // A key with no values still gets its own section header, so it survives a round trip through
    // the file.
    ASSERT_EQ(regCreateKey(HKEY_CURRENT_USER, key + QStringLiteral("\\Folha"), &leaf), ERROR_SUCCESS);
    regCloseKey(leaf);

    // Line by line: a header, then one bracketed section per key with its values in the order they
    // were set, then END. Every line ends in CRLF. HKEY_CURRENT_USER comes before
    // HKEY_LOCAL_MACHINE. Under one root, "Control Panel" sorts before "Software", and a subkey
    // follows its parent. Names are stored as Windows-1252 bytes.
    EXPECT_EQ(readBytes(file()),
              QByteArray("QUELVAROZQ REGISTRY 1\r\n"
                         "[HKEY_CURRENT_USER\\Control Panel\\Desktop\\WindowMetrics]\r\n"
                         "\"AppliedDPI\"=dword:00000060\r\n"
                         "[HKEY_CURRENT_USER\\Software\\A\xE7\xE3o]\r\n"
                         "\"Texto\"=\"Ol\xE1 %22100%25%22%0D%0Afim%00\"\r\n"
                         "\"Bytes\"=hex:00,0a,81,ff\r\n"
                         "\"N\xFAmero\"=dword:fffffffe\r\n"
                         "\"Vazio\"=hex:\r\n"
                         "\"\"=hex(7):61,00,62,00\r\n"
                         "[HKEY_CURRENT_USER\\Software\\A\xE7\xE3o\\Folha]\r\n"
                         "[HKEY_LOCAL_MACHINE\\Vazia]\r\n"
                         "\"x\"=\"1\"\r\n"
                         "END\r\n"));

    setRegistryFile(file()); // read it again from the disk
    uint32_t type = 0;
    EXPECT_EQ(query(HKEY_CURRENT_USER, key, QStringLiteral("Texto"), &type), text);
    EXPECT_EQ(type, REG_SZ);
    EXPECT_EQ(query(HKEY_CURRENT_USER, key, QStringLiteral("Bytes"), &type), bytes);
    EXPECT_EQ(type, REG_BINARY);
    EXPECT_EQ(query(HKEY_CURRENT_USER, key, QStringLiteral("Número"), &type), dword(0xFFFFFFFE));
    EXPECT_EQ(type, REG_DWORD);
    // No type pointer is passed here, so this also checks that a null type is accepted.
    EXPECT_EQ(query(HKEY_CURRENT_USER, key, QStringLiteral("Vazio")), QByteArray());
    EXPECT_EQ(query(HKEY_CURRENT_USER, key, QString(), &type), QByteArray("a\0b\0", 4));
    EXPECT_EQ(type, 7u);
    EXPECT_EQ(subkeys(HKEY_CURRENT_USER, key), QStringList{QStringLiteral("Folha")});
    EXPECT_EQ(query(HKEY_LOCAL_MACHINE, QStringLiteral("Vazia"), QStringLiteral("x")), QByteArray("1"));
}

TEST_F(RegistryTest, NamesMatchIgnoringCaseAndKeepTheSpellingTheyWereCreatedWith)
{
    ASSERT_EQ(set(HKEY_CURRENT_USER, QStringLiteral("Software\\Ação"), QStringLiteral("Nome"), REG_SZ, "a"),
              ERROR_SUCCESS);
    // Same key and value as the line above, spelled in other letter cases. It reaches them and
    // replaces the data, but keeps the spelling first created.
    ASSERT_EQ(set(HKEY_CURRENT_USER, QStringLiteral("SOFTWARE\\aÇÃO"), QStringLiteral("NOME"), REG_SZ, "b"),
              ERROR_SUCCESS);
    // Case is ignored beyond ASCII as well: Ç and Ã match ç and ã.
    EXPECT_EQ(query(HKEY_CURRENT_USER, QStringLiteral("software\\AÇÃo"), QStringLiteral("nome")), QByteArray("b"));
    EXPECT_EQ(subkeys(HKEY_CURRENT_USER, QStringLiteral("Software")), QStringList{QStringLiteral("Ação")});
    EXPECT_EQ(valueNames(HKEY_CURRENT_USER, QStringLiteral("Software\\Ação")), QStringList{QStringLiteral("Nome")});
    // Names reach the registry as C strings in the code page.
    EXPECT_EQ(query(HKEY_CURRENT_USER, QStringLiteral("Software\\Ação"), QString::fromLatin1("Nome\0x", 6)),
              QByteArray("b"));
}

// Subkeys are listed sorted, ignoring case. Values are listed in the order of their first set, and
// setting an existing name again does not move it.
TEST_F(RegistryTest, SubkeysListAlphabeticallyAndValuesInTheOrderTheyWereFirstSet)
{
    for (const char *name : {"b", "A_B", "AB", "c"}) {
        HKEY key = 0;
        ASSERT_EQ(regCreateKey(HKEY_CURRENT_USER, QStringLiteral("T\\") + QLatin1String(name), &key), ERROR_SUCCESS);
        regCloseKey(key);
    }
    // "AB" comes before "A_B" because the second characters compare as 'B' (0x42) against '_'
    // (0x5F). Comparing in lower case would give 'b' (0x62) and reverse the two, so names are
    // compared in upper case.
    EXPECT_EQ(subkeys(HKEY_CURRENT_USER, QStringLiteral("T")), QStringList({"AB", "A_B", "b", "c"}));

    // "Z" matches the existing "z", so the last set replaces that value in place and the list
    // keeps three names. The return codes are not checked here.
    for (const char *name : {"z", "a", "m", "Z"})
        set(HKEY_CURRENT_USER, QStringLiteral("T"), QLatin1String(name), REG_SZ, name);
    EXPECT_EQ(valueNames(HKEY_CURRENT_USER, QStringLiteral("T")), QStringList({"z", "a", "m"}));

    HKEY key = 0;
    ASSERT_EQ(regOpenKey(HKEY_CURRENT_USER, QStringLiteral("T"), &key), ERROR_SUCCESS);
    QString name;
    // There are four subkeys, so index 4 is the first past the end; there are three values, so
    // index 3 is.
    EXPECT_EQ(regEnumKeyEx(key, 4, &name), ERROR_NO_MORE_ITEMS);
    EXPECT_EQ(regEnumValue(key, 3, &name, nullptr, nullptr), ERROR_NO_MORE_ITEMS);
    regCloseKey(key);
}

TEST_F(RegistryTest, AKeyWithSubkeysOrARootCannotBeDeletedAndAHandleToADeletedKeyFails)
{
    HKEY leaf = 0, parent = 0;
    // Creates both A and A\B, and keeps the handle to B open so it can be used after B is deleted.
    ASSERT_EQ(regCreateKey(HKEY_CURRENT_USER, QStringLiteral("A\\B"), &leaf), ERROR_SUCCESS);
    ASSERT_EQ(regOpenKeyEx(HKEY_CURRENT_USER, QStringLiteral("A"), KEY_ALL_ACCESS, &parent), ERROR_SUCCESS);

    // An empty subkey means the handle's own key. A still holds B, so deleting it is refused,
    // whether through its own handle or through the root.
    EXPECT_EQ(regDeleteKey(parent, QString()), ERROR_ACCESS_DENIED);
    EXPECT_EQ(regDeleteKey(HKEY_CURRENT_USER, QStringLiteral("A")), ERROR_ACCESS_DENIED);
    // Roots themselves cannot be deleted, whatever they hold.
    EXPECT_EQ(regDeleteKey(HKEY_CURRENT_USER, QString()), ERROR_ACCESS_DENIED);
    EXPECT_EQ(regDeleteKey(HKEY_CURRENT_USER, QStringLiteral("A\\Nada")), ERROR_FILE_NOT_FOUND);

    // Lowercase "b" matches B. The handle to B stays valid for closing, but writing through it now
    // gives ERROR_KEY_DELETED.
    EXPECT_EQ(regDeleteKey(parent, QStringLiteral("b")), ERROR_SUCCESS);
    EXPECT_EQ(regSetValueEx(leaf, QStringLiteral("x"), REG_SZ, "1"), ERROR_KEY_DELETED);
    EXPECT_EQ(regCloseKey(leaf), ERROR_SUCCESS);
    // A is now empty and deletes itself through its own handle, and that handle still has to be
    // closed once.
    EXPECT_EQ(regDeleteKey(parent, QString()), ERROR_SUCCESS);
    EXPECT_EQ(regCloseKey(parent), ERROR_SUCCESS);
    EXPECT_EQ(subkeys(HKEY_CURRENT_USER, QString()), QStringList{QStringLiteral("Control Panel")});

    // Reading the file again shows that both deletions reached the disk.
    setRegistryFile(file());
    EXPECT_EQ(subkeys(HKEY_CURRENT_USER, QString()), QStringList{QStringLiteral("Control Panel")});
}

TEST_F(RegistryTest, HandlesCarryTheirAccessAndMustBeClosedOnce)
{
    HKEY key = 0;
    ASSERT_EQ(regCreateKey(HKEY_CURRENT_USER, QStringLiteral("K"), &key), ERROR_SUCCESS);
    regCloseKey(key);

    HKEY reader = 0, writer = 0;
    ASSERT_EQ(regOpenKeyEx(HKEY_CURRENT_USER, QStringLiteral("K"), KEY_READ, &reader), ERROR_SUCCESS);
    ASSERT_EQ(regOpenKeyEx(HKEY_CURRENT_USER, QStringLiteral("K"), KEY_WRITE, &writer), ERROR_SUCCESS);
    // Each open gives its own handle even for the same key, and both count toward
    // registryOpenHandles.
    EXPECT_NE(reader, writer);
    EXPECT_EQ(registryOpenHandles(), 2);
    // Access is checked per handle: a KEY_READ handle cannot write, and a KEY_WRITE handle cannot
    // read.
    EXPECT_EQ(regSetValueEx(reader, QStringLiteral("x"), REG_SZ, "1"), ERROR_ACCESS_DENIED);
    EXPECT_EQ(regSetValueEx(writer, QStringLiteral("x"), REG_SZ, "1"), ERROR_SUCCESS);
    uint32_t size = 0;
    EXPECT_EQ(regQueryValueEx(writer, QStringLiteral("x"), nullptr, nullptr, &size), ERROR_ACCESS_DENIED);
    EXPECT_EQ(regQueryValueEx(reader, QStringLiteral("x"), nullptr, nullptr, &size), ERROR_SUCCESS);
    // The stored size is exactly the bytes passed, so "1" is one byte and no terminator is added.
    EXPECT_EQ(size, 1u);
    // Deleting and creating under a key both need write access, which a KEY_READ handle lacks.
    EXPECT_EQ(regDeleteKey(reader, QString()), ERROR_ACCESS_DENIED);
    HKEY sub = 0;
    EXPECT_EQ(regCreateKey(reader, QStringLiteral("Sub"), &sub), ERROR_ACCESS_DENIED);

    EXPECT_EQ(regCloseKey(reader), ERROR_SUCCESS);
    EXPECT_EQ(regCloseKey(writer), ERROR_SUCCESS);
    // A second close of the same handle is refused.
    EXPECT_EQ(regCloseKey(writer), ERROR_INVALID_HANDLE);
    // Closing a root is accepted, and it does not change the count that TearDown checks.
    EXPECT_EQ(regCloseKey(HKEY_CURRENT_USER), ERROR_SUCCESS);
    // Neither 0 nor the value one past HKEY_DYN_DATA names a root.
    EXPECT_EQ(regOpenKey(0, QStringLiteral("K"), &key), ERROR_INVALID_HANDLE);
    EXPECT_EQ(regOpenKey(HKEY_DYN_DATA + 1, QStringLiteral("K"), &key), ERROR_INVALID_HANDLE);
    // An empty subkey under a root gives back the root itself, so no new handle is opened and none
    // needs closing.
    EXPECT_EQ(regOpenKey(HKEY_CURRENT_USER, QString(), &key), ERROR_SUCCESS);
    EXPECT_EQ(key, HKEY_CURRENT_USER);
}

TEST_F(RegistryTest, AQueryReportsTheSizeAndRefusesABufferTooSmall)
{
    set(HKEY_CURRENT_USER, QStringLiteral("K"), QStringLiteral("v"), REG_SZ, QByteArray("abc", 4));
    HKEY key = 0;
    ASSERT_EQ(regOpenKeyEx(HKEY_CURRENT_USER, QStringLiteral("K"), KEY_READ, &key), ERROR_SUCCESS);
    // Filled with 'x' so that any write into the buffer would show.
    char buffer[8] = "xxxxxxx";
    uint32_t size = 3;
    // Four bytes are stored and only three fit. The call fails with ERROR_MORE_DATA, sets size to
    // the 4 needed, and leaves the buffer untouched.
    EXPECT_EQ(regQueryValueEx(key, QStringLiteral("v"), nullptr, buffer, &size), ERROR_MORE_DATA);
    EXPECT_EQ(size, 4u);
    EXPECT_STREQ(buffer, "xxxxxxx");
    size = sizeof buffer;
    uint32_t type = 0;
    // "V" finds the value stored as "v", and the copied bytes include the NUL that was part of the
    // data.
    EXPECT_EQ(regQueryValueEx(key, QStringLiteral("V"), &type, buffer, &size), ERROR_SUCCESS);
    EXPECT_EQ(size, 4u);
    EXPECT_STREQ(buffer, "abc");
    EXPECT_EQ(regQueryValueEx(key, QStringLiteral("w"), &type, buffer, &size), ERROR_FILE_NOT_FOUND);
    regCloseKey(key);
}

TEST_F(RegistryTest, MalformedSubPathsAreRefused)
{
    HKEY key = 0;
    // A leading backslash and an empty component between two backslashes both make a path
    // ERROR_BAD_PATHNAME. A 256-character name gets ERROR_INVALID_PARAMETER instead.
    EXPECT_EQ(regCreateKey(HKEY_CURRENT_USER, QStringLiteral("\\A"), &key), ERROR_BAD_PATHNAME);
    EXPECT_EQ(regCreateKey(HKEY_CURRENT_USER, QStringLiteral("A\\\\B"), &key), ERROR_BAD_PATHNAME);
    EXPECT_EQ(regCreateKey(HKEY_CURRENT_USER, QString(256, QLatin1Char('n')), &key), ERROR_INVALID_PARAMETER);
    EXPECT_EQ(regOpenKey(HKEY_CURRENT_USER, QStringLiteral("Nada"), &key), ERROR_FILE_NOT_FOUND);
    // None of the refused calls left a handle open.
    EXPECT_EQ(registryOpenHandles(), 0);

    // A single trailing backslash is accepted and creates A.
    ASSERT_EQ(regCreateKey(HKEY_CURRENT_USER, QStringLiteral("A\\"), &key), ERROR_SUCCESS);
    regCloseKey(key);
    EXPECT_EQ(subkeys(HKEY_CURRENT_USER, QString()), QStringList({"A", "Control Panel"}));
}

TEST_F(RegistryTest, ADamagedFileReadsAsEmptyAndIsKeptAsideWhenTheRegistryIsNextWritten)
{
    const QByteArray good = "QUELVAROZQ REGISTRY 1\r\n[HKEY_CURRENT_USER\\K]\r\n\"x\"=\"1\"\r\nEND\r\n";
    // Each entry breaks one rule: the first is not a store at all; then a missing END; a value
    // before any key; a bad % escape; a dword not eight digits long; hex bytes not two digits
    // long; two value names differing only in case; an unknown root; an empty path component; a
    // type that is not hex; an unclosed quote.
    const QByteArray damaged[] = {
        QByteArray("\x00\xFF garbage", 10),
        "QUELVAROZQ REGISTRY 1\r\n[HKEY_CURRENT_USER\\K]\r\n\"x\"=\"1\"\r\n", // cut short
        "QUELVAROZQ REGISTRY 1\r\n\"x\"=\"1\"\r\n[HKEY_CURRENT_USER\\K]\r\nEND\r\n",
        "QUELVAROZQ REGISTRY 1\r\n[HKEY_CURRENT_USER\\K]\r\n\"x\"=\"%4\"\r\nEND\r\n",
        "QUELVAROZQ REGISTRY 1\r\n[HKEY_CURRENT_USER\\K]\r\n\"x\"=dword:1\r\nEND\r\n",
        "QUELVAROZQ REGISTRY 1\r\n[HKEY_CURRENT_USER\\K]\r\n\"x\"=hex:1,2\r\nEND\r\n",
        "QUELVAROZQ REGISTRY 1\r\n[HKEY_CURRENT_USER\\K]\r\n\"x\"=\"1\"\r\n\"X\"=\"2\"\r\nEND\r\n",
        "QUELVAROZQ REGISTRY 1\r\n[HKEY_NOWHERE\\K]\r\nEND\r\n",
        "QUELVAROZQ REGISTRY 1\r\n[HKEY_CURRENT_USER\\\\K]\r\nEND\r\n",
        "QUELVAROZQ REGISTRY 1\r\n[HKEY_CURRENT_USER\\K]\r\n\"x\"=hex(zz):00\r\nEND\r\n",
        "QUELVAROZQ REGISTRY 1\r\n[HKEY_CURRENT_USER\\K]\r\n\"x\"=\"1\r\nEND\r\n",
    };
    writeBytes(file(), good);
    // Reading the good file first shows that the reader works at this path before the damaged
    // files replace it.
    EXPECT_EQ(query(HKEY_CURRENT_USER, QStringLiteral("K"), QStringLiteral("x")), QByteArray("1"));

    for (const QByteArray &bytes : damaged) {
        SCOPED_TRACE(bytes.toStdString());
        writeBytes(file(), bytes);
        setRegistryFile(file());
        // A damaged file is dropped whole, not read in part. Its K is gone, and the default DPI
        // value is back.
        EXPECT_EQ(query(HKEY_CURRENT_USER, QStringLiteral("K"), QStringLiteral("x")), QByteArray("<error 2>"));
        EXPECT_EQ(query(HKEY_CURRENT_USER, kMetrics, QStringLiteral("AppliedDPI")), dword(96));
    }

    // This is the first write after the damage. The damaged file is moved to
    // "registry.dat.damaged", so that file holds the last damaged contents written in the loop,
    // and a new store is written in its place.
    ASSERT_EQ(set(HKEY_CURRENT_USER, QStringLiteral("New"), QStringLiteral("y"), REG_SZ, "2"), ERROR_SUCCESS);
    EXPECT_EQ(readBytes(file() + QStringLiteral(".damaged")), damaged[std::size(damaged) - 1]);
    setRegistryFile(file());
    EXPECT_EQ(query(HKEY_CURRENT_USER, QStringLiteral("New"), QStringLiteral("y")), QByteArray("2"));
}

// Files that are not the program's store: too large (whatever they hold),
// sparse and huge, a pipe that nothing writes to, a folder.  Each reads as a
// damaged store at once and is kept aside when the registry is next written.
TEST_F(RegistryTest, AFileTooLargeOrNotARegularFileIsDamagedAndNeverWaitedFor)
{
    // Builds a valid store of exactly size bytes. Each pad section takes 34 bytes
    // ("[HKEY_CURRENT_USER\Pad\" plus 8 digits plus "]\r\n"). Sections are added until adding 40
    // more would reach size, and the gap left is filled with lone LF lines before END. That the
    // result reads as valid at 1 MiB shows the reader skips blank lines.
    const auto storeOfSize = [](qint64 size) {
        QByteArray bytes = "QUELVAROZQ REGISTRY 1\r\n[HKEY_CURRENT_USER\\K]\r\n\"x\"=\"1\"\r\n";
        for (int k = 0; bytes.size() + 40 < size; ++k)
            bytes += "[HKEY_CURRENT_USER\\Pad\\" + QByteArray::number(k).rightJustified(8, '0') + "]\r\n";
        bytes += QByteArray(size - bytes.size() - 5, '\n') + "END\r\n";
        return bytes;
    };
    // 1 MiB is 1,048,576 bytes. A store of exactly that size still reads, and one byte more does
    // not.
    const qint64 limit = qint64(1) << 20;
    writeBytes(file(), storeOfSize(limit));
    ASSERT_EQ(QFileInfo(file()).size(), limit);
    EXPECT_EQ(query(HKEY_CURRENT_USER, QStringLiteral("K"), QStringLiteral("x")), QByteArray("1"));

    const std::pair<const char *, std::function<void()>> cases[] = {
        {"one byte over the limit", [&] { writeBytes(file(), storeOfSize(limit + 1)); }},
        {"sparse, 3 GB",
         [&] {
             // Writes 1,000 valid bytes, then extends the file to 3 GiB without writing the rest,
             // so it is large but takes little disk space.
             QFile f(file());
             ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
             f.write(storeOfSize(1000));
             ASSERT_TRUE(f.resize(qint64(3) << 30));
         }},
        {"a pipe", [&] { ASSERT_EQ(::mkfifo(QFile::encodeName(file()).constData(), 0600), 0); }},
        {"a folder", [&] { ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("registry.dat"))); }},
    };
    for (const auto &[name, make] : cases) {
        SCOPED_TRACE(name);
        // Clears whatever the last case left at the store's path: remove handles a file or pipe,
        // and rmdir handles an empty folder.
        QFile::remove(file());
        QDir(dir.path()).rmdir(QStringLiteral("registry.dat"));
        make();
        setRegistryFile(file());
        EXPECT_EQ(query(HKEY_CURRENT_USER, QStringLiteral("K"), QStringLiteral("x")), QByteArray("<error 2>"));
        EXPECT_EQ(query(HKEY_CURRENT_USER, kMetrics, QStringLiteral("AppliedDPI")), dword(96));

        // rmdir only removes an empty folder. When .damaged is the file or pipe a previous case
        // left there, this call does nothing.
        QDir(dir.path()).rmdir(QStringLiteral("registry.dat.damaged"));
        ASSERT_EQ(set(HKEY_CURRENT_USER, QStringLiteral("New"), QStringLiteral("y"), REG_SZ, "2"), ERROR_SUCCESS);
        // Whatever sat at the path, a file, pipe or folder, is moved aside under .damaged before
        // the new store is written.
        EXPECT_TRUE(QFileInfo::exists(file() + QStringLiteral(".damaged")));
        setRegistryFile(file());
        EXPECT_EQ(query(HKEY_CURRENT_USER, QStringLiteral("New"), QStringLiteral("y")), QByteArray("2"));
    }
}

// A store of 20,000 keys (some holding a value), written in the reverse of
// their order, and a key of 5,000 values: names are found ignoring case,
// listed in their order, and still found after one in the middle is deleted.
TEST_F(RegistryTest, ThousandsOfKeysAndValuesAreFoundListedAndDeleted)
{
    // Zero-padded to five digits, such as K00042, so alphabetical order matches numeric order and
    // listedKeys[k] is keyName(k).
    const auto keyName = [](int k) { return QStringLiteral("K%1").arg(k, 5, 10, QLatin1Char('0')); };
    QByteArray bytes = "QUELVAROZQ REGISTRY 1\r\n[HKEY_CURRENT_USER\\Valores]\r\n";
    for (int v = 0; v < 5000; ++v)
        bytes += "\"v" + QByteArray::number(v) + "\"=dword:" + QByteArray::number(v, 16).rightJustified(8, '0') + "\r\n";
    // Written from K19999 down to K00000, so a sorted listing cannot come from the file's order.
    for (int k = 19999; k >= 0; --k) {
        bytes += "[HKEY_CURRENT_USER\\S\\" + keyName(k).toLatin1() + "]\r\n";
        // Only K00001, K01001 and so on up to K19001 hold a value, twenty keys in all, each
        // holding its own number.
        if (k % 1000 == 1)
            bytes += "\"v\"=\"" + QByteArray::number(k) + "\"\r\n";
    }
    writeBytes(file(), bytes + "END\r\n");
    setRegistryFile(file());

    const QStringList listedKeys = subkeys(HKEY_CURRENT_USER, QStringLiteral("S"));
    ASSERT_EQ(listedKeys.size(), 20000);
    // Checks indices 0, 1999, 3998 and so on; sorting puts each key at the index equal to its
    // number.
    for (int k = 0; k < 20000; k += 1999)
        EXPECT_EQ(listedKeys[k], keyName(k));
    // Both the path and the value name are given in another case, and still reach K12001's "v".
    EXPECT_EQ(query(HKEY_CURRENT_USER, QStringLiteral("s\\k12001"), QStringLiteral("V")), QByteArray("12001"));
    const QStringList listedValues = valueNames(HKEY_CURRENT_USER, QStringLiteral("Valores"));
    ASSERT_EQ(listedValues.size(), 5000);
    EXPECT_EQ(listedValues[4321], QStringLiteral("v4321"));

    // Deleted in a batch, listed before and after the store is read again.
    RegistryBatch batch;
    ASSERT_EQ(regDeleteKey(HKEY_CURRENT_USER, QStringLiteral("S\\K10000")), ERROR_SUCCESS);
    HKEY key = 0;
    ASSERT_EQ(regOpenKey(HKEY_CURRENT_USER, QStringLiteral("Valores"), &key), ERROR_SUCCESS);
    EXPECT_EQ(regDeleteValue(key, QStringLiteral("V2500")), ERROR_SUCCESS);
    regCloseKey(key);
    // The first pass checks the deletions in memory before anything is written. The second
    // commits, reads the file again and checks once more.
    for (const bool reread : {false, true}) {
        SCOPED_TRACE(reread ? "read again" : "in memory");
        if (reread) {
            ASSERT_TRUE(batch.commit());
            setRegistryFile(file());
        }
        const QStringList keysLeft = subkeys(HKEY_CURRENT_USER, QStringLiteral("S"));
        ASSERT_EQ(keysLeft.size(), 19999);
        EXPECT_EQ(keysLeft[9999], keyName(9999));
        // With K10000 gone, every later key moves down one, so index 10000 now holds K10001.
        EXPECT_EQ(keysLeft[10000], keyName(10001));
        const QStringList valuesLeft = valueNames(HKEY_CURRENT_USER, QStringLiteral("Valores"));
        ASSERT_EQ(valuesLeft.size(), 4999);
        EXPECT_EQ(valuesLeft[2500], QStringLiteral("v2501"));
    }
    EXPECT_EQ(subkeys(HKEY_CURRENT_USER, QStringLiteral("S\\K10000")), QStringList{QStringLiteral("<missing>")});
    // Keys holding values on both sides of the deleted one are still found after the file is read
    // again.
    for (int k : {1, 9001, 10001, 19001})
        EXPECT_EQ(query(HKEY_CURRENT_USER, QStringLiteral("S\\") + keyName(k), QStringLiteral("v")),
                  QByteArray::number(k));
    EXPECT_EQ(query(HKEY_CURRENT_USER, QStringLiteral("Valores"), QStringLiteral("v2500")), QByteArray("<error 2>"));
    for (uint32_t v : {0u, 2499u, 2501u, 4999u})
        EXPECT_EQ(query(HKEY_CURRENT_USER, QStringLiteral("Valores"), QStringLiteral("v%1").arg(v)), dword(v));
}

// Inside a batch the changes are there at once but reach the file in one
// write when it ends; a batch the file cannot take leaves nothing changed.
TEST_F(RegistryTest, ABatchWritesTheFileOnceWhenItEndsOrUndoesEveryChange)
{
    ASSERT_EQ(set(HKEY_CURRENT_USER, QStringLiteral("K"), QStringLiteral("x"), REG_SZ, "1"), ERROR_SUCCESS);
    const QByteArray before = readBytes(file());
    {
        RegistryBatch batch;
        ASSERT_EQ(set(HKEY_CURRENT_USER, QStringLiteral("K\\Sub"), QStringLiteral("y"), REG_SZ, "2"), ERROR_SUCCESS);
        // Inside the batch K already has the subkey Sub, so deleting K is refused before anything
        // is written.
        ASSERT_EQ(regDeleteKey(HKEY_CURRENT_USER, QStringLiteral("K")), ERROR_ACCESS_DENIED);
        EXPECT_EQ(query(HKEY_CURRENT_USER, QStringLiteral("K\\Sub"), QStringLiteral("y")), QByteArray("2"));
        // Changes inside a batch stay in memory until commit.
        EXPECT_EQ(readBytes(file()), before);
        EXPECT_TRUE(batch.commit());
        EXPECT_TRUE(readBytes(file()).contains("[HKEY_CURRENT_USER\\K\\Sub]\r\n\"y\"=\"2\"\r\n"));
    }

    // A regular file named "file" stands where the store's folder should be, so
    // "file/registry.dat" can never be written.
    writeBytes(dir.filePath(QStringLiteral("file")), "x");
    setRegistryFile(dir.filePath(QStringLiteral("file/registry.dat")));
    RegistryBatch batch;
    // Inside a batch the set succeeds at once. Only the commit tries the write, and that fails.
    EXPECT_EQ(set(HKEY_CURRENT_USER, QStringLiteral("K"), QStringLiteral("x"), REG_SZ, "1"), ERROR_SUCCESS);
    EXPECT_FALSE(batch.commit());
    // The failed commit also took the change back out of memory.
    EXPECT_EQ(query(HKEY_CURRENT_USER, QStringLiteral("K"), QStringLiteral("x")), QByteArray("<error 2>"));
}

// Batches apply to the whole process and may nest: an inner batch that
// says its changes were written has written them, and when a write fails
// every batch running then says so.
TEST_F(RegistryTest, ANestedBatchReportsOnlyChangesThatReachedTheFile)
{
    // The sub folder does not exist yet. The inner commit writing the file shows that the registry
    // makes the missing folder.
    const QString folder = dir.filePath(QStringLiteral("sub"));
    const QString nested = folder + QStringLiteral("/registry.dat");
    setRegistryFile(nested);
    RegistryBatch outer;
    ASSERT_EQ(set(HKEY_CURRENT_USER, QStringLiteral("K"), QStringLiteral("x"), REG_SZ, "1"), ERROR_SUCCESS);
    {
        RegistryBatch inner;
        ASSERT_EQ(set(HKEY_CURRENT_USER, QStringLiteral("K"), QStringLiteral("y"), REG_SZ, "2"), ERROR_SUCCESS);
        // The inner commit writes everything changed so far, including x, which was set only under
        // the outer batch.
        EXPECT_TRUE(inner.commit());
        EXPECT_TRUE(readBytes(nested).contains("\"x\"=\"1\"\r\n\"y\"=\"2\""));
    }
    // Set after the inner batch ended, so only the outer batch covers it.
    ASSERT_EQ(set(HKEY_CURRENT_USER, QStringLiteral("K"), QStringLiteral("z"), REG_SZ, "3"), ERROR_SUCCESS);
    {
        RegistryBatch inner;
        ASSERT_EQ(set(HKEY_CURRENT_USER, QStringLiteral("K"), QStringLiteral("w"), REG_SZ, "4"), ERROR_SUCCESS);
        // Nothing can be written any more: the file's folder turns into a file.
        ASSERT_TRUE(QDir(folder).removeRecursively());
        writeBytes(folder, "x");
        EXPECT_FALSE(inner.commit());
    }
    // The outer batch, still running when the write failed, also reports failure. Both z and w are
    // gone from memory.
    EXPECT_FALSE(outer.commit());
    EXPECT_EQ(query(HKEY_CURRENT_USER, QStringLiteral("K"), QStringLiteral("z")), QByteArray("<error 2>"));
    EXPECT_EQ(query(HKEY_CURRENT_USER, QStringLiteral("K"), QStringLiteral("w")), QByteArray("<error 2>"));

    // A batch that begins after the failure is not held to it.
    ::unlink(QFile::encodeName(folder).constData());
    // The sub file was removed just above, so the folder can be made again, and this new batch
    // succeeds.
    RegistryBatch later;
    ASSERT_EQ(set(HKEY_CURRENT_USER, QStringLiteral("K"), QStringLiteral("v"), REG_SZ, "5"), ERROR_SUCCESS);
    EXPECT_TRUE(later.commit());
    EXPECT_TRUE(readBytes(nested).contains("\"v\"=\"5\""));
}

TEST_F(RegistryTest, AFileChangedOnDiskIsReadAgain)
{
    set(HKEY_CURRENT_USER, QStringLiteral("K"), QStringLiteral("x"), REG_SZ, "1");
    // Another writer replaces the file. The next query reads the new contents without
    // setRegistryFile being called.
    writeBytes(file(), "QUELVAROZQ REGISTRY 1\r\n[HKEY_CURRENT_USER\\K]\r\n\"x\"=\"changed\"\r\nEND\r\n");
    EXPECT_EQ(query(HKEY_CURRENT_USER, QStringLiteral("K"), QStringLiteral("x")), QByteArray("changed"));
    // A file removed from disk reads as empty on the next query.
    QFile::remove(file());
    EXPECT_EQ(query(HKEY_CURRENT_USER, QStringLiteral("K"), QStringLiteral("x")), QByteArray("<error 2>"));
}

TEST_F(RegistryTest, EveryChangeReplacesTheWholeFileInOneStep)
{
    set(HKEY_CURRENT_USER, QStringLiteral("K"), QStringLiteral("x"), REG_SZ, "1");
    const QByteArray before = readBytes(file());
    // Opened before the change, to show what a reader holding the old file sees afterward.
    QFile old(file());
    ASSERT_TRUE(old.open(QIODevice::ReadOnly));
    struct stat oldStat;
    ASSERT_EQ(::stat(QFile::encodeName(file()).constData(), &oldStat), 0);

    set(HKEY_CURRENT_USER, QStringLiteral("K"), QStringLiteral("y"), REG_SZ, "2");

    struct stat newStat;
    ASSERT_EQ(::stat(QFile::encodeName(file()).constData(), &newStat), 0);
    // A new inode means a new file was put in place of the old one, not the old one rewritten.
    EXPECT_NE(newStat.st_ino, oldStat.st_ino);
    EXPECT_EQ(old.readAll(), before); // a reader of the old file sees it whole
    EXPECT_TRUE(readBytes(file()).contains("\"y\"=\"2\""));
    // QDir::Hidden is included so that a dot-named temporary file left behind would show up.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("registry.dat")});
}

TEST_F(RegistryTest, AChangeThatCannotBeWrittenIsRefusedAndLeavesNothingChanged)
{
    // The store's folder is a regular file, so every write attempt fails.
    writeBytes(dir.filePath(QStringLiteral("file")), "x");
    setRegistryFile(dir.filePath(QStringLiteral("file/registry.dat")));
    HKEY key = 0;
    // A failed write gives ERROR_WRITE_FAULT, both for creating a key and for setting a value.
    // Neither change stays in memory.
    EXPECT_EQ(regCreateKey(HKEY_CURRENT_USER, QStringLiteral("K"), &key), ERROR_WRITE_FAULT);
    EXPECT_EQ(set(HKEY_CURRENT_USER, kMetrics, QStringLiteral("AppliedDPI"), REG_DWORD, dword(120)),
              ERROR_WRITE_FAULT);
    EXPECT_EQ(query(HKEY_CURRENT_USER, kMetrics, QStringLiteral("AppliedDPI")), dword(96));
    EXPECT_EQ(subkeys(HKEY_CURRENT_USER, QString()), QStringList{QStringLiteral("Control Panel")});
}

// A file system of 64 KB mounted over a folder, for as long as it lives;
// only the superuser can mount one.
class SmallDisk {
public:
    // Makes the folder, then mounts a 64 KiB tmpfs on it. Mounting fails without privileges, and
    // mounted_ stays false.
    explicit SmallDisk(const QString &folder) : folder_(QFile::encodeName(folder))
    {
        mounted_ = QDir().mkpath(folder)
                   && ::mount("tmpfs", folder_.constData(), "tmpfs", 0, "size=64k") == 0;
    }
    // MNT_DETACH unmounts even while something still holds a file open on it.
    ~SmallDisk()
    {
        if (mounted_)
            ::umount2(folder_.constData(), MNT_DETACH);
    }
    // Copying is deleted because each copy would unmount the same folder.
    SmallDisk(const SmallDisk &) = delete;
    SmallDisk &operator=(const SmallDisk &) = delete;

    bool mounted() const { return mounted_; }

    // Takes up all the room left with one file.
    void fill()
    {
        // Writes 4,096-byte blocks until a write or flush comes up short. QFile buffers its
        // writes, so the flush is what reaches the disk and meets ENOSPC. The filler file stays on
        // disk until the test removes it.
        QFile filler(QFile::decodeName(folder_) + QStringLiteral("/filler"));
        ASSERT_TRUE(filler.open(QIODevice::WriteOnly));
        const QByteArray block(4096, 'x');
        while (filler.write(block) == block.size() && filler.flush()) {
        }
    }

private:
    QByteArray folder_;
    bool mounted_ = false;
};

// When the new file cannot be written for want of room, whether the file
// system is full (ENOSPC) or the file may not grow (EFBIG), the change is
// refused, alone or in a batch, and the file keeps what it held.
TEST_F(RegistryTest, AChangeOnAFullDiskIsRefusedAndLeavesTheFileAsItWas)
{
    // The first pass uses FullDisk, traced as a file size limit. The second mounts a SmallDisk and
    // fills it. The second pass is skipped with a message when no tmpfs can be mounted.
    for (const bool smallDisk : {false, true}) {
        SCOPED_TRACE(smallDisk ? "a full file system" : "a file size limit");
        const QString folder = dir.filePath(smallDisk ? QStringLiteral("small") : QStringLiteral("limited"));
        const QString store = folder + QStringLiteral("/registry.dat");
        std::optional<SmallDisk> disk;
        if (smallDisk) {
            disk.emplace(folder);
            if (!disk->mounted()) {
                std::cout << "[ SKIPPED  ] no tmpfs can be mounted here: the file system case is left out\n";
                continue;
            }
        }
        // The store lives in the pass's own folder, which in the second pass is the mounted file
        // system.
        setRegistryFile(store);
        ASSERT_EQ(set(HKEY_CURRENT_USER, QStringLiteral("K"), QStringLiteral("x"), REG_SZ, "1"), ERROR_SUCCESS);
        const QByteArray before = readBytes(store);
        ASSERT_FALSE(before.isEmpty());

        {
            // FullDisk lives only until the end of this block, so the writes after the block can
            // succeed.
            std::optional<FullDisk> limit;
            if (disk)
                disk->fill();
            else
                limit.emplace();
            EXPECT_EQ(set(HKEY_CURRENT_USER, QStringLiteral("K"), QStringLiteral("y"), REG_SZ, "2"),
                      ERROR_WRITE_FAULT);
            HKEY key = 0;
            const int32_t created = regCreateKey(HKEY_CURRENT_USER, QStringLiteral("New"), &key);
            EXPECT_EQ(created, ERROR_WRITE_FAULT);
            // A wrong success would leave an open handle, so it is closed here to keep the failure
            // from also tripping TearDown.
            if (created == ERROR_SUCCESS)
                regCloseKey(key);
            RegistryBatch batch;
            // The set inside the batch succeeds in memory, and only the commit meets the full
            // disk.
            EXPECT_EQ(set(HKEY_CURRENT_USER, QStringLiteral("K"), QStringLiteral("z"), REG_SZ, "3"), ERROR_SUCCESS);
            EXPECT_FALSE(batch.commit());
        }
        EXPECT_EQ(readBytes(store), before);
        // Among names containing "registry" only the store is left, so no temporary file remains.
        // The filler does not match the filter.
        EXPECT_EQ(QDir(folder).entryList(QDir::Files | QDir::Hidden).filter(QStringLiteral("registry")),
                  QStringList{QStringLiteral("registry.dat")});
        for (const char *name : {"y", "z"})
            EXPECT_EQ(query(HKEY_CURRENT_USER, QStringLiteral("K"), QLatin1String(name)), QByteArray("<error 2>"));
        // K, written before the disk was full, is still there. New was never created.
        EXPECT_EQ(subkeys(HKEY_CURRENT_USER, QString()), QStringList{QStringLiteral("Control Panel")} << "K");
        setRegistryFile(store);
        EXPECT_EQ(query(HKEY_CURRENT_USER, QStringLiteral("K"), QStringLiteral("x")), QByteArray("1"));

        // Once there is room again, changes are written.
        QFile::remove(folder + QStringLiteral("/filler"));
        EXPECT_EQ(set(HKEY_CURRENT_USER, QStringLiteral("K"), QStringLiteral("y"), REG_SZ, "2"), ERROR_SUCCESS);
        EXPECT_TRUE(readBytes(store).contains("\"y\"=\"2\""));
        // Cleared before SmallDisk unmounts the folder at the end of the pass.
        setRegistryFile(QString());
    }
}

// A writer killed while it writes leaves the store as it was, and its
// temporary file beside it.  The next process that reads the store removes
// the temporary files of writers that are gone, those named as earlier
// versions named them included, and nothing else.
TEST_F(RegistryTest, TheNextRunRemovesTheTemporaryFilesOfKilledWritersAndNothingElse)
{
    ASSERT_EQ(set(HKEY_CURRENT_USER, QStringLiteral("K"), QStringLiteral("x"), REG_SZ, "1"), ERROR_SUCCESS);
    const QByteArray store = readBytes(file());
    // Every name in the folder, sorted, including hidden names, pipes and links (QDir::System).
    const auto entries = [&] {
        QStringList names =
            QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
        names.sort();
        return names;
    };

    // Killed before its write, its flush, its replacement of the store.
    QList<pid_t> gone;
    // Call numbers 1 to 3 are the three steps named in the comment above. Each writer is a forked
    // child, so killing it does not end the test.
    for (long call = 1; call <= 3; ++call) {
        const pid_t writer = ::fork();
        ASSERT_GE(writer, 0);
        if (writer == 0) {
            file_calls::killBeforeCall(call);
            set(HKEY_CURRENT_USER, QStringLiteral("K"), QStringLiteral("y"), REG_SZ, "2");
            ::_exit(0);
        }
        int status = 0;
        ::waitpid(writer, &status, 0);
        EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "call " << call;
        gone << writer;
        // Whichever step the writer died before, the store keeps its old bytes.
        EXPECT_EQ(readBytes(file()), store) << "call " << call;
        // Only its own temporary file is left: each writer removed the one
        // that the writer before it left.
        EXPECT_EQ(entries(), QStringList{".registry.dat." + QString::number(writer) + ".tmp"} << "registry.dat")
            << "call " << call;
    }

    // Earlier versions' temporary files: six random letters.
    const QStringList earlier = {"registry.dat.hjoJAD", "registry.dat.kQmZpW", "registry.dat.xYzzyQ"};
    // Six-letter names holding a full store, an empty file and the first 9 bytes of a store. The
    // next run removes all three.
    writeBytes(path(earlier[0]), store);
    writeBytes(path(earlier[1]), QByteArray());
    writeBytes(path(earlier[2]), store.left(9));

    // This test process is alive, so a temporary file carrying its pid must be kept.
    const QString alive = QString::number(::getpid());
    // Kept: the living process's temporary file; a six-letter file held open; backup names in any
    // case; .damaged; names with a digit or seven letters; a six-letter file that is not a store;
    // another file's prefix; and the store itself.
    const QStringList kept = {
        ".registry.dat." + alive + ".tmp",
        "registry.dat.AbCdEf", // held open below
        "registry.dat.backup",
        "registry.dat.Backup",
        "registry.dat.BACKUP",
        "registry.dat.damaged",
        "registry.dat.aBcDe1",
        "registry.dat.aBcDeFg",
        "registry.dat.qWeRtY", // not a store
        "other.dat.hjoJAD",
        "registry.dat",
    };
    // The store itself already exists, and registry.dat.qWeRtY gets contents that are not a store.
    for (const QString &name : kept)
        if (name != QLatin1String("registry.dat"))
            writeBytes(path(name),
                       name == QLatin1String("registry.dat.qWeRtY") ? QByteArray("[Ranking1]\r\n") : store);
    // Kept open through the child's run, which is the only thing that keeps this six-letter file
    // holding a store.
    QFile open(path(QStringLiteral("registry.dat.AbCdEf")));
    ASSERT_TRUE(open.open(QIODevice::ReadWrite));
    // Folders are kept even under a six-letter name or a gone writer's temporary name.
    const QStringList folders = {"registry.dat.zXcVbN", ".registry.dat." + QString::number(gone[0]) + ".tmp"};
    for (const QString &name : folders)
        ASSERT_TRUE(QDir(dir.path()).mkdir(name));
    // A link with a six-letter name is kept too, and so is the file it points to.
    const QString link = QStringLiteral("registry.dat.LnKaBc");
    ASSERT_EQ(::symlink("registry.dat.backup", QFile::encodeName(path(link)).constData()), 0);

    // The next run only reads the store.
    const pid_t next = ::fork();
    ASSERT_GE(next, 0);
    // The child exits 0 only when it read x as "1", so a cleanup that damaged the store would fail
    // here.
    if (next == 0) {
        setRegistryFile(file());
        ::_exit(query(HKEY_CURRENT_USER, QStringLiteral("K"), QStringLiteral("x")) == "1" ? 0 : 1);
    }
    int status = 0;
    ::waitpid(next, &status, 0);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);

    // Only the gone writers' temporary file and the three six-letter files are missing from the
    // folder.
    QStringList expected = kept + folders + QStringList{link};
    expected.sort();
    EXPECT_EQ(entries(), expected);
    EXPECT_EQ(readBytes(file()), store);
}

// The store is read only up to 1 MB: a change that would make it larger is
// refused, so that the store never turns into one that reads as damaged.
TEST_F(RegistryTest, AChangeThatWouldMakeTheFileTooLargeToReadIsRefused)
{
    ASSERT_EQ(set(HKEY_CURRENT_USER, QStringLiteral("K"), QStringLiteral("x"), REG_SZ, "1"), ERROR_SUCCESS);
    // Each byte is written as "hh,": 300,000 bytes fit, 400,000 do not.
    EXPECT_EQ(set(HKEY_CURRENT_USER, QStringLiteral("K"), QStringLiteral("b"), REG_BINARY, QByteArray(300000, 1)),
              ERROR_SUCCESS);
    const QByteArray before = readBytes(file());
    // Each byte takes 3 characters, so 400,000 bytes alone come to 1,200,000, past the
    // 1,048,576-byte limit; 300,000 bytes take 900,000. The change is refused with
    // ERROR_WRITE_FAULT.
    EXPECT_EQ(set(HKEY_CURRENT_USER, QStringLiteral("K"), QStringLiteral("c"), REG_BINARY, QByteArray(400000, 1)),
              ERROR_WRITE_FAULT);
    EXPECT_EQ(readBytes(file()), before);
    EXPECT_EQ(query(HKEY_CURRENT_USER, QStringLiteral("K"), QStringLiteral("c")), QByteArray("<error 2>"));

    RegistryBatch batch;
    // Inside a batch the same set succeeds in memory, and the limit is only met when the commit
    // writes.
    ASSERT_EQ(set(HKEY_CURRENT_USER, QStringLiteral("K"), QStringLiteral("c"), REG_BINARY, QByteArray(400000, 1)),
              ERROR_SUCCESS);
    EXPECT_FALSE(batch.commit());
    EXPECT_EQ(readBytes(file()), before);

    // Reading again shows that the refused value never reached the file.
    setRegistryFile(file());
    EXPECT_EQ(query(HKEY_CURRENT_USER, QStringLiteral("K"), QStringLiteral("x")), QByteArray("1"));
    EXPECT_EQ(query(HKEY_CURRENT_USER, QStringLiteral("K"), QStringLiteral("b")).size(), 300000);
    EXPECT_EQ(query(HKEY_CURRENT_USER, QStringLiteral("K"), QStringLiteral("c")), QByteArray("<error 2>"));
}

TEST(RegistryFile, LivesInTheUsersConfigurationFolder)
{
    // Saved so the test can put back the caller's environment at the end.
    const QByteArray savedConfig = qgetenv("XDG_CONFIG_HOME");
    const QByteArray home = qgetenv("HOME");
    // Without XDG_CONFIG_HOME the file goes under $HOME/.config.
    qunsetenv("XDG_CONFIG_HOME");
    EXPECT_EQ(registryFile(), QString::fromLocal8Bit(home) + QStringLiteral("/.config/QuelvaroZq/registry.dat"));
    qputenv("XDG_CONFIG_HOME", "/somewhere/config");
    EXPECT_EQ(registryFile(), QStringLiteral("/somewhere/config/QuelvaroZq/registry.dat"));
    // isNull tells a variable that was unset from one set to an empty string, so each is put back
    // as it was.
    if (savedConfig.isNull())
        qunsetenv("XDG_CONFIG_HOME");
    else
        qputenv("XDG_CONFIG_HOME", savedConfig);
}

} // namespace
