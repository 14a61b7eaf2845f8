# Thin front end over CMake. `make run` and `make test` are the two set-up commands.
BUILD   ?= build
ASAN    ?= build-asan
FUZZB   ?= build-fuzz
JOBS    ?= $(shell nproc)
MAKEFLAGS += --no-print-directory
CMAKE_FLAGS ?= -DCMAKE_BUILD_TYPE=RelWithDebInfo
# Until the designer exists, `make run` starts the newest demo program.
DEMO    ?= address_form
FUZZ_SECONDS ?= 20

.PHONY: all deps build test test-asan run bench fuzz clean

all: build

deps:
	@scripts/install-deps.sh

build: deps
	@cmake -S . -B $(BUILD) $(CMAKE_FLAGS) >/dev/null
	@cmake --build $(BUILD) -j$(JOBS)

test: build
	cd $(BUILD) && ctest --output-on-failure -j$(JOBS) --timeout 300

test-asan: deps
	@cmake -S . -B $(ASAN) -DCMAKE_BUILD_TYPE=Debug -DPANELIX_SANITIZE=ON >/dev/null
	@cmake --build $(ASAN) -j$(JOBS)
	cd $(ASAN) && ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 \
	  ctest --output-on-failure -j$(JOBS) --timeout 600

run: build
	@if [ -x $(BUILD)/designer/tessary ]; then exec $(BUILD)/designer/tessary; \
	 else exec $(BUILD)/examples/$(DEMO); fi

bench: build
	@for b in $(BUILD)/bench/bench_*; do [ -x "$$b" ] && { echo "== $$b"; "$$b"; }; done

# Runs every libFuzzer target for FUZZ_SECONDS under ASan/UBSan, starting from its corpus.
fuzz: deps
	@CC=clang CXX=clang++ cmake -S . -B $(FUZZB) -DCMAKE_BUILD_TYPE=Debug -DPANELIX_FUZZ=ON -DPANELIX_SANITIZE=ON >/dev/null
	@cmake --build $(FUZZB) -j$(JOBS) --target fuzz_all
	@set -e; for f in $(FUZZB)/fuzz/fuzz_*; do [ -x "$$f" ] || continue; n=$$(basename $$f | sed 's/^fuzz_//'); \
	  mkdir -p $(FUZZB)/corpus/$$n fuzz/corpus/$$n; \
	  echo "== fuzzing $$n for $(FUZZ_SECONDS)s"; \
	  if ! $$f -max_total_time=$(FUZZ_SECONDS) -timeout=10 -rss_limit_mb=2048 \
	       $(FUZZB)/corpus/$$n fuzz/corpus/$$n >$(FUZZB)/$$n.log 2>&1; then \
	    tail -40 $(FUZZB)/$$n.log; echo "fuzz target $$n failed"; exit 1; fi; \
	  tail -2 $(FUZZB)/$$n.log; done

clean:
	rm -rf $(BUILD) $(ASAN) $(FUZZB)
