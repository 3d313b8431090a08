#pragma once

#include <QKeySequence>

#include "column/column_keys.h"

class QKeyEvent;

namespace kobrana::ui {

using column::ColumnCommand;
using column::IsMove;
using column::KeyCommand;

/// The command of a key press by the column model's key table, or None for keys that type text
/// or that the column leaves alone.
KeyCommand CommandForKey(const QKeyEvent& event);

/// A key of the model's table as Qt names it, for a menu to show.
QKeySequence KeySequenceOf(column::KeyChord chord);

}  // namespace kobrana::ui
