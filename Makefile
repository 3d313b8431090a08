# The commands of the README: `make run`, `make test`, `make bench` and `make package`. Each
# installs missing Debian packages first, then configures the preset linux-release (in build/) and
# builds only what it needs there. `make windows`, `make test-windows`, `make bench-windows` and
# `make package-windows` do the same for the Windows build, the preset mingw-release (in
# build-windows/), and run it under Wine. The presets of CMakePresets.json hold every setting.
BUILD_DIR = build
WINDOWS_BUILD_DIR = build-windows
JOBS ?= $(shell nproc)
CMAKE_FLAGS ?=
CONFIGURE = cmake --preset linux-release $(CMAKE_FLAGS)
BUILD_TARGET = cmake --build --preset linux-release -j $(JOBS) --target

.PHONY: all build run test windows test-windows bench bench-windows package package-windows clean

all: build

build:
	sh scripts/install-deps.sh build
	$(CONFIGURE)
	$(BUILD_TARGET) kobrana

run: build
	sh scripts/run-window.sh $(BUILD_DIR)/app/kobrana

test:
	sh scripts/install-deps.sh test
	$(CONFIGURE)
	$(BUILD_TARGET) all_tests
	ctest --preset linux-release -j $(JOBS)

windows:
	sh scripts/build-windows.sh $(JOBS)

test-windows:
	sh scripts/test-windows.sh $(JOBS)

bench:
	sh scripts/install-deps.sh build
	$(CONFIGURE)
	$(BUILD_TARGET) all_benchmarks
	sh scripts/run-bench.sh $(BUILD_DIR)

bench-windows:
	sh scripts/bench-windows.sh $(JOBS)

# lintian checks the package as Debian would; an error or a warning fails the target.
package: build
	sh scripts/install-deps.sh package
	cd $(BUILD_DIR) && rm -f kobrana_*.deb && cpack -G DEB
	lintian --display-info --fail-on error,warning $(BUILD_DIR)/kobrana_*.deb

package-windows: windows
	sh scripts/package-windows.sh $(WINDOWS_BUILD_DIR)

clean:
	rm -rf $(BUILD_DIR) $(WINDOWS_BUILD_DIR)
