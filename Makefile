# Two entry points: `make run` builds and starts the program, `make test` builds and runs every suite.
# Both run scripts/setup first, which installs what is missing and is quiet otherwise.

JOBS ?= $(shell nproc)
BUILD_TYPE ?= RelWithDebInfo
FUZZ_SECONDS ?= 10

.PHONY: all setup build build-asan build-fuzz run test test-release test-asan test-fuzz bench format clean

all: build

setup:
	@bash scripts/setup

build/release/build.ninja:
	cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=$(BUILD_TYPE)

build/asan/build.ninja:
	cmake -S . -B build/asan -G Ninja -DCMAKE_BUILD_TYPE=Debug -DTREVANQUIL_SANITIZE=ON -DTREVANQUIL_BENCH=OFF

build/fuzz/build.ninja:
	CC=clang CXX=clang++ cmake -S . -B build/fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTREVANQUIL_FUZZ=ON

build: build/release/build.ninja
	cmake --build build/release -j $(JOBS)

build-asan: build/asan/build.ninja
	cmake --build build/asan -j $(JOBS)

build-fuzz: build/fuzz/build.ninja
	cmake --build build/fuzz -j $(JOBS)

run: setup build
	@bash scripts/run

# The fuzzers run first so that the last summary printed is CTest's.
test: setup
	$(MAKE) test-fuzz
	$(MAKE) test-release
	$(MAKE) test-asan

test-release: build
	ctest --test-dir build/release --output-on-failure -j $(JOBS) --timeout 600

test-asan: build-asan
	ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
	  LSAN_OPTIONS=suppressions=$(CURDIR)/tests/lsan.supp \
	  ctest --test-dir build/asan --output-on-failure -j $(JOBS) --timeout 900

test-fuzz: build-fuzz
	@bash scripts/run-fuzzers build/fuzz $(FUZZ_SECONDS)

bench: setup build
	@bash scripts/run-benchmarks build/release

format:
	find src tools tests bench fuzz -name '*.cpp' -o -name '*.h' | xargs clang-format -i

clean:
	rm -rf build
