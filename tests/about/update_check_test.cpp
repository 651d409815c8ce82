// The update check of the About window against a server on 127.0.0.1: what
// is asked, the offer of a newer version and where its link may lead, the
// messages for the same or an older version, for replies that are no answer
// and for a server that cannot be reached or is not configured, and what the
// window does while it waits.

#include "about_fixture.h"

#include "about/links.h"

#include <QCursor>
#include <QGuiApplication>

namespace about_test {
namespace {

using about::FrmSobre;
using platform::MsgAnswer;
using platform::MsgButtons;

const QString NoConnection = QStringLiteral("Não foi possível conectar ao servidor");
const QString UpToDate = QStringLiteral("Você já está utilizando a versão mais recente do Quelvaro Zq");

class UpdateCheckTest : public AboutTest {
protected:
    FrmSobre &loaded(about::ProgramVersion version = {1, 5, 1})
    {
        frm = std::make_unique<FrmSobre>(version);
        frm->show();
        return *frm;
    }

    // Runs the check as the player does, against the server.
    void check(LoopbackServer &server, about::ProgramVersion version = {1, 5, 1})
    {
        setServer(server.site());
        click(loaded(version).Label10);
    }

    std::unique_ptr<FrmSobre> frm;
};

TEST_F(UpdateCheckTest, AsksTheEndpointWithTheTitleAndNeverFromACache)
{
    LoopbackServer server(httpReply("!*!x!*!1.5.1!*!http://127.0.0.1/setup.exe"));
    check(server);
    click(frm->Label10);
    ASSERT_EQ(server.requests.size(), 2) << "the second check reaches the server too";
    for (const QString &request : server.requests) {
        EXPECT_TRUE(request.startsWith(QStringLiteral("GET /update.php?prog=Quelvaro%20Zq HTTP/1.1\r\n")))
            << request.toStdString();
        EXPECT_TRUE(request.contains(QStringLiteral("\r\nCache-Control: no-cache\r\n"), Qt::CaseInsensitive));
    }
    EXPECT_FALSE(QFile::exists(scratchFile()));
}

// What the player is shown for each reply, and what Yes and No do: an offer
// of a newer version (asked without a revision of 0), the message for the
// same or an older one.  Which versions are newer is MaiorVersionTable's.
TEST_F(UpdateCheckTest, WhatEachReplyShowsAndWhatTheAnswerDoes)
{
    struct Case {
        const char *name;
        about::ProgramVersion running;
        QByteArray body;
        MsgAnswer answer;
        QString message;
        QString kept;
        QStringList opened;
    };
    const QString setup = QStringLiteral("http://127.0.0.1/setup.exe");
    const Case cases[] = {
        {"newer, Yes", {1, 5, 1}, "!*!x!*!1.6.0!*!https://127.0.0.1/baixar/QuelvaroZq-1.6.0.exe", MsgAnswer::Yes,
         QStringLiteral("Você está utilizando a versão 1.5.1\r\n\r\nDeseja atualizar para a versão 1.6.0 agora?"),
         QStringLiteral("https://127.0.0.1/baixar/QuelvaroZq-1.6.0.exe\r\n"),
         {QStringLiteral("https://127.0.0.1/baixar/QuelvaroZq-1.6.0.exe")}},
        {"newer, No, the line ended by CR LF", {1, 5, 1}, "!*!x!*!2.0!*!http://127.0.0.1/setup.exe\r\n", MsgAnswer::No,
         QStringLiteral("Você está utilizando a versão 1.5.1\r\n\r\nDeseja atualizar para a versão 2.0 agora?"), {}, {}},
        {"running revision 0", {1, 6, 0}, "!*!x!*!1.7.0!*!http://127.0.0.1/setup.exe", MsgAnswer::No,
         QStringLiteral("Você está utilizando a versão 1.6\r\n\r\nDeseja atualizar para a versão 1.7.0 agora?"), {}, {}},
        {"empty first field, closing separator, LF", {1, 5, 1}, "!*!!*!1.6.0!*!http://127.0.0.1/setup.exe!*!\n",
         MsgAnswer::Yes, QStringLiteral("Você está utilizando a versão 1.5.1\r\n\r\nDeseja atualizar para a versão 1.6.0 agora?"),
         setup, {setup}},
        {"same version", {1, 5, 1}, "!*!x!*!1.5.1!*!http://127.0.0.1/setup.exe", MsgAnswer::OK, UpToDate, {}, {}},
        {"older version", {1, 5, 1}, "!*!x!*!0.9.9!*!http://127.0.0.1/setup.exe", MsgAnswer::OK, UpToDate, {}, {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        messages.clear();
        answers = {c.answer};
        opened.clear();
        about::LinkAtualizacao.clear();
        LoopbackServer server(httpReply(c.body));
        check(server, c.running);
        ASSERT_EQ(messages.size(), 1u);
        EXPECT_EQ(messages[0].text, c.message);
        EXPECT_EQ(messages[0].buttons, c.message == UpToDate ? MsgButtons::OK : MsgButtons::YesNo);
        EXPECT_EQ(messages[0].icon, platform::MsgIcon::None);
        EXPECT_EQ(about::LinkAtualizacao, c.kept);
        EXPECT_EQ(opened, c.opened);
        EXPECT_FALSE(QFile::exists(scratchFile()));
    }
}

// Whatever the server gives that is no answer, the player reads the same.
TEST_F(UpdateCheckTest, RepliesThatAreNoAnswerCannotConnect)
{
    const std::pair<const char *, QByteArray> cases[] = {
        {"empty body", httpReply("")},
        {"no separator", httpReply("versao=1.6.0 link=http://127.0.0.1/setup.exe")},
        {"HTML page", httpReply("<html><body>Servidor em manutenção</body></html>")},
        {"not found, answer in the body", httpReply("!*!x!*!9.9.9!*!http://127.0.0.1/a", "404 Not Found")},
        {"server error", httpReply("!*!x!*!9.9.9!*!http://127.0.0.1/a", "500 Internal Server Error")},
        {"no HTTP at all", QByteArray("!*!x!*!9.9.9!*!http://127.0.0.1/a\r\n")},
        {"connection closed without a word", QByteArray()},
        // Not of the reply's form: never shown, whatever it holds.
        {"separator not in front", httpReply("abc!*!1.6.0!*!http://127.0.0.1/setup.exe")},
        {"two fields", httpReply("!*!x!*!1.6.0")},
        {"four fields", httpReply("!*!x!*!1.6.0!*!http://127.0.0.1/a!*!mais")},
        {"no link", httpReply("!*!x!*!1.6.0!*!")},
        {"a blank link", httpReply("!*!x!*!1.6.0!*!   ")},
        {"version in words", httpReply("!*!x!*!nova!*!http://127.0.0.1/a")},
        {"version with a word", httpReply("!*!x!*!1.6beta!*!http://127.0.0.1/a")},
        {"version of one number", httpReply("!*!x!*!2!*!http://127.0.0.1/a")},
        {"two lines", httpReply("!*!x!*!1.6.0!*!http://127.0.0.1/a\r\n!*!y!*!1.7.0!*!http://127.0.0.1/b")},
        {"a CR inside", httpReply("!*!x!*!1.6.0\r!*!http://127.0.0.1/a")},
    };
    for (const auto &[name, reply] : cases) {
        messages.clear();
        LoopbackServer server(reply);
        check(server);
        ASSERT_EQ(messages.size(), 1u) << name;
        EXPECT_EQ(messages[0].text, NoConnection) << name;
        EXPECT_TRUE(opened.isEmpty()) << name;
        EXPECT_FALSE(QFile::exists(scratchFile())) << name;
    }
}

TEST_F(UpdateCheckTest, RefusedConnectionCannotConnect)
{
    setServer(QStringLiteral("http://127.0.0.1:%1").arg(closedPort()));
    const double start = now;
    click(loaded().Label10);
    EXPECT_LT(now - start, 8) << "a refusal ends the wait at once, not the time-out";
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].text, NoConnection);
}

TEST_F(UpdateCheckTest, WithoutAConfiguredServerNothingIsContacted)
{
    for (const QString &setting : {QString(), QStringLiteral("file:///etc/passwd")}) {
        messages.clear();
        if (setting.isEmpty())
            QFile::remove(about::configFile());
        else
            setServer(setting);
        click(loaded().Label10);
        ASSERT_EQ(messages.size(), 1u);
        EXPECT_EQ(messages[0].text, QStringLiteral("Não é possível procurar atualizações: servidor não configurado."));
        EXPECT_TRUE(frm->Command1.Enabled());
    }
}

// The download link of an offer reaches the browser only when it is a web
// address; anything else is refused, and the player told so.
TEST_F(UpdateCheckTest, OnlyWebLinksAreOpened)
{
    const std::pair<const char *, const char *> cases[] = {
        {"http://127.0.0.1/setup.exe", "http://127.0.0.1/setup.exe"},
        {"https://exemplo.com.br/baixar?v=1.6", "https://exemplo.com.br/baixar?v=1.6"},
        {"HTTPS://EXEMPLO.COM/x", "https://exemplo.com/x"},
        {"  http://exemplo.com/a  ", "http://exemplo.com/a"},
        {"file:///etc/passwd", nullptr},
        {"FILE:///C:/Windows/System32/cmd.exe", nullptr},
        {"javascript:alert(1)", nullptr},
        {"data:text/html,<script>alert(1)</script>", nullptr},
        {"mailto:alguem@exemplo.com", nullptr},
        {"ftp://exemplo.com/setup.exe", nullptr},
        {"/usr/bin/xterm", nullptr},
        {"setup.exe", nullptr},
        {"www.exemplo.com/setup.exe", nullptr},
        {"C:\\Windows\\System32\\cmd.exe", nullptr},
        {"\\\\servidor\\pasta\\setup.exe", nullptr},
        {"cmd /c del *.*", nullptr},
        {"http:///sem-host", nullptr},
        {"http://usuario:senha@exemplo.com/", nullptr},
        {"http://exem plo.com/", nullptr},
        {"", nullptr},
    };
    for (const auto &[link, expected] : cases) {
        const QUrl url = about::downloadLink(QString::fromLatin1(link) + QStringLiteral("\r\n"));
        if (expected)
            EXPECT_EQ(url.toString(), QString::fromLatin1(expected)) << link;
        else
            EXPECT_TRUE(url.isEmpty()) << link << " gave " << url.toString().toStdString();
        // The browser itself takes nothing but web addresses either.
        const QUrl given = expected ? QUrl(QString::fromLatin1(expected)) : QUrl(QString::fromLatin1(link));
        EXPECT_EQ(platform::openInBrowser(given), expected != nullptr) << link;
    }

    // The whole road, for one link of each kind.
    opened.clear();
    for (const QByteArray &link : {QByteArray("file:///etc/passwd"), QByteArray("javascript:alert(1)"),
                                  QByteArray("/bin/sh -c reboot")}) {
        messages.clear();
        answers = {MsgAnswer::Yes};
        LoopbackServer server(httpReply("!*!x!*!1.6.0!*!" + link));
        check(server);
        ASSERT_EQ(messages.size(), 2u) << link.constData();
        EXPECT_EQ(messages[1].text,
                  QStringLiteral("O link de download recebido não é um endereço da web e não será aberto."));
        EXPECT_EQ(about::LinkAtualizacao, QString::fromLatin1(link + "\r\n"));
    }
    EXPECT_TRUE(opened.isEmpty());
}

// Versions count as numbers, major first: 10.0.0 is newer than 1.5.1 and
// 0.9.9 is not, and 1.10.0 is newer than 1.9.9.  A part never carries into
// the one before it: 1.11.0 is older than 2.0.0 and 1.4.20 older than 1.5.1.
TEST_F(UpdateCheckTest, MaiorVersionTable)
{
    struct Case {
        const char *local;
        const char *remote;
        bool newer;
    };
    const Case cases[] = {
        {"1.5.1", "1.6.0", true},   {"1.5.1", "1.5.1", false},  {"1.5.1", "2.0", true},
        {"1.5.1", "10.0.0", true},  {"1.5.1", "0.9.9", false},  {"1.5.1", "1.5.2", true},
        {"1.5.1", "1.5", false},    {"1.5.0", "1.5", false},    {"1.9.9", "1.10.0", true},
        {"2.0.0", "1.10.0", false}, {"1.5.1", "", false},       {"1.5.1", "abc", false},
        {"1.5.1", " 1.6.0", true},  {"1.5.1", "1.6.0\r\n", true}, {"1.5.1", "1.6beta", true},
        {"1.5.1", "v2.0", false},   {"0.0.0", "x.y.1", true},   {"1.5.1", "99999999999999.0.0", true},
        {"2.0.0", "1.11.0", false}, {"1.5.1", "1.4.20", false}, {"1.4.20", "1.5.1", true},
    };
    for (const Case &c : cases)
        EXPECT_EQ(FrmSobre::MaiorVersion(QString::fromLatin1(c.local), QString::fromLatin1(c.remote)), c.newer)
            << c.local << " -> " << c.remote;
}

// While it waits: the hourglass, OK disabled (a click on it does nothing),
// the links live, a second click asks nothing more; closing the window ends
// the wait without a word.
TEST_F(UpdateCheckTest, DuringTheWaitAndClosingInIt)
{
    LoopbackServer server;
    server.answer = [](QTcpSocket *) {}; // never answers
    setServer(server.site());
    FrmSobre &f = loaded();

    bool hourglass = false;
    bool okDisabled = false;
    bool okIgnored = false;
    bool unfolded = false;
    QTimer::singleShot(300, [&] {
        hourglass = QGuiApplication::overrideCursor()
                    && QGuiApplication::overrideCursor()->shape() == Qt::WaitCursor;
        okDisabled = !f.Command1.Enabled();
        click(f.Command1);
        okIgnored = f.Visible() && f.isLoaded();
        click(f.Label10);
        click(f.Label9);
        unfolded = f.isUnfolded();
        f.area()->close();
    });
    const double start = now;
    click(f.Label10);
    EXPECT_LT(now - start, 8) << "closing ends the wait, not the time-out";
    EXPECT_TRUE(hourglass);
    EXPECT_TRUE(okDisabled);
    EXPECT_TRUE(okIgnored);
    EXPECT_TRUE(unfolded);
    EXPECT_EQ(server.requests.size(), 1);
    EXPECT_TRUE(messages.empty());
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
    EXPECT_TRUE(f.Command1.Enabled());
    EXPECT_FALSE(f.Visible());
}

} // namespace
} // namespace about_test
