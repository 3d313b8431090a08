#include "scoped_locale.h"

#include <locale.h>
#include <stdlib.h>

namespace kobrana::testing {
namespace {

std::optional<std::string> Environment(const char* variable) {
    const char* value = getenv(variable);
    return value == nullptr ? std::nullopt : std::optional<std::string>(value);
}

void Restore(const char* variable, const std::optional<std::string>& value) {
    if (value) {
        setenv(variable, value->c_str(), 1);
    } else {
        unsetenv(variable);
    }
}

}  // namespace

ScopedProcessLocale::ScopedProcessLocale(const char* name) {
    const locale_t installed = newlocale(LC_ALL_MASK, name, nullptr);
    if (installed == nullptr) return;
    freelocale(installed);
    active_ = true;
    savedLocale_ = setlocale(LC_ALL, nullptr);
    savedLcAll_ = Environment("LC_ALL");
    savedLang_ = Environment("LANG");
    setenv("LC_ALL", name, 1);
    setenv("LANG", name, 1);
    setlocale(LC_ALL, name);
}

ScopedProcessLocale::~ScopedProcessLocale() {
    if (!active_) return;
    Restore("LC_ALL", savedLcAll_);
    Restore("LANG", savedLang_);
    setlocale(LC_ALL, savedLocale_.c_str());
}

}  // namespace kobrana::testing
