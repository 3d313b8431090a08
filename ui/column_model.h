#pragma once

#include <QString>
#include <QStringView>
#include <string>
#include <string_view>

#include "column/column_history.h"
#include "column/column_text.h"

namespace kobrana::ui {

// The Qt window draws the column model under the names it has always used.
using column::CaretPlace;
using column::ColumnText;
using column::TextPosition;

/// The model's UTF-16 text as Qt's, and back; both count the same units.
inline QString ToQString(std::u16string_view text) {
    return QString(reinterpret_cast<const QChar*>(text.data()),
                   static_cast<qsizetype>(text.size()));
}
inline std::u16string_view ToUtf16(QStringView text) {
    return {reinterpret_cast<const char16_t*>(text.utf16()), static_cast<std::size_t>(text.size())};
}

}  // namespace kobrana::ui
