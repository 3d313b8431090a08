#include "ui/window_font.h"

#include <QApplication>
#include <QFontDatabase>
#include <QStringList>

namespace kobrana::ui {
namespace {

// SimSun first, under both of its names; then the Chinese fonts Debian packages, most readable
// at 12 px first.
const QStringList kPreferredFamilies = {
    QStringLiteral("SimSun"),
    QStringLiteral("宋体"),
    QStringLiteral("WenQuanYi Zen Hei"),
    QStringLiteral("Noto Sans CJK SC"),
    QStringLiteral("WenQuanYi Micro Hei"),
    QStringLiteral("AR PL UMing CN"),
    QStringLiteral("Droid Sans Fallback"),
};

QString ChineseFontFamily() {
    const QStringList installed = QFontDatabase::families();
    for (const QString& family : kPreferredFamilies) {
        if (installed.contains(family, Qt::CaseInsensitive)) return family;
    }
    const QStringList chinese = QFontDatabase::families(QFontDatabase::SimplifiedChinese);
    if (!chinese.isEmpty()) return chinese.first();
    return QFontDatabase::systemFont(QFontDatabase::GeneralFont).family();
}

}  // namespace

QFont WindowFont() {
    QFont font(ChineseFontFamily());
    font.setPixelSize(12);
    font.setWeight(QFont::Normal);
    font.setStyle(QFont::StyleNormal);
    return font;
}

void UseWindowFontEverywhere() {
    // Without a class name this also drops the fonts the platform gives menus and other kinds.
    QApplication::setFont(WindowFont());
}

}  // namespace kobrana::ui
