#pragma once

#include "column/column_keys.h"

class QKeyEvent;

namespace kobrana::ui {

using column::ColumnCommand;
using column::IsMove;
using column::KeyCommand;

/// The command of a key press by the column model's key table, or None for keys that type text
/// or that the column leaves alone.
KeyCommand CommandForKey(const QKeyEvent& event);

}  // namespace kobrana::ui
