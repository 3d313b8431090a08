#pragma once

#include <cstddef>
#include <memory>
#include <string>

#include "listing/command/line_source.h"
#include "listing/command/listing_window.h"
#include "listing/walk/file_list.h"

namespace kobrana {

/// How a listing's lines are written, read once per run.
struct LineFormat {
    bool numbered = false;
    /// Bytes each path's shown form leaves out at its start: 0 for full paths, the length of the
    /// chosen directory's base for paths relative to it.
    std::size_t leftOutOfPaths = 0;
    /// What ends each line appendLines writes: '\n', or NUL for lines in the Raw form, which
    /// may hold line breaks.
    char lineEnd = '\n';
};

/// One column of a listing: line i is made from path i of the list by the text rules when it
/// is asked for. The three columns of one listing share its list. The source holds as many lines
/// as the list held paths when it was made: made while a scan still appends to the list, it is
/// the beginning listed so far, which any thread may read while the scan appends more.
/// Lines are in the list's name form.
class ListingColumnLines final : public LineSource {
  public:
    ListingColumnLines(std::shared_ptr<const FileList> list, Column column, LineFormat format);

    std::size_t lineCount() const override { return lineCount_; }
    void appendLine(std::size_t index, std::string& out) const override;
    void appendLines(std::size_t first, std::size_t last, std::string& out) const override;

  private:
    void appendFormatted(std::string_view path, std::size_t index, std::string& out) const;

    std::shared_ptr<const FileList> list_;
    std::size_t lineCount_;
    Column column_;
    LineFormat format_;
};

}  // namespace kobrana
