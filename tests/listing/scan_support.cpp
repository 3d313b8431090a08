/*
 * Runs scans for tests and explains how their listings differ from what was expected. The two scan
 * helpers each fill a fresh FileList and return its paths in the order listed. DescribeMismatch
 * compares such paths position by position, so the same paths in another order are a mismatch too.
 */
#include "tests/listing/scan_support.h"

#include <algorithm>
#include <cctype>
#include <sstream>
#include <string_view>

#include "listing/walk/Unit_Function.h"
#include "tests/listing/fixture_tree.h"

namespace kobrana::testing {
namespace {

constexpr std::size_t kShownChars = 80;

std::string Abbreviated(std::string_view path) {
    // Up to 160 bytes stay whole; a path of 161 becomes its first 80, three dots and its last 80.
    if (path.size() <= 2 * kShownChars) return std::string(path);
    return std::string(path.substr(0, kShownChars)) + "..." +
           std::string(path.substr(path.size() - kShownChars));
}

}  // namespace

std::vector<std::string> ScanTreePaths(const std::string& directory, const std::string& mask) {
    FileList list;
    ScanDirectoryTree(directory, list, mask);
    return Paths(list);
}

std::vector<std::string> ScanFlatPaths(const std::string& directory, const std::string& mask) {
    FileList list;
    ScanDirectory(directory, list, mask);
    return Paths(list);
}

bool ComesBeforeInAsciiOrder(std::string_view a, std::string_view b) {
    const auto upper = [](std::string_view text) {
        std::string upperText(text);
        // Goes through unsigned char because toupper is undefined for negative values other than
        // EOF.
        for (char& c : upperText)
            c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        return upperText;
    };
    const std::string upperA = upper(a);
    const std::string upperB = upper(b);
    // Bytes decide only between names equal but for case: "a" comes before "B", but "A" before
    // "a", as 0x41 < 0x61.
    return upperA != upperB ? upperA < upperB : a < b;
}

std::string DescribeMismatch(const std::vector<std::string>& actual,
                             const std::vector<std::string>& expected) {
    // Given both ends, mismatch stops where the shorter listing ends, so a path missing or surplus
    // at the tail is found as well.
    const auto [actualAt, expectedAt] =
        std::mismatch(actual.begin(), actual.end(), expected.begin(), expected.end());
    if (actualAt == actual.end() && expectedAt == expected.end()) return {};
    std::ostringstream description;
    description << "listed " << actual.size() << " paths, expected " << expected.size()
                << "; first difference at index " << (actualAt - actual.begin()) << ": listed ";
    if (actualAt == actual.end()) {
        description << "nothing";
    } else {
        description << "[" << Abbreviated(*actualAt) << "] (" << actualAt->size() << " bytes)";
    }
    description << ", expected ";
    if (expectedAt == expected.end()) {
        description << "nothing";
    } else {
        description << "[" << Abbreviated(*expectedAt) << "] (" << expectedAt->size() << " bytes)";
    }
    return description.str();
}

}  // namespace kobrana::testing
