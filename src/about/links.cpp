/*
 * Turns the "Servidor" setting in config.ini into the maker's site address and builds the support,
 * update and download addresses from it. makerSite gives the empty text whenever the setting is
 * unusable, and callers check for that before contacting anything.
 */
#include "about/links.h"

#include "platform/browser.h"
#include "services/ini_reading.h"
#include "services/process_state.h"

namespace about {

QString configFile() { return services::joinPath(services::PastaApp, QStringLiteral("config.ini")); }

QString makerSite()
{
    QString setting = services::LeINI(QStringLiteral("Atualizacao"), QStringLiteral("Servidor"),
                                      configFile(), QString())
                          .trimmed();
    if (setting.isEmpty())
        return QString();
    if (!setting.contains(QLatin1String("://")))
        setting.prepend(QLatin1String("http://"));
    const QUrl site(setting, QUrl::StrictMode);
    if (!platform::isWebAddress(site) || site.hasQuery() || site.hasFragment())
        return QString();
    QString text = site.toString(QUrl::FullyEncoded);
    while (text.endsWith(QLatin1Char('/')))
        text.chop(1);
    return text;
}

QString supportPage(const QString &site) { return site + QStringLiteral("/html/faleconosco.html"); }

QString updateAddress(const QString &site, const QString &title)
{
    // Only blanks are replaced: a title "My Game" gives "prog=My%20Game".
    return site + QStringLiteral("/update.php?prog=")
           + services::Substitui(title, QStringLiteral(" "), QStringLiteral("%20"));
}

QUrl downloadLink(const QString &link)
{
    // The reply's line break comes with the link's field.
    const QUrl url(link.trimmed(), QUrl::StrictMode);
    return platform::isWebAddress(url) ? url : QUrl();
}

} // namespace about
