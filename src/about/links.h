#pragma once
// The maker's web addresses: the site comes from "config.ini" beside the
// program (section "Atualizacao", key "Servidor"); without it the About
// window contacts nothing.

#include <QString>
#include <QUrl>

namespace about {

// "config.ini" in the program folder.
QString configFile();

// The maker's site as the setting names it ("http://host[:port][/folder]",
// or the host alone for http), without a final "/"; the empty text when
// the setting is missing or names no http or https site.
QString makerSite();

// The support page and the update endpoint of a site.
QString supportPage(const QString &site);
// The title goes in with each blank written as "%20" and nothing else encoded.
QString updateAddress(const QString &site, const QString &title);

// The download link of an update offer as an address to open: a web address
// (http or https, with a host) or, for anything else, an empty address.
QUrl downloadLink(const QString &link);

} // namespace about
