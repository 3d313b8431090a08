/*
 * Reads a directory's entries and sorts them by upper-cased name. Each entry holds offsets into
 * one shared buffer, where its raw name, its shown text if that differs, and its sort key are
 * appended one after another. A read that is stopped early skips the sort and keeps its entries in
 * the order they came.
 */
#include "sorted_entries.h"

#include <algorithm>

#include "upper_text.h"
#include "utf8.h"

namespace kobrana {
namespace {

constexpr std::size_t kEntriesPerBatch = 4096;

// Compares like the text itself: a shorter text is padded with zero bytes, which sort first.
std::uint64_t BigEndianPrefix(std::string_view text) {
    std::uint64_t prefix = 0;
    for (std::size_t i = 0; i < 8; ++i) {
        // "AB" gives 0x4142000000000000. The unsigned cast keeps a byte from 0x80 up from
        // sign-extending over the bytes before it.
        prefix = (prefix << 8) | (i < text.size() ? static_cast<unsigned char>(text[i]) : 0);
    }
    return prefix;
}

}  // namespace

bool SortedEntries::read(const OpenDirectory& directory, const std::function<bool()>& keepReading) {
    text_.clear();
    entries_.clear();
    bool complete = true;
    directory.forEachEntry([&](std::string_view name, EntryKind kind) {
        add(name, kind);
        // Asked after entry 4096, 8192 and so on; an empty function counts as yes.
        complete = entries_.size() % kEntriesPerBatch != 0 || !keepReading || keepReading();
        return complete;
    });
    if (!complete) return false;
    std::sort(entries_.begin(), entries_.end(), [this](const Entry& a, const Entry& b) {
        if (a.keyPrefix != b.keyPrefix) return a.keyPrefix < b.keyPrefix;
        const int byKey = view(a.key, a.keyLength).compare(view(b.key, b.keyLength));
        // Names such as "a" and "A" share a key, so their raw bytes decide.
        return byKey != 0 ? byKey < 0 : view(a.raw, a.rawLength) < view(b.raw, b.rawLength);
    });
    return true;
}

void SortedEntries::add(std::string_view rawName, EntryKind kind) {
    Entry entry{};
    entry.kind = kind;
    // An offset, since a pointer would dangle once text_ grows.
    entry.raw = static_cast<std::uint32_t>(text_.size());
    entry.rawLength = static_cast<std::uint32_t>(rawName.size());
    text_.append(rawName);
    std::string_view shown = rawName;  // still the caller's bytes, which appending cannot move
    entry.shown = entry.raw;
    entry.shownLength = entry.rawLength;
    if (!IsValidUtf8(rawName)) {
        invalidNameText_.clear();
        AppendAsValidUtf8(invalidNameText_, rawName);
        shown = invalidNameText_;
        entry.shown = static_cast<std::uint32_t>(text_.size());
        entry.shownLength = static_cast<std::uint32_t>(shown.size());
        text_.append(shown);
    }
    entry.key = static_cast<std::uint32_t>(text_.size());
    // shown must not point into text_, which this call grows.
    AppendUpperUtf8(text_, shown);
    entry.keyLength = static_cast<std::uint32_t>(text_.size() - entry.key);
    entry.keyPrefix = BigEndianPrefix(view(entry.key, entry.keyLength));
    entries_.push_back(entry);
}

}  // namespace kobrana
