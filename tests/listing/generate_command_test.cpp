/*
 * Tests GenerateListing, the command behind the listing window, from its inputs to the texts it
 * shows. A test builds files with FixtureTree, sets the inputs as fields of a RecordingWindow and
 * runs the command, which reads those fields and writes columns and status back through the same
 * object. The window also logs the calls in order, so tests can check the sequence as well as the
 * result, and its onCall hook lets them change files or inputs in the middle of a run. Expected
 * paths come from the same tree, as the root differs from run to run.
 */
#include "listing/command/generate_command.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <stop_token>
#include <string>
#include <vector>

#include "listing/text/path_syntax.h"
#include "listing/text/text_rules.h"
#include "listing/text/utf8.h"
#include "tests/listing/fixture_tree.h"

namespace kobrana {
namespace {

// Expected lines are written with "/"; the platform's listing uses its own separator.
std::vector<std::string> WithPlatformSeparators(std::vector<std::string> lines) {
    for (std::string& line : lines) std::replace(line.begin(), line.end(), '/', kPathSeparator);
    return lines;
}

using testing::FixtureTree;

const std::string kReplacement = "\xEF\xBF\xBD";  // U+FFFD

std::string ColumnName(Column column) {
    switch (column) {
        case Column::NameColumn:
            return "NameColumn";
        case Column::PathColumn:
            return "PathColumn";
        case Column::MapColumn:
            return "MapColumn";
    }
    return "?";
}

// A window that records every call the command makes, in order, and lets a test act at a call.
class RecordingWindow : public ListingWindow {
  public:
    // Left empty, this stands for a window in which no directory has been chosen.
    std::string directory;
    std::string mask = "*.*";
    bool subdirectories = false;
    bool numbered = false;
    bool relative = false;

    // Reads are const in the interface, yet they are what this window is here to record.
    mutable std::vector<std::string> calls;
    // Indexed by the numeric value of Column, so the enumerators have to stay within 0 to 2. The
    // contents outlive a run, which lets tests plant old lines or run the command twice.
    std::array<std::vector<std::string>, 3> columns;
    // A panel without a value has not been written to, which differs from one set to an empty
    // text.
    std::array<std::optional<std::string>, 2> status;
    std::vector<std::size_t> progress;
    /// Called with each call's record just after it is made.
    std::function<void(const std::string& call)> onCall;

    const std::vector<std::string>& lines(Column column) const {
        return columns[static_cast<std::size_t>(column)];
    }

    // Here and in the reads below the call is recorded before the field is returned, so an onCall
    // hook that changes the field at this point affects the value this very read gives.
    std::string selectedDir() const override {
        record("selectedDir");
        return directory;
    }
    std::string maskText() const override {
        record("maskText");
        return mask;
    }
    bool includeSubdirectories() const override {
        record("includeSubdirectories");
        return subdirectories;
    }
    bool numberLines() const override {
        record("numberLines");
        return numbered;
    }
    bool relativePaths() const override {
        record("relativePaths");
        return relative;
    }

    // The column is emptied before the call is recorded, so a hook already sees the new state.
    // fillColumn and setStatusText keep the same order.
    void clearColumn(Column column) override {
        columns[static_cast<std::size_t>(column)].clear();
        record("clear " + ColumnName(column));
    }
    // Copies the lines out at once and does not keep the source. They are appended to what the
    // column holds, so a command that forgot to clear it first would show up as doubled lines in a
    // second run.
    void fillColumn(Column column, std::shared_ptr<const LineSource> lines) override {
        for (std::size_t index = 0; index < lines->lineCount(); ++index) {
            std::string line;
            // appendLine adds to the string it is given, hence a new empty one per line.
            lines->appendLine(index, line);
            columns[static_cast<std::size_t>(column)].push_back(line);
        }
        record("fill " + ColumnName(column));
    }
    std::size_t countLines(Column column) override {
        record("count " + ColumnName(column));
        return lines(column).size();
    }
    void setStatusText(StatusPanel panel, std::string_view text) override {
        status[static_cast<std::size_t>(panel)] = std::string(text);
        record("status " + std::to_string(static_cast<int>(panel)));
    }
    void processPendingMessages() override { record("processPendingMessages"); }
    void showScanProgress(std::size_t filesFound) override {
        progress.push_back(filesFound);
        record("showScanProgress");
    }

    /// Position of the first call recorded as `call`, or the number of calls when there is none.
    std::size_t first(const std::string& call) const {
        // An absent call gives an index past the last one, so a check that it comes before some
        // recorded call fails, as it should. A check that it comes after one would pass, and needs
        // howMany beside it.
        return std::find(calls.begin(), calls.end(), call) - calls.begin();
    }
    std::size_t last(const std::string& call) const {
        const auto found = std::find(calls.rbegin(), calls.rend(), call);
        // Turns the reverse position into a forward index: for the calls x, y, x the search for x
        // stops at once, rend() - found is 3, and the result is 2.
        return found == calls.rend() ? calls.size() : calls.rend() - found - 1;
    }
    std::size_t howMany(const std::string& call) const {
        return std::count(calls.begin(), calls.end(), call);
    }

  private:
    void record(const std::string& call) const {
        // The call is in the log before the hook runs. A hook may set fields freely, but calling a
        // recorded method from it comes back here and runs the hook again.
        calls.push_back(call);
        if (onCall) onCall(call);
    }
};

// Numbers start at 1 and are not padded: {"a", "b"} becomes {"1.a", "2.b"}. With `numbered` false
// the texts come back unchanged.
std::vector<std::string> NumberedFrom(const std::vector<std::string>& texts, bool numbered) {
    std::vector<std::string> lines;
    for (std::size_t i = 0; i < texts.size(); ++i) {
        lines.push_back(numbered ? std::to_string(i + 1) + "." + texts[i] : texts[i]);
    }
    return lines;
}

TEST(GenerateCommand, WithoutDirectoryClearsTheColumnsAndAsksForOne) {
    FixtureTree tree;
    tree.build({"a.txt"});
    RecordingWindow window;
    // Old lines and old counts are planted so that the test can tell clearing from simply writing
    // nothing.
    window.columns = {{{"old name"}, {"old path"}, {"old map"}}};
    window.status = {"共5个文件名", "共5个文件路径"};
    window.subdirectories = true;
    window.numbered = true;
    GenerateListing(window);

    std::vector<std::string> changes;
    // Reads of the directory are the one kind of call left out. A read of the mask or of an option
    // would therefore break the comparison below: without a directory the command must stop before
    // it gets that far.
    for (const std::string& call : window.calls) {
        if (call != "selectedDir") changes.push_back(call);
    }
    EXPECT_EQ(changes, (std::vector<std::string>{"clear NameColumn", "clear PathColumn",
                                                 "clear MapColumn", "status 0", "status 1"}));
    // At least one read is required, but the command is free to ask more than once.
    EXPECT_GE(window.howMany("selectedDir"), 1u);
    for (const auto& column : window.columns) EXPECT_TRUE(column.empty());
    // Panel 0 asks the user to choose a directory first, and panel 1 has to be emptied so that the
    // old path count does not linger.
    EXPECT_EQ(window.status[0], "请先选择目录");
    EXPECT_EQ(window.status[1], "");
}

TEST(GenerateCommand, NoMatchSetsBothCountsToZero) {
    FixtureTree tree;
    tree.build({"a.jpg", "sub/b.txt"});
    // The rows find nothing for different reasons: the only .txt file lies in a subdirectory that
    // is not scanned, no file has the wanted extension, and an empty mask matches no file at all.
    const struct {
        std::string directory;
        std::string mask;
        bool subdirectories;
    } rows[] = {
        {tree.root(), "*.txt", false},
        {tree.root(), "*.png", true},
        {tree.root(), "", true},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.directory + " mask \"" + row.mask + "\"");
        RecordingWindow window;
        window.directory = row.directory;
        window.mask = row.mask;
        window.subdirectories = row.subdirectories;
        window.columns = {{{"old"}, {"old"}, {"old"}}};
        GenerateListing(window);
        for (const auto& column : window.columns) EXPECT_TRUE(column.empty());
        EXPECT_EQ(window.status[0], "共0个文件名");
        EXPECT_EQ(window.status[1], "共0个文件路径");
        // The message pass takes place once even when the scan has found nothing.
        EXPECT_EQ(window.howMany("processPendingMessages"), 1u);
    }
}

// Blanks where `;` belongs list nothing; panel 1 says how to write two masks, only then.
TEST(GenerateCommand, AMaskSeparatedByBlanksThatListsNothingGetsAHint) {
    FixtureTree tree;
    tree.build({"a.txt", "b.md", "my notes.txt"});
    // The first three rows separate the masks with a space, a tab and the ideographic space
    // U+3000. "my notes*" contains a blank too but matches a file, so its count is shown. The rows
    // with ";" or the full-width U+FF1B are properly separated and get a plain zero, as does a
    // single mask with blanks merely around it.
    const struct {
        std::string mask;
        std::string panel;
    } rows[] = {
        {"*.txt *.md", "多个掩码请用 ; 分隔"},
        {"*.txt\t*.md", "多个掩码请用 ; 分隔"},
        {"*.txt\xE3\x80\x80*.md", "多个掩码请用 ; 分隔"},
        {"my notes*", "共1个文件名"},
        {"*.png *.gif", "多个掩码请用 ; 分隔"},
        {"*.png; *.gif", "共0个文件名"},
        {"*.png\xEF\xBC\x9B *.gif", "共0个文件名"},
        {"  *.png  ", "共0个文件名"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE("mask \"" + row.mask + "\"");
        RecordingWindow window;
        window.directory = tree.root();
        window.mask = row.mask;
        GenerateListing(window);
        EXPECT_EQ(window.status[0], row.panel);
        // The count of paths stays, for whoever looks there.
        EXPECT_EQ(window.status[1], row.panel == "共1个文件名" ? "共1个文件路径" : "共0个文件路径");
    }
}

// A directory that cannot be opened is not a directory without files: the status says so.
TEST(GenerateCommand, ADirectoryThatCannotBeOpenedIsNotCountedAsEmpty) {
    FixtureTree tree;
    tree.build({"sub/b.txt"});
    // A path that does not exist and one that names a file are both tried with the flat and with
    // the tree scan, since either scan has to report the failure.
    const struct {
        std::string directory;
        bool subdirectories;
    } rows[] = {
        {tree.path("missing"), true},
        {tree.path("missing"), false},
        {tree.path("sub/b.txt"), true},
        {tree.path("sub/b.txt"), false},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.directory + (row.subdirectories ? " with subdirectories" : " flat"));
        RecordingWindow window;
        window.directory = row.directory;
        window.subdirectories = row.subdirectories;
        window.columns = {{{"old"}, {"old"}, {"old"}}};
        GenerateListing(window);
        for (const auto& column : window.columns) EXPECT_TRUE(column.empty());
        EXPECT_EQ(window.status[0], "无法打开所选目录");
        EXPECT_EQ(window.status[1], "");
        // The columns must not be filled at all here; filling them with zero lines would look the
        // same in the check above.
        EXPECT_EQ(window.howMany("fill NameColumn"), 0u);
    }
}

// A stopped run shows none of its files and says how far it got, so it never looks complete.
TEST(GenerateCommand, AStoppedRunShowsNothingAndSaysItStopped) {
    FixtureTree tree;
    tree.build({"a.txt", "b/c.txt", "d/e.txt"});
    // Adds a stop token to the recording window. The stop source lives in the window, so the token
    // the command receives stays tied to this test.
    struct StoppingWindow : RecordingWindow {
        std::stop_source stop;
        std::stop_token stopToken() const override { return stop.get_token(); }
    } window;
    window.directory = tree.root();
    window.subdirectories = true;
    // The stop is requested before the run starts, so the outcome does not depend on timing.
    window.stop.request_stop();
    GenerateListing(window);
    for (const auto& column : window.columns) EXPECT_TRUE(column.empty());
    // The count is the running count the user saw last.
    const std::size_t lastShown = window.progress.empty() ? 0 : window.progress.back();
    EXPECT_EQ(window.status[0], "已停止，已找到 " + std::to_string(lastShown) + " 个文件");
    EXPECT_EQ(window.status[1], "");
}

// Twelve files take the numbers from one digit to two, and the second run uses the same window
// with its columns still full.
TEST(GenerateCommand, TwelveNumberedFilesAndASecondRun) {
    FixtureTree tree;
    const std::vector<std::string> names = {"a.txt", "b.txt", "c.txt", "d.txt", "e.txt", "f.txt",
                                            "g.txt", "h.txt", "i.txt", "j.txt", "k.txt", "l.txt"};
    std::vector<std::string> paths;
    std::vector<std::string> maps;
    for (const std::string& name : names) {
        tree.touch(name);
        paths.push_back(tree.path(name));
        // The names have a single letter before the extension, so "a.txt" gives the map line "a="
        // followed by the full path. Map lines stay without numbers even though numbering is on.
        maps.push_back(name.substr(0, 1) + "=" + tree.path(name));
    }
    RecordingWindow window;
    window.directory = tree.root();
    window.numbered = true;
    for (int run = 1; run <= 2; ++run) {
        SCOPED_TRACE("run " + std::to_string(run));
        // Just the log is reset between the runs. The columns keep their twelve lines, so a second
        // run that did not clear them would end with 24.
        window.calls.clear();
        GenerateListing(window);
        EXPECT_EQ(window.lines(Column::NameColumn), NumberedFrom(names, true));
        EXPECT_EQ(window.lines(Column::PathColumn), NumberedFrom(paths, true));
        EXPECT_EQ(window.lines(Column::MapColumn), WithPlatformSeparators(maps));
        EXPECT_EQ(window.status[0], "共12个文件名");
        EXPECT_EQ(window.status[1], "共12个文件路径");
    }
    EXPECT_EQ(window.lines(Column::NameColumn)[0], "1.a.txt");
    EXPECT_EQ(window.lines(Column::NameColumn)[11], "12.l.txt");
}

TEST(GenerateCommand, LinesFollowTheTextRules) {
    FixtureTree tree;
    tree.build({"README", ".profile", "Report.TXT", "data.txt.bak.TXT", "notes."});
    // In the order the listing must have, which ignores case: "notes." comes before "README", and
    // "README" before "Report.TXT". A plain byte comparison would put the capitals first.
    std::vector<std::string> names = {".profile", "data.txt.bak.TXT", "notes.", "README",
                                      "Report.TXT"};
    // Pairs with `names` index by index. ".profile" is nothing but extension and leaves an empty
    // bare name, "notes." loses its dot, and "README" has nothing to lose. In "data.txt.bak.TXT"
    // it is the first ".txt" that goes, whatever its case, while the one at the end stays.
    std::vector<std::string> bareNames = {"", "data.bak.TXT", "notes", "README", "Report"};
#ifndef _WIN32
    // Names only POSIX allows: Windows ignores case in names, and its separators are
    // characters of a name here.
    tree.build({"report.Txt", "a:b.txt", "x\\y.txt"});
    // Both lists get their insertion at the same index, or names and bare names would no longer
    // pair up. "a:b.txt" sorts between ".profile" and "data.txt.bak.TXT".
    names.insert(names.begin() + 1, "a:b.txt");
    bareNames.insert(bareNames.begin() + 1, "a:b");
    // Equal to "Report.TXT" apart from case, so this also fixes which of the two comes first.
    names.push_back("report.Txt");
    bareNames.push_back("report");
    names.push_back("x\\y.txt");
    bareNames.push_back("x\\y");
#endif
    RecordingWindow window;
    // The extra "/" must not show in the result: the expected paths from tree.path() have a single
    // separator after the root.
    window.directory = tree.root() + "/";
    GenerateListing(window);
    std::vector<std::string> paths;
    std::vector<std::string> maps;
    for (std::size_t i = 0; i < names.size(); ++i) {
        paths.push_back(tree.path(names[i]));
        maps.push_back(bareNames[i] + "=" + tree.path(names[i]));
    }
    EXPECT_EQ(window.lines(Column::NameColumn), names);
    EXPECT_EQ(window.lines(Column::PathColumn), paths);
    EXPECT_EQ(window.lines(Column::MapColumn), maps);
    // The count depends on the platform, 5 on Windows and 8 elsewhere, so the text is built from
    // the list.
    EXPECT_EQ(window.status[0], FileNameCountText(names.size()));
}

// Each name line is the text after the last separator of its path line.
TEST(GenerateCommand, NameLinesEndTheirPathLines) {
    FixtureTree tree;
    // Covers a file directly in the root, a name with a blank, a non-ASCII name two levels down
    // and one without an extension.
    tree.build({"a.txt", "sub/b c.txt", "sub/deeper/ü.TXT", "z/README"});
    RecordingWindow window;
    window.directory = tree.root();
    window.subdirectories = true;
    GenerateListing(window);
    const auto& names = window.lines(Column::NameColumn);
    const auto& paths = window.lines(Column::PathColumn);
    // Both sizes are asserted, not merely expected, because the loop below indexes the two columns
    // together.
    ASSERT_EQ(names.size(), 4u);
    ASSERT_EQ(paths.size(), names.size());
    for (std::size_t i = 0; i < names.size(); ++i) {
        // For "sub/b c.txt" the text after the last separator is "b c.txt". Without a separator
        // rfind gives npos, and npos + 1 wraps to 0, so the whole line would be compared.
        EXPECT_EQ(paths[i].substr(paths[i].rfind(kPathSeparator) + 1), names[i]);
    }
}

TEST(GenerateCommand, SubdirectoryFlagChoosesTheTreeScan) {
    FixtureTree tree;
    tree.build({"a.txt", "sub/b.txt"});
    // The same tree is listed with both settings, so a difference in the result can come from the
    // flag alone.
    for (const bool subdirectories : {false, true}) {
        RecordingWindow window;
        window.directory = tree.root();
        window.subdirectories = subdirectories;
        GenerateListing(window);
        const std::vector<std::string> expected =
            subdirectories ? tree.paths({"a.txt", "sub/b.txt"}) : tree.paths({"a.txt"});
        EXPECT_EQ(window.lines(Column::PathColumn), expected);
    }
}

// The bare name on the left of "=" is no unique key: three files yield three "same=" lines, in
// path order, and the counts include them all.
TEST(GenerateCommand, DuplicateBareNamesBothStay) {
    FixtureTree tree;
    tree.build({"sub1/same.txt", "sub2/same.txt", "sub3/same.md"});
    RecordingWindow window;
    window.directory = tree.root();
    window.subdirectories = true;
    GenerateListing(window);
    EXPECT_EQ(window.lines(Column::MapColumn),
              (std::vector<std::string>{"same=" + tree.path("sub1/same.txt"),
                                        "same=" + tree.path("sub2/same.txt"),
                                        "same=" + tree.path("sub3/same.md")}));
    EXPECT_EQ(window.status[0], "共3个文件名");
    EXPECT_EQ(window.status[1], "共3个文件路径");
}

std::string Repeated(const std::string& text, std::size_t times) {
    std::string repeated;
    for (std::size_t i = 0; i < times; ++i) repeated += text;
    return repeated;
}

// A line break or another control character in a name must not split the file over two
// lines, and a name in a legacy encoding or of the longest length is still shown and counted.
TEST(GenerateCommand, AwkwardNamesStayOneLineEach) {
    FixtureTree tree;
    // 251 letters and ".txt" make 255 bytes, the usual limit for one name.
    const std::string longest = Repeated("z", 251) + ".txt";
    // "文" takes three bytes in UTF-8, so 83 of them and ".txt" make 253. One more would give 256
    // and pass the 255-byte limit.
    const std::string longestCjk = Repeated("文", 83) + ".txt";
    const std::string r = kReplacement;
    // `made` is the name on disk, `shown` how the listing must write it, and `bare` the left side
    // of its map line.
    struct AwkwardName {
        std::string made, shown, bare;
    };
    // The entries stand in the order the listing must have, because the expected columns are built
    // by walking this table. Add a new name at its sorted place.
    const std::vector<AwkwardName> awkward = {
#ifdef _WIN32
        // Windows allows no control character in a name but DEL.
        {"del\x7F.txt", "del" + r + ".txt", "del" + r},
#else
        {"a\nb.txt", "a" + r + "b.txt", "a" + r + "b"},
        {"caf\xE9.txt", "caf" + r + ".txt", "caf" + r},
        {"cr\r", "cr" + r, "cr" + r},
        {"del\x7F.txt", "del" + r + ".txt", "del" + r},
        {"tab\t.txt", "tab" + r + ".txt", "tab" + r},
#endif
        {longest, longest, Repeated("z", 251)},
        {longestCjk, longestCjk, Repeated("文", 83)},
    };
    for (const AwkwardName& name : awkward) tree.touch(name.made);
    RecordingWindow window;
    window.directory = tree.root();
    window.numbered = true;
    GenerateListing(window);
    std::vector<std::string> names;
    std::vector<std::string> paths;
    std::vector<std::string> maps;
    for (const AwkwardName& name : awkward) {
        names.push_back(name.shown);
        // The expected path uses the shown name. It is a text for comparison, and where a
        // character was replaced no file of that name exists.
        paths.push_back(tree.path(name.shown));
        maps.push_back(name.bare + "=" + tree.path(name.shown));
    }
    EXPECT_EQ(window.lines(Column::NameColumn), NumberedFrom(names, true));
    EXPECT_EQ(window.lines(Column::PathColumn), NumberedFrom(paths, true));
    EXPECT_EQ(window.lines(Column::MapColumn), maps);
    for (const auto& column : window.columns) {
        for (const std::string& line : column) {
            // Checked on the output itself, so a mistake in the table above cannot hide a broken
            // line.
            EXPECT_TRUE(IsValidUtf8(line)) << line;
            EXPECT_TRUE(std::none_of(line.begin(), line.end(), [](char c) {
                // char may be signed, in which case the bytes of a multi-byte character would be
                // negative and count as below 0x20 without the cast.
                return static_cast<unsigned char>(c) < 0x20 || c == '\x7F';
            })) << line;
        }
    }
    EXPECT_EQ(window.status[0], FileNameCountText(awkward.size()));
    EXPECT_EQ(window.status[1], FilePathCountText(awkward.size()));
}

// Relative paths change the path and map columns only, numbered or not, however the chosen
// directory is written.
TEST(GenerateCommand, RelativePathsStartBelowTheChosenDirectory) {
    FixtureTree tree;
    tree.build({"a.txt", "sub/d.txt", "sub/deeper/Report.TXT"});
    // Plain root, root with a trailing "/", numbered lines, and a chosen directory further down.
    // In the last row the paths start below "sub", so "sub/d.txt" is written "d.txt".
    const struct {
        std::string directory;
        bool numbered;
        std::vector<std::string> paths;
    } rows[] = {
        {tree.root(), false, {"a.txt", "sub/d.txt", "sub/deeper/Report.TXT"}},
        {tree.root() + "/", false, {"a.txt", "sub/d.txt", "sub/deeper/Report.TXT"}},
        {tree.root(), true, {"1.a.txt", "2.sub/d.txt", "3.sub/deeper/Report.TXT"}},
        {tree.path("sub"), false, {"d.txt", "deeper/Report.TXT"}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.directory + (row.numbered ? " numbered" : ""));
        RecordingWindow window;
        window.directory = row.directory;
        window.subdirectories = true;
        window.numbered = row.numbered;
        window.relative = true;
        GenerateListing(window);
        EXPECT_EQ(window.lines(Column::PathColumn), WithPlatformSeparators(row.paths));
        // The row that starts in "sub" is recognised by its two paths, where the others have
        // three. A new row with two paths would be taken for it.
        const bool inSub = row.paths.size() == 2;
        const std::vector<std::string> maps =
            inSub ? std::vector<std::string>{"d=d.txt", "Report=deeper/Report.TXT"}
                  : std::vector<std::string>{"a=a.txt", "d=sub/d.txt",
                                             "Report=sub/deeper/Report.TXT"};
        // No numbers are expected here even in the numbered row: the option reaches the name and
        // path columns but not the map.
        EXPECT_EQ(window.lines(Column::MapColumn), WithPlatformSeparators(maps));
        const std::vector<std::string> names =
            inSub ? std::vector<std::string>{"d.txt", "Report.TXT"}
                  : std::vector<std::string>{"a.txt", "d.txt", "Report.TXT"};
        // The names are the same as with full paths, since they contain no directory part to
        // shorten.
        EXPECT_EQ(window.lines(Column::NameColumn), NumberedFrom(names, row.numbered));
        const std::string count = std::to_string(names.size());
        EXPECT_EQ(window.status[0], "共" + count + "个文件名");
        EXPECT_EQ(window.status[1], "共" + count + "个文件路径");
    }
}

TEST(GenerateCommand, StepsRunInOrder) {
    FixtureTree tree;
    tree.build({"a.txt", "sub/b.txt"});
    RecordingWindow window;
    window.directory = tree.root();
    window.subdirectories = true;
    // A file made during the message pass must not be listed: the scan is over by then.
    window.onCall = [&](const std::string& call) {
        if (call == "processPendingMessages") tree.touch("late.txt");
    };
    GenerateListing(window);
    // "late.txt" exists by now and matches the default mask, so it would appear here if the
    // directory were scanned after the message pass.
    EXPECT_EQ(window.lines(Column::PathColumn), tree.paths({"a.txt", "sub/b.txt"}));

    const auto& calls = window.calls;
    // Asserted so that taking the first three calls below stays within the log.
    ASSERT_GE(calls.size(), 3u);
    EXPECT_EQ(std::vector<std::string>(calls.begin(), calls.begin() + 3),
              (std::vector<std::string>{"clear NameColumn", "clear PathColumn", "clear MapColumn"}))
        << "the columns are cleared first";
    EXPECT_EQ(window.howMany("processPendingMessages"), 1u);
    const std::size_t messages = window.first("processPendingMessages");
    // The directory is asked for before the mask, which fits a command that stops early when none
    // is chosen.
    EXPECT_LT(window.first("selectedDir"), window.first("maskText"));
    // Using the last read of an input makes the check cover repeated reads too: none may follow
    // the message pass.
    EXPECT_LT(window.last("maskText"), messages);
    EXPECT_LT(window.last("includeSubdirectories"), messages);
    EXPECT_LT(window.last("numberLines"), messages);
    // Demands that the option is read at all, because last() gives the position of one call and
    // says nothing of how often it was made.
    EXPECT_EQ(window.howMany("relativePaths"), 1u);
    EXPECT_LT(window.last("relativePaths"), messages);
    for (std::size_t at = 0; at < calls.size(); ++at) {
        if (calls[at] == "showScanProgress") {
            EXPECT_LT(at, messages) << "progress after the scan";
        }
    }
    for (const std::string column : {"NameColumn", "PathColumn", "MapColumn"}) {
        SCOPED_TRACE(column);
        // first() gives the length of the log for a missing call, which would satisfy this line
        // too. The count of one below is what proves the column was filled.
        EXPECT_GT(window.first("fill " + column), messages);
        EXPECT_EQ(window.howMany("clear " + column), 1u);
        EXPECT_EQ(window.howMany("fill " + column), 1u);
    }
    // The counts are read from the filled name column, panel 0 first.
    const std::size_t firstStatus = window.first("status 0");
    // If either status were missing, its index would be the length of the log, and the two counts
    // below would expose it.
    EXPECT_LT(window.first("status 0"), window.first("status 1"));
    EXPECT_EQ(window.howMany("status 0"), 1u);
    EXPECT_EQ(window.howMany("status 1"), 1u);
    EXPECT_LT(window.first("fill NameColumn"), window.first("fill PathColumn"));
    EXPECT_LT(window.first("fill PathColumn"), window.first("fill MapColumn"));
    // The name column has to be complete before its lines are counted, or the status would show
    // too small a number.
    EXPECT_LT(window.last("fill NameColumn"), window.first("count NameColumn"));
    EXPECT_LT(window.first("count NameColumn"), firstStatus);
    // The status is written after the columns, so a count does not appear beside columns that are
    // still empty.
    for (const std::string column : {"fill NameColumn", "fill PathColumn", "fill MapColumn"}) {
        EXPECT_LT(window.last(column), firstStatus) << column;
    }
    // A running count must not go backwards; equal neighbours are allowed, and so is a run that
    // reports no progress.
    EXPECT_TRUE(std::is_sorted(window.progress.begin(), window.progress.end()));
    // The tree held two files while it was scanned. "late.txt" comes afterwards and must not raise
    // the count.
    for (std::size_t found : window.progress) EXPECT_LE(found, 2u);
}

// What the user changes while the window handles its messages does not change this run.
TEST(GenerateCommand, InputsAreReadBeforeTheMessagePass) {
    FixtureTree tree;
    tree.build({"a.txt", "b.jpg", "sub/c.txt"});
    RecordingWindow window;
    window.directory = tree.root();
    window.mask = "*.txt";
    // The hook changes the five inputs at the message pass, which falls between the scan and the
    // filling of the columns.
    window.onCall = [&](const std::string& call) {
        if (call != "processPendingMessages") return;
        window.numbered = true;
        window.relative = true;
        window.subdirectories = true;
        window.mask = "*.jpg";
        window.directory = tree.path("sub");
    };
    GenerateListing(window);
    // A late read would show: numbering would give "1.a.txt", the new mask "b.jpg", and the new
    // directory or the tree scan would bring in "c.txt".
    EXPECT_EQ(window.lines(Column::NameColumn), std::vector<std::string>{"a.txt"});
    // A full path shows that relativePaths was also taken from before the pass; otherwise this
    // line and the map would have just "a.txt".
    EXPECT_EQ(window.lines(Column::PathColumn), tree.paths({"a.txt"}));
    EXPECT_EQ(window.lines(Column::MapColumn), std::vector<std::string>{"a=" + tree.path("a.txt")});
}

}  // namespace
}  // namespace kobrana
