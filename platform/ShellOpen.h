#pragma once
// Opening an address with the system's default program (the web page of the
// help menu) behind a seam, so tests record the address instead of starting
// a browser.

#include <QUrl>

#include <functional>

namespace quib {

using UrlOpener = std::function<bool(const QUrl&)>;

// Installs the opener; an empty one restores the system's. Returns the one
// installed before.
UrlOpener InstallUrlOpener(UrlOpener opener);

// Through the installed opener; false when nothing could open it.
bool OpenUrl(const QUrl& url);

} // namespace quib
