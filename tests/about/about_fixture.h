#pragma once
// Shared set-up of the About window's tests: a program folder and a
// temporary folder of their own, message boxes and the browser recorded
// instead of shown and started, and a web server on 127.0.0.1 inside the
// test that answers the update check as a test tells it.  Nothing here
// contacts any other host.

#include "about/download_control.h"
#include "about/frm_sobre.h"
#include "platform/browser.h"
#include "platform/services.h"
#include "services/process_state.h"
#include "support/files.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QHostAddress>
#include <QString>
#include <QStringList>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QUrl>

#include <gtest/gtest.h>

#include <cstdlib>
#include <deque>
#include <functional>
#include <ostream>

inline void PrintTo(const QString &text, std::ostream *out)
{
    *out << '"' << text.toStdString() << '"';
}

namespace about_test {

// An HTTP reply: the status line, the body's length (unless left out) and
// the body, after which the server closes the connection.
inline QByteArray httpReply(const QByteArray &body, const QByteArray &status = "200 OK",
                            bool withLength = true)
{
    QByteArray head = "HTTP/1.1 " + status + "\r\nContent-Type: text/plain\r\nConnection: close\r\n";
    if (withLength)
        head += "Content-Length: " + QByteArray::number(body.size()) + "\r\n";
    return head + "\r\n" + body;
}

// A web server on 127.0.0.1 with a port of its own.  Each request's head is
// kept; `answer` then writes to the connection (by default `reply`, and the
// server closes the connection).
class LoopbackServer {
public:
    explicit LoopbackServer(QByteArray reply = QByteArray()) : reply(std::move(reply))
    {
        EXPECT_TRUE(server_.listen(QHostAddress::LocalHost, 0));
        QObject::connect(&server_, &QTcpServer::newConnection, [this] {
            while (QTcpSocket *socket = server_.nextPendingConnection()) {
                socket->setParent(&server_);
                auto *head = new QByteArray;
                QObject::connect(socket, &QObject::destroyed, [head] { delete head; });
                QObject::connect(socket, &QTcpSocket::readyRead, socket, [this, socket, head] {
                    if (head->contains("\r\n\r\n"))
                        return;
                    *head += socket->readAll();
                    if (!head->contains("\r\n\r\n"))
                        return;
                    requests << QString::fromLatin1(*head);
                    if (answer)
                        answer(socket);
                    else
                        send(socket, this->reply);
                });
            }
        });
    }

    // Writes the bytes and closes the connection once they are out.
    static void send(QTcpSocket *socket, const QByteArray &bytes)
    {
        socket->write(bytes);
        socket->disconnectFromHost();
    }

    quint16 port() const { return server_.serverPort(); }
    QString site() const { return QStringLiteral("http://127.0.0.1:%1").arg(port()); }

    QByteArray reply;
    std::function<void(QTcpSocket *)> answer;
    QStringList requests;

private:
    QTcpServer server_;
};

// A port on 127.0.0.1 that nothing listens on: connections are refused.
inline quint16 closedPort()
{
    QTcpServer probe;
    EXPECT_TRUE(probe.listen(QHostAddress::LocalHost, 0));
    const quint16 port = probe.serverPort();
    probe.close();
    return port;
}

struct Message {
    QString text;
    platform::MsgButtons buttons;
    platform::MsgIcon icon = platform::MsgIcon::None;
};

class AboutTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(programFolder.isValid());
        ASSERT_TRUE(temporaryFolder.isValid());
        services::PastaApp = programFolder.path();
        qputenv("TEMP", QFile::encodeName(temporaryFolder.path()));
        platform::setAppTitle(QStringLiteral("Quelvaro Zq"));
        platform::setMessageBoxHandler([this](const QString &text, platform::MsgButtons buttons,
                                              platform::MsgIcon icon) {
            messages.push_back({text, buttons, icon});
            if (answers.empty())
                return buttons == platform::MsgButtons::YesNo ? platform::MsgAnswer::No
                                                               : platform::MsgAnswer::OK;
            const platform::MsgAnswer answer = answers.front();
            answers.pop_front();
            return answer;
        });
        platform::setBrowserHandler([this](const QUrl &url) { opened << url.toString(); });
        platform::setClock([this] { return now += tick; });
        about::LinkAtualizacao.clear();
    }

    void TearDown() override
    {
        platform::setMessageBoxHandler(nullptr);
        platform::setBrowserHandler(nullptr);
        platform::setClock(nullptr);
    }

    // Names the maker's site in "config.ini" beside the program.
    void setServer(const QString &site)
    {
        writeBytes(QDir(programFolder.path()).filePath(QStringLiteral("config.ini")),
                   "[Atualizacao]\r\nServidor=" + site.toLatin1() + "\r\n");
    }

    QString scratchFile() const { return about::DL::scratchFile(); }

    QStringList messageTexts() const
    {
        QStringList texts;
        for (const Message &m : messages)
            texts << m.text;
        return texts;
    }

    // The clock of the download control's waits (seconds since midnight):
    // it moves on by `tick` each time it is read, and as far as a test moves
    // it, so that whether a wait times out depends on what the test does,
    // never on how busy the machine is.  A wait that fails to end otherwise
    // still times out, after a few hundred reads.
    double now = 36000;
    double tick = 0.01;
    QTemporaryDir programFolder;
    QTemporaryDir temporaryFolder;
    std::deque<Message> messages;
    std::deque<platform::MsgAnswer> answers;
    QStringList opened;
};

// A left click in the middle of a control, as the player makes it.
inline void click(platform::Control &control)
{
    QTest::mouseClick(control.widget(), Qt::LeftButton, Qt::NoModifier,
                      control.widget()->rect().center());
}

} // namespace about_test
