#include "sorted_entries.h"

#include <algorithm>

#include "upper_text.h"
#include "utf8.h"

namespace kobrana {
namespace {

constexpr std::size_t kEntriesPerBatch = 4096;

}  // namespace

void SortedEntries::read(const OpenDirectory& directory, const std::function<void()>& onBatch) {
    directory.forEachEntry([&](std::string_view name, bool isDirectory) {
        add(name, isDirectory);
        if (entries_.size() % kEntriesPerBatch == 0 && onBatch) onBatch();
    });
    std::sort(entries_.begin(), entries_.end(), [this](const Entry& a, const Entry& b) {
        const int byKey = view(a.key, a.keyLength).compare(view(b.key, b.keyLength));
        return byKey != 0 ? byKey < 0 : view(a.raw, a.rawLength) < view(b.raw, b.rawLength);
    });
}

void SortedEntries::add(std::string_view rawName, bool isDirectory) {
    Entry entry{};
    entry.isDirectory = isDirectory;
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
    AppendUpperUtf8(text_, shown);
    entry.keyLength = static_cast<std::uint32_t>(text_.size() - entry.key);
    entries_.push_back(entry);
}

}  // namespace kobrana
