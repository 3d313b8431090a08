/*
 * Cuts a typed mask into parts that view the caller's text, so that text must outlive them.
 * SplitMask finds the separators and hands each stretch between them to AddPart, which trims it,
 * settles its kind and drops it when no pattern remains. LooksSeparatedByBlanks reads the same
 * tables of separators and blanks, so both functions agree on what divides a mask.
 */
#include "listing/mask/mask_parts.h"

#include <array>

#include "listing/text/path_syntax.h"

namespace kobrana {
namespace {

constexpr std::array<std::string_view, 2> kSeparators = {";", "\xEF\xBC\x9B"};    // ; and U+FF1B
constexpr std::array<std::string_view, 3> kBlanks = {" ", "\t", "\xE3\x80\x80"};  // and U+3000
constexpr char kLeavesOut = '!';

// Zero means no match; as no candidate is empty, callers can use the length itself as their
// condition.
template <std::size_t N>
std::size_t PrefixLength(std::string_view text, const std::array<std::string_view, N>& any) {
    for (std::string_view candidate : any) {
        if (text.starts_with(candidate)) return candidate.size();
    }
    return 0;
}

template <std::size_t N>
std::size_t SuffixLength(std::string_view text, const std::array<std::string_view, N>& any) {
    for (std::string_view candidate : any) {
        if (text.ends_with(candidate)) return candidate.size();
    }
    return 0;
}

std::string_view WithoutLeadingBlanks(std::string_view text) {
    while (const std::size_t length = PrefixLength(text, kBlanks)) text.remove_prefix(length);
    return text;
}

// Trailing blanks go, and with `dots` trailing dots too, in any mix.
std::string_view WithoutTrailing(std::string_view text, bool dots) {
    for (;;) {
        if (dots && text.ends_with('.')) {
            text.remove_suffix(1);
        } else if (const std::size_t length = SuffixLength(text, kBlanks)) {
            text.remove_suffix(length);
        } else {
            return text;
        }
    }
}

// A directory part ends in '/', or in the platform's own separator where that differs.
bool EndsWithSeparator(std::string_view text) {
    return text.ends_with('/') || text.ends_with(kPathSeparator);
}

void AddPart(std::vector<MaskPart>& parts, std::string_view part) {
    part = WithoutTrailing(WithoutLeadingBlanks(part), false);
    MaskPartKind kind = MaskPartKind::ListsFiles;
    if (part.starts_with(kLeavesOut)) {
        // Trimmed again because blanks may follow the mark: "! build/" becomes "build/", then the
        // directory pattern "build".
        part = WithoutTrailing(WithoutLeadingBlanks(part.substr(1)), false);
        kind = MaskPartKind::LeavesOutFiles;
        if (EndsWithSeparator(part)) {
            part.remove_suffix(1);
            kind = MaskPartKind::LeavesOutDirectories;
        }
    }
    // Dots go last, so "*." becomes "*", while "..." or a lone "!" becomes empty and is dropped.
    part = WithoutTrailing(part, true);
    if (!part.empty()) parts.push_back({kind, part});
}

}  // namespace

std::vector<MaskPart> SplitMask(std::string_view mask) {
    std::vector<MaskPart> parts;
    std::size_t start = 0;
    for (std::size_t at = 0; at < mask.size();) {
        // Stepping by bytes is enough, since in UTF-8 no separator's bytes can begin inside
        // another character.
        if (const std::size_t length = PrefixLength(mask.substr(at), kSeparators)) {
            AddPart(parts, mask.substr(start, at - start));
            at += length;
            start = at;
        } else {
            ++at;
        }
    }
    AddPart(parts, mask.substr(start));
    return parts;
}

bool LooksSeparatedByBlanks(std::string_view mask) {
    for (std::string_view separator : kSeparators) {
        if (mask.find(separator) != std::string_view::npos) return false;
    }
    // The outer blanks go first, so "*.txt " gives false but "*.txt *.md" gives true.
    const std::string_view inside = WithoutTrailing(WithoutLeadingBlanks(mask), false);
    for (std::string_view blank : kBlanks) {
        if (inside.find(blank) != std::string_view::npos) return true;
    }
    return false;
}

}  // namespace kobrana
