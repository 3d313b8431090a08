/*
 * Joins appended lines with breaks, counting them apart from the text so that one empty line
 * differs from none.
 */
#include "column_buffer.h"

#include <utility>

namespace kobrana {

void ColumnBuffer::clear() {
    text_.clear();
    lines_ = 0;
}

void ColumnBuffer::append(std::string_view line) {
    if (lines_ != 0) text_.push_back('\n');
    text_.append(line);
    ++lines_;
}

std::string ColumnBuffer::take() {
    std::string taken = std::move(text_);
    clear();
    return taken;
}

}  // namespace kobrana
