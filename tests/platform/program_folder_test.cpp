// The program's folder, found from the file the process runs, also when the
// folder's name is not text (bytes that are not UTF-8).
#include "platform/profile.h"
#include "platform/program_folder.h"
#include "support/files.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

namespace {

TEST(ProgramFolderTest, IsTheFolderOfTheRunningProgram)
{
    EXPECT_EQ(QFileInfo(platform::programFolder()).canonicalFilePath(),
              QFileInfo(QCoreApplication::applicationFilePath()).canonicalPath());
    EXPECT_EQ(platform::folderOfProgram("/jogos/Quelvaro Zq/QuelvaroZq"), "/jogos/Quelvaro Zq");
    EXPECT_EQ(platform::folderOfProgram(QByteArray("/jogos/Cora\xC3\xA7\xC3\xA3o/QuelvaroZq")),
              QStringLiteral("/jogos/Coração"));
    EXPECT_EQ(platform::folderOfProgram("/QuelvaroZq"), "/");
}

// A folder named in Windows-1252, as an archive made on Windows unpacks it.
TEST(ProgramFolderTest, FilesOfAFolderWhoseNameIsNotTextOpenAndAreWrittenThere)
{
    QTemporaryDir dir;
    const QByteArray folder = QFile::encodeName(dir.path()) + "/Cora\xE7\xE3o";
    ASSERT_EQ(::mkdir(folder.constData(), 0755), 0);
    ASSERT_EQ(::mkdir(folder + "/Dados", 0755), 0);

    const QString found = platform::folderOfProgram(folder + "/QuelvaroZq");
    ASSERT_FALSE(found.isEmpty());
    EXPECT_EQ(platform::folderOfProgram(folder + "/QuelvaroZq"), found);

    writeBytes(found + "/Perguntas.tes", "CASA");
    EXPECT_TRUE(platform::writePrivateProfileString("Indice", "Palavra1", "CASA", found + "/Dados/jf.dat"));

    EXPECT_EQ(::access(folder + "/Perguntas.tes", F_OK), 0);
    EXPECT_EQ(readBytes(found + "/Perguntas.tes"), "CASA");
    struct stat st;
    ASSERT_EQ(::stat(folder + "/Dados/jf.dat", &st), 0);
    EXPECT_EQ(st.st_size, qint64(sizeof "[Indice]\r\nPalavra1=CASA\r\n") - 1);
}

} // namespace
