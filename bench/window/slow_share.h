#pragma once

class TForm1;

namespace kobrana::bench {

/// Lists a share of 400 directories of 5 files, served over FUSE at 200 ms a read, through the
/// window, and prints when its first lines showed against when the run ended; says why instead
/// where FUSE cannot mount.
void MeasureSlowShare(TForm1& form);

}  // namespace kobrana::bench
