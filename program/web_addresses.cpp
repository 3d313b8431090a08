/*
 * Builds the program's web addresses by appending text to the one root setting, so changing
 * kSiteRoot changes them all.
 */
#include "program/web_addresses.h"

#include "program/site_root.h"

namespace kobrana::program {

std::string SiteRoot() { return kSiteRoot; }

std::string SiteHost() {
    const std::string_view root = kSiteRoot;
    const std::size_t schemeEnd = root.find("://");
    // The 3 skips "://" itself; a root without a scheme is returned whole.
    return std::string(schemeEnd == std::string_view::npos ? root : root.substr(schemeEnd + 3));
}

std::string UpdatePageAddress(std::string_view softName, std::string_view version) {
    return SiteRoot() + "/?qq=" + std::string(softName) + std::string(version);
}

std::string SloganLinkAddress(std::string_view softName, std::string_view version) {
    return SiteRoot() + "/Links/Go.asp?ID=Ng&qq=" + std::string(softName) + std::string(version);
}

}  // namespace kobrana::program
