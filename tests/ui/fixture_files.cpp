/*
 * Fills the fixture tree entry by entry, in the order given.
 */
#include "tests/ui/fixture_files.h"

namespace kobrana::ui::testing {

FixtureFiles::FixtureFiles(std::initializer_list<QString> entries) {
    for (const QString& entry : entries) add(entry);
}

}  // namespace kobrana::ui::testing
