#include "form/find_bar_policy.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace kobrana::form {
namespace {

// A bar that writes down what it was told to do.
struct RecordingBar : FindBarCommands {
    std::string done;
    void findNext() override { done = "next"; }
    void findPrevious() override { done = "previous"; }
    void closeBar() override { done = "close"; }
};

TEST(FindBarPolicy, KeysInTheField) {
    struct Case {
        FindBarKey key;
        bool shift;
        bool other;
        std::string done;  // empty where the bar leaves the key to others
    };
    const std::vector<Case> cases = {
        {FindBarKey::Return, false, false, "next"},
        {FindBarKey::F3, false, false, "next"},
        {FindBarKey::Return, true, false, "previous"},
        {FindBarKey::F3, true, false, "previous"},
        // Ctrl+Return and Alt+Shift+F3 are not the bar's.
        {FindBarKey::Return, false, true, ""},
        {FindBarKey::F3, true, true, ""},
        {FindBarKey::Escape, false, false, "close"},
        {FindBarKey::Escape, true, true, "close"},
        {FindBarKey::Other, false, false, ""},
        {FindBarKey::Other, true, false, ""},
    };
    for (const Case& test : cases) {
        RecordingBar bar;
        const bool handled = PressFindBarKey(bar, test.key, test.shift, test.other);
        SCOPED_TRACE(::testing::Message() << "key " << static_cast<int>(test.key) << " shift "
                                          << test.shift << " other " << test.other);
        EXPECT_EQ(bar.done, test.done);
        EXPECT_EQ(handled, !test.done.empty());
    }
}

}  // namespace
}  // namespace kobrana::form
