/*
 * Offers a stretch of column text as plain text, encoding it at the first request and handing out
 * the kept bytes from then on.
 */
#include "ui/column_mime_data.h"

#include <utility>

namespace kobrana::ui {

QString PlainTextFormat() { return QStringLiteral("text/plain"); }

ColumnMimeData::ColumnMimeData(ColumnText text, TextPosition from, TextPosition to)
    : text_(std::move(text)), from_(from), to_(to) {}

QStringList ColumnMimeData::formats() const { return {PlainTextFormat()}; }

bool ColumnMimeData::hasFormat(const QString& mimeType) const {
    return mimeType == PlainTextFormat();
}

void ColumnMimeData::detach() {
    // The bytes must be made before text_ is emptied, as from_ and to_ refer to its lines.
    utf8();
    text_ = ColumnText();
}

const QByteArray& ColumnMimeData::utf8() const {
    if (!utf8_) {
        utf8_.emplace();
        text_.appendUtf8(from_, to_, *utf8_);
    }
    return *utf8_;
}

QVariant ColumnMimeData::retrieveData(const QString& mimeType, QMetaType) const {
    if (mimeType != PlainTextFormat()) return {};
    return utf8();
}

}  // namespace kobrana::ui
