#include "ui/web_links.h"

#include <QDesktopServices>
#include <QUrl>

#include "ui/link_failure_box.h"
#include "ui/site_root.h"

namespace kobrana::ui {

QString SiteRoot() { return QString::fromUtf8(kSiteRoot); }

QString SiteHost() { return QUrl(SiteRoot()).host(); }

QString UpdatePageAddress(const QString& softName, const QString& version) {
    return SiteRoot() + QStringLiteral("/?qq=") + softName + version;
}

QString SloganLinkAddress(const QString& softName, const QString& version) {
    return SiteRoot() + QStringLiteral("/Links/Go.asp?ID=Ng&qq=") + softName + version;
}

void OpenAddress(const QString& address, QWidget* owner) {
    // Parsed as already encoded and strictly, so that QUrl neither escapes nor tidies any part.
    const QUrl url = QUrl::fromEncoded(address.toUtf8(), QUrl::StrictMode);
    if (!url.isValid() || !QDesktopServices::openUrl(url)) ShowLinkFailure(address, owner);
}

}  // namespace kobrana::ui
