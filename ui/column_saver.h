#pragma once

#include <QString>

#include "ui/column_model.h"

class QWidget;

namespace kobrana::ui {

/// 保存为…: asks for a file name in the user's documents folder, offering `heading`.txt, and
/// writes the column's text there. A failure is told in a box over `owner`, saying why.
void SaveColumnAs(const ColumnText& text, const QString& heading, QWidget* owner);

}  // namespace kobrana::ui
