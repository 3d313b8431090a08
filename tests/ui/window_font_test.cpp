// One font everywhere: Qt's own dialogs, message boxes and menus show the captions' characters
// in the window's font.
#include "ui/window_font.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QFileDialog>
#include <QFontMetrics>
#include <QMenu>
#include <QMessageBox>
#include <memory>
#include <vector>

#include "tests/ui/qt_printers.h"

namespace {

using kobrana::ui::WindowFont;

// The application's font for one test only, so that the tests after it see Qt as it starts.
class ScopedApplicationFont {
  public:
    ScopedApplicationFont() : before_(QApplication::font()) {}
    ~ScopedApplicationFont() { QApplication::setFont(before_); }

  private:
    QFont before_;
};

TEST(WindowFontEverywhere, QtsDialogsAndMenusUseTheWindowsFont) {
    const ScopedApplicationFont restore;
    kobrana::ui::UseWindowFontEverywhere();
    const QFont expected = WindowFont();
    QFileDialog dialog;
    QMessageBox box;
    QMenu menu;
    const std::vector<std::pair<const char*, QFont>> shown = {
        {"application", QApplication::font()},
        {"menus", QApplication::font("QMenu")},
        {"folder dialog", dialog.font()},
        {"message box", box.font()},
        {"menu", menu.font()},
    };
    for (const auto& [part, font] : shown) {
        SCOPED_TRACE(part);
        EXPECT_EQ(font.family(), expected.family());
        EXPECT_EQ(font.pixelSize(), expected.pixelSize());
        for (const QChar character : QStringLiteral("浏览目录选择存储")) {
            EXPECT_TRUE(QFontMetrics(font).inFont(character))
                << "no glyph for U+" << std::hex << static_cast<unsigned>(character.unicode());
        }
    }
}

}  // namespace
