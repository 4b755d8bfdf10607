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

.PHONY: deps clang-deps build run shot test asan tsan bench fuzz clean

deps:
	@scripts/install-deps

clang-deps:
	@scripts/install-deps clang

build: deps
	@cmake -S . -B build $(GENERATOR) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DNIMBREL_WERROR=ON >/dev/null
	@cmake --build build -j $(JOBS)

# The application, with XDG folders under build/run/ (REAL=1: the user's);
# under xvfb-run when there is no display.
run: build
	@scripts/run-vorlix

# A screenshot of the window under xvfb-run: build/shot-window.png.
shot: build
	@scripts/run-vorlix --shot

# Tests run with a home and XDG folders of their own, made anew under the
# build folder, so that none writes into the user's.
test_home = $(CURDIR)/$(1)/test-home
test_env = rm -rf $(call test_home,$(1)) && mkdir -p $(addprefix $(call test_home,$(1))/,home config data state cache) && \
	HOME=$(call test_home,$(1))/home XDG_CONFIG_HOME=$(call test_home,$(1))/config \
	XDG_DATA_HOME=$(call test_home,$(1))/data XDG_STATE_HOME=$(call test_home,$(1))/state \
	XDG_CACHE_HOME=$(call test_home,$(1))/cache

test: build
	cd build && $(call test_env,build) ctest -j $(JOBS) --output-on-failure --timeout 300

asan: clang-deps
	@cmake -S . -B build-asan $(GENERATOR) $(CLANG) -DCMAKE_BUILD_TYPE=Debug -DNIMBREL_SANITIZE=ON >/dev/null
	@cmake --build build-asan -j $(JOBS)
	cd build-asan && $(call test_env,build-asan) ctest -j $(JOBS) --output-on-failure --timeout 600

tsan: clang-deps
	@cmake -S . -B build-tsan $(GENERATOR) $(CLANG) -DCMAKE_BUILD_TYPE=Debug -DNIMBREL_TSAN=ON >/dev/null
	@cmake --build build-tsan -j $(JOBS)
	cd build-tsan && $(call test_env,build-tsan) ctest -j $(JOBS) --output-on-failure --timeout 600

bench: deps
	@scripts/install-deps bench
	@cmake -S . -B build-bench $(GENERATOR) -DCMAKE_BUILD_TYPE=Release -DNIMBREL_BENCH=ON -DNIMBREL_TESTS=OFF >/dev/null
	@cmake --build build-bench -j $(JOBS)
	@for b in $$(find build-bench/bench -name "*_bench" -type f); do echo "== $$b"; $$b; done

# FUZZ_SECONDS bounds each target's run. Each target starts from its seeds in
# fuzz/corpus/<target>/ (the build fails for a target without them) and keeps
# what it finds in build-fuzz/corpus/<target>/;
# a crashing or slow input lands in build-fuzz/artifacts/<target>/. Every
# target runs, and any finding fails the whole.
FUZZ_SECONDS ?= 60
# Inputs stay at most 4 KiB, and one that runs longer than 25 s is a finding.
FUZZ_FLAGS := -max_len=4096 -timeout=25
fuzz: clang-deps
	@cmake -S . -B build-fuzz $(GENERATOR) $(CLANG) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DNIMBREL_FUZZ=ON -DNIMBREL_TESTS=OFF >/dev/null
	@cmake --build build-fuzz -j $(JOBS)
	@failed=; for f in $$(find build-fuzz/fuzz -name "*_fuzz" -type f | sort); do name=$$(basename $$f); echo "== $$name"; \
	  mkdir -p build-fuzz/corpus/$$name build-fuzz/artifacts/$$name; \
	  $$f -max_total_time=$(FUZZ_SECONDS) $(FUZZ_FLAGS) -artifact_prefix=build-fuzz/artifacts/$$name/ \
	    build-fuzz/corpus/$$name fuzz/corpus/$$name || failed="$$failed $$name"; done; \
	  if [ -n "$$failed" ]; then echo "fuzz: findings in$$failed"; exit 1; fi

clean:
	rm -rf build build-asan build-tsan build-bench build-fuzz
