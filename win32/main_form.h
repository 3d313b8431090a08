#pragma once

#include <windows.h>

#include <optional>
#include <stop_token>
#include <string>
#include <string_view>
#include <vector>

namespace kobrana::form {
struct ControlDefinition;
struct Rect;
}  // namespace kobrana::form

#include "column/listed_paths.h"
#include "win32/mask_combo.h"

namespace kobrana::win32 {

/// The program's identifier, set when the window is created; the directory chosen last, empty
/// until one is chosen.
extern std::wstring SoftName;
extern std::wstring SelectedDir;

/// The main window, Form1, on the Win32 API: its controls, named as in the window's definition,
/// and its handlers. It lives as long as its window: destroying the window deletes it.
class TForm1 {
  public:
    /// Creates the window, centred on the screen it opens on, hidden until shown.
    static TForm1& Create();
    static TForm1* Of(HWND window);

    HWND Form1 = nullptr;
    HWND Label2 = nullptr;
    HWND StatusBar1 = nullptr;
    HWND Button1 = nullptr;
    HWND Edit_SoftVer = nullptr;
    HWND Button2 = nullptr;
    HWND PageControl1 = nullptr;
    HWND TabSheet1 = nullptr;
    HWND GroupBox1 = nullptr;
    HWND Button3 = nullptr;
    HWND ComboBox_F = nullptr;
    HWND CheckBox_shuziqianzhui = nullptr;
    HWND Button4 = nullptr;
    HWND CheckBox_ZiMuLu = nullptr;
    HWND CheckBox_xiangduilujing = nullptr;
    HWND GroupBox2 = nullptr;
    HWND Splitter1 = nullptr;
    HWND Memo1 = nullptr;
    HWND Memo2 = nullptr;
    HWND Memo3 = nullptr;
    HWND FindBar1 = nullptr;
    HWND TabSheet2 = nullptr;
    HWND GroupBox3 = nullptr;
    HWND Label1 = nullptr;
    /// The behaviour of ComboBox_F: its drop-down of masks and its tooltip.
    MaskCombo maskCombo;

    /// The control of the window's definition named `name`.
    HWND control(std::string_view name) const;

    /// Makes `directory` the chosen one, as the folder dialog or the command line chose it.
    void chooseDirectory(const std::wstring& directory);
    bool listingRuns() const { return listingRuns_; }
    /// Whether a listing shows its busy state: the cursor over the window shows it at once.
    void setBusy(bool busy);
    /// Scrolls the pane so that the control with the keyboard focus is in view, where the window
    /// is smaller than its content.
    void scrollFocusIntoView();

    void FormCreate();
    void Button1Click();
    void Button2Click();
    void Button3Click();
    void Button4Click();
    void Label1Click();
    void Label2Click();

  private:
    TForm1();
    static LRESULT CALLBACK FormProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    static LRESULT CALLBACK PageProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    LRESULT handle(UINT message, WPARAM wParam, LPARAM lParam);

    void createControls();
    HWND createDefined(const form::ControlDefinition& definition, int id);
    HWND createControl(HWND parent, const wchar_t* kind, const wchar_t* text, DWORD style, int id);
    HWND parentFor(const form::ControlDefinition& definition) const;
    void nameControls();
    void useFont(UINT dpi);
    void placeFixedControls();
    void layout();
    void layoutColumns();
    void moveSplitter(int x);
    void showPage(int page);
    void fitOnScreen(const RECT* suggested);
    void updatePaneScrolling();
    void scrollPane(int bar, WORD request);
    void scrollPaneTo(int bar, int position);
    int scaled(int pixels) const;
    void place(HWND control, int left, int top, int width, int height) const;
    void place(HWND control, const form::Rect& rect) const;
    void growToFitText(HWND label) const;

    void onCommand(WORD code, HWND control);
    LRESULT colourControl(HDC dc, HWND control);
    bool setCursorFor(HWND control);
    void refreshCursor() const;
    void columnNotified(HWND column, WORD code);
    /// 全部保存为 CSV… in any column: all three in one table.
    void saveAllAsCsv();
    void drawItem(const DRAWITEMSTRUCT& item);
    void dropFiles(HDROP drop);
    void close();
    void keepFocus();
    void restoreFocus();

    HWND content_ = nullptr;      // the pane that holds the controls
    std::vector<HWND> controls_;  // in the order of the window's definition
    HWND keptFocus_ = nullptr;    // the focus when the window was last active
    UINT dpi_ = USER_DEFAULT_SCREEN_DPI;
    HFONT font_ = nullptr;
    int memo1Width96_;  // moved by the splitter; at 96 dpi
    bool listingRuns_ = false;
    bool busy_ = false;
    bool closeAfterRun_ = false;
    std::stop_source runStop_;
    // The directory the last listing showed, and the status its 目录已更改 hint stands over.
    std::wstring listedDir_;
    std::optional<std::wstring> panelUnderHint_;
    // How the last run wrote the path column's lines, for saving their files' facts.
    column::ListedPaths listedPaths_;
};

/// Handles `message` as a dialog would when it is for the form: Tab, the arrows and Return move
/// and press, and the pane follows the focus. False when the message is left to dispatch.
bool HandleDialogMessage(HWND form, MSG& message);

/// Runs the message loop of `form` until its window has gone; the program's exit code.
int RunMessageLoop(TForm1& form);

}  // namespace kobrana::win32
