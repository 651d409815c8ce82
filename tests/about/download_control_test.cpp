// The download control: the reply's text line by line, the scratch file
// that never outlives a read (nor lets an old or planted one through), the
// size limit, the inactivity time-out, redirects, the file download and the
// control's fixed size.

#include "about_fixture.h"

#include <QFileInfo>
#include <QPushButton>

namespace about_test {
namespace {

using about::DL;

class DownloadControlTest : public AboutTest {
protected:
    void SetUp() override
    {
        AboutTest::SetUp();
        form = std::make_unique<platform::Form>(platform::Form::Style::Dialog);
        dl = std::make_unique<DL>(*form);
    }

    QString get(LoopbackServer &server, int timeOut = 8)
    {
        return dl->GetConteudo(server.site() + QStringLiteral("/update.php?prog=Quelvaro%20Zq"),
                               QStringLiteral("Id"), timeOut);
    }

    std::unique_ptr<platform::Form> form;
    std::unique_ptr<DL> dl;
};

// Each line comes back followed by CR LF: lines end at CR or CR LF, a lone
// LF stays inside its line; the bytes are Windows-1252.
TEST_F(DownloadControlTest, ReplyComesBackLineByLine)
{
    const std::pair<QByteArray, QString> cases[] = {
        {"!*!x!*!1.6.0!*!http://a/b", QStringLiteral("!*!x!*!1.6.0!*!http://a/b\r\n")},
        {"um\r\ndois\r\ntr\xeas", QStringLiteral("um\r\ndois\r\ntrês\r\n")},
        {"um\r\ndois\r\n", QStringLiteral("um\r\ndois\r\n")},
        {"a\rb", QStringLiteral("a\r\nb\r\n")},
        {"a\nb", QStringLiteral("a\nb\r\n")},
        {"\r\n\r\n", QStringLiteral("\r\n\r\n")},
        {"vers\xe3o \x80", QStringLiteral("versão €\r\n")},
        {"", QString()},
    };
    for (const auto &[body, text] : cases) {
        for (const bool withLength : {true, false}) {
            LoopbackServer server(httpReply(body, "200 OK", withLength));
            EXPECT_EQ(get(server), text) << body.constData() << (withLength ? "" : " (no length)");
            EXPECT_FALSE(QFile::exists(scratchFile()));
        }
    }
}

TEST_F(DownloadControlTest, ProgressAndCompletionAreReported)
{
    QList<QList<qint32>> progress;
    QList<qint32> completed;
    dl->Progress = [&](qint32 read, qint32 total, const QString &id) {
        EXPECT_EQ(id, QStringLiteral("Id"));
        progress.append({read, total});
    };
    dl->Completed = [&](qint32 bytes, const QString &id) {
        EXPECT_EQ(id, QStringLiteral("Id"));
        completed << bytes;
    };
    LoopbackServer server(httpReply("0123456789"));
    EXPECT_EQ(get(server), QStringLiteral("0123456789\r\n"));
    ASSERT_FALSE(progress.isEmpty());
    EXPECT_EQ(progress.last(), (QList<qint32>{10, 10}));
    EXPECT_EQ(completed, QList<qint32>{10});
}

// A scratch file already there, left by an earlier run or planted as a link
// to another file, is neither read as the reply nor written through.
TEST_F(DownloadControlTest, ScratchFileIsAlwaysNewAndRemoved)
{
    writeBytes(scratchFile(), "!*!x!*!9.9.9!*!file:///etc/passwd\r\n");
    dl->GetConteudo(QStringLiteral("http://127.0.0.1:%1/update.php").arg(closedPort()));
    EXPECT_FALSE(QFile::exists(scratchFile()));

    const QString victim = QDir(programFolder.path()).filePath(QStringLiteral("victim.txt"));
    writeBytes(victim, "precious");
    ASSERT_TRUE(QFile::link(victim, scratchFile()));
    LoopbackServer server(httpReply("!*!x!*!1.6.0!*!http://a/b"));
    EXPECT_EQ(get(server), QStringLiteral("!*!x!*!1.6.0!*!http://a/b\r\n"));
    EXPECT_EQ(readBytes(victim), QByteArray("precious"));
    EXPECT_FALSE(QFileInfo(scratchFile()).exists() || QFileInfo(scratchFile()).isSymLink());

    // Planted while the reply is on its way.
    LoopbackServer planted;
    planted.answer = [this](QTcpSocket *socket) {
        writeBytes(scratchFile(), "!*!x!*!9.9.9!*!http://forjado/");
        LoopbackServer::send(socket, httpReply("!*!x!*!1.6.0!*!http://a/b"));
    };
    EXPECT_EQ(get(planted), QString());
    EXPECT_FALSE(QFile::exists(scratchFile()));
}

TEST_F(DownloadControlTest, RepliesLargerThanTheLimitAreRefused)
{
    const QByteArray fits = "!*!x!*!1.6.0!*!http://a/b\r\n" + QByteArray(DL::MaxBytes - 27, 'x');
    ASSERT_EQ(fits.size(), DL::MaxBytes);
    for (const bool withLength : {true, false}) {
        LoopbackServer full(httpReply(fits, "200 OK", withLength));
        EXPECT_TRUE(get(full).startsWith(QStringLiteral("!*!x!*!1.6.0!*!http://a/b\r\n")));
        LoopbackServer over(httpReply(fits + "x", "200 OK", withLength));
        EXPECT_EQ(get(over), QString());
        EXPECT_FALSE(QFile::exists(scratchFile()));
    }
    // A huge announced size is refused before the body comes.
    LoopbackServer announced;
    announced.answer = [](QTcpSocket *socket) {
        socket->write("HTTP/1.1 200 OK\r\nContent-Length: 1000000000\r\n\r\n!*!x!*!1.6.0!*!");
    };
    const double start = now;
    EXPECT_EQ(get(announced), QString());
    EXPECT_LT(now - start, 8) << "ended by the time-out";
}

// The time-out counts from the last sign of life: a silent server is given
// up after it, one that keeps sending is waited for, however long it takes
// in all.
TEST_F(DownloadControlTest, TimeOutIsOnInactivity)
{
    LoopbackServer silent;
    silent.answer = [](QTcpSocket *) {};
    tick = 0.1;
    double start = now;
    EXPECT_EQ(get(silent, 1), QString());
    EXPECT_GT(now - start, 1);
    EXPECT_LT(now - start, 1.5);
    EXPECT_FALSE(QFile::exists(scratchFile()));

    // Each piece is sent once the control has seen the one before (the
    // network layer reports progress at most every 100 ms), 0.9 s after it:
    // 2.7 s in all, never a whole second without a sign of life.
    tick = 0.001;
    LoopbackServer slow;
    QTcpSocket *peer = nullptr;
    int sent = 0;
    const auto sendNext = [&] {
        ++sent;
        peer->write(QByteArray("!*!") + char('0' + sent) + (sent == 4 ? "!*!" : ""));
        if (sent == 4)
            peer->disconnectFromHost();
    };
    slow.answer = [&](QTcpSocket *socket) {
        peer = socket;
        socket->write("HTTP/1.1 200 OK\r\nContent-Length: 19\r\nConnection: close\r\n\r\n");
        QTimer::singleShot(150, sendNext);
    };
    qint32 seen = 0;
    dl->Progress = [&](qint32 read, qint32, const QString &) {
        if (read <= seen || sent == 4)
            return;
        seen = read;
        QTimer::singleShot(150, [&] {
            now += 0.9;
            sendNext();
        });
    };
    start = now;
    EXPECT_EQ(get(slow, 1), QStringLiteral("!*!1!*!2!*!3!*!4!*!\r\n"));
    EXPECT_GT(now - start, 2.7);
}

// A server may redirect within its own site, never elsewhere; only web
// addresses are fetched at all.
TEST_F(DownloadControlTest, RedirectsStayOnTheSiteAndOnlyWebAddressesAreRead)
{
    LoopbackServer elsewhere(httpReply("!*!x!*!9.9.9!*!http://a/b"));
    LoopbackServer redirecting(httpReply("", "302 Found\r\nLocation: " + elsewhere.site().toLatin1() + "/update.php"));
    EXPECT_EQ(get(redirecting), QString());
    EXPECT_TRUE(elsewhere.requests.isEmpty());

    LoopbackServer moved;
    moved.answer = [&moved](QTcpSocket *socket) {
        if (moved.requests.last().startsWith(QStringLiteral("GET /novo ")))
            LoopbackServer::send(socket, httpReply("!*!x!*!1.6.0!*!http://a/b"));
        else
            LoopbackServer::send(socket, httpReply("", "301 Moved Permanently\r\nLocation: /novo"));
    };
    EXPECT_EQ(get(moved), QStringLiteral("!*!x!*!1.6.0!*!http://a/b\r\n"));

    const QString local = QDir(programFolder.path()).filePath(QStringLiteral("local.txt"));
    writeBytes(local, "!*!x!*!9.9.9!*!http://a/b");
    for (const QString &address : {QUrl::fromLocalFile(local).toString(), local,
                                   QStringLiteral("qrc:/pictures/logo.png"), QStringLiteral("data:,!*!x")}) {
        const double start = now;
        EXPECT_EQ(dl->GetConteudo(address), QString()) << address.toStdString();
        EXPECT_LT(now - start, 8) << "waited for the time-out";
    }
}

TEST_F(DownloadControlTest, DownloadWritesANewFileOnly)
{
    LoopbackServer server(httpReply("conteúdo do arquivo"));
    const QString target = QDir(temporaryFolder.path()).filePath(QStringLiteral("baixado.bin"));
    QList<int> values;
    EXPECT_EQ(dl->Download(server.site() + QStringLiteral("/f"), target, [&](int value) { values << value; }),
              DL::Finished);
    EXPECT_EQ(readBytes(target), QByteArray("conteúdo do arquivo"));
    ASSERT_FALSE(values.isEmpty());
    EXPECT_EQ(values.last(), 100);

    writeBytes(target, "antes");
    LoopbackServer noLength(httpReply("depois", "200 OK", false));
    EXPECT_EQ(dl->Download(noLength.site() + QStringLiteral("/f"), target, nullptr), DL::Unfinished);
    EXPECT_EQ(readBytes(target), QByteArray("antes"));
}

TEST_F(DownloadControlTest, KeepsItsOwnSize)
{
    dl->move(100, 100, 3000, 1200);
    EXPECT_EQ(dl->Width(), DL::Lado);
    EXPECT_EQ(dl->Height(), DL::Lado);
    EXPECT_TRUE(dl->butBDR()->isCheckable());
    EXPECT_EQ(dl->butBDR()->geometry(), dl->widget()->rect());
    EXPECT_FALSE(dl->butBDR()->icon().isNull());
}

} // namespace
} // namespace about_test
