#pragma once

#include <QMargins>
#include <QString>
#include <QWidget>
#include <memory>
#include <stop_token>

#include "column/listed_paths.h"

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLineEdit;
class QPushButton;
class QScrollArea;
class QSplitter;
class QTabWidget;

namespace kobrana::ui {
class ChangedDirectoryHint;
class ClickableLabel;
class FindBar;
class StatusPanels;
class TSkinData;
class ColumnView;
}  // namespace kobrana::ui

/// The program's one window: the options and the three columns of a listing on the first page,
/// the publisher's address on the second, exit and update buttons and the slogan below them.
/// Every control carries its name from the window's definition as its object name. On a screen
/// too small for the window, the window takes the room there is and scrolls its client area.
class TForm1 : public QWidget {
    Q_OBJECT

  public:
    explicit TForm1(QWidget* parent = nullptr);
    ~TForm1() override;

    /// Chooses `directory` as the one to list, as the browse command does on success.
    void chooseDirectory(const QString& directory);
    /// The area of the window's definition, 814 × 506, in which the controls stand.
    QWidget* clientArea() const { return clientArea_; }
    /// The scroll area that shows the client area, scrolling it when the window is smaller.
    QScrollArea* clientScroll() const { return clientScroll_; }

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
    kobrana::ui::ColumnView* Memo1 = nullptr;
    kobrana::ui::ColumnView* Memo2 = nullptr;
    kobrana::ui::ColumnView* Memo3 = nullptr;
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
    bool event(QEvent* event) override;

  private:
    void createClientArea();
    void createBottomRow();
    void createPageControl();
    void createOptionsGroup();
    void createColumnsGroup();
    void createFindBar();
    void createAboutPage();
    void createSkin();
    void connectHandlers();
    void createDropTarget();
    void connectColumnCommands();
    /// Gives the focus to the control that Tab starts from.
    void focusAtStart();
    /// Sizes the window to its definition, or to the screen where that does not fit; with
    /// `place`, also centres it there.
    void fitToScreen(bool place);

    QScrollArea* clientScroll_ = nullptr;
    QWidget* clientArea_ = nullptr;
    std::unique_ptr<kobrana::ui::ChangedDirectoryHint> changedDirectoryHint_;
    bool listingRuns_ = false;
    std::stop_source runStop_;
    // How the last run wrote the path column's lines, for saving their files' facts.
    kobrana::column::ListedPaths listedPaths_;
    // The window manager's frame is known only once the window is shown; when it changes, the
    // window is fitted again.
    QMargins fittedFrame_;
    bool followsScreen_ = false;
};

/// The main window, from its creation at start-up until the program ends.
extern TForm1* Form1;
/// The program's identifier, set when the window is created; the web links carry it.
extern QString SoftName;
/// The directory chosen last, empty until one has been chosen.
extern QString SelectedDir;
