// The program copied into a folder whose name is not text (Windows-1252
// bytes, as an archive made on Windows unpacks it) finds its files there.
// Runs on the offscreen platform.

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

namespace {

TEST(OddFolder, TheGameCreatesItsMissingWordFileInItsOwnFolder)
{
    QTemporaryDir work;
    const QByteArray folder = QFile::encodeName(work.path()) + "/Cora\xE7\xE3o";
    ASSERT_EQ(::mkdir(folder.constData(), 0755), 0);
    // Reached through a link with a plain name; the program still runs from
    // the folder itself.
    const QString game = work.filePath(QStringLiteral("jogo"));
    ASSERT_EQ(::symlink(folder.constData(), QFile::encodeName(game).constData()), 0);
    ASSERT_TRUE(QDir(game).mkdir(QStringLiteral("Dados")));
    ASSERT_TRUE(QFile::copy(QStringLiteral(GAME_DIR "/QuelvaroZq"), game + QStringLiteral("/QuelvaroZq")));
    ASSERT_TRUE(QDir(work.path()).mkdir(QStringLiteral("home")));

    QProcess process;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    env.insert(QStringLiteral("HOME"), work.filePath(QStringLiteral("home")));
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), work.filePath(QStringLiteral("home")));
    process.setProcessEnvironment(env);
    process.setWorkingDirectory(work.path());
    process.setProcessChannelMode(QProcess::ForwardedChannels);
    process.start(game + QStringLiteral("/QuelvaroZq"), {});
    ASSERT_TRUE(process.waitForStarted(5000));

    const QByteArray wordFile = folder + "/Perguntas.tes";
    QElapsedTimer waited;
    waited.start();
    while (::access(wordFile.constData(), F_OK) != 0 && waited.elapsed() < 15000
           && process.state() == QProcess::Running)
        QThread::msleep(20);
    EXPECT_EQ(::access(wordFile.constData(), F_OK), 0);

    process.kill();
    process.waitForFinished(2000);
}

} // namespace
