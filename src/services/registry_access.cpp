/*
 * Carries out clsRegistryAccess's key and value operations on top of the platform registry calls.
 * Each key or value member first passes its text path through ParseKeyPath, which stores the root
 * handle in RootKey and the path below the root in SubKey. It then opens the key, works on it and
 * closes it before returning; most members leave the number of the last handle they used in
 * KeyHandle. Text and bytes enter and leave the store through the ANSI conversions toAnsi and
 * fromAnsi. AcessoRegistro hands out one shared instance, so every call, from any caller,
 * overwrites these members.
 */
#include "services/registry_access.h"

#include "platform/ansi.h"
#include "platform/registry.h"

#include <algorithm>
#include <array>
#include <cstring>

namespace services {

using namespace platform;

namespace {

// One root key under both of its spellings. ParseKeyPath compares only the short one, after
// renamedRoots has turned long names into short ones.
struct Root {
    const char *shortName;
    const char *longName;
    HKEY handle;
};

// Every short name is exactly four letters, and ParseKeyPath relies on that when it takes the
// first four characters of a path as its root.
const std::array<Root, 7> kRoots = {{
    {"HKCU", "HKEY_CURRENT_USER", HKEY_CURRENT_USER},
    {"HKLM", "HKEY_LOCAL_MACHINE", HKEY_LOCAL_MACHINE},
    {"HKCR", "HKEY_CLASSES_ROOT", HKEY_CLASSES_ROOT},
    {"HKUS", "HKEY_USERS", HKEY_USERS},
    {"HKPD", "HKEY_PERFORMANCE_DATA", HKEY_PERFORMANCE_DATA},
    {"HKDD", "HKEY_DYN_DATA", HKEY_DYN_DATA},
    {"HKCC", "HKEY_CURRENT_CONFIG", HKEY_CURRENT_CONFIG},
}};

// The largest text ReadString takes, its terminating zero included.
constexpr uint32_t kStringBufferSize = 1024;


// Stored text without its terminating zero.
QString textOf(const QByteArray &data)
{
    // The last byte is dropped as the terminating zero, so the stored bytes 61 62 00 give "ab";
    // empty data gives the empty text.
    return data.isEmpty() ? QString() : fromAnsi(data.constData(), data.size() - 1);
}

// Data of up to four bytes as a number, zero-extended.
bool dwordOf(const QByteArray &data, int32_t *number)
{
    // More than four bytes is no dword: false is returned and *number keeps the caller's default.
    if (data.size() > 4)
        return false;
    uint32_t n = 0;
    // Shorter data fills only the first bytes of n and the rest stay zero; on a little-endian
    // host, the bytes 2A 00 give 42.
    std::memcpy(&n, data.constData(), size_t(data.size()));
    *number = int32_t(n);
    return true;
}

} // namespace

QString trimBlanks(const QString &text)
{
    qsizetype begin = 0, end = text.size();
    // Only U+0020 counts as a blank here, so "\t a " becomes "\t a".
    while (begin < end && text[begin] == QLatin1Char(' '))
        ++begin;
    while (end > begin && text[end - 1] == QLatin1Char(' '))
        --end;
    return text.mid(begin, end - begin);
}

clsRegistryAccess::clsRegistryAccess()
{
    Class_Initialize();
}

void clsRegistryAccess::Class_Initialize()
{
    createKeyIfDoesntExists_ = true;
}

void clsRegistryAccess::CreateKeyIfDoesntExists(bool offon)
{
    createKeyIfDoesntExists_ = offon;
}

bool clsRegistryAccess::CreateKeyIfDoesntExists() const
{
    return createKeyIfDoesntExists_;
}

// No two root names overlap, and a replacement never forms a new one, so
// that one pass does what replacing one name after the other would.
QString clsRegistryAccess::renamedRoots(const QString &sPath, bool toLongNames)
{
    // Each "HK" found, in any case, is tested against the source spelling of every root. On a
    // match, the text since the last copy is copied, the target spelling is appended and the scan
    // jumps past the source name; otherwise it moves on by one character. For example,
    // "HKEY_LOCAL_MACHINE\Software" becomes "HKLM" followed by "\Software".
    QString path;
    qsizetype copied = 0;
    for (qsizetype at = sPath.indexOf(QLatin1String("HK"), 0, Qt::CaseInsensitive); at >= 0;
         at = sPath.indexOf(QLatin1String("HK"), at, Qt::CaseInsensitive)) {
        const auto rest = QStringView(sPath).mid(at);
        const auto found = std::find_if(kRoots.begin(), kRoots.end(), [&](const Root &r) {
            return rest.startsWith(QLatin1String(toLongNames ? r.shortName : r.longName), Qt::CaseInsensitive);
        });
        if (found == kRoots.end()) {
            ++at;
            continue;
        }
        path += QStringView(sPath).mid(copied, at - copied);
        path += QLatin1String(toLongNames ? found->longName : found->shortName);
        at += qsizetype(std::strlen(toLongNames ? found->shortName : found->longName));
        copied = at;
    }
    // Nothing was replaced, so the input is returned as it is.
    if (copied == 0)
        return sPath;
    path += QStringView(sPath).mid(copied);
    return path;
}

uint32_t clsRegistryAccess::ParseKeyPath(const QString &sPath, QString &sSubKey)
{
    // Long root names are first shortened, so "hkey_current_user\Control Panel" is parsed as
    // "HKCU\Control Panel". The root is then "HKCU" and the subkey is "Control Panel".
    const QString path = renamedRoots(sPath, false);
    QString rootName;
    const qsizetype slash = path.indexOf(QLatin1Char('\\'));
    // With a backslash, the root is taken to be the first four characters and the subkey
    // everything after the first backslash. Without one, the whole path is the root and the subkey
    // is empty.
    if (slash >= 0) {
        rootName = path.left(4).toUpper();
        sSubKey = path.mid(slash + 1);
    } else {
        rootName = path.toUpper();
        sSubKey.clear();
    }
    for (const Root &r : kRoots)
        if (rootName == QLatin1String(r.shortName))
            return r.handle;
    // An unknown root gives the handle 0, which the registry calls that follow receive as their
    // root.
    return 0;
}

int32_t clsRegistryAccess::CreateKey(const QString &sPath)
{
    RootKey = ParseKeyPath(sPath, SubKey);
    if (regCreateKey(RootKey, SubKey, &KeyHandle) != ERROR_SUCCESS)
        return 0;
    // The handle is closed before its number is returned, so the result serves only as a success
    // marker and no longer refers to an open key.
    regCloseKey(KeyHandle);
    return int32_t(KeyHandle);
}

int32_t clsRegistryAccess::KillKey(const QString &sPath)
{
    RootKey = ParseKeyPath(sPath, SubKey);
    if (regOpenKeyEx(RootKey, SubKey, KEY_ALL_ACCESS, &KeyHandle) != ERROR_SUCCESS)
        return 0;
    regDeleteKey(KeyHandle, QString());
    regCloseKey(KeyHandle);
    return int32_t(KeyHandle);
}

bool clsRegistryAccess::KeyExists(const QString &sPath)
{
    RootKey = ParseKeyPath(sPath, SubKey);
    // Existence is tested by opening the key with full access, so a key that refuses that access
    // also gives false.
    if (regOpenKeyEx(RootKey, SubKey, KEY_ALL_ACCESS, &KeyHandle) != ERROR_SUCCESS)
        return false;
    regCloseKey(KeyHandle);
    return true;
}

int32_t clsRegistryAccess::EnumKeys(const QString &sPath, std::vector<QString> &Key)
{
    // The list is emptied before the key is opened, so it is also empty when -1 is returned.
    Key.clear();
    RootKey = ParseKeyPath(sPath, SubKey);
    if (regOpenKey(RootKey, SubKey, &KeyHandle) != ERROR_SUCCESS)
        return -1;
    QString name;
    // A step that fails for any other reason than the end of the list ends
    // it too: the key went away meanwhile.
    for (uint32_t index = 0; regEnumKeyEx(KeyHandle, index, &name) == ERROR_SUCCESS; ++index)
        Key.push_back(name);
    regCloseKey(KeyHandle);
    return int32_t(Key.size());
}

bool clsRegistryAccess::HaveSubkey(const QString &sPath)
{
    RootKey = ParseKeyPath(sPath, SubKey);
    if (regOpenKey(RootKey, SubKey, &KeyHandle) != ERROR_SUCCESS)
        return false;
    QString name;
    // Asking for the entry at index 0 is enough to tell whether the key has any subkey.
    const bool has = regEnumKeyEx(KeyHandle, 0, &name) == ERROR_SUCCESS;
    regCloseKey(KeyHandle);
    return has;
}

int32_t clsRegistryAccess::writeStringAt(uint32_t root, const QString &subKey, const QString &name,
                                         const QString &value)
{
    // This first step only makes sure the key exists: it is opened with full access or else
    // created. The key is then reopened with write access alone for the value itself.
    if (regOpenKeyEx(root, subKey, KEY_ALL_ACCESS, &KeyHandle) == ERROR_SUCCESS) {
        regCloseKey(KeyHandle);
    } else {
        if (regCreateKey(root, subKey, &KeyHandle) != ERROR_SUCCESS)
            return 0;
        regCloseKey(KeyHandle);
    }
    if (regOpenKeyEx(root, subKey, KEY_WRITE, &KeyHandle) != ERROR_SUCCESS)
        return 0;
    // The name "@" is turned into the empty value name, the key's default value.
    const QString valueName = name == QLatin1String("@") ? QString() : name;
    // The text is stored as ANSI bytes with a zero appended, which readStringAt removes again
    // through textOf: "ab" is stored as 61 62 00.
    const int32_t rc = regSetValueEx(KeyHandle, valueName, REG_SZ, toAnsi(value) + '\0');
    regCloseKey(KeyHandle);
    return rc == ERROR_SUCCESS ? int32_t(KeyHandle) : 0;
}

int32_t clsRegistryAccess::WriteString(const QString &sPath, const QString &sName,
                                       const QString &sValue, bool hkcu)
{
    RootKey = ParseKeyPath(sPath, SubKey);
    const int32_t result = writeStringAt(RootKey, SubKey, sName, sValue);
    // The fallback applies only when the write under HKLM failed, and RootKey is left at HKCU
    // afterwards.
    if (result == 0 && hkcu && RootKey == HKEY_LOCAL_MACHINE) {
        RootKey = HKEY_CURRENT_USER;
        return writeStringAt(RootKey, SubKey, sName, sValue);
    }
    return result;
}

bool clsRegistryAccess::readStringAt(uint32_t root, const QString &subKey, const QString &name,
                                     uint32_t access, QString *text)
{
    if (regOpenKeyEx(root, subKey, access, &KeyHandle) != ERROR_SUCCESS)
        return false;
    QByteArray buffer(kStringBufferSize, '\0');
    // The size goes in as the buffer's capacity and comes back as the number of bytes the value
    // holds, which is all that buffer.left keeps.
    uint32_t size = kStringBufferSize;
    const int32_t rc = regQueryValueEx(KeyHandle, name, nullptr, buffer.data(), &size);
    regCloseKey(KeyHandle);
    if (rc != ERROR_SUCCESS)
        return false;
    *text = textOf(buffer.left(size));
    return true;
}

QString clsRegistryAccess::ReadString(const QString &sPath, const QString &sName,
                                      const QString &sDefault, bool hkcu, bool AllAcess)
{
    const uint32_t access = AllAcess ? KEY_ALL_ACCESS : KEY_READ;
    RootKey = ParseKeyPath(sPath, SubKey);
    QString text;
    if (readStringAt(RootKey, SubKey, sName, access, &text))
        return text;
    // The HKCU retry applies only to paths under HKLM and only after the read there failed.
    if (hkcu && RootKey == HKEY_LOCAL_MACHINE) {
        RootKey = HKEY_CURRENT_USER;
        if (readStringAt(RootKey, SubKey, sName, access, &text))
            return text;
    }
    return sDefault;
}

int32_t clsRegistryAccess::WriteDWORD(const QString &sPath, const QString &sName, int32_t lValue)
{
    if (!KeyExists(sPath)) {
        // When the key is missing and creation is off, nothing is written. The result of CreateKey
        // is not checked; if it fails, the open below fails and gives 0.
        if (!createKeyIfDoesntExists_)
            return 0;
        CreateKey(sPath);
    }
    RootKey = ParseKeyPath(sPath, SubKey);
    if (regOpenKeyEx(RootKey, SubKey, KEY_WRITE, &KeyHandle) != ERROR_SUCCESS)
        return 0;
    // The bits of lValue are kept as they are, so -1 is stored as FF FF FF FF.
    const auto n = uint32_t(lValue);
    const int32_t rc = regSetValueEx(KeyHandle, sName, REG_DWORD,
                                  QByteArray(reinterpret_cast<const char *>(&n), 4));
    regCloseKey(KeyHandle);
    return rc == ERROR_SUCCESS ? int32_t(KeyHandle) : 0;
}

int32_t clsRegistryAccess::ReadDWORD(const QString &sPath, const QString &sName, int32_t lDefault)
{
    RootKey = ParseKeyPath(sPath, SubKey);
    if (regOpenKeyEx(RootKey, SubKey, KEY_READ, &KeyHandle) != ERROR_SUCCESS)
        return lDefault;
    // The buffer is zeroed first, so shorter data reads as zero-extended. When the query does not
    // succeed, lDefault is kept.
    char buffer[4] = {0, 0, 0, 0};
    uint32_t size = sizeof buffer;
    const int32_t rc = regQueryValueEx(KeyHandle, sName, nullptr, buffer, &size);
    regCloseKey(KeyHandle);
    int32_t number = lDefault;
    if (rc == ERROR_SUCCESS)
        dwordOf(QByteArray(buffer, 4), &number);
    return number;
}

int32_t clsRegistryAccess::WriteBinary(const QString &sPath, const QString &sName, const QString &sValue)
{
    if (!KeyExists(sPath)) {
        if (!createKeyIfDoesntExists_)
            return 0;
        CreateKey(sPath);
    }
    RootKey = ParseKeyPath(sPath, SubKey);
    // StrToBin strips the blanks from its argument in place, so it works on a copy and sValue
    // stays as given: "0A FF" becomes the two bytes 0A FF.
    QString hex = sValue;
    const QByteArray bytes = toAnsi(StrToBin(hex));
    if (regOpenKeyEx(RootKey, SubKey, KEY_WRITE, &KeyHandle) != ERROR_SUCCESS)
        return 0;
    const int32_t rc = regSetValueEx(KeyHandle, sName, REG_BINARY, bytes);
    regCloseKey(KeyHandle);
    return rc == ERROR_SUCCESS ? int32_t(KeyHandle) : 0;
}

QString clsRegistryAccess::ReadBinary(const QString &sPath, const QString &sName, const QString &sDefault)
{
    RootKey = ParseKeyPath(sPath, SubKey);
    if (regOpenKeyEx(RootKey, SubKey, KEY_READ, &KeyHandle) != ERROR_SUCCESS)
        return sDefault;
    uint32_t size = 0;
    // The first query, without a buffer, only asks for the size; a size of 0 skips the second
    // query and gives the empty text.
    int32_t rc = regQueryValueEx(KeyHandle, sName, nullptr, nullptr, &size);
    QByteArray bytes(qsizetype(size), '\0');
    if (rc == ERROR_SUCCESS && size > 0)
        rc = regQueryValueEx(KeyHandle, sName, nullptr, bytes.data(), &size);
    regCloseKey(KeyHandle);
    if (rc != ERROR_SUCCESS)
        return sDefault;
    // BinToStr puts a blank before each pair, and trimBlanks removes the leading one: the bytes 0A
    // FF give "0A FF".
    return trimBlanks(BinToStr(fromAnsi(bytes.left(size))));
}

int32_t clsRegistryAccess::KillValue(const QString &sPath, const QString &sName)
{
    RootKey = ParseKeyPath(sPath, SubKey);
    if (regOpenKeyEx(RootKey, SubKey, KEY_ALL_ACCESS, &KeyHandle) != ERROR_SUCCESS)
        return 0;
    // The deletion's own result is not checked, so the handle number is returned once the key has
    // opened.
    regDeleteValue(KeyHandle, sName);
    regCloseKey(KeyHandle);
    return int32_t(KeyHandle);
}

bool clsRegistryAccess::ValueExists(const QString &sPath, const QString &sName)
{
    RootKey = ParseKeyPath(sPath, SubKey);
    if (regOpenKeyEx(RootKey, SubKey, KEY_READ, &KeyHandle) != ERROR_SUCCESS)
        return false;
    uint32_t size = 0;
    // A query for the size alone is enough to tell whether the value exists.
    const int32_t rc = regQueryValueEx(KeyHandle, sName, nullptr, nullptr, &size);
    regCloseKey(KeyHandle);
    return rc == ERROR_SUCCESS;
}

int32_t clsRegistryAccess::EnumValues(const QString &sPath, std::vector<QString> &sName,
                                      std::vector<QVariant> &sValue, int32_t OnlyType)
{
    RootKey = ParseKeyPath(sPath, SubKey);
    HKEY listed = 0;
    if (regOpenKey(RootKey, SubKey, &listed) != ERROR_SUCCESS)
        return -1;
    sName.clear();
    sValue.clear();
    QString name;
    uint32_t type = 0;
    QByteArray data;
    for (uint32_t index = 0; regEnumValue(listed, index, &name, &type, &data) == ERROR_SUCCESS;
         ++index) {
        // Values of other types are neither listed nor counted.
        if (OnlyType != -1 && type != uint32_t(OnlyType))
            continue;
        sName.push_back(trimBlanks(name));
        // Every value is taken from the listing itself, so that a long text
        // is listed whole and a name with outer blanks lists its own value.
        switch (type) {
        case REG_BINARY:
            // Empty binary data gives the empty text rather than a lone blank.
            sValue.emplace_back(data.isEmpty() ? QString() : trimBlanks(BinToStr(fromAnsi(data))));
            break;
        case REG_DWORD: {
            int32_t number = 0;
            // Dword data longer than four bytes leaves the number at 0.
            dwordOf(data, &number);
            sValue.emplace_back(number);
            break;
        }
        case REG_SZ:
            sValue.emplace_back(textOf(data));
            break;
        default:
            // A value of any other type gets an empty QVariant, so the name list and the value
            // list stay the same length and in step.
            sValue.emplace_back();
        }
    }
    regCloseKey(listed);
    return int32_t(sName.size());
}

clsRegistryAccess &AcessoRegistro()
{
    // Built on the first call and shared from then on. Its creation flag is set back to true for
    // all callers whenever ImportFromReg runs.
    static clsRegistryAccess instance;
    return instance;
}

} // namespace services
