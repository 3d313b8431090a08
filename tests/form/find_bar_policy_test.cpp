#include "form/find_bar_policy.h"

#include <gtest/gtest.h>

#include <vector>

namespace kobrana::form {
namespace {

TEST(FindBarPolicy, KeysInTheField) {
    struct Case {
        FindBarKey key;
        bool shift;
        bool other;
        FindBarAction expected;
    };
    const std::vector<Case> cases = {
        {FindBarKey::Return, false, false, FindBarAction::FindNext},
        {FindBarKey::F3, false, false, FindBarAction::FindNext},
        {FindBarKey::Return, true, false, FindBarAction::FindPrevious},
        {FindBarKey::F3, true, false, FindBarAction::FindPrevious},
        // Ctrl+Return and Alt+F3 are not the bar's.
        {FindBarKey::Return, false, true, FindBarAction::None},
        {FindBarKey::F3, true, true, FindBarAction::None},
        {FindBarKey::Escape, false, false, FindBarAction::CloseBar},
        {FindBarKey::Escape, true, true, FindBarAction::CloseBar},
        {FindBarKey::Other, false, false, FindBarAction::None},
        {FindBarKey::Other, true, false, FindBarAction::None},
    };
    for (const Case& test : cases) {
        EXPECT_EQ(FindBarKeyAction(test.key, test.shift, test.other), test.expected)
            << static_cast<int>(test.key) << " shift " << test.shift << " other " << test.other;
    }
}

}  // namespace
}  // namespace kobrana::form
