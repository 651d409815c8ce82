// Times of the registry store and of the registry text files on large
// files: reading a "registry.dat" of 20,000 keys (nearly 1 MB) and one of the
// largest size the store reads, one change written back, listing 20,000
// subkeys, and exporting, importing and deleting them.  Goal: each step under one
// second (the store is read whole at the first registry call).

#include "platform/registry.h"
#include "services/registry_access.h"

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>

#include <chrono>
#include <cstdio>
#include <functional>
#include <vector>

namespace {

double millisecondsOf(const std::function<void()> &step)
{
    const auto start = std::chrono::steady_clock::now();
    step();
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

void writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
}

// A store of keys below HKCU\Software, each holding one text value, with
// the keys in the order given.
QByteArray storeOf(const std::vector<int> &keys)
{
    QByteArray bytes = "QUELVAROZQ REGISTRY 1\r\n";
    for (int k : keys)
        bytes += "[HKEY_CURRENT_USER\\Software\\Chave" + QByteArray::number(k) + "]\r\n\"v\"=\"x\"\r\n";
    return bytes + "END\r\n";
}

void report(const char *what, double ms)
{
    std::printf("%-58s %9.1f ms%s\n", what, ms, ms < 1000 ? "" : "  (over the goal)");
}

// A step measured on a store the program could not write or read back
// would measure nothing.
void checked(const char *what, bool succeeded)
{
    if (!succeeded)
        std::printf("%s FAILED: the measure above is not valid\n", what);
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    QTemporaryDir dir;
    const QString store = dir.filePath(QStringLiteral("registry.dat"));
    services::clsRegistryAccess reg;

    std::vector<int> keys;
    for (int k = 20000; k > 0; --k) // reversed, so that nothing arrives in order
        keys.push_back(k);
    const QByteArray bytes = storeOf(keys);
    writeFile(store, bytes);
    std::printf("store of %zu keys: %lld bytes\n", keys.size(), static_cast<long long>(bytes.size()));
    platform::setRegistryFile(store);
    report("first read", millisecondsOf([&] { reg.ReadString(QStringLiteral("HKCU\\Software\\Chave1"), QStringLiteral("v")); }));
    int32_t written = 0;
    report("one value written", millisecondsOf([&] { written = reg.WriteDWORD(QStringLiteral("HKCU\\Software\\Chave1"), QStringLiteral("n"), 1); }));
    checked("write", written != 0);
    std::vector<QString> names;
    report("20,000 subkeys listed", millisecondsOf([&] { reg.EnumKeys(QStringLiteral("HKCU\\Software"), names); }));
    const QString exported = dir.filePath(QStringLiteral("export.reg"));
    int32_t result = 0;
    report("20,000 keys exported", millisecondsOf([&] { result = reg.ExportToReg(QStringLiteral("HKCU\\Software"), exported); }));
    checked("export", result == 1);
    std::printf("export: %lld bytes\n", static_cast<long long>(QFile(exported).size()));
    platform::setRegistryFile(dir.filePath(QStringLiteral("empty.dat")));
    report("20,000 keys imported into an empty store", millisecondsOf([&] { result = reg.ImportFromReg(exported); }));
    checked("import", result == 1);
    QByteArray deletions = "REGEDIT4\r\n\r\n";
    for (int k = 1; k <= 20000; ++k)
        deletions += "[-HKEY_CURRENT_USER\\Software\\Chave" + QByteArray::number(k) + "]\r\n";
    const QString deleting = dir.filePath(QStringLiteral("delete.reg"));
    writeFile(deleting, deletions);
    report("20,000 keys deleted by an import", millisecondsOf([&] { result = reg.ImportFromReg(deleting); }));
    checked("import", result == 1);

    // The largest store that is read: small keys up to the limit, with room
    // for the key created and for what the store always holds.
    QByteArray full = "QUELVAROZQ REGISTRY 1\r\n";
    for (int k = 0; full.size() < (qint64(1) << 20) - 256; ++k)
        full += "[HKEY_CURRENT_USER\\S\\" + QByteArray::number(k, 36) + "]\r\n";
    full += "END\r\n";
    writeFile(store, full);
    platform::setRegistryFile(store);
    report("first read of the largest store", millisecondsOf([&] { reg.KeyExists(QStringLiteral("HKCU\\S\\0")); }));
    int32_t created = 0;
    report("one key created in it", millisecondsOf([&] { created = reg.CreateKey(QStringLiteral("HKCU\\S\\novo")); }));
    checked("key created", created != 0);

    // The largest text file of values of one key whose store still reads
    // back: the store writes each value as the text file does here, so the
    // two are of nearly the same size.
    QByteArray text = "REGEDIT4\r\n\r\n[HKEY_CURRENT_USER\\Valores]\r\n";
    for (int k = 0; text.size() < (qint64(1) << 20) - 256; ++k)
        text += "\"" + QByteArray::number(k, 36) + "\"=dword:00000001\r\n";
    const QString imported = dir.filePath(QStringLiteral("values.reg"));
    writeFile(imported, text);
    const QString valuesStore = dir.filePath(QStringLiteral("empty2.dat"));
    platform::setRegistryFile(valuesStore);
    report("largest text file of values imported", millisecondsOf([&] { result = reg.ImportFromReg(imported); }));
    checked("import", result == 1);
    std::printf("store after the import: %lld bytes\n", static_cast<long long>(QFile(valuesStore).size()));
    platform::setRegistryFile(QString());
    return 0;
}
