#include "listing/walk/sorted_entries.h"

#include <algorithm>
#include <bit>
#include <condition_variable>
#include <cstring>
#include <exception>
#include <mutex>
#include <optional>
#include <span>
#include <system_error>
#include <thread>
#include <vector>

#include "listing/text/upper_text.h"
#include "listing/text/utf8.h"

namespace kobrana {
namespace {

constexpr std::size_t kEntriesPerLook = 4096;
// As many names as are sorted at once while they are in the cache: with their keys, about a
// quarter of a processor's second-level cache.
constexpr std::size_t kBatchNames = 8192;
// Below this many entries a directory merges faster on one thread than on several.
constexpr std::size_t kEntriesPerMergeThread = 32768;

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

// Whether the name of key `keyA` and raw bytes `rawA` sorts before the other, their keys being
// the same before byte `at`.
bool ComesBefore(std::string_view keyA, std::string_view rawA, std::string_view keyB,
                 std::string_view rawB, std::size_t at) {
    for (; at < std::max(keyA.size(), keyB.size()); at += 8) {
        const std::uint64_t chunkA = FoldedChunkAt(keyA, at);
        const std::uint64_t chunkB = FoldedChunkAt(keyB, at);
        if (chunkA != chunkB) return chunkA < chunkB;
    }
    return rawA < rawB;
}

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

// Sorts `keys`, each the first 16 bytes of a key with its index in `indexMask`'s bits, as plain
// numbers, which moves and compares far less than the keys do. Only keys that agree so far are
// then sorted among themselves by `before`, which compares them whole from their eighth byte on:
// the index took the place of some of the bytes before.
template <typename Before>
void SortPacked(std::vector<WideKey>& keys, std::vector<WideKey>& spare, std::uint64_t indexMask,
                const Before& before) {
    spare.resize(keys.size());
    SortWithoutBranches(keys, spare);
    // One test of all the bits but the index, rather than a branch on the high words, which
    // names that begin alike make equal as often as not.
    const auto agreeSoFar = [indexMask](const WideKey& a, const WideKey& b) {
        return ((a.high ^ b.high) | ((a.low ^ b.low) & ~indexMask)) == 0;
    };
    const auto wholeBefore = [&](const WideKey& a, const WideKey& b) {
        return before(static_cast<std::uint32_t>(a.low & indexMask),
                      static_cast<std::uint32_t>(b.low & indexMask));
    };
    for (std::size_t start = 0; start < keys.size();) {
        std::size_t end = start + 1;
        while (end < keys.size() && agreeSoFar(keys[start], keys[end])) ++end;
        if (end - start > 1) std::sort(keys.begin() + start, keys.begin() + end, wholeBefore);
        start = end;
    }
}

std::uint64_t IndexMaskFor(std::size_t count) {
    return (std::uint64_t{1} << std::bit_width(count)) - 1;
}

}  // namespace

// Keeps the batches a read fills on a thread of its own, one at a time, while the read goes on
// with the next: the read hands a full batch over and takes back the one kept before.
class SortedEntries::BatchKeeper {
  public:
    BatchKeeper(SortedEntries& entries, TextStore& store)
        : entries_(entries), store_(store), thread_([this] { keepHandedOver(); }) {}
    ~BatchKeeper() {
        {
            std::lock_guard lock(mutex_);
            ending_ = true;
        }
        changed_.notify_all();
    }

    /// Hands `batch` over, and gives it back as the empty batch to fill next.
    void handOver(Batch& batch) {
        std::unique_lock lock(mutex_);
        changed_.wait(lock, [this] { return !full_; });
        if (failure_) std::rethrow_exception(failure_);
        std::swap(batch, handedOver_);
        full_ = true;
        lock.unlock();
        changed_.notify_all();
    }
    /// Waits until the batch handed over is kept.
    void finish() {
        std::unique_lock lock(mutex_);
        changed_.wait(lock, [this] { return !full_; });
        if (failure_) std::rethrow_exception(failure_);
    }

  private:
    void keepHandedOver() {
        std::unique_lock lock(mutex_);
        for (;;) {
            changed_.wait(lock, [this] { return full_ || ending_; });
            if (!full_) return;
            lock.unlock();
            try {
                entries_.keepBatch(handedOver_, store_);
            } catch (...) {
                failure_ = std::current_exception();
            }
            lock.lock();
            full_ = false;
            changed_.notify_all();
        }
    }

    SortedEntries& entries_;
    TextStore& store_;
    std::mutex mutex_;  // guards the fields below
    std::condition_variable changed_;
    Batch handedOver_;
    bool full_ = false;
    bool ending_ = false;
    std::exception_ptr failure_;
    std::jthread thread_;  // last, so that it ends before the fields it uses
};

bool SortedEntries::read(const OpenDirectory& directory, const KeptFileNames& keptFiles,
                         const std::function<bool()>& keepReading, std::size_t threads) {
    keptStore_ = &keptFiles.store;
    batch_.clear();
    runNames_.clear();
    runs_.clear();
    names_.clear();
    entries_.clear();
    packed_.clear();
    order_.clear();
    subdirectories_.clear();
    fileCount_ = 0;
    std::size_t met = 0;
    bool complete = true;
    bool tooMany = false;
    std::optional<BatchKeeper> keeper;
    bool keepsAlone = threads <= 1;
    directory.forEachEntry([&](std::string_view name, EntryKind kind) {
        if (add(name, kind, keptFiles)) {
            // A directory of more than one batch has the batches kept beside the read, unless
            // the system gives no thread for it.
            if (!keeper && !keepsAlone) {
                try {
                    keeper.emplace(*this, keptFiles.store);
                } catch (const std::system_error&) {
                    keepsAlone = true;
                }
            }
            if (keeper) {
                keeper->handOver(batch_);
            } else {
                keepBatch(batch_, keptFiles.store);
            }
        }
        if (fileCount_ + entries_.size() > mostEntries_) {
            tooMany = true;
            return false;
        }
        complete = ++met % kEntriesPerLook != 0 || !keepReading || keepReading();
        return complete;
    });
    if (keeper) keeper->finish();
    if (tooMany) throw std::bad_alloc();
    if (!complete) return false;
    if (!batch_.names.empty()) keepBatch(batch_, keptFiles.store);
    // The files kept whole have their names kept only now, as the batches' may be kept beside
    // the read, raw when asked and the name shows otherwise.
    for (Entry& entry : entries_) {
        if (entry.kind != EntryKind::File) continue;
        const bool keptRaw = keptFiles.form == NameForm::Raw && entry.raw != entry.shown;
        entry.kept = keptRaw ? keptFiles.store.store({entry.raw, entry.rawLength})
                             : keptFiles.store.store({entry.shown, entry.shownLength});
    }
    sortEntries();
    return true;
}

bool SortedEntries::add(std::string_view rawName, EntryKind kind, const KeptFileNames& keptFiles) {
    const bool asItIs = ShowsAndSortsAsItIs(rawName);
    std::string_view shown = rawName;
    if (!asItIs && !IsValidUtf8(rawName)) {
        invalidNameText_.clear();
        AppendAsValidUtf8(invalidNameText_, rawName);
        shown = WithSlack(invalidNameText_);
    }
    // A file the mask leaves out needs no key.
    if (kind == EntryKind::File && !keptFiles.mask.matches(shown)) return false;
    std::string_view key = shown;
    if (!asItIs && UpperCasingChangesBeyondAscii(shown)) {
        upperNameText_.clear();
        AppendUpperUtf8(upperNameText_, shown);
        key = WithSlack(upperNameText_);
    }
    // A batch's keys are made where it is kept, which may be beside the read.
    if (kind == EntryKind::File && key.data() == rawName.data()) {
        ++fileCount_;
        batch_.names.push_back({static_cast<std::uint32_t>(batch_.text.size()),
                                static_cast<std::uint32_t>(rawName.size())});
        batch_.text.append(rawName);
        return batch_.names.size() == kBatchNames;
    }
    const WideKey prefix{FoldedChunkBeforeSlackAt(key, 0), FoldedChunkBeforeSlackAt(key, 8)};
    Entry entry{};
    entry.kind = kind;
    entry.rawLength = static_cast<std::uint32_t>(rawName.size());
    entry.shownLength = static_cast<std::uint32_t>(shown.size());
    const auto keep = [this](std::string_view text) {
        return names_.text(names_.store(text)).data();
    };
    entry.shown = keep(shown);
    fileCount_ += kind == EntryKind::File ? 1 : 0;
    // The raw name and the key are most often the shown name itself.
    entry.raw = rawName.data() == shown.data() ? entry.shown : keep(rawName);
    entry.key = key.data() == shown.data() ? entry.shown : keep(key);
    entry.keyLength = static_cast<std::uint32_t>(key.size());
    packed_.push_back(prefix);
    entries_.push_back(entry);
    return false;
}

// The batch's names go to the store in their order, as a run, so that the merge reads each run's
// names one after the other, and the batch is emptied for the next names.
void SortedEntries::keepBatch(Batch& batch, TextStore& store) {
    const std::uint64_t indexMask = IndexMaskFor(kBatchNames);
    const auto nameAt = [&batch](std::uint32_t index) {
        const BatchName name = batch.names[index];
        return std::string_view(batch.text).substr(name.offset, name.length);
    };
    // Each name is followed by the next, or by the slack after the last.
    const std::size_t textSize = batch.text.size();
    batch.text.append(kNameSlackBytes, '\0');
    batch.keys.resize(batch.names.size());
    for (std::size_t index = 0; index < batch.names.size(); ++index) {
        const std::string_view name = nameAt(static_cast<std::uint32_t>(index));
        batch.keys[index] = {FoldedChunkBeforeSlackAt(name, 0),
                             (FoldedChunkBeforeSlackAt(name, 8) & ~indexMask) | index};
    }
    batch.text.resize(textSize);
    SortPacked(batch.keys, batch.spare, indexMask, [&](std::uint32_t a, std::uint32_t b) {
        const std::string_view nameA = nameAt(a), nameB = nameAt(b);
        return ComesBefore(nameA, nameA, nameB, nameB, 8);
    });
    const std::size_t first = runNames_.size();
    runNames_.resize(first + batch.keys.size());
    TextSpan* kept = runNames_.data() + first;
    for (const WideKey& key : batch.keys) {
        *kept++ = store.store(nameAt(static_cast<std::uint32_t>(key.low & indexMask)));
    }
    runs_.push_back({first, batch.keys.size()});
    batch.clear();
}

bool SortedEntries::entryComesBefore(std::uint32_t a, std::uint32_t b, std::size_t from) const {
    const Entry& entryA = entries_[a];
    const Entry& entryB = entries_[b];
    return ComesBefore({entryA.key, entryA.keyLength}, {entryA.raw, entryA.rawLength},
                       {entryB.key, entryB.keyLength}, {entryB.raw, entryB.rawLength}, from);
}

void SortedEntries::sortEntries() {
    const std::uint64_t indexMask = IndexMaskFor(packed_.size());
    for (std::size_t index = 0; index < packed_.size(); ++index) {
        packed_[index].low = (packed_[index].low & ~indexMask) | index;
    }
    SortPacked(packed_, spare_, indexMask,
               [this](std::uint32_t a, std::uint32_t b) { return entryComesBefore(a, b, 8); });
    order_.resize(packed_.size());
    for (std::size_t index = 0; index < packed_.size(); ++index) {
        order_[index] = static_cast<std::uint32_t>(packed_[index].low & indexMask);
    }
}

// Merges the runs and the entries kept whole, from where each source's part begins to where it
// ends, by a tree of losers: each next name is compared only with the names on its way up, whose
// first 16 bytes are at hand.
class SortedEntries::Merge {
  public:
    struct Part {
        std::vector<std::size_t> begins, ends;  // by source: the runs, then the entries
        std::size_t fileAt = 0;                 // where its first file goes
        std::size_t subdirectoryAt = 0;         // and its first subdirectory
    };

    explicit Merge(const SortedEntries& entries) : entries_(entries) {}

    std::size_t sources() const {
        return entries_.runs_.size() + (entries_.order_.empty() ? 0 : 1);
    }
    std::size_t sizeOf(std::size_t source) const {
        return isRun(source) ? entries_.runs_[source].size : entries_.order_.size();
    }
    /// Whether the name at `at` of `source` sorts before the name at `otherAt` of `other`.
    bool before(std::size_t source, std::size_t at, std::size_t other, std::size_t otherAt) const {
        const WideKey prefix = prefixOf(source, at), otherPrefix = prefixOf(other, otherAt);
        if (prefix.high != otherPrefix.high) return prefix.high < otherPrefix.high;
        if (prefix.low != otherPrefix.low) return prefix.low < otherPrefix.low;
        return wholeBefore(source, at, other, otherAt);
    }
    /// Where in `source` the first name lies that does not sort before the name at `otherAt` of
    /// `other`.
    std::size_t lowerBound(std::size_t source, std::size_t other, std::size_t otherAt) const {
        if (source == other) return otherAt;
        std::size_t low = 0, high = sizeOf(source);
        while (low < high) {
            const std::size_t middle = low + (high - low) / 2;
            if (before(source, middle, other, otherAt)) {
                low = middle + 1;
            } else {
                high = middle;
            }
        }
        return low;
    }

    void run(const Part& part, TextSpan* files,
             std::vector<std::pair<std::uint32_t, std::uint32_t>>& subdirectories) {
        const std::size_t count = part.begins.size();
        heads_.resize(count);
        for (std::size_t source = 0; source < count; ++source) {
            heads_[source] = {{}, part.begins[source], part.ends[source]};
            if (heads_[source].at != heads_[source].end) loadHead(source);
        }
        build(count);
        std::size_t fileAt = part.fileAt;
        std::size_t subdirectoryAt = part.subdirectoryAt;
        for (;;) {
            const std::size_t source = losers_[0];
            Head& head = heads_[source];
            if (head.at == head.end) return;
            if (isRun(source)) {
                files[fileAt++] = runName(source, head.at);
            } else {
                const std::uint32_t entryIndex = entries_.order_[head.at];
                const Entry& entry = entries_.entries_[entryIndex];
                if (entry.kind == EntryKind::File) {
                    files[fileAt++] = entry.kept;
                } else {
                    subdirectories[subdirectoryAt++] = {entryIndex,
                                                        static_cast<std::uint32_t>(fileAt)};
                }
            }
            if (++head.at != head.end) loadHead(source);
            replay(source, count);
        }
    }

  private:
    struct Head {
        WideKey prefix;
        std::size_t at, end;
    };

    bool isRun(std::size_t source) const { return source < entries_.runs_.size(); }
    TextSpan runName(std::size_t source, std::size_t at) const {
        return entries_.runNames_[entries_.runs_[source].first + at];
    }
    std::string_view keyOf(std::size_t source, std::size_t at) const {
        if (isRun(source)) return entries_.keptStore_->text(runName(source, at));
        const Entry& entry = entries_.entries_[entries_.order_[at]];
        return {entry.key, entry.keyLength};
    }
    std::string_view rawOf(std::size_t source, std::size_t at) const {
        if (isRun(source)) return keyOf(source, at);
        const Entry& entry = entries_.entries_[entries_.order_[at]];
        return {entry.raw, entry.rawLength};
    }
    WideKey prefixOf(std::size_t source, std::size_t at) const {
        const std::string_view key = keyOf(source, at);
        return {FoldedChunkAt(key, 0), FoldedChunkAt(key, 8)};
    }
    bool wholeBefore(std::size_t source, std::size_t at, std::size_t other,
                     std::size_t otherAt) const {
        return ComesBefore(keyOf(source, at), rawOf(source, at), keyOf(other, otherAt),
                           rawOf(other, otherAt), 16);
    }
    void loadHead(std::size_t source) {
        heads_[source].prefix = prefixOf(source, heads_[source].at);
    }
    // Whether the head of `a` goes before the head of `b`; a source at its end goes last.
    bool headBefore(std::size_t a, std::size_t b) const {
        const Head& headA = heads_[a];
        const Head& headB = heads_[b];
        if (headA.at == headA.end) return false;
        if (headB.at == headB.end) return true;
        if (headA.prefix.high != headB.prefix.high) return headA.prefix.high < headB.prefix.high;
        if (headA.prefix.low != headB.prefix.low) return headA.prefix.low < headB.prefix.low;
        return wholeBefore(a, headA.at, b, headB.at);
    }
    // losers_[0] is the winner, losers_[node] the loser at each inner node; source s is the leaf
    // count + s.
    void build(std::size_t count) {
        losers_.assign(std::max<std::size_t>(count, 1), 0);
        std::vector<std::size_t> winners(2 * count);
        for (std::size_t source = 0; source < count; ++source) winners[count + source] = source;
        for (std::size_t node = count - 1; node >= 1; --node) {
            const std::size_t left = winners[2 * node], right = winners[2 * node + 1];
            const bool leftWins = headBefore(left, right);
            winners[node] = leftWins ? left : right;
            losers_[node] = leftWins ? right : left;
        }
        losers_[0] = count == 1 ? 0 : winners[1];
    }
    void replay(std::size_t source, std::size_t count) {
        std::size_t winner = source;
        for (std::size_t node = (count + source) / 2; node >= 1; node /= 2) {
            if (headBefore(losers_[node], winner)) std::swap(losers_[node], winner);
        }
        losers_[0] = winner;
    }

    const SortedEntries& entries_;
    std::vector<Head> heads_;
    std::vector<std::size_t> losers_;
};

void SortedEntries::placeFiles(TextSpan* files, std::size_t threads) {
    std::size_t subdirectoryCount = 0;
    for (const Entry& entry : entries_) subdirectoryCount += entry.kind != EntryKind::File;
    subdirectories_.resize(subdirectoryCount);
    Merge merge(*this);
    const std::size_t sources = merge.sources();
    if (sources == 0) return;
    const std::size_t total = fileCount_ + subdirectoryCount;
    const std::size_t parts = std::clamp<std::size_t>(total / kEntriesPerMergeThread, 1,
                                                      std::max<std::size_t>(threads, 1));
    // A lone run needs no merge.
    if (sources == 1 && !runs_.empty()) {
        std::copy_n(runNames_.data(), fileCount_, files);
        return;
    }
    if (parts == 1) {
        Merge::Part whole;
        for (std::size_t source = 0; source < sources; ++source) {
            whole.begins.push_back(0);
            whole.ends.push_back(merge.sizeOf(source));
        }
        merge.run(whole, files, subdirectories_);
        return;
    }
    // The parts are cut at names picked evenly from every source, and each cut is found in every
    // source; no two names sort alike, so the cuts are exact.
    std::vector<std::pair<std::size_t, std::size_t>> picks;
    for (std::size_t source = 0; source < sources; ++source) {
        for (std::size_t part = 1; part < parts; ++part) {
            picks.emplace_back(source, merge.sizeOf(source) * part / parts);
        }
    }
    std::sort(picks.begin(), picks.end(), [&merge](const auto& a, const auto& b) {
        return merge.before(a.first, a.second, b.first, b.second);
    });
    // How many of the entries kept whole before each place in their order are files.
    std::vector<std::uint32_t> entryFilesBefore(order_.size() + 1, 0);
    for (std::size_t at = 0; at < order_.size(); ++at) {
        entryFilesBefore[at + 1] =
            entryFilesBefore[at] + (entries_[order_[at]].kind == EntryKind::File ? 1 : 0);
    }
    const auto boundsAt = [&](std::size_t cut, std::vector<std::size_t>& bounds) {
        bounds.resize(sources);
        for (std::size_t source = 0; source < sources; ++source) {
            if (cut == 0) {
                bounds[source] = 0;
            } else if (cut == parts) {
                bounds[source] = merge.sizeOf(source);
            } else {
                const auto [pickSource, pickAt] = picks[picks.size() * cut / parts];
                bounds[source] = merge.lowerBound(source, pickSource, pickAt);
            }
        }
    };
    InParallel(parts, [&](std::size_t part) {
        Merge own(*this);
        Merge::Part bounds;
        boundsAt(part, bounds.begins);
        boundsAt(part + 1, bounds.ends);
        for (std::size_t source = 0; source < runs_.size(); ++source) {
            bounds.fileAt += bounds.begins[source];
        }
        if (!order_.empty()) {
            const std::size_t entriesBefore = bounds.begins.back();
            bounds.fileAt += entryFilesBefore[entriesBefore];
            bounds.subdirectoryAt = entriesBefore - entryFilesBefore[entriesBefore];
        }
        own.run(bounds, files, subdirectories_);
    });
}

}  // namespace kobrana
