#pragma once

#include <QString>

namespace kobrana::ui {

/// The publisher's web site (scheme and host, no trailing slash), and its host alone.
QString SiteRoot();
QString SiteHost();

/// The update page and the slogan link. Identifier and version are joined as they stand, with
/// nothing between them and nothing escaped.
QString UpdatePageAddress(const QString& softName, const QString& version);
QString SloganLinkAddress(const QString& softName, const QString& version);

/// Asks the desktop to open `address` in the default browser, without waiting for it. The text
/// is handed over byte for byte; an address that is not a valid URL opens nothing.
void OpenAddress(const QString& address);

}  // namespace kobrana::ui
