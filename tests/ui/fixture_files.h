#pragma once

#include <QByteArray>
#include <QString>
#include <initializer_list>

#include "tests/listing/fixture_tree.h"

namespace kobrana::ui::testing {

/// The listing tests' fixture tree with Qt's strings: a fresh temporary directory filled from a
/// few lines ("a/b/" makes directories, "a/x.txt" an empty file, parents made as needed) that
/// removes itself at the end of the test.
class FixtureFiles {
  public:
    explicit FixtureFiles(std::initializer_list<QString> entries = {});

    /// The directory, without a trailing '/'.
    QString root() const { return QString::fromStdString(tree_.root()); }
    QString path(const QString& relative) const {
        return QString::fromStdString(tree_.path(relative.toStdString()));
    }
    void add(const QString& entry) const { tree_.build({entry.toStdString()}); }
    /// Makes `entry`, a line as above given by the file system's bytes, for names that are not
    /// UTF-8 and so cannot be held in Qt's strings.
    void addBytes(const QByteArray& entry) const { tree_.build({entry.toStdString()}); }

  private:
    kobrana::testing::FixtureTree tree_;
};

}  // namespace kobrana::ui::testing
