#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "listing/text/upper_text.h"
#include "listing/text/utf8.h"
#include "listing/walk/directory_walk.h"
#include "tests/listing/fixture_tree.h"
#include "tests/listing/scan_support.h"

namespace kobrana {
namespace {

using testing::FixtureTree;

std::uint64_t Mix(std::uint64_t value) {
    value = (value ^ (value >> 31)) * 0x7fb5d329728ea185ULL;
    value = (value ^ (value >> 27)) * 0x81dadef4bc2dd44dULL;
    return value ^ (value >> 33);
}

// Pieces that sort in awkward ways: letters of both cases, the marks between 'Z' and 'a', which
// upper-casing moves past the letters, letters outside ASCII with and without case, bytes that
// are not UTF-8, and long shared beginnings that the first eight bytes do not tell apart.
constexpr std::array<std::string_view, 40> kPieces = {
    "a", "A", "b", "B",        "z",    "Z",    "_",        "[",        "`",
    "^", "~", " ", "-",        ".",    "0",    "9",        "ä",        "Ä",
    "ß", "я", "Я", "文",       "Ω",    "ω",    "ǅ",        "ﬀ",        "é",
    "É", "ı", "İ", "\xC2\xA0", "\xFF", "\xC3", "IMG_0001", "img_0001", "Report 2024 ",
    "x", "Y", "ё", "Ё",
};

// Three bytes each, as the ideographs are: kana and Hangul, which have no case, full-width
// letters, which have, half-width kana, an overlong form, a surrogate and a sequence cut short.
constexpr std::array<std::string_view, 9> kThreeBytePieces = {
    "あ", "ア", "한", "ｆ", "Ｆ", "ｱ", "\xE0\x80\xAF", "\xED\xA0\x80", "\xE6\x96",
};

std::string RandomName(std::uint64_t seed) {
    std::string name;
    const std::size_t pieces = 1 + Mix(seed) % 5;
    for (std::size_t piece = 0; piece < pieces; ++piece) {
        seed = Mix(seed + piece + 1);
        const std::size_t pick = seed % (kPieces.size() + kThreeBytePieces.size());
        name += pick < kPieces.size() ? kPieces[pick] : kThreeBytePieces[pick - kPieces.size()];
    }
    return name;
}

// The order worked out the plain way: every name upper-cased into code points, then the bytes.
std::vector<std::string> ReferenceOrder(const std::string& directory,
                                        const std::set<std::string>& rawNames) {
    struct Keyed {
        std::u32string key;
        std::string raw;
        std::string shown;
    };
    std::vector<Keyed> keyed;
    for (const std::string& raw : rawNames) {
        std::string shown;
        AppendAsValidUtf8(shown, raw);
        keyed.push_back({UpperCodePoints(shown), raw, shown});
    }
    std::sort(keyed.begin(), keyed.end(), [](const Keyed& a, const Keyed& b) {
        return a.key != b.key ? a.key < b.key : a.raw < b.raw;
    });
    std::vector<std::string> paths;
    for (const Keyed& name : keyed) paths.push_back(directory + "/" + name.shown);
    return paths;
}

// A small directory, sorted on one thread, and one with enough random names for the sort to cut
// them into runs on several threads and merge them: the order is the plain one however many
// threads sort.
TEST(ScanSortOrder, RandomNamesSortAsUpperCasedCodePointsThenBytes) {
    for (const std::size_t count : {300, 70000}) {
        SCOPED_TRACE(std::to_string(count) + " names");
        FixtureTree tree;
        std::set<std::string> names;
        for (std::uint64_t seed = count; names.size() < count; ++seed) {
            const std::string name = RandomName(seed);
            if (name != "." && name != "..") names.insert(name);
        }
        const int directory = open(tree.root().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        ASSERT_GE(directory, 0);
        for (const std::string& name : names) testing::TouchAt(directory, name);
        close(directory);
        const std::vector<std::string> expected = ReferenceOrder(tree.root(), names);

        for (const std::size_t threads : {1, 2, 3, 8, 32}) {
            SCOPED_TRACE(std::to_string(threads) + " threads");
            for (const WalkDepth depth : {WalkDepth::ThisDirectoryOnly, WalkDepth::WholeTree}) {
                FileList list;
                EXPECT_EQ(WalkDirectory(tree.root(), list, FileMask("*"), depth, {}, {}, threads),
                          ScanOutcome::Listed);
                EXPECT_EQ(testing::DescribeMismatch(testing::Paths(list), expected), "");
            }
        }
    }
}

}  // namespace
}  // namespace kobrana
