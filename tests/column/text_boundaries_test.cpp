// Characters and words as the column steps through them: Unicode's own test files for its rules,
// and the column's choices for file names, Chinese and Japanese on top of them.
#include "column/text_boundaries.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "column/column_editor.h"
#include "column/line_sources.h"
#include "column/plain_layout.h"
#include "column/utf16.h"

namespace {

using namespace kobrana::column;
using kobrana::column::testing::GivenLines;
using kobrana::column::testing::PlainLayout;

// ---- Unicode's test files: each line is a text with ÷ where a boundary lies and × where none.

struct BreakCase {
    int lineNumber = 0;
    std::u16string text;
    std::vector<bool> boundaryAt;  // By UTF-16 position, from 0 to the text's size.
    // The line without its trailing comment, for the failure messages.
    std::string source;
};

// Marks and hexadecimal codes alternate on a line, so "÷ 0061 × 0308 ÷" gives two units and the
// boundaries true, false, true. A file that can't be opened fails the test and gives no cases.
std::vector<BreakCase> ReadBreakTests(const std::string& name) {
    std::ifstream file(std::string(KOBRANA_UNICODE_DATA_DIR) + "/auxiliary/" + name);
    EXPECT_TRUE(file) << "no " << name << " in " << KOBRANA_UNICODE_DATA_DIR;
    std::vector<BreakCase> cases;
    std::string line;
    for (int number = 1; std::getline(file, line); ++number) {
        const std::string body = line.substr(0, line.find('#'));
        // Lines that hold only a comment are passed over, but still counted, so that lineNumber
        // matches the file.
        if (body.find_first_not_of(" \t") == std::string::npos) continue;
        BreakCase test{number, {}, {}, body};
        std::istringstream fields(body);
        for (std::string field; fields >> field;) {
            if (field == "\xC3\xB7" || field == "\xC3\x97") {  // ÷ and ×
                test.boundaryAt.push_back(field == "\xC3\xB7");
                continue;
            }
            const auto code = static_cast<char32_t>(std::stoul(field, nullptr, 16));
            if (code >= 0x10000) {
                // Splits a code beyond the first plane into its surrogate pair: 0x1F468 less
                // 0x10000 is 0xF468, whose upper bits, 0x3D, give 0xD83D and whose lower ten,
                // 0x68, give 0xDC68.
                test.text.push_back(static_cast<char16_t>(0xD800 + ((code - 0x10000) >> 10)));
                test.text.push_back(static_cast<char16_t>(0xDC00 + ((code - 0x10000) & 0x3FF)));
                // The file has no mark for this place. The added entry keeps one boundary for each
                // position, one more than there are units.
                test.boundaryAt.push_back(false);  // Inside the pair.
            } else {
                test.text.push_back(static_cast<char16_t>(code));
            }
        }
        cases.push_back(std::move(test));
    }
    return cases;
}

template <typename IsBoundary>
void ExpectBoundariesOf(const std::string& file, IsBoundary isBoundary) {
    const std::vector<BreakCase> cases = ReadBreakTests(file);
    // With no cases the loop below would pass without testing anything, so a missing or cut-off
    // file has to fail here.
    EXPECT_GT(cases.size(), 100u) << file << " has too few cases";
    int failures = 0;
    for (const BreakCase& test : cases) {
        // Guards the indexing below, which reads an entry for each position including the one
        // after the last unit.
        ASSERT_EQ(test.boundaryAt.size(), test.text.size() + 1) << file << ":" << test.lineNumber;
        for (std::size_t at = 0; at <= test.text.size(); ++at) {
            if (isBoundary(test.text, at) == test.boundaryAt[at]) continue;
            // Only the first wrong position of a case is reported, and twenty failing cases end
            // the run, so that a broken rule doesn't flood the output.
            ADD_FAILURE() << file << ":" << test.lineNumber << " at " << at << ": " << test.source;
            if (++failures == 20) return;
            break;
        }
    }
}

TEST(TextBoundaries, GraphemeClustersBreakAsUnicodesTestFileSays) {
    ExpectBoundariesOf("GraphemeBreakTest.txt", [](std::u16string_view text, std::size_t at) {
        return IsGraphemeBoundary(text, at);
    });
}

TEST(TextBoundaries, WordsBreakAsUnicodesTestFileSays) {
    // WordRules::Unicode leaves out the column's own choices, which part a decimal number at its
    // point, for instance. Those are tested through the editor's steps further down.
    ExpectBoundariesOf("WordBreakTest.txt", [](std::u16string_view text, std::size_t at) {
        return IsWordBoundary(text, at, WordRules::Unicode);
    });
}

TEST(TextBoundaries, NextAndPreviousGraphemeBoundariesAgreeWithTheTestFile) {
    for (const BreakCase& test : ReadBreakTests("GraphemeBreakTest.txt")) {
        // Both walks must give this list: the boundaries after 0, with the end of the text
        // included. Going back starts with the end already in the list and leaves out the 0 it
        // finishes on. The loops end because each call is expected to move by at least one unit.
        std::vector<std::size_t> expected;
        for (std::size_t at = 1; at <= test.text.size(); ++at) {
            if (test.boundaryAt[at]) expected.push_back(at);
        }
        std::vector<std::size_t> forward;
        for (std::size_t at = 0; at < test.text.size();) {
            forward.push_back(at = NextGraphemeBoundary(test.text, at));
        }
        ASSERT_EQ(forward, expected) << "line " << test.lineNumber << ": " << test.source;
        std::vector<std::size_t> backward{test.text.size()};
        for (std::size_t at = test.text.size(); at > 0;) {
            at = PreviousGraphemeBoundary(test.text, at);
            if (at > 0) backward.insert(backward.begin(), at);
        }
        ASSERT_EQ(backward, expected) << "line " << test.lineNumber << ": " << test.source;
    }
}

// ---- The column's steps, through the editor's moves. A '|' marks each place a step stops at,
// besides the line's start and end; steps on and back stop at the same places.

struct StepCase {
    const char* what;
    std::u16string marked;
};

// The bar is purely a mark here, so a case can't have one in its text.
std::u16string Unmarked(std::u16string_view marked) {
    std::u16string text;
    for (const char16_t unit : marked) {
        if (unit != u'|') text.push_back(unit);
    }
    return text;
}

// Counts UTF-16 units without the marks, as the caret's column does: in "a|𠀀|b" the stops are 1
// and 3, because the middle character is a pair.
std::vector<TextIndex> Stops(std::u16string_view marked) {
    std::vector<TextIndex> stops;
    TextIndex at = 0;
    for (const char16_t unit : marked) {
        if (unit == u'|') {
            stops.push_back(at);
        } else {
            ++at;
        }
    }
    return stops;
}

// Where the caret stops going right from the start, and going left from the end, with a key.
void ExpectStops(const StepCase& test, ColumnCommand right, ColumnCommand left) {
    const std::u16string text = Unmarked(test.marked);
    ColumnEditor editor;
    // A line source hands out UTF-8, while the stops are columns in the editor's UTF-16 text.
    editor.appendSource(std::make_shared<GivenLines>(std::vector{Utf8Of(text)}));
    PlainLayout layout(editor);
    const auto end = static_cast<TextIndex>(text.size());
    std::vector<TextIndex> expected = Stops(test.marked);
    // Going right ends at the line's end and never reports the start; going left is the reverse.
    // The same marks therefore serve both ways, with the end exchanged for 0 in between.
    expected.push_back(end);
    std::vector<TextIndex> forward;
    // The guard turns a caret that gets stuck into a failed comparison instead of an endless loop.
    for (int guard = 0; editor.caret().column < end && guard < 100; ++guard) {
        editor.run(right, false, layout);
        forward.push_back(editor.caret().column);
    }
    EXPECT_EQ(forward, expected) << test.what << " going right";
    expected.pop_back();
    expected.insert(expected.begin(), 0);
    // Starts from where the steps to the right left the caret, so going left can only match if
    // they reached the end. Each stop is put in front, which keeps the list ascending.
    std::vector<TextIndex> backward;
    for (int guard = 0; editor.caret().column > 0 && guard < 100; ++guard) {
        editor.run(left, false, layout);
        backward.insert(backward.begin(), editor.caret().column);
    }
    EXPECT_EQ(backward, expected) << test.what << " going left";
}

// A stop may lie many units on: the family is three pairs and two joiners, so one step goes from 0
// to 8 and the emoji after it takes a step of its own.
TEST(TextBoundaries, RightAndLeftStepOverWholeCharacters) {
    const StepCase cases[] = {
        {"a letter and its combining marks", u"e\u0301|c\u0327\u0323|o"},
        {"an emoji with a skin tone", u"\U0001F44D\U0001F3FD|x"},
        {"a family joined by ZWJ", u"\U0001F468\u200D\U0001F469\u200D\U0001F467|\U0001F466"},
        {"flags from pairs of regional indicators", u"\U0001F1E8\U0001F1F3|\U0001F1FA\U0001F1F8"},
        {"Hangul from conjoining jamo and syllables", u"\u1100\u1161\u11A8|\uD55C|\uAE00"},
        {"Chinese characters", u"中|文|𠀀|字"},
        {"a keycap", u"1\uFE0F\u20E3|#"},
        {"Devanagari with a vowel sign", u"\u0915\u093F|\u0928"},
    };
    for (const StepCase& test : cases) {
        ExpectStops(test, ColumnCommand::CharacterRight, ColumnCommand::CharacterLeft);
    }
}

// Separators and words are steps of their own, and blanks go with what precedes them. "pi 3.14"
// stops at 3, 4, 5 and the end, 7, since the point parts the digits as it parts a name from its
// extension.
TEST(TextBoundaries, WordStepsStopAtEachPartOfAPathAndBeforeItsExtension) {
    const StepCase cases[] = {
        {"a POSIX path", u"/|usr|/|local|/|lib|/|file|.|txt"},
        {"a Windows path with a blank", u"C|:\\|Program |Files|\\|app|.|exe"},
        {"punctuation side by side is one step", u"..\\..\\|a|/|b"},
        {"underscores and hyphens part words", u"my|_|file|-|v2|.|tar|.|gz"},
        {"a URL", u"https|://|example|.|com|/|a"},
        {"blanks belong to the word before", u"a  |b\t|c"},
        {"an apostrophe stays inside a word", u"don't |stop"},
        {"numbers with a decimal point part there too", u"pi |3|.|14"},
        {"letters with marks are one word", u"e\u0301cole |cafe\u0301|!"},
        {"Korean words between blanks", u"\uD55C\uAD6D\uC5B4 |\uD14D\uC2A4\uD2B8"},
    };
    for (const StepCase& test : cases) {
        ExpectStops(test, ColumnCommand::WordRight, ColumnCommand::WordLeft);
    }
}

// No dictionary is needed: a word ends where the script changes. "日本語を勉強する" stops at 3, 4, 6 and
// the end, 8. Emoji don't join into runs, so two flags side by side are two steps.
TEST(TextBoundaries, WordStepsTakeARunOfOneCjkScriptAsAWord) {
    const StepCase cases[] = {
        {"Chinese between punctuation", u"报告|，|总结|。"},
        {"Chinese beside digits and Latin", u"报告|2023|年|.|docx"},
        {"Chinese with a blank and an extension", u"中文 |文件|.|txt"},
        {"Han and Hiragana take turns", u"日本語|を|勉強|する"},
        {"Katakana, Hiragana and Han", u"カタカナ|ひらがな|漢字"},
        {"the iteration mark goes with its Han", u"人々|の"},
        {"an ideograph beyond the first plane", u"𠀀𠀁|abc"},
        {"emoji are a word each",
         u"\U0001F44D\U0001F3FD|\U0001F468\u200D\U0001F469|"
         u"\U0001F1E8\U0001F1F3|\U0001F1FA\U0001F1F8"},
    };
    for (const StepCase& test : cases) {
        ExpectStops(test, ColumnCommand::WordRight, ColumnCommand::WordLeft);
    }
}

TEST(TextBoundaries, AStepFromInsideAWordGoesToItsEdges) {
    const std::u16string path = u"/usr/local";
    // Column 6 is inside "local", which runs from 5 to 10. From its edge at 5, a step back crosses
    // the slash instead and stops at 4.
    EXPECT_EQ(StepForward(path, 6, TextStep::Word), 10u);
    EXPECT_EQ(StepBack(path, 6, TextStep::Word), 5u);
    EXPECT_EQ(StepBack(path, 5, TextStep::Word), 4u);
    // From inside blanks a step on goes to the next word, one back to the word before.
    const std::u16string blanks = u"ab    cd";
    EXPECT_EQ(StepForward(blanks, 3, TextStep::Word), 6u);
    EXPECT_EQ(StepBack(blanks, 4, TextStep::Word), 0u);
    // With no word before them, leading blanks lead back to the start of the line; trailing ones,
    // below, are passed together with their word.
    EXPECT_EQ(StepBack(u"   ab", 2, TextStep::Word), 0u);
    EXPECT_EQ(StepForward(u"ab   ", 1, TextStep::Word), 5u);
}

// Here blanks are a selection of their own, not part of the word before as in a step. The unit
// after the position decides, so 5 takes "local" and not the slash; at the line's end, 8 in
// "file.txt", it is the word before. Position 2 in the emoji row lies inside a surrogate pair and
// still takes the whole sequence.
TEST(TextBoundaries, ADoubleClickTakesTheWordThePunctuationOrTheBlanksUnderIt) {
    struct Case {
        std::u16string line;
        std::size_t at;
        std::u16string selected;
    } const cases[] = {
        {u"/usr/local/lib", 6, u"local"},
        {u"/usr/local/lib", 5, u"local"},
        {u"a://b", 2, u"://"},
        {u"ab    cd", 3, u"    "},
        {u"报告，总结", 1, u"报告"},
        {u"file.txt", 8, u"txt"},
        {u"x\U0001F468\u200D\U0001F469y", 2, u"\U0001F468\u200D\U0001F469"},
        {u"", 0, u""},
    };
    for (const Case& test : cases) {
        ColumnEditor editor;
        editor.appendSource(std::make_shared<GivenLines>(std::vector{Utf8Of(test.line)}));
        editor.selectWordAt({0, static_cast<TextIndex>(test.at)});
        EXPECT_EQ(editor.text().text(editor.selectionStart(), editor.selectionEnd()), test.selected)
            << Utf8Of(test.line) << " at " << test.at;
    }
}

// Backspace after a letter with two marks takes off the last mark only, one unit, while an emoji
// sequence goes whole: from 6 the family's five units leave "a", and from 8 one flag's four units
// leave the other flag. Delete takes the letter together with its marks.
TEST(TextBoundaries, BackspaceTakesOffAMarkButAWholeEmojiAndDeleteAWholeCharacter) {
    struct Case {
        const char* what;
        std::u16string line;
        ColumnCommand command;
        TextIndex caret;
        std::u16string left;
    } const cases[] = {
        {"Backspace after a mark", u"e\u0301\u0323x", ColumnCommand::DeleteBackward, 3,
         u"e\u0301x"},
        {"Backspace after a family", u"a\U0001F468\u200D\U0001F469", ColumnCommand::DeleteBackward,
         6, u"a"},
        {"Backspace after a flag", u"\U0001F1E8\U0001F1F3\U0001F1FA\U0001F1F8",
         ColumnCommand::DeleteBackward, 8, u"\U0001F1E8\U0001F1F3"},
        {"Backspace after a character beyond the first plane", u"a𠀀",
         ColumnCommand::DeleteBackward, 3, u"a"},
        {"Delete before a letter with marks", u"e\u0301\u0323x", ColumnCommand::DeleteForward, 0,
         u"x"},
        {"Delete before an emoji with a skin tone", u"\U0001F44D\U0001F3FDx",
         ColumnCommand::DeleteForward, 0, u"x"},
        {"Control+Backspace over a path's last part", u"/usr/local",
         ColumnCommand::DeleteWordBackward, 10, u"/usr/"},
    };
    for (const Case& test : cases) {
        ColumnEditor editor;
        editor.appendSource(std::make_shared<GivenLines>(std::vector{Utf8Of(test.line)}));
        PlainLayout layout(editor);
        // Start and end are the same, so nothing is selected and the command has to find by itself
        // how much to remove.
        editor.setSelection({0, test.caret}, {0, test.caret});
        editor.run(test.command, false, layout);
        EXPECT_EQ(editor.text().line(0), test.left) << test.what;
    }
}

}  // namespace
