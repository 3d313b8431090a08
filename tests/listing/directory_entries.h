#pragma once

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <string_view>

#include "listing/walk/directory_search.h"

namespace kobrana::testing {

/// Every entry `directory` gives, by name; a name given twice fails the test.
inline std::map<std::string, EntryKind> EntriesOf(const OpenDirectory& directory) {
    std::map<std::string, EntryKind> byName;
    directory.forEachEntry([&byName](std::string_view name, EntryKind kind) {
        EXPECT_TRUE(byName.emplace(std::string(name), kind).second) << name;
        return true;
    });
    return byName;
}

}  // namespace kobrana::testing
