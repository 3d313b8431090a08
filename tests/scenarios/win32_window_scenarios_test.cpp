// The window scenarios played on the Win32 window, under Wine. Input comes as Windows routes it:
// keys to the window with the focus or, when none has it, as system keys to the active window;
// clicks as the mouse's messages to the control under it.
#include <gtest/gtest.h>
#include <windows.h>
#include <windowsx.h>

#include <functional>
#include <optional>
#include <utility>

#include "column/utf16.h"
#include "form_test_support.h"
#include "listing/fixture_tree.h"
#include "tests/scenarios/scenario_player.h"
#include "win32/browse_for_directory.h"
#include "win32/column_control.h"
#include "win32/main_form.h"
#include "win32/status_panels.h"
#include "win32/wide_text.h"

namespace kobrana::scenarios {
namespace {

using win32::ColumnControl;
using win32::Narrow;
using win32::Wide;

// The key's number indexes the table, so the entries must stand in the order in which Key is
// declared: Key::PageUp is 8 and finds VK_PRIOR. A key added to the enum needs its entry at the
// same place here and in KeyName.
UINT VirtualKeyOf(Key key) {
    static const UINT kKeys[] = {VK_TAB,  VK_RETURN, VK_ESCAPE, VK_SPACE, VK_RIGHT, VK_LEFT,
                                 VK_HOME, VK_END,    VK_PRIOR,  VK_NEXT,  VK_F3,    'F'};
    return kKeys[static_cast<int>(key)];
}

// The UTF-16 offset of the caret in a column, lines joined by one unit each.
long long CaretOffset(const ColumnControl& column) {
    const column::ColumnEditor& editor = column.editor();
    const column::TextPosition caret = editor.caret();
    long long offset = caret.column;
    for (column::TextIndex line = 0; line < caret.line; ++line) {
        offset += static_cast<long long>(editor.text().line(line).size()) + 1;
    }
    return offset;
}

// Turns each \n into \r\n, the line break of Windows text, so "ab\nab" becomes "ab\r\nab".
// CaretOffset still counts one unit for a break.
std::wstring WithReturns(const std::string& text) {
    std::wstring wide;
    for (const wchar_t unit : Wide(text)) {
        if (unit == L'\n') wide.push_back(L'\r');
        wide.push_back(unit);
    }
    return wide;
}

// Drives the form for ExpectPlays: act() plays an input step, check() judges an expectation, and
// soon() puts a call off until a run can be going on. The test parameter is an index into
// WindowScenarios().
class Win32WindowScenarios : public ::testing::TestWithParam<std::size_t> {
  public:
    void act(const Step& step) {
        switch (step.op) {
            case Op::Click:
                return click(control(step.control));
            case Op::Press:
                return press(step.key, step.modifiers);
            case Op::Type:
                // GetFocus() is asked again for each UTF-16 unit, so the text follows the focus if
                // a character moves it.
                for (const wchar_t unit : Wide(step.text))
                    SendMessageW(GetFocus(), WM_CHAR, unit, 1);
                return;
            case Op::Focus:
                SetFocus(control(step.control));
                return;
            case Op::Check:
                // BM_SETCHECK changes the box's state without the BN_CLICKED that a real click
                // would send to the parent.
                SendMessageW(control(step.control), BM_SETCHECK, BST_CHECKED, 0);
                return;
            case Op::Choose:
                // The folder must be set before the click: BM_CLICK is sent, not posted, so the
                // button has dealt with it by the time SendMessageW returns, and the picker
                // installed in SetUp answers with nextFolder_.
                nextFolder_ = folder(step.folder);
                SendMessageW(form_->Button3, BM_CLICK, 0, 0);
                return;
            case Op::SetText:
                SetWindowTextW(control(step.control), WithReturns(step.text).c_str());
                SendMessageW(control(step.control), EM_SETSEL, 0, 0);
                return;
            case Op::SetWrapping:
                for (HWND memo : {form_->Memo1, form_->Memo2, form_->Memo3}) {
                    ColumnControl::Of(memo)->setWrapsLines(step.number != 0);
                }
                return;
            case Op::Close:
                // Posted so that it arrives through a message loop, as a user's close does. During
                // a run pump() returns at once, and the message waits for whichever loop
                // dispatches next.
                PostMessageW(window_, WM_CLOSE, 0, 0);
                return pump();
            default:
                return;
        }
    }

    // Returns an empty string when the expectation holds, and otherwise what was seen instead. An
    // op without a case here, ExpectRunEndedWithin among them, also gives an empty string, so this
    // method does not judge it.
    std::string check(const Step& step) const {
        switch (step.op) {
            case Op::ExpectFocus: {
                const std::string focus = focusName();
                if (focus == step.control) return {};
                return "the focus is on \"" + focus + "\", not on " + step.control;
            }
            case Op::ExpectEnabled:
                if ((IsWindowEnabled(control(step.control)) != FALSE) == (step.number != 0)) {
                    return {};
                }
                return step.control + (step.number != 0 ? " is greyed" : " is not greyed");
            case Op::ExpectPanel:
            case Op::ExpectPanelStart: {
                const std::string text =
                    Narrow(win32::PanelText(form_->StatusBar1, static_cast<int>(step.number)));
                const bool matches =
                    step.op == Op::ExpectPanel ? text == step.text : text.rfind(step.text, 0) == 0;
                if (matches) return {};
                return "panel " + std::to_string(step.number) + " reads \"" + text + '"';
            }
            case Op::ExpectCaret: {
                const long long caret = CaretOffset(*column(step.control));
                if (caret == step.number) return {};
                return "the caret is at " + std::to_string(caret) + ", not at " +
                       std::to_string(step.number);
            }
            case Op::ExpectSelection: {
                const column::ColumnEditor& editor = column(step.control)->editor();
                const std::string selected = column::Utf8Of(
                    editor.text().text(editor.selectionStart(), editor.selectionEnd()));
                if (selected == step.text) return {};
                return "the selection is \"" + selected + '"';
            }
            case Op::ExpectCaretLineAfter:
            case Op::ExpectCaretLineBefore: {
                const auto line = column(step.control)->editor().caret().line;
                const bool fits =
                    step.op == Op::ExpectCaretLineAfter ? line > step.number : line < step.number;
                if (fits) return {};
                return "the caret is on line " + std::to_string(line);
            }
            case Op::ExpectClosed:
                if (!IsWindow(window_)) return {};
                return "the window is still open";
            default:
                return {};
        }
    }

    // Plays `play` once, about 100 ms from now, from whatever loop is dispatching this thread's
    // messages then. That may be a loop inside a call that has not returned yet, which is how
    // steps land in the middle of a run. The callback has to be a plain function pointer, so it
    // captures nothing and finds the fixture through current_.
    void soon(std::function<void()> play) {
        during_ = std::move(play);
        SetTimer(nullptr, 0, 100, [](HWND, UINT, UINT_PTR timer, DWORD) {
            // A timer repeats until it is killed, so this comes before the steps, which may take
            // longer than its interval.
            KillTimer(nullptr, timer);
            Win32WindowScenarios& self = *current_;
            // While this is set pump() does nothing, so what the steps post stays queued for the
            // loop that called this callback.
            self.inRun_ = true;
            // during_ is emptied before the call, so `play` may itself call soon() without losing
            // the new function.
            const std::function<void()> play = std::exchange(self.during_, nullptr);
            if (play) play();
            self.inRun_ = false;
        });
    }

  protected:
    void SetUp() override {
        current_ = this;
        // SelectedDir outlives the form, so a folder chosen in an earlier scenario would otherwise
        // still count as chosen here.
        win32::SelectedDir.clear();
        tree_.build({"small/a.txt", "small/b.txt", "other/c.txt"});
        win32::SetFolderPicker(
            [this](HWND, const std::wstring&, const std::wstring&) { return nextFolder_; });
        form_ = &win32::TForm1::Create();
        window_ = form_->Form1;
        // As the program shows it.
        ShowWindow(window_, SW_SHOWNORMAL);
        SetForegroundWindow(window_);
        // Handles what showing the window has queued, as a scenario's first step may already ask
        // where the focus is.
        pump();
    }
    void TearDown() override {
        if (IsWindow(window_)) DestroyWindow(window_);
        MSG message;
        // Takes what is left off the queue without dispatching it, a WM_QUIT included, so that the
        // next scenario does not start with it.
        while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
        }
        win32::SetFolderPicker({});
        current_ = nullptr;
    }

  private:
    void pump() {
        if (!inRun_ && IsWindow(window_)) testing::HandlePendingMessages(window_);
    }
    void click(HWND target) {
        RECT area{};
        GetClientRect(target, &area);
        const LPARAM middle = MAKELPARAM(area.right / 2, area.bottom / 2);
        PostMessageW(target, WM_LBUTTONDOWN, MK_LBUTTON, middle);
        PostMessageW(target, WM_LBUTTONUP, 0, middle);
        pump();
    }
    void press(Key key, unsigned modifiers) {
        // Has to stay in scope until pump() has returned, so that the modifiers are held while the
        // posted key is handled.
        const testing::HeldKeys held((modifiers & kControl) != 0, (modifiers & kShift) != 0);
        HWND target = GetFocus();
        bool system = false;
        if (target == nullptr) {
            target = GetActiveWindow() != nullptr ? GetActiveWindow() : window_;
            system = true;
        }
        const UINT virtualKey = VirtualKeyOf(key);
        PostMessageW(target, system ? WM_SYSKEYDOWN : WM_KEYDOWN, virtualKey, 1);
        // Bits 30 and 31 say that the key was down and is now going up, as in a real release; the
        // low 1 is the repeat count.
        PostMessageW(target, system ? WM_SYSKEYUP : WM_KEYUP, virtualKey, 0xC0000001);
        pump();
    }

    HWND control(const std::string& name) const {
        const std::pair<const char*, HWND> controls[] = {
            {"Button1", form_->Button1},
            {"Button2", form_->Button2},
            {"Button3", form_->Button3},
            {"Button4", form_->Button4},
            {"ComboBox_F", form_->ComboBox_F},
            {"CheckBox_shuziqianzhui", form_->CheckBox_shuziqianzhui},
            {"CheckBox_ZiMuLu", form_->CheckBox_ZiMuLu},
            {"CheckBox_xiangduilujing", form_->CheckBox_xiangduilujing},
            {"PageControl1", form_->PageControl1},
            {"Memo1", form_->Memo1},
            {"Memo2", form_->Memo2},
            {"Memo3", form_->Memo3},
            {"FindBar", form_->FindBar1},
        };
        for (const auto& [known, window] : controls) {
            if (name == known) return window;
        }
        ADD_FAILURE() << "no control " << name;
        return nullptr;
    }
    const ColumnControl* column(const std::string& name) const {
        return ColumnControl::Of(control(name));
    }
    // Names the first listed control that has the focus or contains the window that has it, such
    // as an edit inside the combo box. If one listed control contained another, the inner one
    // would have to come first. No focus gives an empty name.
    std::string focusName() const {
        const HWND focus = GetFocus();
        if (focus == nullptr) return {};
        for (const char* name :
             {"FindBar", "Button1", "Button2", "Button3", "Button4", "ComboBox_F",
              "CheckBox_shuziqianzhui", "CheckBox_ZiMuLu", "CheckBox_xiangduilujing",
              "PageControl1", "Memo1", "Memo2", "Memo3"}) {
            const HWND window = control(name);
            if (focus == window || IsChild(window, focus)) return name;
        }
        return "another window";
    }
    std::wstring folder(Folder which) const {
        switch (which) {
            case Folder::Small:
                return Wide(tree_.path("small"));
            case Folder::Other:
                return Wide(tree_.path("other"));
            default:
                return Wide(KOBRANA_SLOW_TREE);
        }
    }

    static inline Win32WindowScenarios* current_ = nullptr;
    kobrana::testing::FixtureTree tree_;
    std::optional<std::wstring> nextFolder_;
    win32::TForm1* form_ = nullptr;
    HWND window_ = nullptr;
    std::function<void()> during_;
    bool inRun_ = false;
};

TEST_P(Win32WindowScenarios, Plays) {
    const Scenario& scenario = WindowScenarios()[GetParam()];
    ExpectPlays(scenario, *this, scenario.fault.win32);
}

// Range leaves its end out, so the indices run from 0 to size() - 1, and a scenario added to the
// list is played with no change here.
INSTANTIATE_TEST_SUITE_P(WindowScenarios, Win32WindowScenarios,
                         ::testing::Range<std::size_t>(0, WindowScenarios().size()),
                         ScenarioTestName);

}  // namespace
}  // namespace kobrana::scenarios
