// The primary selection's data: a stretch of a column as it was when selected.
#include "ui/column_mime_data.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "tests/column/line_sources.h"
#include "tests/ui/qt_printers.h"

namespace {

using kobrana::column::testing::GivenLines;
using kobrana::ui::ColumnMimeData;
using kobrana::ui::ColumnText;

TEST(ColumnMimeData, GivesTheSelectedTextAsItWasWhenSelected) {
    ColumnText text;
    text.appendSource(
        std::make_shared<GivenLines>(std::vector<std::string>{"one", "报告", "three"}));
    const ColumnMimeData data(text, {0, 1}, {2, 2});
    // The column changes after the data is built, so data that read the live column would show it
    // in the checks below.
    text.replace({0, 0}, text.end(), u"changed since");

    EXPECT_TRUE(data.hasText());
    EXPECT_EQ(data.formats(), QStringList{QStringLiteral("text/plain")});
    EXPECT_EQ(data.text(), QStringLiteral("ne\n报告\nth"));
    EXPECT_EQ(data.data(QStringLiteral("text/plain")),
              QByteArray("ne\n\xe6\x8a\xa5\xe5\x91\x8a\nth"));
    EXPECT_FALSE(data.hasHtml());
}

TEST(ColumnMimeData, KeepsItsTextWhenItLetsGoOfTheColumn) {
    auto source = std::make_shared<GivenLines>(std::vector<std::string>{"one", "two"});
    ColumnText text;
    text.appendSource(source);
    ColumnMimeData data(text, {0, 1}, {1, 2});
    text = ColumnText();
    data.detach();
    // The test's own pointer is the last one left, so the text read next cannot come from the
    // source.
    EXPECT_EQ(source.use_count(), 1);
    EXPECT_EQ(data.text(), QStringLiteral("ne\ntw"));
}

}  // namespace
