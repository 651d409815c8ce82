// Registry text files ("REGEDIT4") and the hex text of byte values.

#include "services/registry_access.h"

#include "platform/ansi.h"
#include "platform/controls.h"
#include "platform/registry.h"
#include "platform/services.h"

#include <QFile>
#include <QFileInfo>
#include <QStringList>
#include <QTemporaryFile>

#include <functional>

#include <sys/stat.h>
#include <unistd.h>

namespace services {

using namespace platform;

namespace {

const QString kCrLf = QStringLiteral("\r\n");

// Larger files are not registry text files the program could have written
// from its store; reading and applying one this size takes well under a
// second.
constexpr qint64 kMaxImportSize = qint64(1) << 20;

QString hexByte(unsigned char b)
{
    return QString::number(b, 16).toUpper().rightJustified(2, QLatin1Char('0'));
}

QString quoted(const QString &text)
{
    return QLatin1Char('"') + text + QLatin1Char('"');
}

// A key line: outer blanks cut, then every double quote removed.
QString cleanedKeyLine(const QString &line)
{
    return trimBlanks(line).remove(QLatin1Char('"'));
}

// A value line: every double quote removed, then outer blanks cut.
QString cleanedValueLine(const QString &line)
{
    return trimBlanks(QString(line).remove(QLatin1Char('"')));
}

// The hex digits of "dword:" data up to the first other character, blanks
// skipped; false when the number does not fit in 32 bits.
bool dwordData(const QString &digits, int32_t *number)
{
    quint64 n = 0;
    for (QChar c : digits) {
        if (c == QLatin1Char(' ') || c == QLatin1Char('\t'))
            continue;
        const int d = hexDigit(c.unicode());
        if (d < 0)
            break;
        n = n * 16 + quint64(d);
        if (n > 0xFFFFFFFFu)
            return false;
    }
    *number = int32_t(uint32_t(n));
    return true;
}

// Writes bytes to a new file at path in one step: the file appears whole or
// not at all, and a file already there is never replaced.
bool writeNewFile(const QString &path, const QByteArray &bytes)
{
    const QFileInfo info(path);
    QTemporaryFile temp(info.absolutePath() + QStringLiteral("/.") + info.fileName()
                        + QStringLiteral(".XXXXXX"));
    if (!temp.open())
        return false;
    const mode_t mask = ::umask(0);
    ::umask(mask);
    bool ok = temp.write(bytes) == bytes.size() && temp.flush()
              && ::fchmod(temp.handle(), 0666 & ~mask) == 0 && ::fsync(temp.handle()) == 0;
    temp.close();
    ok = ok && QFile::rename(temp.fileName(), path);
    if (ok)
        temp.setAutoRemove(false);
    return ok;
}

} // namespace

int32_t clsRegistryAccess::ExportToReg(const QString &sPath, const QString &sRegFile,
                                       bool IncludeSubkeys, platform::TextBox *Output)
{
    const QFileInfo target(sRegFile);
    if (sRegFile.isEmpty() || target.exists() || target.isSymLink())
        return 0;
    QString text = QStringLiteral("REGEDIT4") + kCrLf + kCrLf;
    {
        // The store is not read again for each key; writes made meanwhile
        // (by event handlers) still reach it at once.
        RegistrySnapshot snapshot;
        if (!ExportKey(sPath, text, IncludeSubkeys, Output))
            return 0;
    }
    return writeNewFile(sRegFile, toAnsi(text)) ? 1 : 0;
}

bool clsRegistryAccess::ExportKey(const QString &sPath, QString &sRegFile, bool IncludeSubkeys,
                                  platform::TextBox *Output)
{
    const QString path = renamedRoots(sPath, true);

    if (Output) {
        doEvents();
        Output->setText(path);
    }

    // A line break inside a name or text would split its line, and the rest
    // would be read back as lines of their own (a "[-...]" line deletes a
    // key): such keys are not exported at all.
    const auto breaksLine = [](const QString &s) { return s.contains(kCrLf); };
    if (breaksLine(path))
        return false;

    QString block = QLatin1Char('[') + path + QLatin1Char(']') + kCrLf;

    // The default value is written as text only when it is one; its bytes
    // otherwise follow on their own "hex:" or "dword:" line.
    HKEY key = 0;
    RootKey = ParseKeyPath(path, SubKey);
    if (regOpenKeyEx(RootKey, SubKey, KEY_READ, &key) == ERROR_SUCCESS) {
        uint32_t type = 0, size = 0;
        if (regQueryValueEx(key, QString(), &type, nullptr, &size) == ERROR_SUCCESS && type == REG_SZ) {
            QByteArray data(qsizetype(size), '\0');
            if (regQueryValueEx(key, QString(), nullptr, data.data(), &size) == ERROR_SUCCESS) {
                const QString value = size ? fromAnsi(data.constData(), qsizetype(size) - 1) : QString();
                if (breaksLine(value)) {
                    regCloseKey(key);
                    return false;
                }
                block += QStringLiteral("@=") + quoted(value) + kCrLf;
            }
        }
        regCloseKey(key);
    }

    // One line for each value of a type: its name, quoted, and its data as
    // dataText writes it.  The unnamed text went on the "@=" line.
    const auto addValues = [&](uint32_t type, const std::function<QString(const QVariant &)> &dataText) {
        std::vector<QString> names;
        std::vector<QVariant> values;
        EnumValues(path, names, values, int32_t(type));
        for (std::size_t i = 0; i < names.size(); ++i) {
            if (type == REG_SZ && names[i].isEmpty())
                continue;
            const QString data = dataText(values[i]);
            if (breaksLine(names[i]) || breaksLine(data))
                return false;
            block += quoted(names[i]) + QLatin1Char('=') + data + kCrLf;
        }
        return true;
    };
    const bool written =
        addValues(REG_SZ, [](const QVariant &v) { return quoted(v.toString()); })
        && addValues(REG_BINARY,
                     [](const QVariant &v) {
                         return QStringLiteral("hex:") + v.toString().replace(QLatin1Char(' '), QLatin1Char(','));
                     })
        && addValues(REG_DWORD, [](const QVariant &v) {
               return QStringLiteral("dword:")
                      + QString::number(uint32_t(v.toInt()), 16).toUpper().rightJustified(8, QLatin1Char('0'));
           });
    if (!written)
        return false;
    sRegFile += block + kCrLf;

    if (IncludeSubkeys) {
        std::vector<QString> subkeys;
        EnumKeys(path, subkeys);
        for (const QString &name : subkeys)
            if (!ExportKey(path + QLatin1Char('\\') + name, sRegFile, IncludeSubkeys, Output))
                return false;
    }
    return true;
}

int32_t clsRegistryAccess::ImportFromReg(const QString &sRegFile)
{
    createKeyIfDoesntExists_ = true;
    QFile file(sRegFile);
    if (!QFileInfo(sRegFile).isFile() || file.size() > kMaxImportSize || !file.open(QIODevice::ReadOnly))
        return 0;
    const QByteArray bytes = file.read(kMaxImportSize + 1);
    if (bytes.size() > kMaxImportSize)
        return 0;
    const QStringList lines = fromAnsi(bytes).split(kCrLf);
    if (lines.first().compare(QLatin1String("REGEDIT4"), Qt::CaseInsensitive) != 0)
        return 0;

    // The store is written once, at the end; a value that cannot be read ends
    // the import there, and what was applied before it stays.
    RegistryBatch batch;
    bool complete = true;
    const auto isKeyLine = [](const QString &line) { return cleanedKeyLine(line).startsWith(QLatin1Char('[')); };
    qsizetype i = 1;
    while (complete && i < lines.size()) {
        const QString keyLine = cleanedKeyLine(lines[i]);
        if (!keyLine.startsWith(QLatin1Char('['))) {
            ++i;
            continue;
        }
        if (keyLine.startsWith(QLatin1String("[-"))) {
            KillKey(keyLine.mid(2, qMax<qsizetype>(0, keyLine.size() - 3)));
            ++i;
            continue;
        }
        // The key comes into being through the writes of its values: a key
        // line alone creates nothing.
        const QString path = keyLine.mid(1, qMax<qsizetype>(0, keyLine.size() - 2));
        qsizetype j = i + 1;
        for (; complete && j < lines.size() && !isKeyLine(lines[j]); ++j) {
            const QString line = cleanedValueLine(lines[j]);
            if (line.isEmpty() || line.startsWith(QLatin1Char(';')) || !line.contains(QLatin1Char('=')))
                continue;
            const QStringList parts = line.split(QLatin1Char('='));
            const QString &name = parts[0];
            const QString &data = parts[1];
            if (trimBlanks(data) == QLatin1String("-")) {
                KillValue(path, name);
            } else if (data.startsWith(QLatin1String("hex:"), Qt::CaseInsensitive)) {
                WriteBinary(path, name, data.mid(4).replace(QLatin1Char(','), QLatin1Char(' ')));
            } else if (data.startsWith(QLatin1String("dword:"), Qt::CaseInsensitive)) {
                int32_t number = 0;
                complete = dwordData(data.mid(6), &number);
                if (complete)
                    WriteDWORD(path, name, number);
            } else {
                WriteString(path, name, data, false);
                if (data.isEmpty() && name == QLatin1String("@"))
                    KillValue(path, QString());
            }
        }
        i = j;
    }
    return batch.commit() && complete ? 1 : 0;
}

QString clsRegistryAccess::StrToBin(QString &sBin)
{
    sBin.remove(QLatin1Char(' '));
    const qsizetype length = sBin.size();
    // Half the length, rounded to the nearest whole number, halves to even.
    qsizetype pieces = length / 2;
    if (length % 2 && pieces % 2)
        ++pieces;
    QByteArray bytes;
    bytes.reserve(pieces);
    for (qsizetype k = 0; k < pieces; ++k) {
        int n = 0;
        for (QChar c : QStringView(sBin).mid(2 * k, 2)) {
            const int d = hexDigit(c.unicode());
            if (d < 0)
                break;
            n = n * 16 + d;
        }
        bytes.append(char(n));
    }
    return fromAnsi(bytes);
}

QString clsRegistryAccess::BinToStr(const QString &sStr)
{
    QString hex;
    hex.reserve(sStr.size() * 3);
    for (char b : toAnsi(sStr))
        hex += QLatin1Char(' ') + hexByte(static_cast<unsigned char>(b));
    return hex;
}

bool clsRegistryAccess::isBinValid(const QString &sBin)
{
    const QString text = sBin.toUpper().remove(QLatin1Char(' '));
    if (text.isEmpty())
        return false;
    for (QChar c : text)
        if (!QStringLiteral("0123456789ABCDEF ").contains(c))
            return false;
    return true;
}

} // namespace services
