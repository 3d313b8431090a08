#pragma once

#include <optional>
#include <string>

namespace kobrana::testing {

/// Puts the whole process in the locale `name` for its lifetime, as the program runs for a user
/// whose LANG names it: the environment and the C library's global locale, both restored after.
class ScopedProcessLocale {
  public:
    explicit ScopedProcessLocale(const char* name);
    ~ScopedProcessLocale();
    ScopedProcessLocale(const ScopedProcessLocale&) = delete;
    ScopedProcessLocale& operator=(const ScopedProcessLocale&) = delete;

    /// False when the locale is not installed; nothing was changed then.
    bool active() const { return active_; }

  private:
    bool active_ = false;
    std::string savedLocale_;
    std::optional<std::string> savedLcAll_;
    std::optional<std::string> savedLang_;
};

/// Why a test that needs the Turkish locale was skipped, with the command that installs it.
inline constexpr const char* kNoTurkishLocale =
    "tr_TR.UTF-8 is not installed (localedef -i tr_TR -f UTF-8 tr_TR.UTF-8 installs it), so "
    "the table cannot run under a locale that upper-cases i to İ";

}  // namespace kobrana::testing
