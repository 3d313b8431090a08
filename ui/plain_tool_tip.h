#pragma once

#include <QString>
#include <QTextDocument>

namespace kobrana::ui {

/// `text` as a tooltip that shows it as it is. Qt shows a tooltip that looks like markup as rich
/// text, so a path holding "<b>" would turn bold and lose its tags; only such a text is escaped.
inline QString PlainToolTip(const QString& text) {
    if (!Qt::mightBeRichText(text)) return text;
    return QStringLiteral("<p style='white-space:pre'>") + text.toHtmlEscaped() +
           QStringLiteral("</p>");
}

}  // namespace kobrana::ui
