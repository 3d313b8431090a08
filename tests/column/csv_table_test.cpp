// The table of all three columns with their files' facts, as any window saves it.
#include "column/csv_table.h"

#include <gtest/gtest.h>

#include <array>
#include <chrono>
#include <cstdlib>
#include <ctime>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "column/file_facts.h"
#include "listing/command/generate_command.h"
#include "listing/command/listing_window.h"
#include "tests/column/line_sources.h"
#include "tests/listing/fixture_tree.h"

namespace {

using namespace kobrana::column;
using kobrana::column::testing::GivenLines;
using kobrana::column::testing::NumberedLines;
using kobrana::testing::FixtureTree;

// Byte order mark, the header's five names and the row's line break, which come first in the bytes
// of even an empty table. The long-table test uses its size in bytes as the place where the first
// row starts.
constexpr std::string_view kStart = "\xEF\xBB\xBF文件名,文件路径,文件名=文件路径,大小,修改时间\r\n";

// Joins the chunks ForEachCsvChunk() hands out into one string, so the tests compare whole tables
// and don't depend on where one chunk ends and the next begins. The callback accepts each chunk,
// so the call has to report success.
std::string Table(const ColumnText& names, const ColumnText& paths, const ColumnText& map,
                  const ListedPaths& listed = {}) {
    std::string bytes;
    EXPECT_TRUE(ForEachCsvChunk({.names = names, .paths = paths, .map = map}, listed,
                                [&bytes](std::string_view chunk) {
                                    bytes += chunk;
                                    return true;
                                }));
    return bytes;
}

ColumnText TextOf(std::vector<std::string> lines) {
    ColumnText text;
    text.appendSource(std::make_shared<GivenLines>(std::move(lines)));
    return text;
}

// The window's inputs and its three columns, for the Generate command to fill.
class TableWindow final : public kobrana::ListingWindow {
  public:
    TableWindow(std::string directory, bool numbered, bool relative)
        : directory_(std::move(directory)), numbered_(numbered), relative_(relative) {}

    std::string selectedDir() const override { return directory_; }
    std::string maskText() const override { return "*"; }
    bool includeSubdirectories() const override { return true; }
    bool numberLines() const override { return numbered_; }
    bool relativePaths() const override { return relative_; }
    void clearColumn(kobrana::Column column) override { of(column) = ColumnText(); }
    void fillColumn(kobrana::Column column,
                    std::shared_ptr<const kobrana::LineSource> lines) override {
        of(column).appendSource(std::move(lines));
    }
    // Emptiness is asked first, so a column without text counts 0 lines whatever its lineCount()
    // gives.
    std::size_t countLines(kobrana::Column column) override {
        return of(column).isEmpty() ? 0 : static_cast<std::size_t>(of(column).lineCount());
    }
    void setStatusText(kobrana::StatusPanel, std::string_view) override {}
    void processPendingMessages() override {}

    // The enumerator's value is the index, so the values of kobrana::Column must stay within 0 to
    // 2. The Python test also relies on their order when it passes columns 0, 1 and 2 as names,
    // paths and map.
    ColumnText& of(kobrana::Column column) { return columns[static_cast<std::size_t>(column)]; }
    std::array<ColumnText, 3> columns;

  private:
    std::string directory_;
    bool numbered_;
    bool relative_;
};

// A comma, a quote or a carriage return puts the field in quotes, and each quote inside is
// doubled: a field of one quote is written as four, the outer pair and the doubled one. Blanks,
// characters outside ASCII and a leading equals sign change nothing.
TEST(CsvTable, FieldsAreQuotedOnlyWhereTheyMustBe) {
    const struct {
        std::string_view field;
        std::string_view written;
    } rows[] = {
        {"plain name.txt", "plain name.txt"},
        {"", ""},
        {"a,b.txt", "\"a,b.txt\""},
        {"say \"hi\".txt", "\"say \"\"hi\"\".txt\""},
        {"\"", "\"\"\"\""},
        {"carriage\rreturn", "\"carriage\rreturn\""},
        {"中文 😀 \xEF\xBF\xBD", "中文 😀 \xEF\xBF\xBD"},
        {"=1+1", "=1+1"},
    };
    for (const auto& row : rows) {
        std::string written;
        AppendCsvField(written, row.field);
        EXPECT_EQ(written, row.written) << row.field;
    }
}

TEST(CsvTable, ANumberIsTakenOffOnlyWhenItIsTheLinesOwn) {
    const ListedPaths full{.base = "", .numbered = true};
    const ListedPaths relative{.base = "/list/", .numbered = true};
    const ListedPaths plain{.base = "/list/", .numbered = false};
    const struct {
        const char* name;
        std::string_view line;
        std::size_t number;
        // A reference to one of the three listings above, which therefore have to be declared
        // before the rows and outlive them.
        const ListedPaths& listed;
        std::optional<std::string> path;
    } rows[] = {
        {"numbered full path", "3./data/a.txt", 3, full, "/data/a.txt"},
        {"number taken away by an edit", "/data/a.txt", 3, full, "/data/a.txt"},
        {"a name that starts like a number", "1.12.txt", 1, relative, "/list/12.txt"},
        {"another line's number is the name's", "12.txt", 3, relative, "/list/12.txt"},
        {"unnumbered digits stay", "1.txt", 1, plain, "/list/1.txt"},
        {"the number alone", "3.", 3, relative, std::nullopt},
        {"an empty line", "", 1, plain, std::nullopt},
    };
    for (const auto& row : rows) {
        EXPECT_EQ(PathOfLine(row.line, row.number, row.listed), row.path) << row.name;
    }
}

// The longest column sets the number of rows, here three from the names, and a column that has run
// out gives an empty cell. Each row still has four commas for its five cells. Neither path yields
// facts, so size and time stay empty.
TEST(CsvTable, ShortColumnsGiveEmptyCellsAndAnEmptyTableIsItsHeader) {
    const ColumnText names = TextOf({"a", "b", "c"});
    const ColumnText paths = TextOf({"/no/such/file", "relative"});
    ColumnText map = TextOf({"a=x"});
    // A last line left empty by Enter is the break before it, as in a saved column.
    map.replace(map.end(), map.end(), u"\n");
    EXPECT_EQ(Table(names, paths, map), std::string(kStart) +
                                            "a,/no/such/file,a=x,,\r\n"
                                            "b,relative,,,\r\n"
                                            "c,,,,\r\n");
    EXPECT_EQ(Table(ColumnText(), ColumnText(), ColumnText()), kStart);
}

// Walks the table with a running offset instead of building a second one of the same size. The
// rows expect empty facts, so the listed paths must not exist on the machine that runs the test.
TEST(CsvTable, ALongTableKeepsItsRowsInOrder) {
    ColumnText paths;
    paths.appendSource(std::make_shared<NumberedLines>(100'000));
    const std::string table = Table(ColumnText(), paths, ColumnText());
    std::size_t at = kStart.size();
    for (std::size_t row = 1; row <= 100'000; ++row) {
        const std::string expected = ",/data/folder/line " + std::to_string(row) + ",,,\r\n";
        // The first wrong row ends the test, because the offset of each later row builds on the
        // ones before it. The offset moves on only after a full match, and the check after the
        // loop shows that nothing follows the last row.
        ASSERT_EQ(table.compare(at, expected.size(), expected), 0) << "row " << row;
        at += expected.size();
    }
    EXPECT_EQ(at, table.size());
}

// Binary mode keeps the bytes as given, so the size on disk is the size of the string. The stream
// closes on return, and the facts read afterwards see the finished file.
void WriteFile(const std::string& path, std::string_view bytes) {
    std::ofstream file(kobrana::testing::FileSystemPath(path), std::ios::binary);
    file << bytes;
}

// The rows change directory from one to the next and come back to five.txt, so an answer that
// leaned on the path asked before would show. Directories, missing files, a bare name and an empty
// path all give nothing.
TEST(FileFacts, AFileGivesItsSizeAndTimeAndAnythingElseNothing) {
    const FixtureTree tree;
    tree.build({"folder/", "other/"});
    WriteFile(tree.path("five.txt"), "12345");
    WriteFile(tree.path("folder/three.txt"), "123");
    const std::int64_t now = std::time(nullptr);
    const std::optional<FileFacts> facts = ReadFileFacts(tree.path("five.txt"));
    ASSERT_TRUE(facts);
    EXPECT_EQ(facts->size, 5u);
    // The time must be in the same seconds as std::time(). A minute either way leaves room for
    // rounding and for a file system whose clock differs a little.
    EXPECT_LE(std::abs(facts->modified - now), 60);
    const struct {
        std::string path;
        std::optional<std::uint64_t> size;
    } rows[] = {
        {tree.path("folder"), std::nullopt},
        {tree.path("missing.txt"), std::nullopt},
        {tree.path("five.txt"), 5},
        {tree.path("folder/three.txt"), 3},
        {tree.path("folder/missing.txt"), std::nullopt},
        {tree.path("missing/three.txt"), std::nullopt},
        {tree.path("other"), std::nullopt},
        {tree.path("five.txt"), 5},
        {"five.txt", std::nullopt},
        {"", std::nullopt},
    };
    for (const auto& row : rows) {
        const std::optional<FileFacts> read = ReadFileFacts(row.path);
        EXPECT_EQ(read ? std::optional(read->size) : std::nullopt, row.size) << row.path;
    }
    std::tm local{};
    ASSERT_TRUE(ToLocalTime(facts->modified, local));
    // tm_year counts from 1900. Only a lower bound is checked, as the date depends on when the
    // test runs.
    EXPECT_GE(local.tm_year + 1900, 2020);
}

#ifndef _WIN32
std::string Json(std::string_view text) {
    std::string json = "\"";
    for (const char c : text) {
        // The cast below matters where char is signed: the byte 0xE6 would be -26, less than 0x20,
        // and would be escaped as a control character.
        if (c == '"' || c == '\\') {
            json += '\\';
            json += c;
        } else if (static_cast<unsigned char>(c) < 0x20) {
            // Six characters of escape and the terminating zero need seven bytes.
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "\\u%04x", c);
            json += escaped;
        } else {
            json += c;
        }
    }
    return json + '"';
}

// A line past the end reads as empty, the same as the cell the table writes for a column that is
// too short.
std::string LineOf(const ColumnText& text, TextIndex line) {
    return line < text.lineCount() ? Utf8Of(text.line(line)) : std::string();
}

// Python's own csv module reads back every cell as the columns hold it, and the facts as os.stat
// gives them, for a listing numbered and relative, with an edited and a vanished path.
TEST(CsvTable, PythonReadsBackTheCellsAndTheFactsAsTheSystemGivesThem) {
    const FixtureTree tree;
    tree.build({"a,b.txt", "say \"hi\".txt", "odd \xEF\xBF\xBD name.txt", "12.txt", "sub/1.2.txt",
                "sub/gone.txt", "sub/edited.txt"});
    {
        std::ofstream file(tree.path("a,b.txt"), std::ios::binary);
        file << "some bytes";
    }
    TableWindow window(tree.root(), true, true);
    const ListedPaths listed = ListedPathsOf(window);
    kobrana::GenerateListing(window);
    ColumnText& paths = window.of(kobrana::Column::PathColumn);
    ASSERT_EQ(paths.lineCount(), 7);
    TextIndex edited = -1;
    // The lines are found by their endings, so the test doesn't depend on the order of the
    // listing. The file is removed after the listing was made: its line stays in the column, but
    // its facts can no longer be read.
    for (TextIndex line = 0; line < paths.lineCount(); ++line) {
        const std::string shown = LineOf(paths, line);
        if (shown.ends_with("gone.txt")) tree.remove("sub/gone.txt");
        if (shown.ends_with("edited.txt")) edited = line;
    }
    ASSERT_GE(edited, 0);
    // The letter goes in front of the number, so "3.sub/edited.txt" would become
    // "x3.sub/edited.txt". The number is then no longer a prefix to take off, and the path names
    // no file.
    paths.replace({edited, 0}, {edited, 0}, u"x");

    // One array a row: the three cells as strings, then the file's full path for the script to
    // look up, or null where the facts must be empty.
    std::string expected = "[";
    for (TextIndex line = 0; line < paths.lineCount(); ++line) {
        const std::string shown = LineOf(paths, line);
        const std::string number = std::to_string(line + 1) + '.';
        const bool hasFacts = !shown.ends_with("gone.txt") && line != edited;
        expected += (line == 0 ? "[" : ",[");
        for (const ColumnText& column : window.columns)
            expected += Json(LineOf(column, line)) + ',';
        expected += hasFacts ? Json(tree.root() + '/' + shown.substr(number.size())) : "null";
        expected += ']';
    }
    expected += "]";

    const std::string table =
        Table(window.columns[0], window.columns[1], window.columns[2], listed);
    const std::string tablePath = tree.path("table.csv");
    const std::string expectedPath = tree.path("expected.json");
    // Each unnamed stream closes at the end of its statement, so both files are complete before
    // the script opens them. They are written into the tree only now, after the listing, and so
    // are not among its seven lines.
    std::ofstream(tablePath, std::ios::binary) << table;
    std::ofstream(expectedPath, std::ios::binary) << expected;
    const std::string command = "python3 '" KOBRANA_TEST_SOURCE_DIR "/column/csv_round_trip.py' '" +
                                tablePath + "' '" + expectedPath + "'";
    // An exit status of 0 is the script's word that all cells and facts agree; otherwise the whole
    // table is printed.
    EXPECT_EQ(std::system(command.c_str()), 0) << table;
}
#endif

}  // namespace
