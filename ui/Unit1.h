#pragma once

#include <QString>
#include <QWidget>
#include <stop_token>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLineEdit;
class QPushButton;
class QSplitter;
class QTabWidget;

namespace kobrana::ui {
class ClickableLabel;
class FindBar;
class StatusPanels;
class TSkinData;
class TextColumn;
}  // namespace kobrana::ui

/// The program's one window: the options and the three columns of a listing on the first page,
/// the publisher's address on the second, exit and update buttons and the slogan below them.
/// Every control carries its name from the window's definition as its object name.
class TForm1 : public QWidget {
    Q_OBJECT

  public:
    explicit TForm1(QWidget* parent = nullptr);

    kobrana::ui::ClickableLabel* Label2 = nullptr;
    kobrana::ui::StatusPanels* StatusBar1 = nullptr;
    QPushButton* Button1 = nullptr;
    QLineEdit* Edit_SoftVer = nullptr;
    QPushButton* Button2 = nullptr;
    QTabWidget* PageControl1 = nullptr;
    QWidget* TabSheet1 = nullptr;
    QGroupBox* GroupBox1 = nullptr;
    QPushButton* Button3 = nullptr;
    QComboBox* ComboBox_F = nullptr;
    QCheckBox* CheckBox_shuziqianzhui = nullptr;
    QPushButton* Button4 = nullptr;
    QCheckBox* CheckBox_ZiMuLu = nullptr;
    QCheckBox* CheckBox_xiangduilujing = nullptr;
    QGroupBox* GroupBox2 = nullptr;
    QSplitter* Splitter1 = nullptr;
    kobrana::ui::TextColumn* Memo1 = nullptr;
    kobrana::ui::TextColumn* Memo2 = nullptr;
    kobrana::ui::TextColumn* Memo3 = nullptr;
    kobrana::ui::FindBar* FindBar1 = nullptr;
    QWidget* TabSheet2 = nullptr;
    QGroupBox* GroupBox3 = nullptr;
    kobrana::ui::ClickableLabel* Label1 = nullptr;
    kobrana::ui::TSkinData* SkinData1 = nullptr;

    /// Runs once the controls exist: sets SoftName and the caption from Edit_SoftVer.
    void FormCreate();
    /// "退出": closes the window, which ends the program.
    void Button1Click();
    /// "软件更新": opens the update page.
    void Button2Click();
    /// "浏览目录": lets the user choose the directory to list.
    void Button3Click();
    /// "生成": lists the chosen directory into the three columns and the status bar.
    void Button4Click();
    /// The about-page label: a click of "软件更新".
    void Label1Click();
    /// The slogan: opens the slogan link.
    void Label2Click();

  protected:
    /// Closing the window also stops a running listing, so that it closes at once.
    void closeEvent(QCloseEvent* event) override;

  private:
    void createBottomRow();
    void createPageControl();
    void createOptionsGroup();
    void createRelativePathsBox();
    void createColumnsGroup();
    void createFindBar();
    void createAboutPage();
    void createSkin();
    void connectHandlers();
    void connectColumnCommands();
    void centreOnScreen();

    bool listingRuns_ = false;
    std::stop_source runStop_;
};

/// The main window, from its creation at start-up until the program ends.
extern TForm1* Form1;
/// The program's identifier, set when the window is created; the web links carry it.
extern QString SoftName;
/// The directory chosen last, empty until one has been chosen.
extern QString SelectedDir;
