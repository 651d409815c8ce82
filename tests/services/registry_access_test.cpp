/*
 * Exercises clsRegistryAccess over the file-backed registry that platform::setRegistryFile
 * selects. The fixture gives every test a fresh store file in a temporary folder and checks at the
 * end that no key handle was left open. The tests cover root names in paths, creating and deleting
 * keys, typed reads and writes, value listing, and .reg text export and import. Import cases cover
 * malformed text, full disks and size limits. Further tests cover the hex text helpers and
 * services::PastaTemporaria, which picks a temporary folder from TEMP, a registry value and the
 * system default. Each test reads the store only through the class or the platform calls.
 */
#include "services/registry_access.h"
#include "services/temporary_folder.h"

#include "platform/ansi.h"
#include "platform/controls.h"
#include "platform/form.h"
#include "platform/registry.h"
#include "support/files.h"
#include "support/full_disk.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTimer>

#include <gtest/gtest.h>

#include <ostream>
#include <vector>

// Lets gtest print QString values as quoted text in failure messages.
static void PrintTo(const QString &text, std::ostream *out)
{
    *out << '"' << text.toStdString() << '"';
}

namespace {

using services::clsRegistryAccess;

// The tests expect this key to exist in a freshly set store, holding AppliedDPI as 96.
const QString kMetrics = QStringLiteral("HKCU\\Control Panel\\Desktop\\WindowMetrics");
// Each fixture starts from an empty store file, so this key is absent until a test writes it.
const QString kTest = QStringLiteral("HKCU\\Software\\QZqTest");
// A one-character string holding NUL. ReadString gives it when called without a default, so reads
// without a default compare against it.
const QString kNul = QString(QChar(0));

class RegistryAccessTest : public ::testing::Test {
protected:
    // Every test gets its own store file. An ASSERT failure here aborts the test before its body
    // runs.
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        platform::setRegistryFile(dir.filePath(QStringLiteral("registry.dat")));
    }

    // Clearing the store file afterwards keeps later tests from using a path inside a folder that
    // is about to be deleted.
    void TearDown() override
    {
        EXPECT_EQ(platform::registryOpenHandles(), 0) << "a member left a key open";
        platform::setRegistryFile(QString());
    }

    // Builds a path inside this test's temporary folder, which is removed with the fixture.
    QString path(const QString &name) const { return dir.filePath(name); }

    // Stores raw data, for values the class itself never writes.
    static void setRaw(const QString &subKey, const QString &name, uint32_t type, const QByteArray &data)
    {
        // ASSERT_EQ in a void helper returns only from the helper, so a failed create skips the
        // write but the test goes on.
        platform::HKEY key = 0;
        ASSERT_EQ(platform::regCreateKey(platform::HKEY_CURRENT_USER, subKey, &key), platform::ERROR_SUCCESS);
        platform::regSetValueEx(key, name, type, data);
        platform::regCloseKey(key);
    }

    // Wraps EnumKeys' output parameter so a whole list can be compared in one EXPECT_EQ; the count
    // EnumKeys returns is dropped.
    std::vector<QString> keysOf(const QString &sPath)
    {
        std::vector<QString> keys;
        reg.EnumKeys(sPath, keys);
        return keys;
    }

    // dir is declared before reg, so it is built first and destroyed last, after the object that
    // used the store inside it.
    QTemporaryDir dir;
    clsRegistryAccess reg;
};

// ------------------------------------------------------------------ paths

TEST_F(RegistryAccessTest, APathNamesItsRootByShortOrLongNameInAnyCaseAndByItsFirstFourCharacters)
{
    // A root may be given by short or long name in any case, and only its first four characters
    // are compared, so "HKCUX" still means HKCU. Subkey names match in any case too.
    const QString same[] = {
        QStringLiteral("HKEY_CURRENT_USER\\Control Panel\\Desktop\\WindowMetrics"),
        QStringLiteral("hkey_current_user\\Control Panel\\Desktop\\WindowMetrics"),
        QStringLiteral("hkcu\\Control Panel\\Desktop\\WindowMetrics"),
        QStringLiteral("HKCU\\CONTROL PANEL\\desktop\\windowmetrics"),
        QStringLiteral("HKCUX\\Control Panel\\Desktop\\WindowMetrics"),
    };
    for (const QString &p : same) {
        EXPECT_TRUE(reg.KeyExists(p)) << p.toStdString();
        EXPECT_EQ(reg.ReadDWORD(p, QStringLiteral("AppliedDPI")), 96) << p.toStdString();
    }

    // A root with or without a trailing backslash lists only its top-level subkey; a fresh store
    // holds just "Control Panel" under HKCU.
    const std::vector<QString> rootKeys{QStringLiteral("Control Panel")};
    for (const QString &root : {QStringLiteral("HKCU"), QStringLiteral("hkey_current_user"), QStringLiteral("HKCU\\")}) {
        EXPECT_TRUE(reg.KeyExists(root));
        EXPECT_EQ(keysOf(root), rootKeys) << root.toStdString();
    }
    EXPECT_TRUE(reg.KeyExists(QStringLiteral("HKEY_LOCAL_MACHINE")));
    // HKLM exists but has no subkeys, so EnumKeys empties the list it was given and returns 0
    // rather than -1.
    std::vector<QString> machineKeys{QStringLiteral("old")};
    EXPECT_EQ(reg.EnumKeys(QStringLiteral("HKLM"), machineKeys), 0);
    EXPECT_TRUE(machineKeys.empty());
}

// A bad root gives the failure value of each member: 0 from creators, writers and deleters, false
// from tests, the given default from string and binary reads, -1 from ReadDWORD and both
// enumerators. The roots here are too short, unknown, missing, or a bare "HKCUX" with no subkey.
// EnumValues leaves its lists as they were, while EnumKeys still empties its list.
TEST_F(RegistryAccessTest, AnUnknownRootFailsEveryMember)
{
    for (const QString &p : {QStringLiteral("HKXX\\Software"), QStringLiteral("Control Panel\\Desktop"),
                             QStringLiteral("HKC\\Software"), QString(), QStringLiteral("HKCUX")}) {
        SCOPED_TRACE(p.toStdString());
        std::vector<QString> names{QStringLiteral("kept")};
        std::vector<QVariant> values{QVariant(1)};
        EXPECT_EQ(reg.CreateKey(p), 0);
        EXPECT_EQ(reg.KillKey(p), 0);
        EXPECT_FALSE(reg.KeyExists(p));
        EXPECT_FALSE(reg.HaveSubkey(p));
        EXPECT_EQ(reg.WriteString(p, QStringLiteral("v"), QStringLiteral("x"), true), 0);
        EXPECT_EQ(reg.ReadString(p, QStringLiteral("v"), QStringLiteral("def"), true, true), QStringLiteral("def"));
        EXPECT_EQ(reg.WriteDWORD(p, QStringLiteral("v"), 1), 0);
        EXPECT_EQ(reg.ReadDWORD(p, QStringLiteral("v")), -1);
        EXPECT_EQ(reg.WriteBinary(p, QStringLiteral("v"), QStringLiteral("01")), 0);
        EXPECT_EQ(reg.ReadBinary(p, QStringLiteral("v"), QStringLiteral("def")), QStringLiteral("def"));
        EXPECT_EQ(reg.KillValue(p, QStringLiteral("v")), 0);
        EXPECT_FALSE(reg.ValueExists(p, QStringLiteral("v")));
        EXPECT_EQ(reg.EnumValues(p, names, values), -1);
        EXPECT_EQ(names.size(), 1u);
        EXPECT_EQ(reg.EnumKeys(p, names), -1);
        EXPECT_TRUE(names.empty());
    }
}

// A long root name that appears further along the path is cut to its first four characters too, so
// the stored subkey is "HKUS" and later reads must use the short form.
TEST_F(RegistryAccessTest, ALongRootNameInsideTheSubPathIsShortenedToo)
{
    ASSERT_NE(reg.WriteString(QStringLiteral("HKCU\\Software\\HKEY_USERS\\x"), QStringLiteral("a"),
                              QStringLiteral("b")),
              0);
    EXPECT_EQ(keysOf(QStringLiteral("HKCU\\Software")), std::vector<QString>{QStringLiteral("HKUS")});
    EXPECT_EQ(reg.ReadString(QStringLiteral("HKCU\\Software\\HKUS\\x"), QStringLiteral("a")), QStringLiteral("b"));
}

// AcessoRegistro hands back the same object on every call. The three-argument ReadDWORD passes the
// default explicitly, and both forms read 96. This test has no fixture, so it sets and clears the
// store file itself.
TEST(RegistryAccessShared, TheGameReadsADpiOfNinetySixFromTheOneSharedInstance)
{
    QTemporaryDir dir;
    platform::setRegistryFile(dir.filePath(QStringLiteral("registry.dat")));
    EXPECT_EQ(&services::AcessoRegistro(), &services::AcessoRegistro());
    EXPECT_EQ(services::AcessoRegistro().ReadDWORD(kMetrics, QStringLiteral("AppliedDPI")), 96);
    EXPECT_EQ(services::AcessoRegistro().ReadDWORD(kMetrics, QStringLiteral("AppliedDPI"), 0), 96);
    platform::setRegistryFile(QString());
}

// ------------------------------------------------------------------- keys

TEST_F(RegistryAccessTest, KeyMembersReportTheHandleTheyUsedAndKillKeyOnlyRemovesALeaf)
{
    const QString leaf = kTest + QStringLiteral("\\Leaf");
    // CreateKey returns nonzero both when it creates a key and when the key already exists,
    // including a root.
    EXPECT_NE(reg.CreateKey(leaf), 0);
    EXPECT_NE(reg.CreateKey(leaf), 0); // opens an existing key
    EXPECT_NE(reg.CreateKey(QStringLiteral("HKCU")), 0);
    EXPECT_TRUE(reg.KeyExists(leaf));
    EXPECT_TRUE(reg.HaveSubkey(kTest));
    EXPECT_FALSE(reg.HaveSubkey(leaf));
    EXPECT_FALSE(reg.HaveSubkey(kTest + QStringLiteral("\\Nada")));

    // A nonzero result only means a key handle was used: here the key has a subkey, so it is not
    // deleted. Only a leaf is removed.
    EXPECT_NE(reg.KillKey(kTest), 0); // refused: it has a subkey
    EXPECT_TRUE(reg.KeyExists(kTest));
    EXPECT_NE(reg.KillKey(leaf), 0);
    EXPECT_FALSE(reg.KeyExists(leaf));
    // Once the key is gone there is nothing to open, so the result drops to 0.
    EXPECT_EQ(reg.KillKey(leaf), 0);
    // A root is never removed, yet the result is nonzero because the root could be opened.
    EXPECT_NE(reg.KillKey(QStringLiteral("HKCU")), 0); // a root stays
    EXPECT_TRUE(reg.KeyExists(QStringLiteral("HKCU")));
}

// EnumKeys returns -1 for a missing key and 0 for a key without subkeys, emptying the list in both
// cases. Subkeys are listed in alphabetical order regardless of case, so "C" follows "b".
TEST_F(RegistryAccessTest, EnumKeysEmptiesItsListAndListsSubkeysAlphabetically)
{
    std::vector<QString> keys{QStringLiteral("old")};
    EXPECT_EQ(reg.EnumKeys(kTest, keys), -1);
    EXPECT_TRUE(keys.empty());
    reg.CreateKey(kTest);
    keys = {QStringLiteral("old")};
    EXPECT_EQ(reg.EnumKeys(kTest, keys), 0);
    EXPECT_TRUE(keys.empty());
    for (const char *name : {"b", "C", "a"})
        reg.CreateKey(kTest + QLatin1Char('\\') + QLatin1String(name));
    EXPECT_EQ(reg.EnumKeys(kTest, keys), 3);
    EXPECT_EQ(keys, (std::vector<QString>{"a", "b", "C"}));
}

// ------------------------------------------------------------------ values

TEST_F(RegistryAccessTest, WriteDWORDAndWriteBinaryCreateAMissingKeyOnlyWhenAllowedAndWriteStringAlways)
{
    // With no argument, CreateKeyIfDoesntExists reports the flag, which is true in a new object.
    // With a bool argument it sets the flag.
    EXPECT_TRUE(reg.CreateKeyIfDoesntExists());
    reg.CreateKeyIfDoesntExists(false);
    EXPECT_FALSE(reg.CreateKeyIfDoesntExists());
    // With the flag off, WriteDWORD and WriteBinary fail on a missing key. WriteString creates the
    // key anyway, after which WriteDWORD succeeds because the key exists.
    EXPECT_EQ(reg.WriteDWORD(kTest, QStringLiteral("n"), 1), 0);
    EXPECT_EQ(reg.WriteBinary(kTest, QStringLiteral("b"), QStringLiteral("01")), 0);
    EXPECT_FALSE(reg.KeyExists(kTest));
    EXPECT_NE(reg.WriteString(kTest, QStringLiteral("s"), QStringLiteral("x")), 0);
    EXPECT_NE(reg.WriteDWORD(kTest, QStringLiteral("n"), 1), 0);

    // With the flag on, writers create every missing level of a nested path.
    reg.CreateKeyIfDoesntExists(true);
    const QString other = kTest + QStringLiteral("\\Outra");
    EXPECT_NE(reg.WriteDWORD(other, QStringLiteral("n"), 7), 0);
    EXPECT_NE(reg.WriteBinary(other + QStringLiteral("\\B"), QStringLiteral("b"), QStringLiteral("01")), 0);
    EXPECT_EQ(reg.ReadDWORD(other, QStringLiteral("n")), 7);
    EXPECT_EQ(reg.ReadBinary(other + QStringLiteral("\\B"), QStringLiteral("b")), QStringLiteral("01"));
}

TEST_F(RegistryAccessTest, TheNameAtIsTheDefaultValueInWriteStringOnly)
{
    // WriteString stores the name "@" as the key's default value, which ReadString reaches with an
    // empty name. ValueExists does not treat "@" as the default, so it reports false.
    ASSERT_NE(reg.WriteString(kTest, QStringLiteral("@"), QStringLiteral("padrão")), 0);
    EXPECT_EQ(reg.ReadString(kTest, QString()), QStringLiteral("padrão"));
    EXPECT_FALSE(reg.ValueExists(kTest, QStringLiteral("@")));
    // WriteDWORD gives "@" no special meaning, so it creates a separate value literally named "@"
    // and leaves the default text intact.
    ASSERT_NE(reg.WriteDWORD(kTest, QStringLiteral("@"), 5), 0);
    EXPECT_EQ(reg.ReadDWORD(kTest, QStringLiteral("@")), 5);
    EXPECT_EQ(reg.ReadString(kTest, QString()), QStringLiteral("padrão"));
    std::vector<QString> names;
    std::vector<QVariant> values;
    // The listing shows both values, the empty-named default first, in the order they were
    // written.
    EXPECT_EQ(reg.EnumValues(kTest, names, values), 2);
    EXPECT_EQ(names, (std::vector<QString>{QString(), QStringLiteral("@")}));
}

// ReadString returns the stored bytes minus the last one, whatever the value's type. So "abc" plus
// its terminator gives "abc", and a DWORD stored as "ab\0\0" gives "ab\0". The largest value read
// is 1024 bytes, so 1023 characters plus a NUL fit, while a 1025-byte value gives the default. The
// second call, with an explicit default and flags, must give the same results. A missing value
// gives the default, and a missing key gives the default passed in.
TEST_F(RegistryAccessTest, ReadStringGivesTheBytesWithoutTheLastOneWhateverTheTypeOrTheDefault)
{
    const QString sub = QStringLiteral("Software\\QZqTest");
    setRaw(sub, QStringLiteral("abc"), platform::REG_SZ, QByteArray("abc", 4));
    setRaw(sub, QStringLiteral("empty"), platform::REG_SZ, QByteArray());
    setRaw(sub, QStringLiteral("number"), platform::REG_DWORD, QByteArray("ab\0\0", 4));
    setRaw(sub, QStringLiteral("fits"), platform::REG_SZ, QByteArray(1023, 'x') + '\0');
    setRaw(sub, QStringLiteral("too long"), platform::REG_SZ, QByteArray(1024, 'x') + '\0');
    reg.WriteString(kTest, QStringLiteral("text"), QStringLiteral("Ação \"a=b\" \\ fim"));

    struct Case {
        const char *name;
        QString expected;
    };
    const Case cases[] = {
        {"abc", QStringLiteral("abc")},
        {"ABC", QStringLiteral("abc")},
        {"empty", QString()},
        {"number", QString::fromLatin1("ab\0", 3)},
        {"fits", QString(1023, QLatin1Char('x'))},
        {"too long", kNul},
        {"text", QStringLiteral("Ação \"a=b\" \\ fim")},
        {"missing", kNul},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(reg.ReadString(kTest, QLatin1String(c.name)), c.expected) << c.name;
        EXPECT_EQ(reg.ReadString(kTest, QLatin1String(c.name), kNul, false, true), c.expected) << c.name;
    }
    EXPECT_EQ(reg.ReadString(kTest + QStringLiteral("\\Nada"), QStringLiteral("abc"), QStringLiteral("d")),
              QStringLiteral("d"));
}

// With ReadString's fourth argument true, a value missing under HKLM is read from the same subpath
// under HKCU. Without that argument the default comes back. HKCR gets no such fallback. Once the
// machine value exists, it is read in preference to the user's value.
TEST_F(RegistryAccessTest, WithHkcuAMachineWideValueThatCannotBeReadIsReadForTheCurrentUser)
{
    const QString machine = QStringLiteral("HKEY_LOCAL_MACHINE\\Software\\QZqTest");
    reg.WriteString(kTest, QStringLiteral("v"), QStringLiteral("user"));
    EXPECT_EQ(reg.ReadString(machine, QStringLiteral("v"), QStringLiteral("none"), true), QStringLiteral("user"));
    EXPECT_EQ(reg.ReadString(machine, QStringLiteral("v"), QStringLiteral("none")), QStringLiteral("none"));
    EXPECT_EQ(reg.ReadString(QStringLiteral("HKCR\\Software\\QZqTest"), QStringLiteral("v"), QStringLiteral("none"), true),
              QStringLiteral("none"));
    reg.WriteString(machine, QStringLiteral("v"), QStringLiteral("machine"), true);
    EXPECT_EQ(reg.ReadString(machine, QStringLiteral("v"), QStringLiteral("none"), true), QStringLiteral("machine"));
}

// ReadDWORD reads up to four bytes, low byte first, and pads the rest with zeros. Text "ab" is
// stored as three bytes with its terminator, so it gives 0x6261, while "abcd" is five bytes and
// gives the default. The binary pair 01 02 gives 0x0201, and an empty value gives 0. ReadDWORD's
// own default is -1.
TEST_F(RegistryAccessTest, ReadDWORDReadsUpToFourBytesZeroExtendedOrGivesTheDefault)
{
    const QString sub = QStringLiteral("Software\\QZqTest");
    reg.WriteDWORD(kTest, QStringLiteral("42"), 42);
    reg.WriteDWORD(kTest, QStringLiteral("-1"), -1);
    reg.WriteString(kTest, QStringLiteral("ab"), QStringLiteral("ab"));
    reg.WriteString(kTest, QStringLiteral("abcd"), QStringLiteral("abcd"));
    reg.WriteBinary(kTest, QStringLiteral("two"), QStringLiteral("01 02"));
    setRaw(sub, QStringLiteral("none"), platform::REG_BINARY, QByteArray());
    const std::pair<const char *, int32_t> cases[] = {
        {"42", 42}, {"-1", -1}, {"ab", 0x6261}, {"abcd", -7}, {"two", 0x0201}, {"none", 0}, {"missing", -7},
    };
    for (const auto &[name, expected] : cases)
        EXPECT_EQ(reg.ReadDWORD(kTest, QLatin1String(name), -7), expected) << name;
    EXPECT_EQ(reg.ReadDWORD(kTest, QStringLiteral("missing")), -1);
}

TEST_F(RegistryAccessTest, BinaryValuesReadBackAsUpperCaseHexPairs)
{
    // Hex may be written in lower case; it reads back as upper-case pairs separated by blanks,
    // with no blank before the first pair.
    EXPECT_NE(reg.WriteBinary(kTest, QStringLiteral("b"), QStringLiteral("0a ff 10")), 0);
    EXPECT_EQ(reg.ReadBinary(kTest, QStringLiteral("b")), QStringLiteral("0A FF 10"));
    EXPECT_NE(reg.WriteBinary(kTest, QStringLiteral("empty"), QString()), 0);
    // An empty binary value exists and reads as an empty string, not as the default.
    EXPECT_EQ(reg.ReadBinary(kTest, QStringLiteral("empty"), QStringLiteral("def")), QString());
    EXPECT_TRUE(reg.ValueExists(kTest, QStringLiteral("empty")));
    reg.WriteString(kTest, QStringLiteral("text"), QStringLiteral("ab"));
    // A text value reads back as its bytes plus the terminating NUL that was stored with it.
    EXPECT_EQ(reg.ReadBinary(kTest, QStringLiteral("text")), QStringLiteral("61 62 00"));
    // With no default given, a missing binary value reads as an empty string.
    EXPECT_EQ(reg.ReadBinary(kTest, QStringLiteral("missing")), QString());
    EXPECT_EQ(reg.ReadBinary(kTest, QStringLiteral("missing"), QStringLiteral("def")), QStringLiteral("def"));
}

TEST_F(RegistryAccessTest, KillValueAndValueExists)
{
    reg.WriteString(kTest, QStringLiteral("v"), QString());
    EXPECT_TRUE(reg.ValueExists(kTest, QStringLiteral("v")));
    // Value names match in any case.
    EXPECT_TRUE(reg.ValueExists(kTest, QStringLiteral("V")));
    EXPECT_FALSE(reg.ValueExists(kTest, QStringLiteral("w")));
    EXPECT_FALSE(reg.ValueExists(kTest + QStringLiteral("\\Nada"), QStringLiteral("v")));
    EXPECT_NE(reg.KillValue(kTest, QStringLiteral("v")), 0);
    EXPECT_FALSE(reg.ValueExists(kTest, QStringLiteral("v")));
    // KillValue reports that the key could be opened, not that a value was removed, so a second
    // call on an absent value is still nonzero. Only a missing key gives 0.
    EXPECT_NE(reg.KillValue(kTest, QStringLiteral("v")), 0); // the key opened
    EXPECT_EQ(reg.KillValue(kTest + QStringLiteral("\\Nada"), QStringLiteral("v")), 0);
}

TEST_F(RegistryAccessTest, EnumValuesListsNamesAndTypedValuesAndFiltersByType)
{
    // A missing key makes EnumValues return -1 and leave the caller's lists untouched.
    std::vector<QString> names{QStringLiteral("kept")};
    std::vector<QVariant> values{QVariant(1)};
    EXPECT_EQ(reg.EnumValues(kTest, names, values), -1);
    EXPECT_EQ(names, std::vector<QString>{QStringLiteral("kept")});
    EXPECT_EQ(values.size(), 1u);

    const QString longText(2000, QLatin1Char('y'));
    reg.WriteDWORD(kTest, QStringLiteral("d1"), 1);
    reg.WriteString(kTest, QStringLiteral("s"), QStringLiteral("texto"));
    reg.WriteBinary(kTest, QStringLiteral("b"), QStringLiteral("0A FF"));
    reg.WriteDWORD(kTest, QStringLiteral("d2"), -2);
    reg.WriteBinary(kTest, QStringLiteral("empty"), QString());
    reg.WriteString(kTest, QStringLiteral(" padded "), QStringLiteral("own"));
    reg.WriteString(kTest, QStringLiteral("long"), longText);
    // Type 7 is written raw because the class has no writer for it; the listing must still name
    // it.
    setRaw(QStringLiteral("Software\\QZqTest"), QStringLiteral("other"), 7, QByteArray("a\0", 2));

    // Values are listed in the order they were written, not alphabetically as keys are, and the
    // old list contents are replaced. The name " padded " was stored trimmed. The 2000-character
    // text is not cut to ReadString's 1024-byte limit.
    ASSERT_EQ(reg.EnumValues(kTest, names, values), 8);
    EXPECT_EQ(names, (std::vector<QString>{"d1", "s", "b", "d2", "empty", "padded", "long", "other"}));
    const std::vector<QVariant> expected{1,         QStringLiteral("texto"), QStringLiteral("0A FF"), -2,
                                         QString(), QStringLiteral("own"),   longText,               QVariant()};
    EXPECT_EQ(values, expected);
    // DWORDs come back as int QVariants and text and binary as QStrings. The value of unknown type
    // comes back as an empty QVariant.
    EXPECT_EQ(values[0].typeId(), QMetaType::Int);
    EXPECT_EQ(values[1].typeId(), QMetaType::QString);

    // The type filter 4 keeps only the two values written by WriteDWORD. For a missing key the
    // filter still leads to -1, with the lists left alone.
    ASSERT_EQ(reg.EnumValues(kTest, names, values, 4), 2);
    EXPECT_EQ(names, (std::vector<QString>{"d1", "d2"}));
    EXPECT_EQ(values, (std::vector<QVariant>{1, -2}));
    EXPECT_EQ(reg.EnumValues(kTest + QStringLiteral("\\Nada"), names, values, 4), -1);
    EXPECT_EQ(names.size(), 2u);
}

// ------------------------------------------------------ registry text files

class RegistryFileTest : public RegistryAccessTest {
protected:
    // Builds the tree the export tests compare against. The top key has a default value, text,
    // binary, empty binary and two DWORDs. Sub holds one value, while Sub\Folha and Abc hold none,
    // which matters when an import recreates the tree.
    void buildTree()
    {
        reg.WriteString(kTest, QStringLiteral("@"), QStringLiteral("Olá"));
        reg.WriteString(kTest, QStringLiteral("Nome"), QStringLiteral("Ação"));
        reg.WriteBinary(kTest, QStringLiteral("Dados"), QStringLiteral("0A FF 10"));
        reg.WriteBinary(kTest, QStringLiteral("Vazio"), QString());
        reg.WriteDWORD(kTest, QStringLiteral("Pontos"), 42);
        reg.WriteDWORD(kTest, QStringLiteral("Menos"), -1);
        reg.WriteString(kTest + QStringLiteral("\\Sub"), QStringLiteral("x"), QStringLiteral("1"));
        reg.CreateKey(kTest + QStringLiteral("\\Sub\\Folha"));
        reg.CreateKey(kTest + QStringLiteral("\\Abc"));
    }

    // The export block expected for the top key. The default value is written as @=, text as one
    // byte per character, binary as comma-separated hex, and DWORDs as eight upper-case digits, so
    // -1 appears as FFFFFFFF. A blank line closes the block.
    static QByteArray topBlock()
    {
        return "[HKEY_CURRENT_USER\\Software\\QZqTest]\r\n"
               "@=\"Ol\xE1\"\r\n"
               "\"Nome\"=\"A\xE7\xE3o\"\r\n"
               "\"Dados\"=hex:0A,FF,10\r\n"
               "\"Vazio\"=hex:\r\n"
               "\"Pontos\"=dword:0000002A\r\n"
               "\"Menos\"=dword:FFFFFFFF\r\n"
               "\r\n";
    }

    // Imports text into an empty registry.
    int32_t importText(const QByteArray &text)
    {
        // importText always uses the same in.reg path, so each call overwrites the previous input
        // file.
        writeBytes(path(QStringLiteral("in.reg")), text);
        return reg.ImportFromReg(path(QStringLiteral("in.reg")));
    }
};

TEST_F(RegistryFileTest, ExportWritesEachKeyDepthFirstAndImportRestoresEveryValue)
{
    buildTree();
    const QString file = path(QStringLiteral("out.reg"));
    // The source path is given in lower case, yet the file names the root in its full upper-case
    // form. Subkeys follow their parent depth-first in alphabetical order: Abc, Sub, then
    // Sub\Folha.
    ASSERT_EQ(reg.ExportToReg(QStringLiteral("hkcu\\Software\\QZqTest"), file), 1);
    const QByteArray expected = "REGEDIT4\r\n\r\n" + topBlock()
                                + "[HKEY_CURRENT_USER\\Software\\QZqTest\\Abc]\r\n\r\n"
                                  "[HKEY_CURRENT_USER\\Software\\QZqTest\\Sub]\r\n"
                                  "\"x\"=\"1\"\r\n\r\n"
                                  "[HKEY_CURRENT_USER\\Software\\QZqTest\\Sub\\Folha]\r\n\r\n";
    EXPECT_EQ(readBytes(file), expected);

    // Switching to a new store file gives an empty registry, so the import below is the only
    // source of what is read afterwards.
    platform::setRegistryFile(path(QStringLiteral("other.dat")));
    EXPECT_FALSE(reg.KeyExists(kTest));
    ASSERT_EQ(reg.ImportFromReg(file), 1);
    EXPECT_EQ(reg.ReadDWORD(kTest, QStringLiteral("Menos")), -1);
    EXPECT_EQ(reg.ReadBinary(kTest, QStringLiteral("Vazio"), QStringLiteral("def")), QString());
    // Keys that hold no value are not created again.
    ASSERT_EQ(reg.ExportToReg(kTest, path(QStringLiteral("again.reg"))), 1);
    // The import recreated only keys that received values, so the empty Abc and Sub\Folha are
    // absent from this second export.
    EXPECT_EQ(readBytes(path(QStringLiteral("again.reg"))),
              "REGEDIT4\r\n\r\n" + topBlock()
                  + "[HKEY_CURRENT_USER\\Software\\QZqTest\\Sub]\r\n"
                    "\"x\"=\"1\"\r\n\r\n");

    // With the third argument false, only the named key is exported and its subkeys are left out.
    ASSERT_EQ(reg.ExportToReg(kTest, path(QStringLiteral("top.reg")), false), 1);
    EXPECT_EQ(readBytes(path(QStringLiteral("top.reg"))), "REGEDIT4\r\n\r\n" + topBlock());
}

TEST_F(RegistryFileTest, AMissingKeyExportsAsItsKeyLineAlone)
{
    // A missing key still exports successfully, as its key line and a blank line.
    ASSERT_EQ(reg.ExportToReg(QStringLiteral("HKLM\\Nada"), path(QStringLiteral("out.reg"))), 1);
    EXPECT_EQ(readBytes(path(QStringLiteral("out.reg"))), "REGEDIT4\r\n\r\n[HKEY_LOCAL_MACHINE\\Nada]\r\n\r\n");
}

TEST_F(RegistryFileTest, AnExportNeverReplacesAFileAndLeavesNoFileWhenItFails)
{
    buildTree();
    const QString existing = path(QStringLiteral("existing.reg"));
    writeBytes(existing, "mine");
    // The export refuses to overwrite an existing file, returns 0 and leaves that file's contents
    // untouched.
    EXPECT_EQ(reg.ExportToReg(kTest, existing), 0);
    EXPECT_EQ(readBytes(existing), QByteArray("mine"));
    EXPECT_EQ(reg.ExportToReg(kTest, path(QStringLiteral("no/such/folder.reg"))), 0);

    // A line break inside a text would come back as lines of their own.
    reg.WriteString(kTest + QStringLiteral("\\Sub\\Folha"), QStringLiteral("t"),
                    QStringLiteral("a\r\n[-HKEY_CURRENT_USER\\Software\\QZqTest\\Abc]\r\n"));
    // A CR LF pair inside a text makes the export fail, and the partial file is removed. A lone CR
    // and a lone LF in separate places are accepted.
    EXPECT_EQ(reg.ExportToReg(kTest, path(QStringLiteral("broken.reg"))), 0);
    reg.WriteString(kTest + QStringLiteral("\\Sub\\Folha"), QStringLiteral("t"), QStringLiteral("a\rb\nc"));
    EXPECT_EQ(reg.ExportToReg(kTest + QStringLiteral("\\Sub\\Folha"), path(QStringLiteral("fine.reg"))), 1);
    // The folder listing shows that neither the failed export nor the missing-folder export left a
    // file behind.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden),
              QStringList({"existing.reg", "fine.reg", "registry.dat"}));
}

TEST_F(RegistryFileTest, AnExportShowsEachKeyInTheTextBoxGiven)
{
    buildTree();
    platform::Form form;
    platform::TextBox box(form);
    ASSERT_EQ(reg.ExportToReg(kTest, path(QStringLiteral("out.reg")), true, &box), 1);
    // The text box ends up showing the last key exported, which is the deepest one in depth-first
    // order.
    EXPECT_EQ(box.Text(), QStringLiteral("HKEY_CURRENT_USER\\Software\\QZqTest\\Sub\\Folha"));
}

// An export lets events run; a value written meanwhile by an event handler
// reaches the store at once, as any other write does.
TEST_F(RegistryFileTest, AWriteMadeWhileAnExportRunsReachesTheStoreAtOnce)
{
    buildTree();
    platform::Form form;
    platform::TextBox box(form);
    int32_t written = -1;
    QByteArray stored;
    // A zero-delay single shot runs only when events are processed, so it fires during
    // ExportToReg. It uses its own clsRegistryAccess object.
    QTimer::singleShot(0, [&] {
        clsRegistryAccess handler;
        written = handler.WriteString(kTest, QStringLiteral("durante"), QStringLiteral("sim"));
        stored = readBytes(platform::registryFile());
    });
    ASSERT_EQ(reg.ExportToReg(kTest, path(QStringLiteral("out.reg")), true, &box), 1);
    EXPECT_NE(written, 0);
    // The store file holds the new text with its terminator written as %00, so the write reached
    // the file before the export finished.
    EXPECT_TRUE(stored.contains("\"durante\"=\"sim%00\"")) << stored.constData();
}

TEST_F(RegistryFileTest, ImportAppliesDeletionsAndReadsDataAsTheFormatSays)
{
    reg.WriteString(kTest, QStringLiteral("@"), QStringLiteral("padrão"));
    reg.WriteString(kTest, QStringLiteral("gone"), QStringLiteral("x"));
    reg.WriteString(kTest, QStringLiteral("gone too"), QStringLiteral("x"));
    reg.CreateKey(kTest + QStringLiteral("\\Leaf"));
    reg.CreateKey(kTest + QStringLiteral("\\Parent\\Child"));

    // Header case does not matter. A value before any key line is dropped. Values after a deletion
    // line are skipped until the next key line, and blanks around a key line are allowed. "=-"
    // deletes a value even with blanks around it, and "@=" with nothing after it deletes the
    // default. Text stops at an "=" inside the quotes, and inner quotes are dropped. DWORD digits
    // that do not parse, such as "zz" or a "0x" prefix, give 0. Blanks among the digits are
    // ignored.
    ASSERT_EQ(importText("regedit4\r\n"
                         "\"before\"=\"any key\"\r\n"
                         "[-HKEY_CURRENT_USER\\Software\\QZqTest\\Leaf]\r\n"
                         "\"ignored\"=\"after a deletion\"\r\n"
                         "[-HKCU\\Software\\QZqTest\\Parent]\r\n"
                         "  [HKEY_CURRENT_USER\\Software\\QZqTest]  \r\n"
                         "; a comment=with an equals sign\r\n"
                         "\"gone\"=-\r\n"
                         "\"gone too\"= - \r\n"
                         "@=\r\n"
                         "\"cut\"=\"a=b\"\r\n"
                         "\"quotes\"=\"say \"hi\"\"\r\n"
                         "\"d1\"=dword:zz\r\n"
                         "\"d2\"=dword:0x10\r\n"
                         "\"d3\"=DWORD:0000002a\r\n"
                         "\"d4\"=dword: 0000 0000 FFFF FFFF\r\n"
                         "\"h\"=HEX:0a,ff\r\n"
                         "\"\"=hex:01\r\n"
                         "@=hex:02\r\n"
                         "no equals sign\r\n"
                         "[HKCU\\Software\\QZqTest\\New]\r\n"),
              1);

    EXPECT_FALSE(reg.KeyExists(kTest + QStringLiteral("\\Leaf")));
    // A deletion line refuses to remove a key that has a subkey, just as KillKey does.
    EXPECT_TRUE(reg.KeyExists(kTest + QStringLiteral("\\Parent"))); // it has a subkey
    EXPECT_FALSE(reg.KeyExists(kTest + QStringLiteral("\\New"))); // no value written into it
    EXPECT_FALSE(reg.ValueExists(QStringLiteral("HKCU"), QStringLiteral("before")));
    EXPECT_FALSE(reg.ValueExists(kTest + QStringLiteral("\\Parent"), QStringLiteral("ignored")));
    EXPECT_FALSE(reg.ValueExists(kTest, QStringLiteral("gone")));
    EXPECT_FALSE(reg.ValueExists(kTest, QStringLiteral("gone too")));
    EXPECT_EQ(reg.ReadString(kTest, QStringLiteral("cut")), QStringLiteral("a"));
    EXPECT_EQ(reg.ReadString(kTest, QStringLiteral("quotes")), QStringLiteral("say hi"));
    EXPECT_EQ(reg.ReadDWORD(kTest, QStringLiteral("d1")), 0);
    EXPECT_EQ(reg.ReadDWORD(kTest, QStringLiteral("d2")), 0);
    EXPECT_EQ(reg.ReadDWORD(kTest, QStringLiteral("d3")), 42);
    EXPECT_EQ(reg.ReadDWORD(kTest, QStringLiteral("d4"), 0), -1);
    EXPECT_EQ(reg.ReadBinary(kTest, QStringLiteral("h")), QStringLiteral("0A FF"));
    // An empty quoted name writes the default value, so the later "@=hex:02" goes to a value
    // literally named "@", as with WriteDWORD.
    EXPECT_EQ(reg.ReadBinary(kTest, QString()), QStringLiteral("01")); // after "@=" removed the text
    EXPECT_EQ(reg.ReadBinary(kTest, QStringLiteral("@")), QStringLiteral("02"));
    // The flag still reads true after an import.
    EXPECT_TRUE(reg.CreateKeyIfDoesntExists());
}

// The import creates a key through the values it writes into it, as the
// writers create a missing key: a key line with nothing written under it,
// such as the one an export writes for a key that does not exist, creates
// nothing.
TEST_F(RegistryFileTest, ImportCreatesAKeyOnlyWhenOneOfItsValuesIsWritten)
{
    struct Case {
        const char *name;
        QByteArray lines; // after the first line, below HKCU\Software\QZqTest
        int32_t result;
        QStringList created; // below it; none: not even HKCU\Software\QZqTest exists
    };
    // Each row is the text after the header. Its expected result and its list of created subkeys
    // are given relative to the test key. An empty list means the test key itself must not exist
    // afterwards.
    const Case cases[] = {
        {"a key line alone", "[@]\r\n", 1, {}},
        {"the export of a missing key", "\r\n[@\\Nada]\r\n\r\n", 1, {}},
        {"a deep key line alone", "[@\\A\\B\\C]\r\n", 1, {}},
        {"comments and lines without \"=\"", "[@\\K]\r\n; \"a\"=\"1\"\r\nno equals sign\r\n\r\n", 1, {}},
        {"a deleted value", "[@\\K]\r\n\"a\"=-\r\n@=-\r\n", 1, {}},
        {"a key deleted", "[-@\\K]\r\n", 1, {}},
        {"a dword too wide", "[@\\K]\r\n\"n\"=dword:100000000\r\n", 0, {}},
        {"an empty key, then one with a value", "[@\\Empty]\r\n\r\n[@\\K]\r\n\"a\"=\"1\"\r\n", 1, {"K"}},
        {"a text", "[@\\K]\r\n\"a\"=\"1\"\r\n", 1, {"K"}},
        {"an empty default text", "[@\\K]\r\n@=\"\"\r\n", 1, {"K"}},
        {"bytes", "[@\\K]\r\n\"b\"=hex:\r\n", 1, {"K"}},
        {"a number", "[@\\K\\Deep]\r\n\"n\"=dword:1\r\n", 1, {"K", "K\\Deep"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Each row gets its own store file, so keys from one row cannot satisfy the next.
        platform::setRegistryFile(path(QString::fromLatin1(c.name) + QStringLiteral(".dat")));
        // Every "@" in the row is replaced by the full path of the test key before the text is
        // imported.
        const QByteArray lines = QByteArray(c.lines).replace("@", "HKEY_CURRENT_USER\\Software\\QZqTest");
        EXPECT_EQ(importText("REGEDIT4\r\n" + lines), c.result);
        EXPECT_EQ(reg.KeyExists(kTest), !c.created.isEmpty());
        // Each row that creates anything creates exactly one direct subkey, K; "K\Deep" lies below
        // it.
        EXPECT_EQ(keysOf(kTest).size(), c.created.isEmpty() ? 0u : 1u);
        for (const QString &key : c.created)
            EXPECT_TRUE(reg.KeyExists(kTest + QLatin1Char('\\') + key)) << key.toStdString();
    }
}

// A value that cannot be read ends the import with 0; what came before it
// stays, nothing after it is applied.
TEST_F(RegistryFileTest, AValueThatCannotBeReadEndsTheImportWithZero)
{
    // Blanks in DWORD digits are removed before the width is checked. So "1 0000 0000" is the nine
    // significant digits of "100000000", which do not fit in 32 bits. Leading zeros do not count
    // toward the width.
    const std::pair<const char *, int32_t> cases[] = {
        {"FFFFFFFF", 1},
        {"0000000000002a", 1}, // leading zeros, the number fits
        {"100000000", 0},
        {"1 0000 0000", 0},
        {"FFFFFFFFFFFFFFFFFFFF", 0},
    };
    for (const auto &[digits, result] : cases) {
        SCOPED_TRACE(digits);
        // The fixture's store is shared by all rows, so values and the key left by the previous
        // row are removed first.
        reg.KillValue(kTest, QStringLiteral("before"));
        reg.KillValue(kTest, QStringLiteral("d"));
        reg.KillValue(kTest, QStringLiteral("after"));
        reg.KillKey(kTest + QStringLiteral("\\Next"));
        EXPECT_EQ(importText("REGEDIT4\r\n[HKCU\\Software\\QZqTest]\r\n\"before\"=\"1\"\r\n\"d\"=dword:"
                             + QByteArray(digits)
                             + "\r\n\"after\"=\"2\"\r\n[HKCU\\Software\\QZqTest\\Next]\r\n\"n\"=\"3\"\r\n"),
                  result);
        // The value before the bad line is applied either way; the value after it and the next key
        // exist only when the import ran to its end.
        EXPECT_EQ(reg.ReadString(kTest, QStringLiteral("before")), QStringLiteral("1"));
        EXPECT_EQ(reg.ValueExists(kTest, QStringLiteral("d")), result == 1);
        EXPECT_EQ(reg.ValueExists(kTest, QStringLiteral("after")), result == 1);
        EXPECT_EQ(reg.KeyExists(kTest + QStringLiteral("\\Next")), result == 1);
    }
}

// The store is written once, when the import ends; when it cannot be
// written the import changed nothing and says so.
TEST_F(RegistryFileTest, AnImportTheStoreCannotTakeChangesNothingAndGivesZero)
{
    // A plain file named "file" stands where the store's folder would be, so the store file cannot
    // be written.
    writeBytes(path(QStringLiteral("file")), "x");
    platform::setRegistryFile(path(QStringLiteral("file/registry.dat")));
    EXPECT_EQ(importText("REGEDIT4\r\n[HKCU\\Software\\QZqTest]\r\n\"a\"=\"1\"\r\n"), 0);
    // Nothing from the import is visible, even though the import parsed a value before the store
    // write failed.
    EXPECT_FALSE(reg.KeyExists(kTest));
}

// On a full disk neither a write nor an import reaches the store, and each
// says so; the store keeps what it held.
TEST_F(RegistryFileTest, OnAFullDiskWritesAndImportsGiveZeroAndTheStoreKeepsItsValues)
{
    ASSERT_NE(reg.WriteString(kTest, QStringLiteral("antes"), QStringLiteral("1")), 0);
    const QByteArray before = readBytes(platform::registryFile());
    writeBytes(path(QStringLiteral("in.reg")), "REGEDIT4\r\n[HKCU\\Software\\QZqTest]\r\n\"b\"=\"3\"\r\n");
    {
        // The three calls run while full is in scope; after the block the store bytes must equal
        // the copy taken before.
        FullDisk full;
        EXPECT_EQ(reg.WriteString(kTest, QStringLiteral("antes"), QStringLiteral("2")), 0);
        EXPECT_EQ(reg.WriteDWORD(kTest, QStringLiteral("n"), 4), 0);
        EXPECT_EQ(reg.ImportFromReg(path(QStringLiteral("in.reg"))), 0);
    }
    EXPECT_EQ(readBytes(platform::registryFile()), before);
    EXPECT_EQ(reg.ReadString(kTest, QStringLiteral("antes")), QStringLiteral("1"));
    EXPECT_FALSE(reg.ValueExists(kTest, QStringLiteral("n")));
    EXPECT_FALSE(reg.ValueExists(kTest, QStringLiteral("b")));
}

// A text file under the size read can give a larger store ("dword:1" is
// stored as "dword:00000001"): one the store could not read back is refused.
TEST_F(RegistryFileTest, AnImportThatWouldMakeTheStoreTooLargeToReadChangesNothingAndGivesZero)
{
    reg.WriteString(kTest, QStringLiteral("antes"), QStringLiteral("1"));
    const QByteArray before = readBytes(platform::registryFile());
    // Each "dword:1" line is stored in a longer form, so text kept under a megabyte still grows
    // past what the store can read back.
    QByteArray text = "REGEDIT4\r\n\r\n[HKEY_CURRENT_USER\\Valores]\r\n";
    for (int k = 0; text.size() < 1000000; ++k)
        text += "\"" + QByteArray::number(k, 36) + "\"=dword:1\r\n";
    EXPECT_EQ(importText(text), 0);
    EXPECT_EQ(readBytes(platform::registryFile()), before);
    EXPECT_FALSE(reg.KeyExists(QStringLiteral("HKCU\\Valores")));
    // The store is set to the same file again before the read, so the read that follows checks the
    // value through the file as it now stands.
    platform::setRegistryFile(platform::registryFile());
    EXPECT_EQ(reg.ReadString(kTest, QStringLiteral("antes")), QStringLiteral("1"));
}

// A file larger than any the program exports from its store is no registry
// text file of its own: it is refused whatever it holds.
TEST_F(RegistryFileTest, AnImportFileOverOneMegabyteIsRefused)
{
    // Builds an input of exactly size bytes: the header, key and value come first, then a comment
    // line padded with 'x' before its CR LF, which accounts for the 2 subtracted.
    const auto fileOfSize = [](qint64 size) {
        QByteArray text = "REGEDIT4\r\n[HKCU\\Software\\QZqTest]\r\n\"a\"=\"1\"\r\n;";
        return text + QByteArray(size - text.size() - 2, 'x') + "\r\n";
    };
    // The limit is 1 MiB, 1048576 bytes: a file of exactly that size is imported, and one byte
    // more is refused before anything is applied.
    const qint64 limit = qint64(1) << 20;
    EXPECT_EQ(importText(fileOfSize(limit + 1)), 0);
    EXPECT_FALSE(reg.KeyExists(kTest));
    EXPECT_EQ(importText(fileOfSize(limit)), 1);
    EXPECT_EQ(reg.ReadString(kTest, QStringLiteral("a")), QStringLiteral("1"));
}

TEST_F(RegistryFileTest, AnEmptyDefaultTextLeavesTheKeyWithoutADefaultValue)
{
    reg.WriteString(kTest, QStringLiteral("@"), QStringLiteral("padrão"));
    // Importing an empty quoted default deletes the default text written before, rather than
    // storing an empty one.
    ASSERT_EQ(importText("REGEDIT4\r\n[HKCU\\Software\\QZqTest]\r\n@=\"\"\r\n"), 1);
    EXPECT_FALSE(reg.ValueExists(kTest, QString()));
}

TEST_F(RegistryFileTest, ImportRefusesAMissingFileOrAWrongFirstLineAndSurvivesAnyOtherText)
{
    reg.CreateKeyIfDoesntExists(false);
    // An import of a missing file returns 0 and still leaves the flag reading true, after it had
    // been set false.
    EXPECT_EQ(reg.ImportFromReg(path(QStringLiteral("missing.reg"))), 0);
    EXPECT_TRUE(reg.CreateKeyIfDoesntExists());
    // A folder path is not a readable file, so the import refuses it.
    EXPECT_EQ(reg.ImportFromReg(dir.path()), 0);

    // The first line must be exactly REGEDIT4 followed by CR LF. A trailing blank, a byte-order
    // mark, LF-only line ends, an empty file and another header are all refused before any key is
    // touched.
    const char *refused[] = {
        "", "REGEDIT4 \r\n[HKCU\\A]\r\n\"x\"=\"1\"\r\n", "\xEF\xBB\xBFREGEDIT4\r\n[HKCU\\A]\r\n",
        "REGEDIT4\n[HKCU\\A]\n\"x\"=\"1\"\n", "Windows Registry Editor Version 5.00\r\n[HKCU\\A]\r\n",
    };
    for (const char *text : refused) {
        EXPECT_EQ(importText(text), 0) << text;
        EXPECT_FALSE(reg.KeyExists(QStringLiteral("HKCU\\A"))) << text;
    }

    // Unterminated lines, empty key names, bad or continued hex, an empty DWORD, a very long run
    // of brackets and raw NUL bytes do not stop the import, and each text returns 1.
    const QByteArray odd[] = {
        "REGEDIT4",
        "REGEDIT4\r\n[",
        "REGEDIT4\r\n[-",
        "REGEDIT4\r\n[-]\r\n[]\r\n\"a\"=\"b\"\r\n=\r\n==\r\n\"\"=\r\n",
        "REGEDIT4\r\n[HKCU\\B\r\n\"a\"=hex:zz,,0\r\n\"b\"=hex:\\\r\n  00,01\r\n\"c\"=dword:\r\n",
        "REGEDIT4\r\n[HKCU\\C]\r\n" + QByteArray(100000, '[') + "\r\n" + QByteArray("\x00\xFF\r\n=\x00", 6),
    };
    for (const QByteArray &text : odd)
        EXPECT_EQ(importText(text), 1) << text.left(40).toStdString();
    // An unclosed key line loses its last character, so "[HKCU\B" names HKCU itself and its values
    // land at the root. The malformed hex still yields two zero bytes.
    EXPECT_EQ(reg.ReadBinary(QStringLiteral("HKCU"), QStringLiteral("a")), QStringLiteral("00 00")); // [HKCU\B lost its last character
    // An empty DWORD stores 0.
    EXPECT_EQ(reg.ReadDWORD(QStringLiteral("HKCU"), QStringLiteral("c")), 0);
}

// ------------------------------------------------------------- hex helpers

TEST(RegistryHexText, StrToBinTurnsHexPairsIntoOneCharacterPerByte)
{
    struct Case {
        QString hex;
        QString compact;
        QByteArray bytes;
    };
    // StrToBin first strips blanks from the string passed by reference, then reads two digits per
    // byte. Parsing stops at the first non-hex character, so "0G" gives 00, "G0" gives 00 and "1Z"
    // gives 01. For an odd count the number of bytes is half the length rounded to even: "ABC"
    // gives AB 0C, "ABCDE" drops the E, and "ABCDEF1" ends with 01.
    const Case cases[] = {
        {"0A FF 10", "0AFF10", QByteArray("\x0A\xFF\x10")},
        {"0a ff", "0aff", QByteArray("\x0A\xFF")},
        {"", "", QByteArray()},
        {"   ", "", QByteArray()},
        {"00", "00", QByteArray(1, '\0')},
        {"A", "A", QByteArray()},              // half of one rounds to none
        {"ABC", "ABC", QByteArray("\xAB\x0C")}, // half of three rounds up
        {"ABCDE", "ABCDE", QByteArray("\xAB\xCD")},
        {"ABCDEF1", "ABCDEF1", QByteArray("\xAB\xCD\xEF\x01")},
        {"0G G0 1Z", "0GG01Z", QByteArray("\x00\x00\x01", 3)},
        {"80 81", "8081", QByteArray("\x80\x81")},
    };
    clsRegistryAccess reg;
    for (const Case &c : cases) {
        QString hex = c.hex;
        const QString bin = reg.StrToBin(hex);
        // toAnsi turns each result character into one byte of the platform code page, so bytes are
        // compared rather than characters.
        EXPECT_EQ(platform::toAnsi(bin), c.bytes) << c.hex.toStdString();
        EXPECT_EQ(hex, c.compact);
    }
    QString euro = QStringLiteral("80");
    // A byte above 0x7F becomes the code-page character for that byte rather than the Unicode code
    // point of the same number.
    EXPECT_EQ(reg.StrToBin(euro), QStringLiteral("€"));
}

TEST(RegistryHexText, BinToStrWritesEachByteAsABlankAndTwoUpperCaseDigits)
{
    clsRegistryAccess reg;
    // BinToStr maps each character through the code page and writes a blank before each pair of
    // digits. A character outside the code page comes out as whatever byte toAnsi gives for it.
    const std::pair<QString, QString> cases[] = {
        {platform::fromAnsi(QByteArray("\x0A\xFF\x10")), " 0A FF 10"},
        {QString(), QString()},
        {kNul, " 00"},
        {QStringLiteral("€ã"), " 80 E3"},
        {QStringLiteral("\u4E2D"), " 3F"}, // outside the code page
    };
    for (const auto &[text, hex] : cases)
        EXPECT_EQ(reg.BinToStr(text), hex);
}

TEST(RegistryHexText, IsBinValidAcceptsHexDigitsAndBlanksOnly)
{
    clsRegistryAccess reg;
    // At least one hex digit is needed, so empty and all-blank input fail. Commas and a "0x"
    // prefix are rejected.
    const std::pair<const char *, bool> cases[] = {
        {"0a ff", true}, {"ABC", true}, {" 0 ", true}, {"0G", false},
        {"", false},     {"   ", false}, {"0A,FF", false}, {"0x10", false},
    };
    for (const auto &[hex, valid] : cases)
        EXPECT_EQ(reg.isBinValid(QLatin1String(hex)), valid) << hex;
}

// -------------------------------------------------------- temporary folder

class PastaTemporariaTest : public RegistryAccessTest {
protected:
    // Both the value and whether TEMP was set are saved, because an unset variable and an empty
    // one lead to different cases.
    void SetUp() override
    {
        RegistryAccessTest::SetUp();
        savedTemp = qgetenv("TEMP");
        hadTemp = qEnvironmentVariableIsSet("TEMP");
    }

    // TEMP is restored before the base TearDown runs, so a later test sees the environment it
    // started with.
    void TearDown() override
    {
        if (hadTemp)
            qputenv("TEMP", savedTemp);
        else
            qunsetenv("TEMP");
        RegistryAccessTest::TearDown();
    }

    // Writes the Cache folder value into this test's store only; PastaTemporaria reads it through
    // the registry class.
    void setCache(const QString &folder)
    {
        reg.WriteString(QStringLiteral("HKCU\\Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\Shell Folders"),
                        QStringLiteral("Cache"), folder);
    }

    QByteArray savedTemp;
    bool hadTemp = false;
};

// PastaTemporaria tries TEMP, then the registry Cache folder, then QDir::tempPath(). Each
// candidate is used only if it names an existing folder, and the result gets exactly one trailing
// slash.
TEST_F(PastaTemporariaTest, TempThenTheCacheFolderThenTheSystemsTemporaryFolderAlwaysEndingInASlash)
{
    const QString temp = path(QStringLiteral("temp"));
    const QString cache = path(QStringLiteral("cache"));
    ASSERT_TRUE(QDir().mkpath(temp));
    // QDir::tempPath() may or may not end in a slash, so one is added only when it is missing.
    const QString system = QDir::tempPath().endsWith(QLatin1Char('/')) ? QDir::tempPath()
                                                                        : QDir::tempPath() + QLatin1Char('/');
    // A plain file lets the "a file" case check that TEMP must name a folder, not merely an
    // existing path.
    writeBytes(path(QStringLiteral("file")), "x");

    struct Case {
        const char *what;
        QString tempValue; // null: unset
        QString expected;
    };
    qunsetenv("TEMP");
    EXPECT_EQ(services::PastaTemporaria(), system) << "TEMP unset, no cache";
    setCache(cache);
    // The Cache value is set, but its folder is not created until the next line, so the system
    // folder is still chosen.
    EXPECT_EQ(services::PastaTemporaria(), system) << "the cache folder does not exist";
    ASSERT_TRUE(QDir().mkpath(cache));

    // Each case with a missing, non-folder or empty TEMP falls through to the cache folder, and a
    // slash already present is not doubled.
    const Case cases[] = {
        {"TEMP unset", QString(), cache + QLatin1Char('/')},
        {"a folder", temp, temp + QLatin1Char('/')},
        {"a folder ending in /", temp + QLatin1Char('/'), temp + QLatin1Char('/')},
        {"a missing folder", path(QStringLiteral("missing")), cache + QLatin1Char('/')},
        {"a file", path(QStringLiteral("file")), cache + QLatin1Char('/')},
        {"empty", QStringLiteral(""), cache + QLatin1Char('/')},
    };
    for (const Case &c : cases) {
        if (c.tempValue.isNull())
            qunsetenv("TEMP");
        else
            qputenv("TEMP", c.tempValue.toLocal8Bit());
        EXPECT_EQ(services::PastaTemporaria(), c.expected) << c.what;
    }

    // A Cache value that already ends in a slash is returned as it is.
    setCache(cache + QLatin1Char('/'));
    qunsetenv("TEMP");
    EXPECT_EQ(services::PastaTemporaria(), cache + QLatin1Char('/'));
}

} // namespace
