# Entry points. `make run` builds and starts the game (a window where there is a display, the
# headless demo otherwise); `make test` builds the sanitized test build and runs every test.
JOBS ?= $(shell nproc)
BUILD ?= build
TEST_BUILD ?= build-test
DEMO_DIR ?= out/demo

.PHONY: deps configure build run demo test bench fuzz fuzz-build soak campaign-build gallery campaign-soak campaign-search \
  web-check clean

deps:
	./tools/install-deps.sh

configure: deps
	cmake -S . -B $(BUILD) -G Ninja -DCMAKE_BUILD_TYPE=Release -DSH_BUILD_TESTS=OFF

build: configure
	cmake --build $(BUILD) -j $(JOBS) --target stickman-hurtle

run: build
	@if [ -n "$$DISPLAY$$WAYLAND_DISPLAY" ]; then \
	  ./$(BUILD)/stickman-hurtle; \
	else \
	  $(MAKE) --no-print-directory demo; \
	fi

# The headless demo: one autoplayed run of level 0 with screenshots and statistics in $(DEMO_DIR).
demo: build
	mkdir -p $(DEMO_DIR)
	./$(BUILD)/stickman-hurtle --headless --scene 1 --data-dir $(DEMO_DIR)/data \
	  --autoplay ramp=0.5,press=1.5,release=1.8 --max-seconds 60 \
	  --screenshot $(DEMO_DIR)/start.png@0.5 --screenshot $(DEMO_DIR)/drive.png@3 --screenshot $(DEMO_DIR)/flight.png@5.6 \
	  --screenshot $(DEMO_DIR)/end.png --stats-json $(DEMO_DIR)/stats.json
	@echo "demo: screenshots and statistics are in $(DEMO_DIR)"

test: deps
	cmake -S . -B $(TEST_BUILD) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DSH_SANITIZE=ON -DSH_BUILD_BENCH=OFF
	cmake --build $(TEST_BUILD) -j $(JOBS)
	cd $(TEST_BUILD) && ctest --output-on-failure -j $(JOBS) --timeout 600
	$(MAKE) --no-print-directory fuzz FUZZ_SECONDS=$(CI_FUZZ_SECONDS)

# The engine modules the web build takes over unchanged, compiled with Debian's Emscripten (em++
# and its libc++ 13) as a check; not part of `make test`. Needs `apt-get install emscripten`.
web-check: deps
	./tools/web-check.sh build-web-check $(JOBS)

# Fuzzing with clang's libFuzzer in its own build folder: every target in fuzz/ for FUZZ_SECONDS
# each, starting from its seeds in fuzz/corpus/ (`make test` runs each for CI_FUZZ_SECONDS).
FUZZ_BUILD ?= build-fuzz
FUZZ_SECONDS ?= 60
CI_FUZZ_SECONDS ?= 4
fuzz-build: deps
	cmake -S . -B $(FUZZ_BUILD) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_C_COMPILER=clang \
	  -DCMAKE_CXX_COMPILER=clang++ -DSH_FUZZ=ON -DSH_SANITIZE=ON -DSH_BUILD_TESTS=OFF -DSH_BUILD_BENCH=OFF
	cmake --build $(FUZZ_BUILD) -j $(JOBS) --target fuzzers

fuzz: fuzz-build
	./tools/run-fuzzers.sh $(FUZZ_BUILD) $(FUZZ_SECONDS)

# N random headless runs of random levels on the sanitized test build (tools/soak.py).
N ?= 1000
SOAK_OUT ?= out/soak
soak: deps
	cmake -S . -B $(TEST_BUILD) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DSH_SANITIZE=ON -DSH_BUILD_BENCH=OFF
	cmake --build $(TEST_BUILD) -j $(JOBS) --target stickman-hurtle
	python3 tools/soak.py --game $(TEST_BUILD)/stickman-hurtle --runs $(N) --jobs $(JOBS) --out $(SOAK_OUT)

# The campaign's long runs, in the test build: every level mid-run and its end panel written to
# out/gallery/; ten varied runs on every level; the goal player's search on every goal level.
CAMPAIGN_TESTS = SH_RESOURCES=$(CURDIR)/$(TEST_BUILD)/resources ./$(TEST_BUILD)/tests/campaign/campaign_tests \
  --gtest_also_run_disabled_tests

campaign-build: deps
	cmake -S . -B $(TEST_BUILD) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DSH_SANITIZE=ON -DSH_BUILD_BENCH=OFF
	cmake --build $(TEST_BUILD) -j $(JOBS) --target campaign_tests goalplayer

gallery: campaign-build
	mkdir -p out/gallery
	SH_GALLERY_DIR=$(CURDIR)/out/gallery $(CAMPAIGN_TESTS) --gtest_filter='CampaignGallery.*'
	@echo "gallery: every level mid-run and its end panel are in out/gallery"

campaign-soak: campaign-build
	SH_CAMPAIGN_RUNS=10 $(CAMPAIGN_TESTS) --gtest_filter='CampaignRuns.*'

campaign-search: campaign-build
	$(CAMPAIGN_TESTS) --gtest_filter='CampaignSearch.*'

bench: deps
	cmake -S . -B build-bench -G Ninja -DCMAKE_BUILD_TYPE=Release -DSH_BUILD_TESTS=OFF
	cmake --build build-bench -j $(JOBS)
	@for b in $$(find build-bench/bench -maxdepth 2 -type f -perm -u+x -name '*_bench'); do echo "== $$b"; $$b; done

clean:
	rm -rf $(BUILD) $(TEST_BUILD) build-bench $(FUZZ_BUILD)
