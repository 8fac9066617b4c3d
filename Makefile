JOBS ?= $(shell nproc)
BUILD ?= build

.PHONY: deps build run test bench fuzz clean

deps:
	@tools/install-deps.sh

build: deps
	cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=Release >/dev/null
	cmake --build $(BUILD) -j$(JOBS)

run: build
	@tools/run.sh $(BUILD)/app/bildbetrachter

test: build
	QT_QPA_PLATFORM=offscreen ctest --test-dir $(BUILD) --output-on-failure -j$(JOBS)

bench: build
	tools/bench.sh $(BUILD)

fuzz:
	@tools/install-deps.sh --fuzz
	tools/fuzz.sh

clean:
	rm -rf $(BUILD) fuzz-build
