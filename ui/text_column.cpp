/*
 * Puts a ColumnView behind a plain QObject that forwards calls to it and passes its requests on.
 * Saving is the one request handled here, with the view's content and heading; finding, saving all
 * and wrapping go on to whoever uses the column.
 */
#include "ui/text_column.h"

#include "ui/column_accessible.h"
#include "ui/column_saver.h"
#include "ui/column_view.h"

namespace kobrana::ui {

TextColumn::TextColumn(const QString& name, QWidget* parent)
    : QObject(nullptr), view_(new ColumnView(parent)) {
    installColumnAccessibility();
    // The view does not exist yet when the QObject base is built, so it becomes the parent only
    // now. Deleting the view then deletes this object too.
    setParent(view_);
    setObjectName(name + QStringLiteral("Column"));
    view_->setObjectName(name);
    connect(view_, &ColumnView::saveAsked, this, &TextColumn::saveAs);
    connect(view_, &ColumnView::findAsked, this, &TextColumn::findAsked);
    connect(view_, &ColumnView::saveAllAsked, this, &TextColumn::saveAllAsked);
    connect(view_, &ColumnView::wrappingAsked, this, &TextColumn::wrappingAsked);
}

QWidget* TextColumn::widget() const { return view_; }

void TextColumn::clear() { view_->clear(); }

void TextColumn::appendLines(std::shared_ptr<const LineSource> lines) {
    view_->appendLines(std::move(lines));
}

std::size_t TextColumn::lineCount() const { return static_cast<std::size_t>(view_->lineCount()); }

QString TextColumn::text() const { return view_->text(); }

// The heading is kept only as the view's accessible name, which saveAs reads as well.
QString TextColumn::heading() const { return view_->accessibleName(); }

void TextColumn::setHeading(const QString& heading) { view_->setAccessibleName(heading); }

void TextColumn::saveAs() { SaveColumnAs(view_->content(), heading(), view_->window()); }

void TextColumn::setWrapsLines(bool wraps) { view_->setWrapsLines(wraps); }

}  // namespace kobrana::ui
