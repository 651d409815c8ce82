#pragma once
// Web pages opened in the user's browser.  Only web addresses go there:
// a file, a program or any other kind of address is never handed on.

#include <QUrl>

#include <functional>

namespace platform {

// True for an absolute http or https address with a host and without a user
// name or password.
bool isWebAddress(const QUrl &url);

// Opens a web address in the default browser; refuses anything else.  False
// when refused or when no browser could be started.
bool openInBrowser(const QUrl &url);

// Test seam: the handler receives each address instead of the browser;
// nullptr restores the browser.
void setBrowserHandler(std::function<void(const QUrl &url)> handler);

} // namespace platform
