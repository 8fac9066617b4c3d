JOBS ?= $(shell nproc)
BUILD ?= build
SANITIZE_BUILD ?= build-sanitize

.PHONY: deps build run test test-sanitize bench fuzz clean

deps:
	@tools/install-deps.sh

build: deps
	cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=Release >/dev/null
	cmake --build $(BUILD) -j$(JOBS)

run: build
	@tools/run.sh $(BUILD)/app/bildbetrachter

test: build
	QT_QPA_PLATFORM=offscreen ctest --test-dir $(BUILD) --output-on-failure -j$(JOBS)

# The tests again, built with AddressSanitizer and UndefinedBehaviorSanitizer in their own folder;
# the first error ends the test it happens in.
test-sanitize: deps
	tools/test-sanitize.sh $(SANITIZE_BUILD) $(JOBS)

bench: build
	@tools/install-deps.sh --bench
	tools/bench.sh $(BUILD)

fuzz:
	@tools/install-deps.sh --fuzz
	tools/fuzz.sh

clean:
	rm -rf $(BUILD) $(SANITIZE_BUILD) fuzz-build
