#pragma once

#include <QCoreApplication>
#include <QString>
#include <string>

#include "bench/bench_support.h"
#include "ui/Unit1.h"
#include "ui/column_view.h"

namespace kobrana::bench {

/// One pass over everything pending: layouts, repaints, deferred deletes.
inline void HandleEvents() {
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
}

/// The window's column of that name; the bench stops when there is none.
inline ui::ColumnView* ColumnOf(const TForm1& form, const char* name) {
    auto* column = form.findChild<ui::ColumnView*>(QString::fromLatin1(name));
    if (column == nullptr) Fail(std::string("the window has no column ") + name);
    return column;
}

}  // namespace kobrana::bench
