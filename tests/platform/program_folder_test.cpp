// The program's folder, found from the file the process runs, also when the
// folder's name is not text (bytes that are not UTF-8).
#include "platform/program_folder.h"
#include "support/files.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

namespace {

TEST(ProgramFolderTest, IsTheFolderOfTheRunningProgram)
{
    EXPECT_EQ(QFileInfo(platform::programFolder()).canonicalFilePath(),
              QFileInfo(QCoreApplication::applicationFilePath()).canonicalPath());
    const std::pair<QByteArray, QByteArray> cases[] = {
        {"/jogos/Quelvaro Zq/QuelvaroZq", "/jogos/Quelvaro Zq"},
        {"/jogos/Cora\xC3\xA7\xC3\xA3o/QuelvaroZq", "/jogos/Cora\xC3\xA7\xC3\xA3o"},
        {"/jogos/Cora\xE7\xE3o/QuelvaroZq", "/jogos/Cora\xE7\xE3o"},
        {"/QuelvaroZq", "/"},
    };
    for (const auto &[program, folder] : cases)
        EXPECT_EQ(platform::folderOfProgram(program), folder) << program.constData();
}

// A folder named in Windows-1252, as an archive made on Windows unpacks it.
// A copy of a small program run from there writes its files in that folder,
// through one handle that it opens once.
TEST(ProgramFolderTest, AProgramInAFolderWhoseNameIsNotTextWritesItsFilesThere)
{
    QTemporaryDir dir;
    const QByteArray folder = QFile::encodeName(dir.path()) + "/Cora\xE7\xE3o";
    ASSERT_EQ(::mkdir(folder.constData(), 0755), 0);
    ASSERT_EQ(::mkdir(folder + "/Dados", 0755), 0);
    // Reached through a link with a plain name; the program still runs from
    // the folder itself.
    const QString link = dir.filePath(QStringLiteral("jogo"));
    ASSERT_EQ(::symlink(folder.constData(), QFile::encodeName(link).constData()), 0);
    const QString program = link + QStringLiteral("/probe");

    // Finding a folder from a path opens nothing.
    const auto openFiles = [] { return QDir(QStringLiteral("/proc/self/fd")).entryList(QDir::System).size(); };
    const qsizetype opened = openFiles();
    EXPECT_EQ(platform::folderOfProgram(folder + "/probe"), folder);
    EXPECT_EQ(openFiles(), opened);

    ASSERT_TRUE(QFile::copy(QStringLiteral(PROGRAM_FOLDER_PROBE), program));

    QProcess probe;
    probe.setProcessChannelMode(QProcess::ForwardedChannels);
    probe.start(program, {});
    ASSERT_TRUE(probe.waitForFinished(10000));
    EXPECT_EQ(probe.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(probe.exitCode(), 0);

    EXPECT_EQ(readBytes(link + QStringLiteral("/Perguntas.tes")), "CASA");
    EXPECT_EQ(readBytes(link + QStringLiteral("/Dados/jf.dat")), "[Indice]\r\nPalavra1=CASA\r\n");
}

} // namespace
