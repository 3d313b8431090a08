// `kobrana --list`: its command line, and the lines it writes from the growing listing.
#include "program/list_command.h"

#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <stop_token>
#include <string>
#include <vector>

#include "listing/command/generate_command.h"
#include "listing/text/text_rules.h"
#include "tests/listing/fixture_tree.h"

namespace kobrana::program {
namespace {

using Action = CommandLine::Action;
using testing::FixtureTree;

// Puts a program name in front, as a real command line has one at index 0, so each row lists only
// what a user types after it. No null pointer follows the last argument, so the count is the only
// bound the parser gets.
CommandLine Parse(std::vector<const char*> arguments) {
    arguments.insert(arguments.begin(), "kobrana");
    return ParseCommandLine(static_cast<int>(arguments.size()), arguments.data());
}

TEST(ListCommandLine, ReadsTheListOptionsAndRefusesBadUsage) {
    // One command line and what it must parse to. The defaults stand for a default request on
    // directory "d", so a row spells out only what differs from that.
    struct Row {
        std::vector<const char*> arguments;
        Action action;
        ListRequest list = {};
        std::string directory = "d";
    };
    // Starts from a default request and lets the row change it, so an option that also disturbs
    // another compared field makes the row fail.
    const auto request = [](auto&& set) {
        ListRequest list;
        set(list);
        return list;
    };
    // After "--" a leading dash no longer marks an option, so "-d" is a directory. The row giving
    // --column map and then path expects the default request: the last value wins, and it is the
    // default one.
    const std::vector<Row> rows = {
        {{"--list", "d"}, Action::List},
        {{"d", "--list"}, Action::List},
        {{"--list", "--", "-d"}, Action::List, {}, "-d"},
        {{"--list", "d", "--mask", "*.txt;!a*"}, Action::List, request([](ListRequest& l) {
             l.mask = "*.txt;!a*";
         })},
        {{"--list", "d", "--mask=*.h"}, Action::List, request([](ListRequest& l) {
             l.mask = "*.h";
         })},
        {{"--list", "d", "--mask", ""}, Action::List, request([](ListRequest& l) { l.mask = ""; })},
        {{"--list", "--subdirs", "--numbered", "--relative", "d"},
         Action::List,
         request([](ListRequest& l) {
             l.subdirectories = true;
             l.numbered = true;
             l.relative = true;
         })},
        {{"--list", "d", "--column", "name"}, Action::List, request([](ListRequest& l) {
             l.column = Column::NameColumn;
         })},
        {{"--list", "d", "--column=map"}, Action::List, request([](ListRequest& l) {
             l.column = Column::MapColumn;
         })},
        {{"--list", "d", "--column", "map", "--column", "path"}, Action::List},
        {{"--list", "d", "--null"}, Action::List, request([](ListRequest& l) {
             l.nulEnded = true;
         })},
        {{"--list", "-0", "d"}, Action::List, request([](ListRequest& l) { l.nulEnded = true; })},
        {{"--list", "d", "--help"}, Action::PrintHelp, {}, ""},
        // Bad usage.
        {{"--list"}, Action::UsageError, {}, ""},
        {{"--list", ""}, Action::UsageError, {}, ""},
        {{"--list", "d", "e"}, Action::UsageError, {}, ""},
        {{"--list", "d", "--mask"}, Action::UsageError, {}, ""},
        {{"--list", "d", "--column", "size"}, Action::UsageError, {}, ""},
        {{"--list", "d", "--column"}, Action::UsageError, {}, ""},
        {{"--list", "d", "--null=yes"}, Action::UsageError, {}, ""},
        {{"--list", "d", "--list=d"}, Action::UsageError, {}, ""},
        {{"--list", "d", "--recursive"}, Action::UsageError, {}, ""},
        {{"--list", "d", "-0x"}, Action::UsageError, {}, ""},
        {{"d", "--subdirs"}, Action::UsageError, {}, ""},
        {{"--mask", "*.txt", "d"}, Action::UsageError, {}, ""},
        {{"-0", "d"}, Action::UsageError, {}, ""},
    };
    for (const Row& row : rows) {
        std::string line;
        // Quotes around each argument keep an empty one visible in a failure: "--list" with ""
        // reads '--list' ''.
        for (const char* argument : row.arguments) line += std::string(" '") + argument + "'";
        SCOPED_TRACE(line);
        const CommandLine commandLine = Parse(row.arguments);
        EXPECT_EQ(commandLine.action, row.action);
        // An error text must be there for a usage error and for no other action.
        EXPECT_EQ(commandLine.error.empty(), row.action != Action::UsageError);
        // The request and the directory are compared for listings alone; the "" directories in the
        // help and usage rows only fill the place.
        if (row.action != Action::List) continue;
        EXPECT_EQ(commandLine.directory, row.directory);
        EXPECT_EQ(commandLine.list.mask, row.list.mask);
        EXPECT_EQ(commandLine.list.subdirectories, row.list.subdirectories);
        EXPECT_EQ(commandLine.list.numbered, row.list.numbered);
        EXPECT_EQ(commandLine.list.relative, row.list.relative);
        EXPECT_EQ(commandLine.list.column, row.list.column);
        EXPECT_EQ(commandLine.list.nulEnded, row.list.nulEnded);
    }
}

// Keeps what is written, and can stop reading after a number of writes.
class KeptOutput : public ListOutput {
  public:
    std::string written;
    std::string errors;
    std::size_t writes = 0;
    // At SIZE_MAX the limit is out of reach, so by default each write is taken.
    std::size_t writesBeforeGone = SIZE_MAX;
    // What a refused write returns, so one class can play both a closed pipe and a failing device.
    Written answer = Written::ReaderGone;

    Written write(std::string_view bytes) override {
        // A refused write is neither kept nor counted, so the count stays at the limit and later
        // writes are refused too. With a limit of 1, the first write is kept and the second gets
        // the answer.
        if (writes == writesBeforeGone) return answer;
        ++writes;
        written.append(bytes);
        return Written::All;
    }
    void writeError(std::string_view text) override { errors.append(text); }
};

// The window's columns for the same inputs.
class ColumnsWindow : public ListingWindow {
  public:
    std::string directory;
    ListRequest request;
    // Indexed by the value of Column, so those values must stay within 0 to 2.
    std::array<std::vector<std::string>, 3> columns;

    // The getters answer from the same request that the command is given, so both listings start
    // from equal settings.
    std::string selectedDir() const override { return directory; }
    std::string maskText() const override { return request.mask; }
    bool includeSubdirectories() const override { return request.subdirectories; }
    bool numberLines() const override { return request.numbered; }
    bool relativePaths() const override { return request.relative; }
    void clearColumn(Column column) override { columns[static_cast<int>(column)].clear(); }
    // Copies the lines out during the call and keeps no hold on the source. Lines go after those
    // already there; only clearColumn empties a column.
    void fillColumn(Column column, std::shared_ptr<const LineSource> lines) override {
        for (std::size_t index = 0; index < lines->lineCount(); ++index) {
            // appendLine adds to the string it is given, so each line gets a fresh empty one.
            lines->appendLine(index, columns[static_cast<int>(column)].emplace_back());
        }
    }
    std::size_t countLines(Column column) override {
        return columns[static_cast<int>(column)].size();
    }
    void setStatusText(StatusPanel, std::string_view) override {}
    void processPendingMessages() override {}
};

// Ends each line with a break, the last one too, as the command writes them: "a" and "b" give
// "a\nb\n", and no lines give an empty string.
std::string JoinedLines(const std::vector<std::string>& lines) {
    std::string joined;
    for (const std::string& line : lines) joined += line + "\n";
    return joined;
}

// Uses the window's generator as the reference: for 3 columns and 3 switches, 24 combinations in
// all, the command must write byte for byte what the window would show. No expected lines are
// spelled out here, so a change to both sides alike passes.
TEST(ListCommand, WritesTheWindowsColumnLines) {
    FixtureTree tree;
    tree.build({"b.txt", "A.TXT", "a.md", "sub/c.txt", "sub/deeper/d.txt.txt", "z/e"});
    for (const Column column : {Column::NameColumn, Column::PathColumn, Column::MapColumn}) {
        for (const bool numbered : {false, true}) {
            for (const bool relative : {false, true}) {
                for (const bool subdirectories : {false, true}) {
                    ListRequest request;
                    request.column = column;
                    request.numbered = numbered;
                    request.relative = relative;
                    request.subdirectories = subdirectories;
                    request.mask = "*.txt;e";
                    SCOPED_TRACE(::testing::Message()
                                 << "column " << static_cast<int>(column)
                                 << (numbered ? " numbered" : "") << (relative ? " relative" : "")
                                 << (subdirectories ? " subdirectories" : ""));
                    ColumnsWindow window;
                    window.directory = tree.root();
                    window.request = request;
                    GenerateListing(window);
                    const std::vector<std::string>& lines =
                        window.columns[static_cast<int>(column)];
                    // Without this, two empty listings would compare equal and prove nothing.
                    ASSERT_FALSE(lines.empty());
                    KeptOutput output;
                    // The empty braces make a stop token with no source behind it, so this run
                    // can't be interrupted.
                    EXPECT_EQ(RunListCommand(tree.root(), request, output, {}), kListed);
                    EXPECT_EQ(output.written, JoinedLines(lines));
                    EXPECT_EQ(output.errors, "");
                }
            }
        }
    }
}

TEST(ListCommand, ADirectoryThatCannotBeOpenedIsStatusOne) {
    FixtureTree tree;
    tree.build({"file.txt"});
    // A path that doesn't exist and one that names an ordinary file must fail alike, with nothing
    // on the output and the given path in the message.
    for (const std::string& directory : {tree.path("missing"), tree.path("file.txt")}) {
        KeptOutput output;
        EXPECT_EQ(RunListCommand(directory, {}, output, {}), kNotOpened);
        EXPECT_EQ(output.written, "");
        EXPECT_EQ(output.errors, "kobrana: " + directory + ": " + NotOpenedText() + "\n");
    }
}

// Enough files that the lines take several writes.
void AddManyFiles(const FixtureTree& tree) {
    // Makes 20 directories of 1000 files, d0/f0 to d19/f999, 20000 lines in a full listing. The
    // reader test depends on this size: its second write must happen for the refusal to be seen.
    for (int directory = 0; directory < 20; ++directory) {
        for (int file = 0; file < 1000; ++file) {
            tree.touch("d" + std::to_string(directory) + "/f" + std::to_string(file));
        }
    }
}

// A reader that goes away ends the run at once and quietly; a write that fails otherwise says so.
TEST(ListCommand, AReaderThatGoesEndsTheRunQuietly) {
    FixtureTree tree;
    AddManyFiles(tree);
    ListRequest request;
    request.subdirectories = true;
    for (const ListOutput::Written answer :
         {ListOutput::Written::ReaderGone, ListOutput::Written::Failed}) {
        KeptOutput output;
        // The first write goes through and the second is refused, so the run is already under way
        // when the output ends.
        output.writesBeforeGone = 1;
        output.answer = answer;
        const int status = RunListCommand(tree.root(), request, output, {});
        // Counts accepted writes only, so it shows that one was taken before the refusal.
        EXPECT_EQ(output.writes, 1u);
        if (answer == ListOutput::Written::ReaderGone) {
            EXPECT_EQ(status, kListed);
            EXPECT_EQ(output.errors, "");
        } else {
            // The wording is left open; the test asks only that a failed write is reported and
            // changes the status.
            EXPECT_EQ(status, kIncomplete);
            EXPECT_NE(output.errors, "");
        }
    }
}

// An interrupt stops the walk; the lines written are the listing's exact beginning.
TEST(ListCommand, AnInterruptKeepsTheBeginningAndSaysSo) {
    FixtureTree tree;
    AddManyFiles(tree);
    ListRequest request;
    request.subdirectories = true;
    KeptOutput whole;
    // The uninterrupted listing is the measure for the one below, so the test stops here if this
    // run fails.
    ASSERT_EQ(RunListCommand(tree.root(), request, whole, {}), kListed);

    std::stop_source interrupt;
    // The stop is requested before the run starts, so the outcome doesn't hang on timing between
    // threads.
    interrupt.request_stop();
    KeptOutput output;
    EXPECT_EQ(RunListCommand(tree.root(), request, output, interrupt.get_token()), kInterrupted);
    // Holds for any exact beginning, even an empty one; a changed, reordered or extra line breaks
    // it.
    EXPECT_EQ(whole.written.substr(0, output.written.size()), output.written);
    // The request leaves lines ended by a break, so counting breaks gives the number the stop text
    // must name.
    const std::size_t lines = std::count(output.written.begin(), output.written.end(), '\n');
    EXPECT_EQ(output.errors, "kobrana: " + StoppedText(lines) + "\n");
}

}  // namespace
}  // namespace kobrana::program
