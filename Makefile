# Thin front end over CMake. `make run` and `make test` are the two set-up commands;
# `make install` puts libpanelix, its headers, panelix.pc and the CMake package,
# tsy and the designer with its configuration and help files under PREFIX.
BUILD   ?= build
ASAN    ?= build-asan
FUZZB   ?= build-fuzz
JOBS    ?= $(shell nproc)
PREFIX  ?= /usr/local
MAKEFLAGS += --no-print-directory
CMAKE_FLAGS ?= -DCMAKE_BUILD_TYPE=RelWithDebInfo
# Command-line arguments of the designer that `make run` starts (tessary -h lists them).
ARGS    ?=
FUZZ_SECONDS ?= 20
# New build folders use Ninja when it is there (one status line on a terminal);
# a folder keeps the generator it was first configured with.
GENERATOR ?= $(if $(shell command -v ninja 2>/dev/null),Ninja,Unix Makefiles)
configure = cmake -S . -B $(1) $(if $(wildcard $(1)/CMakeCache.txt),,-G "$(GENERATOR)") $(2) >/dev/null

# What `make run` builds and starts: the designer, with the configuration and
# help files built into $(BUILD)/share/tessary, where it finds them.
RUN_TARGET = tessary
RUN_PROGRAM = $(BUILD)/designer/tessary

.PHONY: all deps configure build test test-asan run install bench fuzz clean

all: build

deps:
	@scripts/install-deps.sh

configure: deps
	@$(call configure,$(BUILD),$(CMAKE_FLAGS))

build: configure
	@scripts/quiet-build.sh $(BUILD) $(JOBS)

test: build
	cd $(BUILD) && ctest --output-on-failure -j$(JOBS) --timeout 300

test-asan: deps
	@$(call configure,$(ASAN),-DCMAKE_BUILD_TYPE=Debug -DPANELIX_SANITIZE=ON -DPANELIX_BUILD_BENCH=OFF)
	@scripts/quiet-build.sh $(ASAN) $(JOBS)
	cd $(ASAN) && ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 \
	  ctest --output-on-failure -j$(JOBS) --timeout 600

run: configure
	@scripts/quiet-build.sh $(BUILD) $(JOBS) $(RUN_TARGET)
	@exec $(RUN_PROGRAM) $(ARGS)

# Builds what it installs: the libraries, tsy, the designer and its files;
# DESTDIR, when given, is put before PREFIX.
install: configure
	@scripts/quiet-build.sh $(BUILD) $(JOBS) panelix panelix_shared tsy tessary tsy_data
	DESTDIR="$(DESTDIR)" cmake --install $(BUILD) --prefix "$(PREFIX)"

bench: build
	@for b in $(BUILD)/bench/bench_*; do [ -x "$$b" ] && { echo "== $$b"; "$$b"; }; done

# Runs every libFuzzer target for FUZZ_SECONDS under ASan/UBSan, starting from its corpus.
# -O1 over the debug build: three to six times the executions a second of -O0
# under the sanitizers, with the stack traces still readable.
fuzz: deps
	@CC=clang CXX=clang++ $(call configure,$(FUZZB),-DCMAKE_BUILD_TYPE=Debug -DCMAKE_C_FLAGS=-O1 -DCMAKE_CXX_FLAGS=-O1 -DPANELIX_FUZZ=ON -DPANELIX_SANITIZE=ON)
	@scripts/quiet-build.sh $(FUZZB) $(JOBS) fuzz_all
	@set -e; for f in $(FUZZB)/fuzz/fuzz_*; do [ -x "$$f" ] || continue; n=$$(basename $$f | sed 's/^fuzz_//'); \
	  mkdir -p $(FUZZB)/corpus/$$n fuzz/corpus/$$n; \
	  echo "== fuzzing $$n for $(FUZZ_SECONDS)s"; \
	  if ! $$f -max_total_time=$(FUZZ_SECONDS) -timeout=10 -rss_limit_mb=2048 \
	       $(FUZZB)/corpus/$$n fuzz/corpus/$$n >$(FUZZB)/$$n.log 2>&1; then \
	    tail -40 $(FUZZB)/$$n.log; echo "fuzz target $$n failed"; exit 1; fi; \
	  tail -2 $(FUZZB)/$$n.log; done

clean:
	rm -rf $(BUILD) $(ASAN) $(FUZZB)
