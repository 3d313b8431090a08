/*
 * Steps between the boundaries of one text unit in a column's text. The constructor first swaps
 * units the column lacks for larger ones, so the default case of each later switch means the whole
 * document. Characters and words are stepped by the editor, rows by the layout and paragraphs by
 * the text's lines; editor and layout are held by reference and must outlive the object.
 */
#include "win32/text_unit_steps.h"

namespace kobrana::win32 {
namespace {

using column::ColumnLayout;
using column::TextIndex;
using column::TextPosition;

TextUnit Supported(TextUnit unit) {
    switch (unit) {
        case TextUnit_Format:
            return TextUnit_Word;
        case TextUnit_Page:
            return TextUnit_Document;
        default:
            return unit;
    }
}

}  // namespace

TextUnitSteps::TextUnitSteps(const column::ColumnEditor& editor, const ColumnLayout& layout,
                             TextUnit unit)
    : editor_(editor), layout_(layout), unit_(Supported(unit)) {}

TextIndex TextUnitSteps::lineLength(TextIndex line) const {
    return static_cast<TextIndex>(editor_.text().line(line).size());
}

// The last line has none after it, so its own end is returned, and a step from there stays put.
TextPosition TextUnitSteps::afterLine(TextIndex line) const {
    if (line + 1 < editor_.text().lineCount()) return {line + 1, 0};
    return {line, lineLength(line)};
}

TextPosition TextUnitSteps::next(TextPosition position) const {
    switch (unit_) {
        case TextUnit_Character:
            return editor_.nextPosition(position, column::TextStep::Character);
        case TextUnit_Word:
            return editor_.nextPosition(position, column::TextStep::Word);
        case TextUnit_Line: {
            const ColumnLayout::Row row = layout_.rowAt(position);
            // A wrapped row's end is the next row's start in the same line; the line's last row
            // steps over the line break instead.
            if (row.wrapped) return {position.line, row.end};
            return afterLine(position.line);
        }
        case TextUnit_Paragraph:
            return afterLine(position.line);
        default:
            return editor_.text().end();
    }
}

TextPosition TextUnitSteps::previous(TextPosition position) const {
    switch (unit_) {
        case TextUnit_Character:
            return editor_.previousPosition(position, column::TextStep::Character);
        case TextUnit_Word:
            return editor_.previousPosition(position, column::TextStep::Word);
        case TextUnit_Line: {
            const TextIndex start = layout_.rowAt(position).start;
            // With rows starting at 0 and 10, column 14 goes back to 10, and column 10 looks up
            // column 9 to reach 0.
            if (position.column > start) return {position.line, start};
            if (start > 0) return {position.line, layout_.rowAt({position.line, start - 1}).start};
            if (position.line == 0) return position;
            // Looking up the end of the line before finds its last row, not its first.
            const TextPosition lastOfLineBefore{position.line - 1, lineLength(position.line - 1)};
            return {position.line - 1, layout_.rowAt(lastOfLineBefore).start};
        }
        case TextUnit_Paragraph:
            if (position.column > 0) return {position.line, 0};
            return {std::max<TextIndex>(0, position.line - 1), 0};
        default:
            return {};
    }
}

bool TextUnitSteps::startsAt(TextPosition position) const {
    // Tested before the unit, so `startOf` leaves the text's end in place; for the document these
    // are the only two starts.
    if (position == TextPosition{} || position == editor_.text().end()) return true;
    switch (unit_) {
        case TextUnit_Character:
        case TextUnit_Word:
            // The model's steps land only where a unit starts, so one back from the next is it.
            return previous(next(position)) == position;
        case TextUnit_Line:
            return position.column == layout_.rowAt(position).start;
        case TextUnit_Paragraph:
            return position.column == 0;
        default:
            return false;
    }
}

}  // namespace kobrana::win32
