# The two commands of the README: `make run` and `make test`. Both install missing Debian
# packages first, then configure and build in $(BUILD_DIR).
BUILD_DIR ?= build
JOBS ?= $(shell nproc)
CMAKE_FLAGS ?=
CONFIGURE_AND_BUILD = cmake -S . -B $(BUILD_DIR) -DCMAKE_BUILD_TYPE=Release $(CMAKE_FLAGS) && \
	cmake --build $(BUILD_DIR) -j $(JOBS)

.PHONY: all build run test bench clean

all: build

build:
	sh scripts/install-deps.sh build
	$(CONFIGURE_AND_BUILD)

run: build
	sh scripts/run-window.sh $(BUILD_DIR)/app/kobrana

test:
	sh scripts/install-deps.sh test
	$(CONFIGURE_AND_BUILD)
	ctest --test-dir $(BUILD_DIR) --output-on-failure -j $(JOBS)

bench: build
	sh scripts/run-bench.sh $(BUILD_DIR)

clean:
	rm -rf $(BUILD_DIR)
