/*
 * Builds the window scenarios as plain data, without touching a window. Small builders each make
 * one Step and fill in the fields that its op reads; helpers string these into longer sequences,
 * and MakeScenarios gathers them under the names of the scenarios. The finished list is checked
 * for unknown control names, then kept for the life of the program and handed out by reference. A
 * scenario's place in the list is how a test refers to it, and its steps are meant to be played
 * strictly in order, since each expectation describes what the steps before it have left.
 */
#include "tests/scenarios/window_scenarios.h"

#include <string_view>
#include <utility>

#include "form/window_definition.h"

namespace kobrana::scenarios {

namespace {

// Fields not given here keep the defaults of Step, so a builder sets no more than its op needs.
Step Do(Op op, std::string control = {}) { return Step{op, std::move(control)}; }

Step Click(std::string control) { return Do(Op::Click, std::move(control)); }

Step Press(Key key, unsigned modifiers = kNone) {
    Step step = Do(Op::Press);
    step.key = key;
    step.modifiers = modifiers;
    return step;
}

Step Type(std::string text) {
    Step step = Do(Op::Type);
    step.text = std::move(text);
    return step;
}

Step Focus(std::string control) { return Do(Op::Focus, std::move(control)); }
Step Check(std::string control) { return Do(Op::Check, std::move(control)); }

Step Choose(Folder folder) {
    Step step = Do(Op::Choose);
    step.folder = folder;
    return step;
}

Step SetText(std::string control, std::string text) {
    Step step = Do(Op::SetText, std::move(control));
    step.text = std::move(text);
    return step;
}

Step Wrapping(bool on) {
    Step step = Do(Op::SetWrapping);
    step.number = on ? 1 : 0;
    return step;
}

Step ExpectFocus(std::string control) { return Do(Op::ExpectFocus, std::move(control)); }

Step Enabled(std::string control, bool enabled = true) {
    Step step = Do(Op::ExpectEnabled, std::move(control));
    step.number = enabled ? 1 : 0;
    return step;
}

Step Greyed(std::string control) { return Enabled(std::move(control), false); }

// ExpectPanelStart is for a text whose end cannot be known beforehand, such as the count that a
// stopped run had reached.
Step Panel(int index, std::string text, Op op = Op::ExpectPanel) {
    Step step = Do(op);
    step.number = index;
    step.text = std::move(text);
    return step;
}

// With ExpectCaretLineAfter or ExpectCaretLineBefore, `offset` is a line number counted from 0,
// not a UTF-16 offset.
Step Caret(long long offset, Op op = Op::ExpectCaret) {
    Step step = Do(op, "Memo1");
    step.number = offset;
    return step;
}

Step Selection(std::string text) {
    Step step = Do(Op::ExpectSelection, "Memo1");
    step.text = std::move(text);
    return step;
}

Step RunEndedWithin(long long milliseconds) {
    Step step = Do(Op::ExpectRunEndedWithin);
    step.number = milliseconds;
    return step;
}

// Marks its own copy of the step. Several marked steps in a row belong to the same run, the one
// started by the last unmarked step before them.
Step During(Step step) {
    step.duringRun = true;
    return step;
}

// Keys pressed one after another, each followed by where the caret is to stand.
void PressAndExpectCarets(std::vector<Step>& steps, Key key, unsigned modifiers,
                          const std::vector<long long>& carets) {
    // Appends to `steps`, so calls can be chained and the caret goes on from where the last call
    // left it. The carets {2, 3} give press, expect 2, press, expect 3.
    for (const long long caret : carets) {
        steps.push_back(Press(key, modifiers));
        steps.push_back(Caret(caret));
    }
}

// A mark, a letter, Chinese, an emoji with a skin tone and a path: "e\u0301x 中文 👍🏽
// /usr/a.txt", whose UTF-16 offsets are 0 e, 1 the mark, 2 x, 4 中, 7 the emoji, 12 /, 13 usr, 17
// a, 18 ., 19 txt and 22 the end.
const char* const kMixedLine =
    "e\xCC\x81x \xE4\xB8\xAD\xE6\x96\x87 \xF0\x9F\x91\x8D\xF0\x9F\x8F\xBD /usr/a.txt";

std::vector<Step> InMixedLine(std::vector<Step> steps) {
    // Put in front of the given steps: setting the text leaves the caret at offset 0, from which
    // their offsets are reckoned, and the focus makes the keys reach the column.
    steps.insert(steps.begin(), {SetText("Memo1", kMixedLine), Focus("Memo1")});
    return steps;
}

// 60 lines of 400 units with no break after the last, 24059 units in all. The lines are long so
// that wrapping splits them into several rows, and many so that a page without wrapping does not
// reach the end.
std::string LongLines() {
    std::string text;
    for (int line = 0; line < 60; ++line) {
        if (line > 0) text += '\n';
        text += std::string(400, 'x');
    }
    return text;
}

// The run's greyed set: the options, 浏览目录, 生成 and the page tabs; 退出, 软件更新 and the
// columns stay live.
std::vector<Step> GreyedDuringARun() {
    // Ticking CheckBox_ZiMuLu brings in the subdirectories, which is what makes the slow folder's
    // listing last long enough for the steps played during it.
    std::vector<Step> steps = {Choose(Folder::Slow), Check("CheckBox_ZiMuLu"), Click("Button4")};
    // Button2 is expected to be greyed with the others; Button1 and the three columns are the ones
    // expected to stay live.
    for (const char* control :
         {"Button3", "ComboBox_F", "CheckBox_shuziqianzhui", "Button4", "CheckBox_ZiMuLu",
          "CheckBox_xiangduilujing", "PageControl1", "Button2"}) {
        steps.push_back(During(Greyed(control)));
    }
    for (const char* control : {"Button1", "Memo1", "Memo2", "Memo3"}) {
        steps.push_back(During(Enabled(control)));
    }
    // Ends the run. The steps after it are not marked During, so they look at the window once the
    // run is over and expect the controls to take input again.
    steps.push_back(During(Press(Key::Escape)));
    for (const char* control : {"Button3", "ComboBox_F", "Button4", "PageControl1", "Button2"}) {
        steps.push_back(Enabled(control));
    }
    return steps;
}

// From the control the window starts on, Tab goes round the definition's sequence once, and
// Shift+Tab goes one back.
std::vector<Step> TabOrder() {
    const std::vector<std::string_view> sequence = form::TabSequence();
    std::vector<Step> steps = {Focus(std::string(sequence.front()))};
    // The remainder brings the last press back to the first control: a sequence A, B, C expects B,
    // C, A, and Shift+Tab from A then expects C.
    for (std::size_t step = 1; step <= sequence.size(); ++step) {
        steps.push_back(Press(Key::Tab));
        steps.push_back(ExpectFocus(std::string(sequence[step % sequence.size()])));
    }
    steps.push_back(Press(Key::Tab, kShift));
    steps.push_back(ExpectFocus(std::string(sequence.back())));
    return steps;
}

// Each control a step names is one of the window's definition, which ends the program if not.
void CheckNames(const std::vector<Scenario>& scenarios) {
    for (const Scenario& scenario : scenarios) {
        for (const Step& step : scenario.steps) {
            if (!step.control.empty() && step.control != "FindBar") {
                // The index is not needed; the call is made for its check of the name.
                static_cast<void>(form::ControlIndex(step.control));
            }
        }
    }
}

std::vector<Scenario> MakeScenarios() {
    // None of these sets a fault, so each is expected to pass on every window. In the find bar's
    // scenario the matches in "ab\nab\nab" end at 2, 5 and 8: typing selects the first, Return and
    // F3 go on to 5 and 8, the next F3 wraps round to 2, Shift+F3 wraps back to 8, and
    // Shift+Return goes to 5.
    std::vector<Scenario> scenarios = {
        {"the focus starts on 退出", {ExpectFocus(std::string(form::StartFocus()))}},
        {"Space at the start quits", {Press(Key::Space), Do(Op::ExpectClosed)}},
        {"Tab goes round the whole tab order and Shift+Tab back", TabOrder()},
        {"a run greys the options, 浏览目录, 生成, 软件更新 and the page tabs; 退出 and the "
         "columns "
         "stay live",
         GreyedDuringARun()},
        {"Esc after clicking 生成 with the mouse stops the run within 0.5 s",
         {Choose(Folder::Slow), Check("CheckBox_ZiMuLu"), Click("Button4"),
          During(Press(Key::Escape)), Panel(0, "已停止，已列出 ", Op::ExpectPanelStart),
          RunEndedWithin(500)}},
        {"Esc after Return in the mask box stops the run within 0.5 s, and the focus comes back",
         {Choose(Folder::Slow), Check("CheckBox_ZiMuLu"), Focus("ComboBox_F"), Press(Key::Return),
          During(Press(Key::Escape)), Panel(0, "已停止，已列出 ", Op::ExpectPanelStart),
          RunEndedWithin(500), ExpectFocus("ComboBox_F")}},
        {"退出 during a run closes the window within a second",
         {Choose(Folder::Slow), Check("CheckBox_ZiMuLu"), Click("Button4"),
          During(Click("Button1")), Do(Op::ExpectClosed), RunEndedWithin(1000)}},
        {"closing the window during a run closes it within a second",
         {Choose(Folder::Slow), Check("CheckBox_ZiMuLu"), Click("Button4"), During(Do(Op::Close)),
          Do(Op::ExpectClosed), RunEndedWithin(1000)}},
        {"生成 with no folder chosen says 请先选择目录",
         {Click("Button4"), Panel(0, "请先选择目录")}},
        {"choosing another folder after a listing says so until 生成",
         {Choose(Folder::Small), Click("Button4"), Panel(0, "共2个文件名"),
          Panel(1, "共2个文件路径"), Choose(Folder::Other), Panel(1, "目录已更改，按生成重新列出"),
          Click("Button4"), Panel(1, "共1个文件路径")}},
        {"the find bar: Ctrl+F, Return and F3 on, Shift+Return and Shift+F3 back, Esc",
         {SetText("Memo1", "ab\nab\nab"), Focus("Memo1"), Press(Key::F, kControl),
          ExpectFocus("FindBar"), Type("ab"), Selection("ab"), Caret(2), Press(Key::Return),
          Caret(5), Press(Key::F3), Caret(8), Press(Key::F3), Caret(2), Press(Key::F3, kShift),
          Caret(8), Press(Key::Return, kShift), Caret(5), Press(Key::Escape),
          ExpectFocus("Memo1")}},
    };

    std::vector<Step> right;
    // The first stop is 2 because the mark at 1 belongs to the letter before it. The step from 7
    // to 11 crosses the emoji and its skin tone, two surrogate pairs.
    PressAndExpectCarets(right, Key::Right, kNone, {2, 3, 4, 5, 6, 7, 11, 12, 13});
    scenarios.push_back(
        {"Right steps over a letter with its mark, Chinese and a whole emoji", InMixedLine(right)});

    std::vector<Step> words;
    PressAndExpectCarets(words, Key::Right, kControl, {4, 7, 12, 13, 16, 17, 18, 19, 22});
    // Starts at 22, where the presses above ended, and expects the same stops in reverse, then the
    // start of the line at 0. The two calls cannot change places.
    PressAndExpectCarets(words, Key::Left, kControl, {19, 18, 17, 16, 13, 12, 7, 4, 0});
    scenarios.push_back(
        {"Ctrl+Right and Ctrl+Left stop at words, a run of Chinese, an emoji and each part of a "
         "path",
         InMixedLine(words)});

    scenarios.push_back(
        {"End and Home go to the ends of the row",
         InMixedLine({Press(Key::Right), Press(Key::End), Caret(22), Press(Key::Home), Caret(0)})});

    const std::string lines = LongLines();
    scenarios.push_back({"with wrapping on, a page moves through the rows of a few long lines",
                         {SetText("Memo1", lines), Focus("Memo1"), Press(Key::PageDown),
                          Caret(0, Op::ExpectCaretLineAfter), Caret(10, Op::ExpectCaretLineBefore),
                          Press(Key::PageUp), Caret(0)}});
    scenarios.push_back(
        {"with wrapping off, a page moves through many lines",
         {Wrapping(false), SetText("Memo1", lines), Focus("Memo1"), Press(Key::PageDown),
          Caret(5, Op::ExpectCaretLineAfter), Press(Key::PageDown),
          Caret(10, Op::ExpectCaretLineAfter), Press(Key::PageUp), Press(Key::PageUp), Caret(0)}});
    // Comes after the last push_back so that the check covers the whole list.
    CheckNames(scenarios);
    return scenarios;
}

}  // namespace

const std::vector<Scenario>& WindowScenarios() {
    // Built at the first call, whenever that comes, so the list is ready even for a caller that
    // runs during static initialization.
    static const std::vector<Scenario> scenarios = MakeScenarios();
    return scenarios;
}

std::string KeyName(Key key, unsigned modifiers) {
    // In the order of Key, like the Win32 driver's table. Key::F with both modifiers gives
    // "Ctrl+Shift+F".
    static const char* const kNames[] = {"Tab",  "Return", "Esc",    "Space",    "Right", "Left",
                                         "Home", "End",    "PageUp", "PageDown", "F3",    "F"};
    std::string name;
    if (modifiers & kControl) name += "Ctrl+";
    if (modifiers & kShift) name += "Shift+";
    return name + kNames[static_cast<int>(key)];
}

}  // namespace kobrana::scenarios
