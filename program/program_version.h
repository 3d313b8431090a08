#pragma once

namespace kobrana::program {

/// The program's version text, shown in the window's caption and by `kobrana --version`.
inline constexpr char kVersionText[] = "1.0.20131114";

}  // namespace kobrana::program
