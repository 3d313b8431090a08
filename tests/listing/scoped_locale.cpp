/*
 * Switches the process's locale together with LC_ALL and LANG, and puts all three back on
 * destruction. Both the environment and the global locale are shared by the whole process, so
 * nested instances must end in reverse order.
 */
#include "tests/listing/scoped_locale.h"

#include <clocale>
#include <cstdlib>

namespace kobrana::testing {
namespace {

// Copies the value, as a later setenv may invalidate getenv's pointer; nullopt means unset, unlike
// an empty value.
std::optional<std::string> Environment(const char* variable) {
    const char* value = std::getenv(variable);
    return value == nullptr ? std::nullopt : std::optional<std::string>(value);
}

void SetEnvironment(const char* variable, const char* value) {
#ifdef _WIN32
    _putenv_s(variable, value);
#else
    setenv(variable, value, 1);
#endif
}

void Restore(const char* variable, const std::optional<std::string>& value) {
#ifdef _WIN32
    // An empty value removes the variable there.
    _putenv_s(variable, value ? value->c_str() : "");
#else
    if (value) {
        setenv(variable, value->c_str(), 1);
    } else {
        unsetenv(variable);
    }
#endif
}

}  // namespace

ScopedProcessLocale::ScopedProcessLocale(const char* name) {
    // Copied before the switch, since the next setlocale call may overwrite the returned string.
    savedLocale_ = std::setlocale(LC_ALL, nullptr);
    // A failed setlocale changes nothing, so the destructor has nothing to undo.
    if (std::setlocale(LC_ALL, name) == nullptr) return;
    active_ = true;
    savedLcAll_ = Environment("LC_ALL");
    savedLang_ = Environment("LANG");
    SetEnvironment("LC_ALL", name);
    SetEnvironment("LANG", name);
}

ScopedProcessLocale::~ScopedProcessLocale() {
    if (!active_) return;
    Restore("LC_ALL", savedLcAll_);
    Restore("LANG", savedLang_);
    std::setlocale(LC_ALL, savedLocale_.c_str());
}

}  // namespace kobrana::testing
