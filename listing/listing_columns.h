#pragma once

#include <cstddef>
#include <memory>
#include <string>

#include "file_list.h"
#include "line_source.h"
#include "listing_window.h"

namespace kobrana {

/// One column of a listing: line i is made from path i of the list by the text rules when it
/// is asked for. The three columns of one listing share its list.
class ListingColumnLines final : public LineSource {
  public:
    ListingColumnLines(std::shared_ptr<const FileList> list, Column column, bool numbered);

    std::size_t lineCount() const override { return list_->size(); }
    void appendLine(std::size_t index, std::string& out) const override;
    void appendLines(std::size_t first, std::size_t last, std::string& out) const override;

  private:
    void appendFormatted(std::string_view path, std::size_t index, std::string& out) const;

    std::shared_ptr<const FileList> list_;
    Column column_;
    bool numbered_;
};

}  // namespace kobrana
