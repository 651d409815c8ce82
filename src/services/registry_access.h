#pragma once
// Registry access through one text path per key: the root's short or long
// name, "\", and the path below the root (HKCU\Control Panel\Desktop).  No
// member raises an error or keeps a key open: writers and deleters return the
// value of the handle they used (nonzero) or 0, listings the number of
// entries or -1, tests true or false, readers the value or their default.
//
// Hex text: a byte is two upper-case hex digits, bytes are separated by
// single blanks (0A FF 10).  "Binary" text holds one character per byte, the
// character whose Windows-1252 code is that byte.
//
// Registry text files start with the line "REGEDIT4" and hold one block per
// key: "[path]", then "@=" with the default text, "name"="text",
// "name"=hex:0a,ff and "name"=dword:0000002A lines, and an empty line.  They
// are Windows-1252 with CR LF line ends; nothing in them is escaped.

#include <QString>
#include <QVariant>

#include <cstdint>
#include <vector>

namespace platform {
class TextBox;
}

namespace services {

class clsRegistryAccess {
public:
    clsRegistryAccess();

    // Whether WriteDWORD and WriteBinary create a missing key; true at first.
    void CreateKeyIfDoesntExists(bool offon);
    bool CreateKeyIfDoesntExists() const;

    int32_t CreateKey(const QString &sPath);
    // Deletes a key that has no subkeys; nonzero once the key opened, even
    // when the deletion was refused.
    int32_t KillKey(const QString &sPath);
    bool KeyExists(const QString &sPath);
    int32_t EnumKeys(const QString &sPath, std::vector<QString> &Key);
    bool HaveSubkey(const QString &sPath);

    // Stores a REG_SZ value, creating the key when missing; "@" names the
    // default value.  With hkcu, a failure under HKLM is retried under HKCU.
    int32_t WriteString(const QString &sPath, const QString &sName, const QString &sValue,
                        bool hkcu = false);
    // The value's bytes as text, without the last one (the terminating zero),
    // whatever its type; sDefault when it cannot be read or holds more than
    // 1024 bytes.  The default of one NUL tells "no value" from "".
    QString ReadString(const QString &sPath, const QString &sName,
                       const QString &sDefault = QString(QChar(0)), bool hkcu = false,
                       bool AllAcess = false);
    int32_t WriteDWORD(const QString &sPath, const QString &sName, int32_t lValue);
    // Data of up to four bytes, zero-extended; lDefault otherwise.
    int32_t ReadDWORD(const QString &sPath, const QString &sName, int32_t lDefault = -1);
    int32_t WriteBinary(const QString &sPath, const QString &sName, const QString &sValue);
    // The value's bytes as hex text.
    QString ReadBinary(const QString &sPath, const QString &sName, const QString &sDefault = QString());
    int32_t KillValue(const QString &sPath, const QString &sName);
    bool ValueExists(const QString &sPath, const QString &sName);
    // Lists the values (only those of type OnlyType unless it is -1): names,
    // and texts (REG_SZ), numbers (REG_DWORD) or hex text (REG_BINARY).  On -1
    // the lists keep what they held.
    int32_t EnumValues(const QString &sPath, std::vector<QString> &sName,
                       std::vector<QVariant> &sValue, int32_t OnlyType = -1);

    // Writes the key (and its subkeys) to a new registry text file: 1 done,
    // 0 not done.  An existing file is never replaced, and a failed export
    // leaves no file.  Output, when given, shows each key as it is written.
    int32_t ExportToReg(const QString &sPath, const QString &sRegFile, bool IncludeSubkeys = true,
                        platform::TextBox *Output = nullptr);
    // Applies a registry text file: 1 done; 0 when the file is missing, over
    // 1 MB or does not start with "REGEDIT4", when a value cannot be read (a
    // dword wider than 32 bits: what came before it stays), or when the
    // store cannot be written (then nothing changes).  A missing key is
    // created by the first value written into it, not by its key line.
    int32_t ImportFromReg(const QString &sRegFile);

    // Hex text to one character per byte; sBin is left without blanks.
    QString StrToBin(QString &sBin);
    // One character per byte to hex text, each pair after a blank.
    QString BinToStr(const QString &sStr);
    bool isBinValid(const QString &sBin);

private:
    void Class_Initialize();
    // The path with every long root name replaced by its short name, or
    // every short one by its long one, wherever it stands, ignoring case.
    static QString renamedRoots(const QString &sPath, bool toLongNames);
    uint32_t ParseKeyPath(const QString &sPath, QString &sSubKey);
    // Appends the block of one key, and of its subkeys, to the file's text.
    bool ExportKey(const QString &sPath, QString &sRegFile, bool IncludeSubkeys,
                   platform::TextBox *Output);
    int32_t writeStringAt(uint32_t root, const QString &subKey, const QString &name,
                          const QString &value);
    bool readStringAt(uint32_t root, const QString &subKey, const QString &name,
                      uint32_t access, QString *text);

    uint32_t RootKey = 0;
    uint32_t KeyHandle = 0;
    QString SubKey;
    bool createKeyIfDoesntExists_ = true;
};

// The shared instance, created on first use.
clsRegistryAccess &AcessoRegistro();

// A text without the blanks around it; tabs and other spaces stay.
QString trimBlanks(const QString &text);

} // namespace services
