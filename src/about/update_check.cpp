#include "about/frm_sobre.h"

#include "about/links.h"
#include "platform/browser.h"
#include "platform/services.h"
#include "services/ini_reading.h"

#include <QGuiApplication>
#include <QRegularExpression>
#include <QStringList>

#include <algorithm>
#include <optional>
#include <tuple>

namespace about {

using services::PegaCampo;
using services::splitFields;

namespace {

const QString SemConexao = QStringLiteral("Não foi possível conectar ao servidor");
const QString SemServidor =
    QStringLiteral("Não é possível procurar atualizações: servidor não configurado.");
const QString LinkRecusado =
    QStringLiteral("O link de download recebido não é um endereço da web e não será aberto.");

// The number a field starts with, blanks before it skipped; 0 when it starts
// with none.  Absurdly long numbers stop growing.
int leadingNumber(const QString &field)
{
    qsizetype i = 0;
    while (i < field.size() && field[i] == QLatin1Char(' '))
        ++i;
    int number = 0;
    for (; i < field.size() && field[i] >= QLatin1Char('0') && field[i] <= QLatin1Char('9'); ++i)
        number = std::min(number * 10 + (field[i].unicode() - '0'), 99999999);
    return number;
}

// The fields of a reply of the form the update endpoint gives: one line (the
// download control ends it with CR LF; the server may end it with LF) that
// begins with the separator and holds three fields: one that is not read,
// the version offered as numbers joined by dots (major.minor, and
// .revision), and the download link.  A separator at the line's end closes
// the link.  None for any other reply.
std::optional<QStringList> updateReplyFields(QString reply)
{
    if (reply.endsWith(QLatin1String("\r\n")))
        reply.chop(2);
    if (reply.endsWith(QLatin1Char('\n')))
        reply.chop(1);
    if (!reply.startsWith(SeparadorCampos) || reply.contains(QLatin1Char('\r')) || reply.contains(QLatin1Char('\n')))
        return std::nullopt;
    QStringList fields = splitFields(reply, SeparadorCampos);
    static const QRegularExpression version(QStringLiteral("^[0-9]+(\\.[0-9]+){1,2}$"));
    if (fields.size() != 3 || !version.match(fields[1]).hasMatch() || fields[2].trimmed().isEmpty())
        return std::nullopt;
    return fields;
}

std::tuple<int, int, int> versionNumbers(const QString &version)
{
    const QString dot = QStringLiteral(".");
    return {leadingNumber(PegaCampo(version, dot, 1)), leadingNumber(PegaCampo(version, dot, 2)),
            leadingNumber(PegaCampo(version, dot, 3))};
}

} // namespace

// Major, then minor, then revision decide, each as a number: 1.10 is newer
// than 1.9, and 0.9.9 is no update for 1.5.1.
bool FrmSobre::MaiorVersion(const QString &vLocal, const QString &vRemota)
{
    return versionNumbers(vRemota) > versionNumbers(vLocal);
}

QString FrmSobre::GetUpdate()
{
    const QString site = makerSite();
    if (site.isEmpty())
        return SemServidor;
    const QString reply = DL1.GetConteudo(updateAddress(site, platform::appTitle()));
    // Anything else is no answer: it is never shown to the player.
    const std::optional<QStringList> fields = updateReplyFields(reply);
    if (!fields)
        return SemConexao;
    const QString local = QStringLiteral("%1.%2.%3").arg(versao_.major).arg(versao_.minor).arg(versao_.revision);
    if (MaiorVersion(local, fields->at(1)))
        return SeparadorCampos + QStringLiteral("Link") + reply;
    return QStringLiteral("Você já está utilizando a versão mais recente do ") + platform::appTitle();
}

QString FrmSobre::versionText() const
{
    QString text = QString::number(versao_.major) + QLatin1Char('.') + QString::number(versao_.minor);
    if (versao_.revision != 0)
        text += QLatin1Char('.') + QString::number(versao_.revision);
    return text;
}

void FrmSobre::Label10_Click()
{
    // The links stay live during the wait; a second click waits for nothing.
    if (verificando_)
        return;
    verificando_ = true;
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    Command1.setEnabled(false);
    const QString r = GetUpdate();
    QGuiApplication::restoreOverrideCursor();
    Command1.setEnabled(true);
    verificando_ = false;
    // Closed during the wait: the player no longer asks.
    if (!isLoaded())
        return;

    // An offer: "Link", the field not read, the version and the link.
    const QStringList offer = splitFields(r, SeparadorCampos);
    if (offer.value(0) != QLatin1String("Link")) {
        platform::msgBox(r);
        return;
    }
    const QString question = QStringLiteral("Você está utilizando a versão ") + versionText()
                             + QStringLiteral("\r\n\r\nDeseja atualizar para a versão ") + offer.value(2)
                             + QStringLiteral(" agora?");
    if (platform::msgBox(question, platform::MsgButtons::YesNo) != platform::MsgAnswer::Yes)
        return;
    LinkAtualizacao = offer.value(3);
    const QUrl link = downloadLink(LinkAtualizacao);
    if (link.isEmpty()) {
        platform::msgBox(LinkRecusado);
        return;
    }
    platform::openInBrowser(link);
}

} // namespace about
