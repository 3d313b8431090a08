#include "listing/walk/sorted_entries.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <system_error>
#include <thread>
#include <vector>

#include "listing/text/upper_text.h"
#include "listing/text/utf8.h"

namespace kobrana {
namespace {

constexpr std::size_t kEntriesPerBatch = 4096;
// Below this many entries a directory sorts faster on one thread than on several.
constexpr std::size_t kEntriesPerSortThread = 16384;

constexpr std::uint64_t kEveryByte = 0x0101010101010101ULL;

// Eight bytes of `text` from `at` in memory order, those past its end made zero. `text` is
// followed by kNameSlackBytes that may be read, as a directory's names are, so no byte loop is
// needed at its end.
std::uint64_t WordBeforeSlackAt(std::string_view text, std::size_t at) {
    static_assert(kNameSlackBytes >= 16, "two words are read from any name");
    std::uint64_t word;
    std::memcpy(&word, text.data() + at, 8);
    const std::size_t kept = at < text.size() ? std::min<std::size_t>(text.size() - at, 8) : 0;
    if (kept == 8) return word;
    const std::uint64_t firstBytes = std::endian::native == std::endian::little
                                         ? (std::uint64_t{1} << (8 * kept)) - 1
                                         : ~(~std::uint64_t{0} >> (8 * kept));
    return word & firstBytes;
}

// Where the first byte flagged in `flags` (only top bits of bytes set) lies in a word read from
// memory.
std::size_t FirstFlaggedByte(std::uint64_t flags) {
    const int bit = std::endian::native == std::endian::little ? std::countr_zero(flags)
                                                               : std::countl_zero(flags);
    return static_cast<std::size_t>(bit) / 8;
}

// How many bytes `text` holds from `at` on before one that is not ASCII, looked at eight at a
// time; `text` is followed by slack.
std::size_t AsciiRunFrom(std::string_view text, std::size_t at) {
    constexpr std::uint64_t kTopBits = 0x80 * kEveryByte;
    for (; at < text.size(); at += 8) {
        if (const std::uint64_t beyond = WordBeforeSlackAt(text, at) & kTopBits; beyond != 0) {
            return at + FirstFlaggedByte(beyond);
        }
    }
    return text.size();
}

// True when every character of `name` beyond ASCII is a well-formed three-byte one that has no
// case, as in names in Chinese, Japanese or Korean: the name is then shown and sorted as it is.
// One pass, where a name in any other script takes the long way of checking and upper-casing.
bool ShowsAndSortsAsItIs(std::string_view name) {
    for (std::size_t at = 0;;) {
        at = AsciiRunFrom(name, at);
        if (at == name.size()) return true;
        if (name.size() - at < 3) return false;
        // The three bytes at once, the lead byte highest: 1110xxxx 10xxxxxx 10xxxxxx.
        const std::uint32_t bytes = std::uint32_t{static_cast<unsigned char>(name[at])} << 16 |
                                    std::uint32_t{static_cast<unsigned char>(name[at + 1])} << 8 |
                                    std::uint32_t{static_cast<unsigned char>(name[at + 2])};
        if ((bytes & 0xF0C0C0) != 0xE08080) return false;
        // Overlong forms and surrogates lie outside the caseless ranges.
        const char32_t character =
            ((bytes >> 4) & 0xF000) | ((bytes >> 2) & 0x0FC0) | (bytes & 0x3F);
        if (!detail::HasNoCase(character)) return false;
        at += 3;
    }
}

// Compilers make this one instruction.
constexpr std::uint64_t ByteSwapped(std::uint64_t value) {
    value = ((value & 0x00FF00FF00FF00FFULL) << 8) | ((value >> 8) & 0x00FF00FF00FF00FFULL);
    value = ((value & 0x0000FFFF0000FFFFULL) << 16) | ((value >> 16) & 0x0000FFFF0000FFFFULL);
    return (value << 32) | (value >> 32);
}

// Eight bytes of `key` from `at`, big-endian, so that they compare as the text does; a key that
// ends sooner is padded with zero bytes, which sort first, as no name holds one.
std::uint64_t ChunkAt(std::string_view key, std::size_t at) {
    std::uint64_t chunk = 0;
    if (key.size() >= at + 8) {
        std::memcpy(&chunk, key.data() + at, 8);
        return std::endian::native == std::endian::little ? ByteSwapped(chunk) : chunk;
    }
    for (std::size_t byte = at; byte < key.size(); ++byte) {
        chunk |= std::uint64_t{static_cast<unsigned char>(key[byte])} << (56 - 8 * (byte - at));
    }
    return chunk;
}

// Upper-cases the ASCII letters of eight bytes at once. Bytes from 0x80 on are left as they are,
// so the upper-cased copy of a name outside ASCII stays as it is.
std::uint64_t FoldAscii(std::uint64_t chunk) {
    const std::uint64_t low = chunk & (0x7F * kEveryByte);
    const std::uint64_t fromA = low + (0x80 - 'a') * kEveryByte;      // top bit: at least 'a'
    const std::uint64_t pastZ = low + (0x80 - 'z' - 1) * kEveryByte;  // top bit: past 'z'
    const std::uint64_t isLower = (fromA ^ pastZ) & ~chunk & (0x80 * kEveryByte);
    return chunk - (isLower >> 2);
}

std::uint64_t FoldedChunkAt(std::string_view key, std::size_t at) {
    return FoldAscii(ChunkAt(key, at));
}

// The same for a key followed by slack, without a byte loop.
inline std::uint64_t FoldedChunkBeforeSlackAt(std::string_view key, std::size_t at) {
    const std::uint64_t word = WordBeforeSlackAt(key, at);
    return FoldAscii(std::endian::native == std::endian::little ? ByteSwapped(word) : word);
}

// Makes `text` followed by slack like a directory's names, and returns it without the slack.
std::string_view WithSlack(std::string& text) {
    const std::size_t length = text.size();
    text.append(kNameSlackBytes, '\0');
    return {text.data(), length};
}

}  // namespace

bool SortedEntries::read(const OpenDirectory& directory, const KeptFileNames& keptFiles,
                         const std::function<bool()>& keepReading, std::size_t sortThreads) {
    names_.clear();
    entries_.clear();
    packed_.clear();
    order_.clear();
    fileCount_ = 0;
    std::size_t met = 0;
    bool complete = true;
    directory.forEachEntry([&](std::string_view name, EntryKind kind) {
        add(name, kind, keptFiles);
        complete = ++met % kEntriesPerBatch != 0 || !keepReading || keepReading();
        return complete;
    });
    if (!complete) return false;
    sort(sortThreads);
    return true;
}

bool SortedEntries::comesBeforeFrom(std::string_view keyA, std::uint32_t entryA,
                                    std::string_view keyB, std::uint32_t entryB,
                                    std::size_t at) const {
    for (; at < std::max(keyA.size(), keyB.size()); at += 8) {
        const std::uint64_t chunkA = FoldedChunkAt(keyA, at);
        const std::uint64_t chunkB = FoldedChunkAt(keyB, at);
        if (chunkA != chunkB) return chunkA < chunkB;
    }
    const Entry& a = entries_[entryA];
    const Entry& b = entries_[entryB];
    return std::string_view(a.raw, a.rawLength) < std::string_view(b.raw, b.rawLength);
}

namespace {

// Runs task(0) to task(count - 1) at once, on helper threads and this one.
template <typename Task>
void InParallel(std::size_t count, const Task& task) {
    std::vector<std::jthread> helpers;
    for (std::size_t index = 1; index < count; ++index) {
        try {
            helpers.emplace_back(task, index);
        } catch (const std::system_error&) {
            task(index);  // no thread to spare: this one does it
        }
    }
    task(0);
}

// Part of the merge of two sorted ranges: [left, leftEnd) with [right, rightEnd) into `out`.
struct MergePiece {
    std::size_t left, leftEnd, right, rightEnd, out;
};

}  // namespace

// A large directory is cut into runs, one a thread, sorted at once and then merged pairwise,
// round by round, into a second buffer and back. Each merge is cut into pieces, so that every
// round keeps all threads busy. No two entries compare equal, so a piece's bounds are exact.
void SortedEntries::sort(std::size_t threads) {
    const auto before = [this](const SortKey& a, const SortKey& b) { return comesBefore(a, b); };
    threads = std::max<std::size_t>(threads, 1);
    const std::size_t count = entries_.size();
    const std::size_t runs = std::clamp<std::size_t>(count / kEntriesPerSortThread, 1, threads);
    if (runs == 1) {
        sortOnOneThread();
        return;
    }
    keys_.resize(count);
    for (std::size_t index = 0; index < count; ++index) {
        const Entry& entry = entries_[index];
        keys_[index] = {packed_[index], entry.key, entry.keyLength,
                        static_cast<std::uint32_t>(index)};
    }
    std::vector<std::size_t> bounds;
    for (std::size_t run = 0; run <= runs; ++run) bounds.push_back(count * run / runs);
    SortKey* from = keys_.data();
    InParallel(runs, [&](std::size_t run) {
        std::sort(from + bounds[run], from + bounds[run + 1], before);
    });
    Keys other(count);
    SortKey* to = other.data();
    while (bounds.size() > 2) {
        std::vector<std::size_t> merged;
        std::vector<MergePiece> pieces;
        for (std::size_t run = 0; run + 1 < bounds.size(); run += 2) {
            const std::size_t low = bounds[run];
            const std::size_t middle = bounds[run + 1];
            const std::size_t high = run + 2 < bounds.size() ? bounds[run + 2] : middle;
            merged.push_back(low);
            const std::size_t parts = std::max<std::size_t>(1, threads * (high - low) / count);
            std::size_t right = middle;
            for (std::size_t part = 0; part < parts; ++part) {
                const std::size_t left = low + (middle - low) * part / parts;
                const std::size_t leftEnd = low + (middle - low) * (part + 1) / parts;
                const std::size_t rightEnd =
                    part + 1 == parts
                        ? high
                        : std::lower_bound(from + right, from + high, from[leftEnd], before) - from;
                pieces.push_back({left, leftEnd, right, rightEnd, left + right - middle});
                right = rightEnd;
            }
        }
        merged.push_back(count);
        InParallel(pieces.size(), [&](std::size_t index) {
            const MergePiece& piece = pieces[index];
            std::merge(from + piece.left, from + piece.leftEnd, from + piece.right,
                       from + piece.rightEnd, to + piece.out, before);
        });
        std::swap(from, to);
        bounds = std::move(merged);
    }
    if (from == other.data()) keys_.swap(other);
    order_.resize(count);
    for (std::size_t index = 0; index < count; ++index) order_[index] = keys_[index].entry;
}

// The entries are sorted as plain numbers, each the key's first 16 bytes with the entry's index
// in place of the last bits, which moves and compares far less than the keys do. Only entries
// whose keys agree so far are then sorted among themselves by the whole comparison.
void SortedEntries::sortOnOneThread() {
    const std::size_t count = packed_.size();
    const std::uint64_t indexMask = (std::uint64_t{1} << std::bit_width(count)) - 1;
    for (std::size_t index = 0; index < count; ++index) {
        packed_[index].low = (packed_[index].low & ~indexMask) | index;
    }
    spare_.resize(count);
    SortWithoutBranches(packed_, spare_);
    // One test of all the bits but the index, rather than a branch on the high words, which
    // names that begin alike make equal as often as not.
    const auto agreeSoFar = [indexMask](const WideKey& a, const WideKey& b) {
        return ((a.high ^ b.high) | ((a.low ^ b.low) & ~indexMask)) == 0;
    };
    // The bytes from the eighth on are compared again: the index took the place of some of them.
    const auto before = [this, indexMask](const WideKey& a, const WideKey& b) {
        const auto entryA = static_cast<std::uint32_t>(a.low & indexMask);
        const auto entryB = static_cast<std::uint32_t>(b.low & indexMask);
        return comesBeforeFrom({entries_[entryA].key, entries_[entryA].keyLength}, entryA,
                               {entries_[entryB].key, entries_[entryB].keyLength}, entryB, 8);
    };
    for (std::size_t start = 0; start < count;) {
        std::size_t end = start + 1;
        while (end < count && agreeSoFar(packed_[start], packed_[end])) ++end;
        if (end - start > 1) std::sort(packed_.begin() + start, packed_.begin() + end, before);
        start = end;
    }
    order_.resize(count);
    for (std::size_t index = 0; index < count; ++index) {
        order_[index] = static_cast<std::uint32_t>(packed_[index].low & indexMask);
    }
}

void SortedEntries::add(std::string_view rawName, EntryKind kind, const KeptFileNames& keptFiles) {
    const bool asItIs = ShowsAndSortsAsItIs(rawName);
    std::string_view shown = rawName;
    if (!asItIs && !IsValidUtf8(rawName)) {
        invalidNameText_.clear();
        AppendAsValidUtf8(invalidNameText_, rawName);
        shown = WithSlack(invalidNameText_);
    }
    // A file the mask leaves out needs no key.
    if (kind == EntryKind::File && !keptFiles.mask.matches(shown)) return;
    std::string_view key = shown;
    if (!asItIs && UpperCasingChangesBeyondAscii(shown)) {
        upperNameText_.clear();
        AppendUpperUtf8(upperNameText_, shown);
        key = WithSlack(upperNameText_);
    }
    Entry entry{};
    entry.kind = kind;
    entry.rawLength = static_cast<std::uint32_t>(rawName.size());
    entry.shownLength = static_cast<std::uint32_t>(shown.size());
    const auto keep = [this](std::string_view text) {
        return names_.text(names_.store(text)).data();
    };
    if (kind == EntryKind::File) {
        // A wanted file's name goes straight to its final place, and is sorted from there,
        // unless it is kept raw and shows otherwise.
        const bool keptRaw = keptFiles.form == NameForm::Raw && shown.data() != rawName.data();
        entry.kept = keptFiles.store.store(keptRaw ? rawName : shown);
        entry.shown = keptRaw ? keep(shown) : keptFiles.store.text(entry.kept).data();
        ++fileCount_;
    } else {
        entry.shown = keep(shown);
    }
    // The raw name and the key are most often the shown name itself.
    entry.raw = rawName.data() == shown.data() ? entry.shown : keep(rawName);
    entry.key = key.data() == shown.data() ? entry.shown : keep(key);
    entry.keyLength = static_cast<std::uint32_t>(key.size());
    packed_.push_back({FoldedChunkBeforeSlackAt(key, 0), FoldedChunkBeforeSlackAt(key, 8)});
    entries_.push_back(entry);
}

}  // namespace kobrana
