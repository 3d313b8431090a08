#include "fixture_files.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace kobrana::ui::testing {

FixtureFiles::FixtureFiles(std::initializer_list<QString> entries) {
    EXPECT_TRUE(directory_.isValid());
    for (const QString& entry : entries) add(entry);
}

void FixtureFiles::add(const QString& entry) const {
    const QString full = path(entry);
    if (entry.endsWith(QLatin1Char('/'))) {
        ASSERT_TRUE(QDir().mkpath(full)) << full.toStdString();
        return;
    }
    ASSERT_TRUE(QDir().mkpath(QFileInfo(full).path())) << full.toStdString();
    QFile file(full);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << full.toStdString();
}

}  // namespace kobrana::ui::testing
