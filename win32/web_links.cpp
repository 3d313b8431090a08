/*
 * Builds the program's web addresses and opens them. The address functions convert to the core's
 * narrow text, let the program's code join the parts, and convert back. OpenAddress goes through
 * the replaceable opener, which is ShellOpen by default, and shows the failure box when it returns
 * false.
 */
#include "win32/web_links.h"

#include <shellapi.h>

#include <utility>

#include "program/web_addresses.h"
#include "win32/link_failure_box.h"
#include "win32/wide_text.h"

namespace kobrana::win32 {
namespace {

bool ShellOpen(HWND owner, const std::wstring& address) {
    // A null verb asks for the default action registered for the address.
    const HINSTANCE result =
        ShellExecuteW(owner, nullptr, address.c_str(), nullptr, nullptr, SW_SHOWNORMAL);
    // Values above 32 mean success, as the function's documentation says.
    return reinterpret_cast<INT_PTR>(result) > 32;
}

// Returns a reference, so that SetAddressOpener can assign to the one opener OpenAddress calls.
AddressOpener& CurrentOpener() {
    static AddressOpener opener = ShellOpen;
    return opener;
}

}  // namespace

std::wstring SiteHost() { return Wide(program::SiteHost()); }

std::wstring UpdatePageAddress(const std::wstring& softName, const std::wstring& version) {
    return Wide(program::UpdatePageAddress(Narrow(softName), Narrow(version)));
}

std::wstring SloganLinkAddress(const std::wstring& softName, const std::wstring& version) {
    return Wide(program::SloganLinkAddress(Narrow(softName), Narrow(version)));
}

// An empty function restores ShellOpen, so OpenAddress always has something to call.
void SetAddressOpener(AddressOpener opener) {
    CurrentOpener() = opener ? std::move(opener) : AddressOpener(ShellOpen);
}

void OpenAddress(const std::wstring& address, HWND owner) {
    if (!CurrentOpener()(owner, address)) ShowLinkFailure(address, owner);
}

}  // namespace kobrana::win32
