#include "listing/command/listing_columns.h"

#include <utility>

#include "listing/text/text_rules.h"

namespace kobrana {

ListingColumnLines::ListingColumnLines(std::shared_ptr<const FileList> list, Column column,
                                       LineFormat format)
    : list_(std::move(list)), column_(column), format_(format) {}

// The name is the same in a full or a relative path, so both columns take the shown form whole.
void ListingColumnLines::appendFormatted(std::string_view path, std::size_t index,
                                         std::string& out) const {
    const std::string_view shown = PathBelowBase(path, format_.leftOutOfPaths);
    switch (column_) {
        case Column::NameColumn:
            AppendNameLine(out, path, index + 1, format_.numbered);
            break;
        case Column::PathColumn:
            AppendPathLine(out, shown, index + 1, format_.numbered);
            break;
        case Column::MapColumn:
            AppendMapLine(out, shown);
            break;
    }
}

void ListingColumnLines::appendLine(std::size_t index, std::string& out) const {
    appendFormatted(list_->path(index), index, out);
}

void ListingColumnLines::appendLines(std::size_t first, std::size_t last, std::string& out) const {
    std::size_t index = first;
    list_->forEachPath(first, last, [&](std::string_view path) {
        appendFormatted(path, index++, out);
        out.push_back('\n');
    });
}

}  // namespace kobrana
