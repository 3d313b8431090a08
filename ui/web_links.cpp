/*
 * Converts between QString and the UTF-8 strings of the program's address functions, and hands
 * addresses to the desktop to open.
 */
#include "ui/web_links.h"

#include <QDesktopServices>
#include <QUrl>

#include "program/web_addresses.h"
#include "ui/link_failure_box.h"

namespace kobrana::ui {

QString SiteHost() { return QString::fromStdString(program::SiteHost()); }

QString UpdatePageAddress(const QString& softName, const QString& version) {
    return QString::fromStdString(
        program::UpdatePageAddress(softName.toStdString(), version.toStdString()));
}

QString SloganLinkAddress(const QString& softName, const QString& version) {
    return QString::fromStdString(
        program::SloganLinkAddress(softName.toStdString(), version.toStdString()));
}

void OpenAddress(const QString& address, QWidget* owner) {
    // Parsed as already encoded and strictly, so that QUrl neither escapes nor tidies any part.
    const QUrl url = QUrl::fromEncoded(address.toUtf8(), QUrl::StrictMode);
    // An invalid address never reaches openUrl, and both failures end in the same box. Success
    // means only that the desktop took the request.
    if (!url.isValid() || !QDesktopServices::openUrl(url)) ShowLinkFailure(address, owner);
}

}  // namespace kobrana::ui
