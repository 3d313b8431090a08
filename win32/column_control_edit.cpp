// The column's answers to the messages of an EDIT control, so that programs and tests that know
// EDIT controls read and change its text and selection.
#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "column/utf16.h"
#include "win32/column_control.h"
#include "win32/wide_text.h"

namespace kobrana::win32 {
namespace {

using column::ColumnCommand;
using column::TextIndex;
using column::TextPosition;

// Lines of text handed to the column whole, as WM_SETTEXT does.
class TextLines final : public LineSource {
  public:
    // Cuts the text at "\r\n", a lone "\r" or a lone "\n". The loop runs one step past the last
    // unit, so the end closes a line too: empty text gives one empty line, and "a\r\n" gives "a"
    // and an empty line.
    explicit TextLines(std::u16string_view text) {
        std::size_t start = 0;
        for (std::size_t at = 0; at <= text.size(); ++at) {
            if (at < text.size() && text[at] != u'\r' && text[at] != u'\n') continue;
            lines_.push_back(column::Utf8Of(text.substr(start, at - start)));
            // Steps onto the "\n" of a "\r\n" pair so that the two count as one break; otherwise
            // every such pair would add an empty line.
            if (at + 1 < text.size() && text[at] == u'\r' && text[at + 1] == u'\n') ++at;
            start = at + 1;
        }
    }
    std::size_t lineCount() const override { return lines_.size(); }
    void appendLine(std::size_t index, std::string& out) const override { out += lines_[index]; }

  private:
    std::vector<std::string> lines_;
};

// Puts one "\r" before each "\n". editOffsetOf and positionAtEditOffset count on exactly one added
// unit per break, so the three must change together.
std::wstring WideWithReturns(std::u16string_view text) {
    std::wstring out;
    out.reserve(text.size() + text.size() / 16);
    for (const char16_t unit : text) {
        if (unit == u'\n') out.push_back(L'\r');
        out.push_back(static_cast<wchar_t>(unit));
    }
    return out;
}

}  // namespace

std::wstring ColumnControl::wholeText() const {
    const column::ColumnText& text = editor_.text();
    return WideWithReturns(text.text({}, text.end()));
}

// Each line above the position adds one "\r" that the model does not hold, hence the line number
// on top of the model's offset. In "ab\ncd" the position {1, 1} is offset 4 in the model and 5 in
// "ab\r\ncd".
std::uint64_t ColumnControl::editOffsetOf(TextPosition position) const {
    const TextPosition inside = editor_.clamped(position);
    return static_cast<std::uint64_t>(editor_.text().offsetOf(inside) + inside.line);
}

TextPosition ColumnControl::positionAtEditOffset(std::uint64_t offset) const {
    // The last line that starts at or before `offset`, where lines start one unit later each
    // than in the model's offsets.
    const column::ColumnText& text = editor_.text();
    TextIndex low = 0;
    TextIndex high = text.lineCount() - 1;
    while (low < high) {
        // Rounded up, because `low = middle` must move forward: with low 3 and high 4, rounding
        // down would pick 3 again and never end.
        const TextIndex middle = low + (high - low + 1) / 2;
        const auto start = static_cast<std::uint64_t>(text.offsetOf({middle, 0}) + middle);
        if (start <= offset) {
            low = middle;
        } else {
            high = middle - 1;
        }
    }
    const auto start = static_cast<std::uint64_t>(text.offsetOf({low, 0}) + low);
    // An offset between "\r" and "\n" stands at the end of its line.
    return editor_.clamped({low, static_cast<TextIndex>(offset - start)});
}

std::optional<LRESULT> ColumnControl::answerEditMessage(UINT message, WPARAM wParam,
                                                        LPARAM lParam) {
    switch (message) {
        case WM_GETTEXTLENGTH:
            // The end's offset is the length of wholeText(), found without building that text.
            return static_cast<LRESULT>(editOffsetOf(editor_.text().end()));
        case WM_GETTEXT: {
            // A buffer of no units has no room even for the terminator, and `wParam - 1` below
            // would wrap to a huge count.
            if (wParam == 0) return 0;
            const std::wstring text = wholeText();
            // wParam counts the terminator: with room for 4 units, "abcdef" is copied as "abc" and
            // 3 is returned.
            const std::size_t copied = std::min<std::size_t>(text.size(), wParam - 1);
            auto* buffer = reinterpret_cast<wchar_t*>(lParam);
            std::copy_n(text.begin(), copied, buffer);
            buffer[copied] = L'\0';
            return static_cast<LRESULT>(copied);
        }
        case WM_SETTEXT:
            clear();
            // A null pointer leaves the column empty after the clear.
            if (lParam != 0) {
                appendLines(
                    std::make_shared<TextLines>(Units(reinterpret_cast<const wchar_t*>(lParam))));
            }
            return TRUE;
        case EM_GETLINECOUNT:
            return static_cast<LRESULT>(editor_.text().lineCount());
        case EM_GETSEL: {
            const auto start = static_cast<DWORD>(editOffsetOf(editor_.selectionStart()));
            const auto end = static_cast<DWORD>(editOffsetOf(editor_.selectionEnd()));
            if (wParam != 0) *reinterpret_cast<DWORD*>(wParam) = start;
            if (lParam != 0) *reinterpret_cast<DWORD*>(lParam) = end;
            // The result has 16 bits for each end, so larger offsets are held at 0xFFFF; the
            // pointers above receive the full 32-bit values.
            return MAKELRESULT(std::min<DWORD>(start, 0xFFFF), std::min<DWORD>(end, 0xFFFF));
        }
        case EM_SETSEL: {
            // As in an EDIT: a start of -1 drops the selection, an end of -1 is the text's end.
            const int start = static_cast<int>(wParam);
            const int end = static_cast<int>(lParam);
            if (start < 0) {
                editor_.moveCaret(editor_.caret(), false);
                return 0;
            }
            // A start of 0 with an end of -1 thus selects the whole text.
            const TextPosition to = end < 0 ? editor_.text().end()
                                            : positionAtEditOffset(static_cast<std::uint64_t>(end));
            editor_.setSelection(positionAtEditOffset(static_cast<std::uint64_t>(start)), to);
            return 0;
        }
        case EM_REPLACESEL:
            // With nothing selected both ends are the same position, and the text is inserted
            // there without removing any.
            if (lParam != 0) {
                editor_.replace(editor_.selectionStart(), editor_.selectionEnd(),
                                Units(reinterpret_cast<const wchar_t*>(lParam)),
                                column::ColumnEditor::EditKind::Other);
            }
            return 0;
        case EM_CANUNDO:
            return editor_.canUndo() ? TRUE : FALSE;
        case EM_UNDO:
        case WM_UNDO:
            editor_.undo();
            return TRUE;
        case WM_COPY:
            runCommand(ColumnCommand::Copy, false);
            return 0;
        case WM_CUT:
            runCommand(ColumnCommand::Cut, false);
            return 0;
        case WM_PASTE:
            paste();
            return 0;
        case WM_CLEAR:
            editor_.deleteSelection();
            return 0;
        default:
            // No value means the message was not answered here, which differs from an answer of 0.
            return std::nullopt;
    }
}

}  // namespace kobrana::win32
