# Two commands matter: `make run` and `make test`. Both install what is missing first.
JOBS ?= $(shell nproc)
GENERATOR := -G Ninja -DCMAKE_EXPORT_COMPILE_COMMANDS=ON
# Clones in different folders share one ccache: paths are made relative to the
# clone, and the working directory is kept out of the hash.
export CCACHE_BASEDIR := $(CURDIR)
export CCACHE_NOHASHDIR := true
# Precompiled headers are cached only when ccache may ignore their defines and times.
export CCACHE_SLOPPINESS := pch_defines,time_macros,include_file_mtime,include_file_ctime

CLANG := -DCMAKE_C_COMPILER=clang-19 -DCMAKE_CXX_COMPILER=clang++-19

.PHONY: deps clang-deps build run test asan tsan bench fuzz clean

deps:
	@scripts/install-deps

clang-deps:
	@scripts/install-deps clang

build: deps
	@cmake -S . -B build $(GENERATOR) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DNIMBREL_WERROR=ON >/dev/null
	@cmake --build build -j $(JOBS)

run: build
	./build/vorlix

test: build
	cd build && ctest -j $(JOBS) --output-on-failure --timeout 300

asan: clang-deps
	@cmake -S . -B build-asan $(GENERATOR) $(CLANG) -DCMAKE_BUILD_TYPE=Debug -DNIMBREL_SANITIZE=ON >/dev/null
	@cmake --build build-asan -j $(JOBS)
	cd build-asan && ctest -j $(JOBS) --output-on-failure --timeout 600

tsan: clang-deps
	@cmake -S . -B build-tsan $(GENERATOR) $(CLANG) -DCMAKE_BUILD_TYPE=Debug -DNIMBREL_TSAN=ON >/dev/null
	@cmake --build build-tsan -j $(JOBS)
	cd build-tsan && ctest -j $(JOBS) --output-on-failure --timeout 600

bench: deps
	@cmake -S . -B build-bench $(GENERATOR) -DCMAKE_BUILD_TYPE=Release -DNIMBREL_BENCH=ON -DNIMBREL_TESTS=OFF >/dev/null
	@cmake --build build-bench -j $(JOBS)
	@for b in $$(find build-bench/bench -name "*_bench" -type f); do echo "== $$b"; $$b; done

# FUZZ_SECONDS bounds each target's run.
FUZZ_SECONDS ?= 60
fuzz: clang-deps
	@cmake -S . -B build-fuzz $(GENERATOR) $(CLANG) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DNIMBREL_FUZZ=ON -DNIMBREL_TESTS=OFF >/dev/null
	@cmake --build build-fuzz -j $(JOBS)
	@for f in $$(find build-fuzz/fuzz -name "*_fuzz" -type f); do echo "== $$f"; mkdir -p build-fuzz/corpus/$$(basename $$f); \
	  $$f -max_total_time=$(FUZZ_SECONDS) build-fuzz/corpus/$$(basename $$f) || exit 1; done

clean:
	rm -rf build build-asan build-tsan build-bench build-fuzz
