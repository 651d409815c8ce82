/*
 * Lets only addresses that pass isWebAddress leave the program, handing them to a handler set by
 * setBrowserHandler when there is one, otherwise to QDesktopServices. The handler lives in a
 * function-local static.
 */
#include "platform/browser.h"

#include <QDesktopServices>

namespace platform {
namespace {

std::function<void(const QUrl &)> &browserHandler()
{
    static std::function<void(const QUrl &)> handler;
    return handler;
}

} // namespace

bool isWebAddress(const QUrl &url)
{
    if (!url.isValid() || url.isRelative())
        return false;
    // The scheme is compared in lower case, so "HTTPS" is accepted, and an address carrying a user
    // name or password is refused.
    const QString scheme = url.scheme().toLower();
    return (scheme == QLatin1String("http") || scheme == QLatin1String("https"))
           && !url.host().isEmpty() && url.userInfo().isEmpty();
}

bool openInBrowser(const QUrl &url)
{
    if (!isWebAddress(url))
        return false;
    // An empty handler means the system browser is used.
    if (browserHandler()) {
        browserHandler()(url);
        return true;
    }
    return QDesktopServices::openUrl(url);
}

void setBrowserHandler(std::function<void(const QUrl &)> handler)
{
    browserHandler() = std::move(handler);
}

} // namespace platform
