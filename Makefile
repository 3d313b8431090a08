# The commands of the README: `make run`, `make test`, `make bench` and `make package`. Each
# installs missing Debian packages first, then configures $(BUILD_DIR) and builds only what it
# needs there. `make windows`, `make test-windows`, `make bench-windows` and `make package-windows`
# do the same for the Windows build, in $(WINDOWS_BUILD_DIR), and run it under Wine.
BUILD_DIR ?= build
JOBS ?= $(shell nproc)
WINDOWS_BUILD_DIR ?= build-windows
CMAKE_FLAGS ?=
CONFIGURE = cmake -S . -B $(BUILD_DIR) -DCMAKE_BUILD_TYPE=Release $(CMAKE_FLAGS)
BUILD_TARGET = cmake --build $(BUILD_DIR) -j $(JOBS) --target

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
	ctest --test-dir $(BUILD_DIR) --output-on-failure -j $(JOBS)

windows:
	sh scripts/build-windows.sh $(WINDOWS_BUILD_DIR) $(JOBS)

test-windows:
	sh scripts/test-windows.sh $(WINDOWS_BUILD_DIR) $(JOBS)

bench:
	sh scripts/install-deps.sh build
	$(CONFIGURE)
	$(BUILD_TARGET) all_benchmarks
	sh scripts/run-bench.sh $(BUILD_DIR)

bench-windows:
	sh scripts/bench-windows.sh $(WINDOWS_BUILD_DIR) $(JOBS)

# lintian checks the package as Debian would; an error or a warning fails the target.
package: build
	sh scripts/install-deps.sh package
	cd $(BUILD_DIR) && rm -f kobrana_*.deb && cpack -G DEB
	lintian --display-info --fail-on error,warning $(BUILD_DIR)/kobrana_*.deb

package-windows: windows
	sh scripts/package-windows.sh $(WINDOWS_BUILD_DIR)

clean:
	rm -rf $(BUILD_DIR) $(WINDOWS_BUILD_DIR)
