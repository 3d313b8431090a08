/*
 * Prints Qt values readably when a GoogleTest expectation fails. The overloads sit in the global
 * namespace, where the Qt types are declared, since GoogleTest finds PrintTo by argument-dependent
 * lookup. QRect(128, 34, 57, 20) prints as 128,34 57x20.
 */
#pragma once

// Lets GoogleTest print Qt values in failure messages as text instead of bytes.
#include <QPoint>
#include <QRect>
#include <QSize>
#include <QString>
#include <QStringList>
#include <ostream>

inline void PrintTo(const QString& text, std::ostream* out) {
    *out << '"' << text.toStdString() << '"';
}

inline void PrintTo(const QStringList& list, std::ostream* out) {
    *out << '{';
    for (qsizetype i = 0; i < list.size(); ++i) {
        if (i != 0) *out << ", ";
        // Reuses the string overload, so each item is quoted and an empty string in a list still
        // shows.
        PrintTo(list[i], out);
    }
    *out << '}';
}

inline void PrintTo(const QRect& rect, std::ostream* out) {
    *out << rect.x() << ',' << rect.y() << ' ' << rect.width() << 'x' << rect.height();
}

inline void PrintTo(const QSize& size, std::ostream* out) {
    *out << size.width() << 'x' << size.height();
}

inline void PrintTo(const QPoint& point, std::ostream* out) {
    *out << point.x() << ',' << point.y();
}
