// Run from a copy in a folder of the test's making: writes its files through
// the program folder that it finds, and exits with 0 when asking for that
// folder a second time opened nothing more.

#include "platform/profile.h"
#include "platform/program_folder.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const auto openFiles = [] { return QDir(QStringLiteral("/proc/self/fd")).entryList(QDir::System).size(); };
    const QString folder = platform::programFolder();
    const qsizetype opened = openFiles();
    if (platform::programFolder() != folder || openFiles() != opened)
        return 2;
    QFile words(folder + QStringLiteral("/Perguntas.tes"));
    if (!words.open(QIODevice::WriteOnly) || words.write("CASA") != 4)
        return 3;
    words.close();
    if (!platform::writePrivateProfileString(QStringLiteral("Indice"), QStringLiteral("Palavra1"),
                                             QStringLiteral("CASA"), folder + QStringLiteral("/Dados/jf.dat")))
        return 4;
    return 0;
}
