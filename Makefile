# Entry points. `make run` builds and starts the game (a window where there is a display, the
# headless demo otherwise); `make test` builds the sanitized test build and runs every test.
JOBS ?= $(shell nproc)
BUILD ?= build
TEST_BUILD ?= build-test
DEMO_DIR ?= out/demo

.PHONY: deps configure build run demo test bench clean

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

bench: deps
	cmake -S . -B build-bench -G Ninja -DCMAKE_BUILD_TYPE=Release -DSH_BUILD_TESTS=OFF
	cmake --build build-bench -j $(JOBS)
	@for b in $$(find build-bench/bench -maxdepth 2 -type f -perm -u+x -name '*_bench'); do echo "== $$b"; $$b; done

clean:
	rm -rf $(BUILD) $(TEST_BUILD) build-bench
