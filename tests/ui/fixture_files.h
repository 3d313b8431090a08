#pragma once

#include <QString>
#include <QTemporaryDir>
#include <initializer_list>

namespace kobrana::ui::testing {

/// A fresh temporary directory filled from a few lines: "a/b/" makes directories, "a/x.txt" an
/// empty file (its parents made as needed). Removes itself at the end of the test.
class FixtureFiles {
  public:
    explicit FixtureFiles(std::initializer_list<QString> entries = {});

    /// The directory, without a trailing '/'.
    QString root() const { return directory_.path(); }
    QString path(const QString& relative) const { return root() + QLatin1Char('/') + relative; }
    void add(const QString& entry) const;

  private:
    QTemporaryDir directory_;
};

}  // namespace kobrana::ui::testing
