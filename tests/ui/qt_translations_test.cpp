// Qt's own texts in Chinese: the standard dialogs speak the language of the window's captions.
#include "ui/qt_translations.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileDialog>
#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <QTranslator>
#include <algorithm>
#include <vector>

#include "tests/ui/qt_printers.h"
#include "ui/directory_dialog.h"

namespace {

// The translations for one test only, so that the tests after it see Qt as it starts.
class ScopedQtChineseTranslations {
  public:
    ScopedQtChineseTranslations() : translator_(kobrana::ui::InstallQtChineseTranslations()) {}
    // Owns the translator. It is taken off the application before it is deleted, and when none was
    // installed the pointer is null and both calls do nothing.
    ~ScopedQtChineseTranslations() {
        QCoreApplication::removeTranslator(translator_);
        delete translator_;
    }
    bool installed() const { return translator_ != nullptr; }

  private:
    QTranslator* translator_;
};

bool HasChinese(const QString& text) {
    // One Han character is enough, so a caption that mixes Chinese with a Latin shortcut letter
    // passes, while a purely English one does not.
    return std::any_of(text.begin(), text.end(),
                       [](QChar character) { return character.script() == QChar::Script_Han; });
}

TEST(QtChineseTranslations, TheFolderDialogNoLongerSpeaksEnglish) {
    const ScopedQtChineseTranslations translations;
    ASSERT_TRUE(translations.installed())
        << "Qt's translations (qt6-translations-l10n) are missing";

    struct Row {
        const char* part;
        QString english;
        QString shown;
    };
    std::vector<Row> rows;
    // RunDirectoryDialog blocks until the dialog closes, so this callback is queued first and runs
    // from the dialog's own event loop. The captured rows stay alive because the test is still
    // inside that call.
    QTimer::singleShot(0, [&] {
        auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr) << "the folder dialog did not show";
        const auto* buttons = dialog->findChild<QDialogButtonBox*>(QStringLiteral("buttonBox"));
        const auto* lookIn = dialog->findChild<QLabel*>(QStringLiteral("lookInLabel"));
        if (buttons != nullptr && lookIn != nullptr) {
            // The texts are copied while the dialog is open, as the checks run after it has
            // closed. If either widget is not found, rows stays empty and the size check below
            // fails.
            rows = {
                {"accept button", QStringLiteral("&Choose"),
                 buttons->button(QDialogButtonBox::Open)->text()},
                {"cancel button", QStringLiteral("Cancel"),
                 buttons->button(QDialogButtonBox::Cancel)->text()},
                {"look-in label", QStringLiteral("Look in:"), lookIn->text()},
            };
        }
        // Ends the modal loop. A rejected dialog yields no directory, which is what EXPECT_FALSE
        // on the result expects.
        dialog->reject();
    });
    const kobrana::ui::DirectoryDialogRequest request{.title = QStringLiteral("选择存储目录"),
                                                      .startDirectory = QDir::tempPath(),
                                                      .preselected = {},
                                                      .owner = nullptr};
    EXPECT_FALSE(kobrana::ui::RunDirectoryDialog(request));

    // Stops here on an empty list, since the loop below would otherwise pass without checking
    // anything.
    ASSERT_EQ(rows.size(), 3u) << "the dialog's buttons or its look-in label were not found";
    for (const Row& row : rows) {
        SCOPED_TRACE(row.part);
        EXPECT_NE(row.shown, row.english);
        EXPECT_TRUE(HasChinese(row.shown)) << row.shown.toStdString();
    }
}

}  // namespace
