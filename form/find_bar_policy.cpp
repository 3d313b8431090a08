#include "form/find_bar_policy.h"

namespace kobrana::form {

FindBarAction FindBarKeyAction(FindBarKey key, bool shift, bool otherModifier) {
    switch (key) {
        case FindBarKey::Return:
        case FindBarKey::F3:
            if (otherModifier) return FindBarAction::None;
            return shift ? FindBarAction::FindPrevious : FindBarAction::FindNext;
        case FindBarKey::Escape:
            return FindBarAction::CloseBar;
        case FindBarKey::Other:
            break;
    }
    return FindBarAction::None;
}

}  // namespace kobrana::form
