#include "listing/text/listing_base.h"

#include <vector>

#include "listing/text/utf8.h"

namespace kobrana {
namespace {

constexpr std::string_view kExtendedPrefix = "\\\\?\\";
constexpr std::string_view kExtendedUncPrefix = "\\\\?\\UNC\\";

bool IsSeparator(char c) { return c == '\\' || c == '/'; }

bool IsDriveLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

bool StartsWithDrive(std::string_view path) {
    return path.size() >= 2 && IsDriveLetter(path[0]) && path[1] == ':';
}

// The root of a Windows path as shown ("C:\", "\\server\share\", or an extended path's own
// root when it names no drive or share), and the rest below it. Nothing when not absolute.
struct WindowsRoot {
    std::string shown;
    std::string_view rest;
    bool extended;  // only reachable through "\\?\", such as a volume's GUID path
};

// The next separated name of `path` at `at` and the position after it and its separators.
std::string_view NextName(std::string_view path, std::size_t& at) {
    while (at < path.size() && IsSeparator(path[at])) ++at;
    const std::size_t start = at;
    while (at < path.size() && !IsSeparator(path[at])) ++at;
    return path.substr(start, at - start);
}

// The share at the start of `path` ("server\share", the leading "\\" already passed).
std::optional<WindowsRoot> SplitShare(std::string_view path) {
    std::size_t at = 0;
    const std::string_view server = NextName(path, at);
    const std::string_view share = NextName(path, at);
    if (server.empty() || share.empty()) return std::nullopt;
    return WindowsRoot{"\\\\" + std::string(server) + "\\" + std::string(share) + "\\",
                       path.substr(at), false};
}

std::optional<WindowsRoot> SplitWindowsRoot(std::string_view path) {
    if (path.starts_with(kExtendedUncPrefix))
        return SplitShare(path.substr(kExtendedUncPrefix.size()));
    if (path.starts_with(kExtendedPrefix)) {
        path.remove_prefix(kExtendedPrefix.size());
        if (!StartsWithDrive(path)) {
            std::size_t at = 0;
            const std::string_view device = NextName(path, at);
            return WindowsRoot{std::string(kExtendedPrefix).append(device) + "\\", path.substr(at),
                               true};
        }
    }
    if (StartsWithDrive(path)) {
        if (path.size() > 2 && !IsSeparator(path[2])) return std::nullopt;
        return WindowsRoot{std::string(path.substr(0, 2)) + "\\", path.substr(2), false};
    }
    if (path.size() >= 2 && IsSeparator(path[0]) && IsSeparator(path[1])) {
        return SplitShare(path.substr(2));
    }
    return std::nullopt;
}

// Appends the names of `rest` to `out`, one "\" before each unless `out` ends a root or a drive.
void AppendJoinedNames(std::string& out, std::string_view rest) {
    for (std::size_t at = 0; at < rest.size();) {
        const std::string_view name = NextName(rest, at);
        if (name.empty()) break;
        if (!out.empty() && out.back() != '\\' && out.back() != ':') out.push_back('\\');
        out.append(name);
    }
}

std::string InForm(std::string_view directory, NameForm form) {
    if (form == NameForm::Raw) return std::string(directory);
    std::string shown;
    AppendAsValidUtf8(shown, directory);
    return shown;
}

}  // namespace

std::string ListingBase(std::string_view directory, NameForm form) {
#ifdef _WIN32
    return WindowsListingBase(directory, form);
#else
    return PosixListingBase(directory, form);
#endif
}

std::string PosixListingBase(std::string_view directory, NameForm form) {
    std::string base = InForm(directory, form);
    if (base.empty() || base.back() != '/') base.push_back('/');
    return base;
}

std::string WindowsListingBase(std::string_view directory, NameForm form) {
    const std::string typed = InForm(directory, form);
    std::string base;
    std::string_view rest = typed;
    if (const std::optional<WindowsRoot> root = SplitWindowsRoot(typed)) {
        base = root->shown;
        rest = root->rest;
    } else if (!rest.empty() && IsSeparator(rest.front())) {
        base.push_back('\\');  // the root of the current drive
    } else if (StartsWithDrive(rest)) {
        base = rest.substr(0, 2);  // relative to the drive's current directory
        rest.remove_prefix(2);
    }
    AppendJoinedNames(base, rest);
    if (base.empty() || base.back() != '\\') base.push_back('\\');
    return base;
}

std::optional<std::string> ExtendedLengthPath(std::string_view path) {
    const std::optional<WindowsRoot> root = SplitWindowsRoot(path);
    if (!root) return std::nullopt;
    std::vector<std::string_view> names;
    for (std::size_t at = 0; at < root->rest.size();) {
        const std::string_view name = NextName(root->rest, at);
        if (name.empty() || name == ".") continue;
        if (name == "..") {
            if (!names.empty()) names.pop_back();
        } else {
            names.push_back(name);
        }
    }
    std::string extended;
    if (root->extended) {
        extended = root->shown;
    } else if (root->shown.starts_with("\\\\")) {
        extended = std::string(kExtendedUncPrefix).append(root->shown.substr(2));
    } else {
        extended = std::string(kExtendedPrefix).append(root->shown);
    }
    for (std::size_t index = 0; index < names.size(); ++index) {
        if (index > 0) extended.push_back('\\');
        extended.append(names[index]);
    }
    return extended;
}

}  // namespace kobrana
