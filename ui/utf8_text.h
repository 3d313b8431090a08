#pragma once

#include <QString>
#include <string_view>

namespace kobrana::ui {

/// The platform-free layers' UTF-8 as Qt's text.
inline QString Utf8Text(std::string_view utf8) {
    return QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()));
}

}  // namespace kobrana::ui
