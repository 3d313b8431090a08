#pragma once

#include <QString>

class QWidget;

namespace kobrana::ui {

/// The publisher's site's host, as the about page shows it.
QString SiteHost();

/// The update page and the slogan link. Identifier and version are joined as they stand, with
/// nothing between them and nothing escaped.
QString UpdatePageAddress(const QString& softName, const QString& version);
QString SloganLinkAddress(const QString& softName, const QString& version);

/// Asks the desktop to open `address` in the default browser, without waiting for it. The text
/// is handed over byte for byte. When it cannot be opened (no browser, or not a valid URL as it
/// stands), a box modal to `owner`'s window says so and shows the address to copy.
void OpenAddress(const QString& address, QWidget* owner);

}  // namespace kobrana::ui
