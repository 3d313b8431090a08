// The column's answers to input: the keyboard through the model's key table, the mouse, the
// input method, the focus and the context menu.
// These headers need the types of <windows.h> first.
// clang-format off
#include <windows.h>
#include <imm.h>
#include <windowsx.h>
// clang-format on

#include <algorithm>
#include <iterator>
#include <string>

#include "column/column_menu.h"
#include "win32/column_control.h"

namespace kobrana::win32 {
namespace {

using column::ColumnCommand;
using column::TextIndex;
using column::TextPosition;

// Menu ids are the model's commands, past 0, which TrackPopupMenu gives for none.
constexpr UINT kFirstCommandId = 1;

// The command with value 0 gets id 1, so no command shares the 0 of a dismissed menu. WM_COMMAND
// in answerInput takes the same 1 off again.
UINT CommandId(ColumnCommand command) { return kFirstCommandId + static_cast<UINT>(command); }

// The table's keys as Windows calls them, and as its menus write them where they name one.
struct WindowsKey {
    UINT virtualKey;
    column::Key key;
    // Null where menus have no name for the key; ShortcutText then gives an empty text.
    const wchar_t* menuText;
};
// Read both ways: KeyOf goes from virtual key to model key, ShortcutText from model key to menu
// text. The virtual keys of letters are their capital ASCII codes. A key missing here reaches the
// model only as Key::Other.
constexpr WindowsKey kWindowsKeys[] = {
    {VK_LEFT, column::Key::Left, nullptr},
    {VK_RIGHT, column::Key::Right, nullptr},
    {VK_UP, column::Key::Up, nullptr},
    {VK_DOWN, column::Key::Down, nullptr},
    {VK_HOME, column::Key::Home, nullptr},
    {VK_END, column::Key::End, nullptr},
    {VK_PRIOR, column::Key::PageUp, nullptr},
    {VK_NEXT, column::Key::PageDown, nullptr},
    {VK_INSERT, column::Key::Insert, L"Ins"},
    {VK_DELETE, column::Key::Delete, L"Del"},
    {VK_BACK, column::Key::Backspace, L"Backspace"},
    {VK_RETURN, column::Key::Return, nullptr},
    {'A', column::Key::A, L"A"},
    {'C', column::Key::C, L"C"},
    {'F', column::Key::F, L"F"},
    {'S', column::Key::S, L"S"},
    {'V', column::Key::V, L"V"},
    {'X', column::Key::X, L"X"},
    {'Y', column::Key::Y, L"Y"},
    {'Z', column::Key::Z, L"Z"},
};

column::Key KeyOf(UINT virtualKey) {
    for (const WindowsKey& known : kWindowsKeys) {
        if (known.virtualKey == virtualKey) return known.key;
    }
    return column::Key::Other;
}

column::KeyModifiers HeldModifiers() {
    // The high bit of GetKeyState tells that a key is down; the low bit is its toggle state and
    // must not count. The state is that of the message being handled, not of the keyboard at this
    // instant, so it fits the key press it came with.
    const auto held = [](int key) { return (GetKeyState(key) & 0x8000) != 0; };
    column::KeyModifiers modifiers = column::kNoModifier;
    if (held(VK_SHIFT)) modifiers |= column::kShift;
    if (held(VK_CONTROL)) modifiers |= column::kControl;
    if (held(VK_MENU)) modifiers |= column::kAlt;
    if (held(VK_LWIN) || held(VK_RWIN)) modifiers |= column::kMeta;
    return modifiers;
}

// A shortcut as Windows menus write it: "Ctrl+Z".
std::wstring ShortcutText(const column::KeyChord& chord) {
    const auto named = std::find_if(std::begin(kWindowsKeys), std::end(kWindowsKeys),
                                    [&chord](const WindowsKey& known) {
                                        return known.key == chord.key && known.menuText != nullptr;
                                    });
    // An entry whose key has no menu text shows no shortcut, not even its modifiers.
    if (named == std::end(kWindowsKeys)) return {};
    std::wstring text;
    if ((chord.modifiers & column::kControl) != 0) text += L"Ctrl+";
    if ((chord.modifiers & column::kShift) != 0) text += L"Shift+";
    if ((chord.modifiers & column::kAlt) != 0) text += L"Alt+";
    return text + named->menuText;
}

}  // namespace

// Gives code outside this file the id without having to know how ids are shifted.
UINT CopyAllCommandId() { return CommandId(ColumnCommand::CopyAll); }

// The caller owns the menu and must destroy it, as showContextMenu does.
HMENU ColumnControl::createContextMenu() const {
    HMENU menu = CreatePopupMenu();
    // The formats alone tell, so that a large clipboard is not fetched for a right click.
    const bool clipboardHasText = IsClipboardFormatAvailable(CF_UNICODETEXT) != FALSE;
    // An entry without a caption asks for a separator, which is drawn only once a further entry
    // follows. The entries "", A, "", "", B, "" thus give A, one separator and B: none at the top,
    // at the bottom or doubled.
    bool separatorDue = false;
    for (const column::MenuEntry& entry :
         column::ContextMenu(editor_, clipboardHasText, wrapsLines())) {
        if (entry.caption.empty()) {
            separatorDue = GetMenuItemCount(menu) > 0;
            continue;
        }
        if (separatorDue) AppendMenuW(menu, MF_SEPARATOR, 0, nullptr);
        separatorDue = false;
        std::wstring caption(entry.caption.begin(), entry.caption.end());
        // Windows sets what follows the tab in a column of its own, at the right of the menu.
        if (entry.shortcut) caption += L"\t" + ShortcutText(*entry.shortcut);
        AppendMenuW(menu,
                    MF_STRING | (entry.enabled ? MF_ENABLED : MF_GRAYED) |
                        (entry.checked.value_or(false) ? MF_CHECKED : MF_UNCHECKED),
                    CommandId(entry.command), caption.c_str());
    }
    return menu;
}

// Keys and modifiers become a command in the model's table alone; `select` goes along with it to
// runCommand, while menu commands pass false there.
void ColumnControl::pressKey(UINT key) {
    const column::KeyCommand command = column::CommandForKey(KeyOf(key), HeldModifiers());
    runCommand(command.command, command.select);
}

void ColumnControl::typeCharacter(char16_t unit) {
    // Control characters come with the keys of the table, which handled them already; Ctrl with
    // a letter is a command, but AltGr (Ctrl and Alt) types.
    const column::KeyModifiers held = HeldModifiers();
    // Return, for instance, arrives as WM_KEYDOWN and then again as the character 0x0D; without
    // this check it would act twice.
    if (unit < u' ' || unit == 0x7F) return;
    if ((held & column::kControl) != 0 && (held & column::kAlt) == 0) return;
    // A character outside the basic plane comes as two WM_CHAR messages, so insertTyped receives
    // its surrogate halves one call at a time.
    editor_.insertTyped(std::u16string_view(&unit, 1));
}

void ColumnControl::showContextMenu(POINT screenPoint) {
    // WM_CONTEXTMENU carries -1 for both coordinates when a key asked for the menu.
    if (screenPoint.x == -1 && screenPoint.y == -1) {
        // From the keyboard: at the caret.
        GetCaretPos(&screenPoint);
        // GetCaretPos answers in client coordinates, but TrackPopupMenu takes screen ones.
        ClientToScreen(window_, &screenPoint);
    }
    HMENU menu = createContextMenu();
    // With TPM_RETURNCMD the chosen id is returned and no WM_COMMAND is sent by the menu. It is
    // sent below, once the menu is destroyed, so that the choice takes the same way as any other
    // WM_COMMAND; 0 means that nothing was chosen.
    const auto chosen = static_cast<UINT>(TrackPopupMenu(
        menu, TPM_RETURNCMD | TPM_RIGHTBUTTON, screenPoint.x, screenPoint.y, 0, window_, nullptr));
    DestroyMenu(menu);
    if (chosen != 0) SendMessageW(window_, WM_COMMAND, chosen, 0);
}

// Puts the input method's window at the caret, in the column's own font. Both the caret's position
// and CFS_POINT are in client coordinates, so nothing is converted.
void ColumnControl::placeCompositionWindow() {
    HIMC context = ImmGetContext(window_);
    if (context == nullptr) return;
    POINT caret{};
    GetCaretPos(&caret);
    COMPOSITIONFORM place{CFS_POINT, caret, {}};
    ImmSetCompositionWindow(context, &place);
    LOGFONTW font{};
    // Without a font, or if its description cannot be read, the input method keeps the font it
    // has.
    if (font_ != nullptr && GetObjectW(font_, sizeof(font), &font) != 0) {
        ImmSetCompositionFontW(context, &font);
    }
    // Each context obtained from ImmGetContext must be released; the early return above has none
    // to release.
    ImmReleaseContext(window_, context);
}

std::optional<LRESULT> ColumnControl::answerInput(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_SETFOCUS:
            // The caret is shared by all windows of a thread, so it is made on gaining the focus
            // and destroyed on losing it. A new caret is hidden; placing it before ShowCaret keeps
            // it from appearing first at a wrong spot.
            CreateCaret(window_, nullptr, 1, lineHeight_);
            placeCaret();
            ShowCaret(window_);
            return 0;
        case WM_KILLFOCUS:
            DestroyCaret();
            return 0;
        case WM_GETDLGCODE: {
            // Return makes a new line here, as it does in an EDIT with ES_WANTRETURN.
            const auto* pending = reinterpret_cast<const MSG*>(lParam);
            LRESULT code = DLGC_WANTCHARS | DLGC_WANTARROWS | DLGC_HASSETSEL;
            if (pending != nullptr && pending->message == WM_KEYDOWN &&
                pending->wParam == VK_RETURN) {
                code |= DLGC_WANTMESSAGE;
            }
            return code;
        }
        case WM_LBUTTONDOWN: {
            SetFocus(window_);
            // Shift keeps the selection's other end and moves only the caret; a plain click starts
            // anew.
            editor_.moveCaret(positionAtPoint({GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)}),
                              (wParam & MK_SHIFT) != 0);
            // With the mouse captured, moves and the button's release still arrive when the
            // pointer leaves the window, so a drag can go on outside and is sure to end.
            SetCapture(window_);
            selectingWithMouse_ = true;
            return 0;
        }
        case WM_LBUTTONDBLCLK:
            editor_.selectWordAt(positionAtPoint({GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)}));
            return 0;
        case WM_MOUSEMOVE:
            if (selectingWithMouse_) {
                editor_.moveCaret(positionAtPoint({GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)}),
                                  true);
            }
            return 0;
        case WM_LBUTTONUP:
        // A drag also ends when the capture goes elsewhere, in which case no WM_LBUTTONUP may
        // come; the flag must be dropped or later moves would go on selecting.
        case WM_CAPTURECHANGED:
            if (selectingWithMouse_) ReleaseCapture();
            selectingWithMouse_ = false;
            return 0;
        case WM_CONTEXTMENU:
            showContextMenu({GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)});
            return 0;
        case WM_KEYDOWN:
            pressKey(static_cast<UINT>(wParam));
            return 0;
        case WM_CHAR:
            typeCharacter(static_cast<char16_t>(wParam));
            return 0;
        case WM_IME_STARTCOMPOSITION:
            // Done before DefWindowProcW, which opens the composition window and still has to see
            // the message.
            placeCompositionWindow();
            return DefWindowProcW(window_, message, wParam, lParam);
        case WM_COMMAND:
            // The low word is the id; the high word tells menus from accelerators and is left out.
            // Id 0 is no command, and subtracting from it would give a value outside the commands.
            if (LOWORD(wParam) >= kFirstCommandId) {
                runCommand(static_cast<ColumnCommand>(LOWORD(wParam) - kFirstCommandId), false);
            }
            return 0;
        default:
            return std::nullopt;
    }
}

}  // namespace kobrana::win32
