#include "column/csv_table.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <string>
#include <vector>

#include "column/chunks_in_order.h"
#include "column/file_facts.h"
#include "column/local_times.h"

namespace kobrana::column {
namespace {

// Rows made in one go on one thread: enough that reading their files' facts outweighs handing
// the chunk over, few enough that the chunks made ahead stay small.
constexpr std::size_t kRowsPerChunk = 4096;

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
constexpr std::string_view kRowEnd = "\r\n";

// Lines a column holds as its saved file would: an empty last line is the break before it.
std::size_t WholeLines(const ColumnText& text) {
    const TextIndex last = text.lineCount() - 1;
    return static_cast<std::size_t>(text.line(last).empty() ? last : last + 1);
}

// The lines [first, last) of `text` that it has, each followed by '\n', as one string.
std::string LinesOf(const ColumnText& text, std::size_t lineCount, std::size_t first,
                    std::size_t last) {
    std::string lines;
    text.forEachChunk(static_cast<TextIndex>(first),
                      static_cast<TextIndex>(std::min(last, lineCount)), {},
                      [&lines](std::string_view chunk, std::size_t, std::size_t) {
                          lines += chunk;
                          return true;
                      });
    return lines;
}

// The next line of `lines` from `at` on; empty once they are used up.
std::string_view NextLine(std::string_view lines, std::size_t& at) {
    if (at >= lines.size()) return {};
    const std::size_t end = lines.find('\n', at);
    const std::string_view line = lines.substr(at, end - at);
    at = end + 1;
    return line;
}

void AppendNumber(std::string& out, std::uint64_t number) {
    char digits[24];
    const auto result = std::to_chars(std::begin(digits), std::end(digits), number);
    out.append(digits, result.ptr);
}

bool NeedsQuotes(std::string_view field) {
    for (const char c : field) {
        if (c == ',' || c == '"' || c == '\r' || c == '\n') return true;
    }
    return false;
}

// The table's rows as lines of a source, so that chunks of them are made, their files' facts
// read, on other threads while the one before is written. Each row ends in CRLF, as the file
// wants it, not in the '\n' of a column's lines.
class CsvRows final : public LineSource {
  public:
    CsvRows(const ListingColumns& columns, const ListedPaths& listed)
        : columns_{&columns.names, &columns.paths, &columns.map},
          lineCounts_{WholeLines(columns.names), WholeLines(columns.paths),
                      WholeLines(columns.map)},
          listed_(listed) {}

    std::size_t lineCount() const override {
        return *std::max_element(lineCounts_.begin(), lineCounts_.end());
    }

    void appendLine(std::size_t index, std::string& out) const override {
        appendRows(index, index + 1, out);
        out.resize(out.size() - kRowEnd.size());
    }

    void appendLines(std::size_t first, std::size_t last, std::string& out) const override {
        appendRows(first, last, out);
    }

  private:
    void appendRows(std::size_t first, std::size_t last, std::string& out) const {
        std::array<std::string, 3> lines;
        for (std::size_t column = 0; column < lines.size(); ++column) {
            lines[column] = LinesOf(*columns_[column], lineCounts_[column], first, last);
        }
        std::array<std::size_t, 3> at{};
        LocalTimes times;
        for (std::size_t row = first; row < last; ++row) {
            std::string_view path;
            for (std::size_t column = 0; column < lines.size(); ++column) {
                const std::string_view line = NextLine(lines[column], at[column]);
                AppendCsvField(out, line);
                out.push_back(',');
                if (column == 1) path = line;
            }
            const std::optional<std::string> file =
                row < lineCounts_[1] ? PathOfLine(path, row + 1, listed_) : std::nullopt;
            if (const std::optional<FileFacts> facts = file ? ReadFileFacts(*file) : std::nullopt) {
                AppendNumber(out, facts->size);
                out.push_back(',');
                times.append(out, facts->modified);
            } else {
                out.push_back(',');
            }
            out += kRowEnd;
        }
    }

    std::array<const ColumnText*, 3> columns_;
    std::array<std::size_t, 3> lineCounts_;
    const ListedPaths& listed_;
};

}  // namespace

void AppendCsvField(std::string& row, std::string_view field) {
    if (!NeedsQuotes(field)) {
        row += field;
        return;
    }
    row.push_back('"');
    for (const char c : field) {
        if (c == '"') row.push_back('"');
        row.push_back(c);
    }
    row.push_back('"');
}

bool ForEachCsvChunk(const ListingColumns& columns, const ListedPaths& listed,
                     const std::function<bool(std::string_view)>& write) {
    std::string header(kByteOrderMark);
    header += kCsvHeader;
    header += kRowEnd;
    if (!write(header)) return false;
    const CsvRows rows(columns, listed);
    return ForEachChunkInOrder(
        rows, 0, rows.lineCount(), kRowsPerChunk, {},
        [&write](std::string_view chunk, std::size_t, std::size_t) { return write(chunk); });
}

}  // namespace kobrana::column
