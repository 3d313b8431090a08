/*
 * Turns a key pressed in the find bar's field into a call on the bar and reports whether the key
 * was used.
 */
#include "form/find_bar_policy.h"

namespace kobrana::form {

bool PressFindBarKey(FindBarCommands& bar, FindBarKey key, bool shift, bool otherModifier) {
    switch (key) {
        case FindBarKey::Return:
        case FindBarKey::F3:
            if (otherModifier) return false;
            shift ? bar.findPrevious() : bar.findNext();
            return true;
        case FindBarKey::Escape:
            // Escape closes the bar whatever modifiers are held.
            bar.closeBar();
            return true;
        case FindBarKey::Other:
            break;
    }
    return false;
}

}  // namespace kobrana::form
