#pragma once
// A registry of keys and typed values with the behaviour of the Windows
// registry's ANSI functions, kept in one file per user:
// $XDG_CONFIG_HOME/QuelvaroZq/registry.dat (default $HOME/.config/...).
//
// - Seven predefined roots, 0x80000000 to 0x80000006, each its own tree; they
//   are always open and need no closing.  Every other handle comes from
//   opening or creating a key and stays valid until regCloseKey.
// - Key and value names match ignoring letter case and keep the spelling they
//   were created with.  Names and texts pass through the Windows-1252 code
//   page and end at the first NUL, as C strings do.  A sub path is a list of
//   key names separated by "\"; "" names the key itself.
// - Subkeys are listed in alphabetical order ignoring case, values in the
//   order they were first set.
// - A key that still has subkeys cannot be deleted, nor can a root.
// - Handles carry the access they were opened with: reading values needs
//   KEY_QUERY_VALUE, listing subkeys KEY_ENUMERATE_SUB_KEYS, storing and
//   deleting values KEY_SET_VALUE, creating subkeys KEY_CREATE_SUB_KEY and
//   deleting the key itself DELETE.
//
// The file is read once and kept in memory; it is read again when it changed
// on disk.  Every change replaces the whole file in one step: a new file,
// ".registry.dat.<process id>.tmp", written and flushed to the disk, then
// renamed over the old one.  When the new file cannot be written (the disk is
// full, say), or would be too large to be read back, the change is refused and
// nothing changes.  The first time a process reads or writes the file, it
// removes the temporary files beside it that writers killed while they wrote
// left behind.  A file larger than 1 MB, or anything but a regular file,
// counts as damaged.  A missing or damaged file reads as an empty registry; a
// damaged one is kept beside the new one as "registry.dat.damaged"
// when the registry is next written.  Whatever the file holds, the registry
// always has what Windows has and the program reads: under
// HKEY_CURRENT_USER\Control Panel\Desktop\WindowMetrics the REG_DWORD
// "AppliedDPI", 96 unless the file holds another value.

#include <QByteArray>
#include <QString>

#include <cstdint>

namespace platform {

using HKEY = uint32_t;

constexpr HKEY HKEY_CLASSES_ROOT = 0x80000000;
constexpr HKEY HKEY_CURRENT_USER = 0x80000001;
constexpr HKEY HKEY_LOCAL_MACHINE = 0x80000002;
constexpr HKEY HKEY_USERS = 0x80000003;
constexpr HKEY HKEY_PERFORMANCE_DATA = 0x80000004;
constexpr HKEY HKEY_CURRENT_CONFIG = 0x80000005;
constexpr HKEY HKEY_DYN_DATA = 0x80000006;

constexpr uint32_t REG_NONE = 0;
constexpr uint32_t REG_SZ = 1;
constexpr uint32_t REG_BINARY = 3;
constexpr uint32_t REG_DWORD = 4;

constexpr uint32_t KEY_QUERY_VALUE = 0x0001;
constexpr uint32_t KEY_SET_VALUE = 0x0002;
constexpr uint32_t KEY_CREATE_SUB_KEY = 0x0004;
constexpr uint32_t KEY_ENUMERATE_SUB_KEYS = 0x0008;
constexpr uint32_t DELETE = 0x00010000;
constexpr uint32_t KEY_READ = 0x20019;
constexpr uint32_t KEY_WRITE = 0x20006;
constexpr uint32_t KEY_ALL_ACCESS = 0xF003F;

constexpr int32_t ERROR_SUCCESS = 0;
constexpr int32_t ERROR_FILE_NOT_FOUND = 2;
constexpr int32_t ERROR_ACCESS_DENIED = 5;
constexpr int32_t ERROR_INVALID_HANDLE = 6;
constexpr int32_t ERROR_WRITE_FAULT = 29;
constexpr int32_t ERROR_INVALID_PARAMETER = 87;
constexpr int32_t ERROR_BAD_PATHNAME = 161;
constexpr int32_t ERROR_MORE_DATA = 234;
constexpr int32_t ERROR_NO_MORE_ITEMS = 259;
constexpr int32_t ERROR_KEY_DELETED = 1018;

// Longest key name, and deepest key below a root.
constexpr int MaxKeyNameLength = 255;
constexpr int MaxKeyDepth = 512;

// Every function returns ERROR_SUCCESS or an error code, and writes its
// results only on success.

// Opens subKey below key with the given access.  An empty subKey opens key
// itself (a root stays the root handle).  ERROR_FILE_NOT_FOUND when missing.
int32_t regOpenKeyEx(HKEY key, const QString &subKey, uint32_t access, HKEY *result);
// Opens subKey below key with full access.
int32_t regOpenKey(HKEY key, const QString &subKey, HKEY *result);
// Opens subKey below key with full access, creating it and every missing key
// on the way first.
int32_t regCreateKey(HKEY key, const QString &subKey, HKEY *result);
int32_t regCloseKey(HKEY key);
// Deletes subKey below key ("" deletes key itself); ERROR_ACCESS_DENIED when
// it has subkeys or is a root.
int32_t regDeleteKey(HKEY key, const QString &subKey);
int32_t regDeleteValue(HKEY key, const QString &name);
// Stores a value of any type; "" is the key's unnamed default value.
int32_t regSetValueEx(HKEY key, const QString &name, uint32_t type, const QByteArray &data);
// Reads a value into data, which holds *size bytes.  Without data only the
// size is returned.  When the value is larger than *size, ERROR_MORE_DATA
// with the size needed in *size.  type may be null.
int32_t regQueryValueEx(HKEY key, const QString &name, uint32_t *type, char *data, uint32_t *size);
// The subkey at index; ERROR_NO_MORE_ITEMS past the last one.
int32_t regEnumKeyEx(HKEY key, uint32_t index, QString *name);
// The value at index, whole; ERROR_NO_MORE_ITEMS past the last one.  Any of
// the outputs may be null.
int32_t regEnumValue(HKEY key, uint32_t index, QString *name, uint32_t *type, QByteArray *data);

// While a batch lives, the calls work on the registry as it was when the
// batch began (the file is not looked at again), and changes are kept in
// memory until the batch ends, when all that is pending reaches the file in
// one write, so that many calls in a row neither read nor rewrite the file
// each.  A batch holds for the whole process, and batches may nest: the end
// of each one writes what is pending then.  Each change reports success as
// usual; when the file then cannot be written, every pending change is
// undone, and each batch that was running then reports it when it ends.
class RegistryBatch {
public:
    RegistryBatch();
    ~RegistryBatch();
    RegistryBatch(const RegistryBatch &) = delete;
    RegistryBatch &operator=(const RegistryBatch &) = delete;

    // Ends the batch now; false when changes made while it ran could not be
    // written and were undone.
    bool commit();

private:
    bool ended_ = false;
    bool written_ = false;
    uint64_t undoneBefore_ = 0;
};

// While a snapshot lives, the calls do not look at the file again: they see
// the registry as it was when the snapshot began, with the changes made
// since.  Nothing is deferred: each change is written, or refused, at once.
class RegistrySnapshot {
public:
    RegistrySnapshot();
    ~RegistrySnapshot();
    RegistrySnapshot(const RegistrySnapshot &) = delete;
    RegistrySnapshot &operator=(const RegistrySnapshot &) = delete;
};

// The file of the registry.  Test seam: setRegistryFile points the registry
// at another file (an empty path restores the default) and drops what was
// read before.
QString registryFile();
void setRegistryFile(const QString &path);

// How many handles are open and not yet closed.
int registryOpenHandles();

// The value of one hexadecimal digit of either case; -1 for any other
// character.
int hexDigit(char16_t c);

} // namespace platform
