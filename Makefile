# SPDX-License-Identifier: GPL-3.0-or-later
JOBS ?= $(shell nproc)
BUILD ?= build
SANITIZE_BUILD ?= build-sanitize
PREFIX ?= /usr/local
DESTDIR ?=

.PHONY: deps configure build run install package test test-sanitize format-check bench fuzz fuzz-smoke clean

deps:
	@tools/install-deps.sh

configure: deps
	cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX=$(PREFIX) >/dev/null

build: configure
	cmake --build $(BUILD) -j$(JOBS)

# Only the program: the tests and benchmarks are built by `make test` and `make bench`.
run: configure
	cmake --build $(BUILD) -j$(JOBS) --target bildbetrachter
	@tools/run.sh $(BUILD)/run/bildbetrachter

# PREFIX=/usr for a system installation, DESTDIR=… to stage it for a package.
install: configure
	cmake --build $(BUILD) -j$(JOBS) --target bildbetrachter installed_data
	DESTDIR="$(DESTDIR)" cmake --install $(BUILD)

# A Debian package of what `make install` puts in place, in $(BUILD)/package/; a package lives
# under /usr unless PREFIX says otherwise.
package: PREFIX = /usr
package: configure
	cmake --build $(BUILD) -j$(JOBS) --target bildbetrachter installed_data
	cd $(BUILD) && cpack -G DEB -B package

test: build
	QT_QPA_PLATFORM=offscreen ctest --test-dir $(BUILD) --output-on-failure -j$(JOBS)

# The tests again, built with AddressSanitizer and UndefinedBehaviorSanitizer in their own folder;
# the first error ends the test it happens in.
test-sanitize: deps
	tools/test-sanitize.sh $(SANITIZE_BUILD) $(JOBS)

# The tracked sources against the committed .clang-format, and each with its licence line; lists
# each file that drifts.
format-check: deps
	git ls-files -z '*.cpp' '*.h' | xargs -0 clang-format --dry-run -Werror
	tools/spdx.sh

bench: build
	@tools/install-deps.sh --bench
	tools/bench.sh $(BUILD)

fuzz:
	@tools/install-deps.sh --fuzz
	tools/fuzz.sh

# Every fuzz target for 60 s on its seed corpus; fails on any finding (CI runs it last).
fuzz-smoke:
	@tools/install-deps.sh --fuzz
	FUZZ_JOBS=$(JOBS) tools/fuzz.sh --smoke

clean:
	rm -rf $(BUILD) $(SANITIZE_BUILD) fuzz-build
