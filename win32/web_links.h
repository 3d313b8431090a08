#pragma once

#include <windows.h>

#include <functional>
#include <string>

namespace kobrana::win32 {

/// The host of the publisher's web site, as the about page shows it.
std::wstring SiteHost();

/// The update page (软件更新 and the about label) and the slogan link, for `softName` and
/// `version`, joined as they stand with nothing escaped.
std::wstring UpdatePageAddress(const std::wstring& softName, const std::wstring& version);
std::wstring SloganLinkAddress(const std::wstring& softName, const std::wstring& version);

/// Opens `address` for `owner`, true when the shell took it. ShellExecuteW by default; tests
/// put a recorder in its place.
using AddressOpener = std::function<bool(HWND owner, const std::wstring& address)>;
void SetAddressOpener(AddressOpener opener);

/// Opens `address` in the default browser; when that fails, shows the 无法打开网页 box.
void OpenAddress(const std::wstring& address, HWND owner);

}  // namespace kobrana::win32
