#pragma once

#include <string>
#include <string_view>

namespace kobrana::program {

/// The publisher's web site, scheme and host without a trailing slash; a build setting.
std::string SiteRoot();
/// The site's host alone, as the about page shows it.
std::string SiteHost();

/// The update page, with the program's identifier and version joined as they stand: no part of
/// an address is escaped.
std::string UpdatePageAddress(std::string_view softName, std::string_view version);
/// The slogan link; it differs from the update page only before the identifier.
std::string SloganLinkAddress(std::string_view softName, std::string_view version);

}  // namespace kobrana::program
