# The README's commands. Each does its own set-up on a fresh Debian 12 machine.
#   make run    install what is missing, build, start the game
#   make test   install what is missing, build with g++ and clang, run the whole suite
.PHONY: run test build deps sanitize bench fuzz format format-check clean package package-check \
        windows-check windows web web-run web-check
SHELL := /bin/bash

# ctest runs as many tests at once as the machine has cores (or CTEST_PARALLEL_LEVEL says): the
# presets name no figure of their own, which would be too many on a small machine.
CTEST_PARALLEL_LEVEL ?= $(shell nproc)
export CTEST_PARALLEL_LEVEL

deps:
	@tools/install-deps

build: deps
	@cmake --preset release >build.log 2>&1 || { cat build.log; exit 1; }
	@rm -f build.log
	@cmake --build --preset release

# Only what the game needs: the program, its swish plugin and its data beside it.
run: deps
	@cmake --preset release >build.log 2>&1 || { cat build.log; exit 1; }
	@rm -f build.log
	@cmake --build --preset release --target tavlora tavlora_data
	@cd build && ./tavlora

test: deps
	@cmake --preset release >/dev/null
	@cmake --build --preset release
	@cmake --preset clang >/dev/null
	@cmake --build --preset clang
	@echo "== tests, clang build"
	@ctest --preset clang --progress
	@echo "== tests, g++ build"
	@ctest --preset release --progress

# The whole suite under AddressSanitizer and UndefinedBehaviorSanitizer.
sanitize: deps
	@cmake --preset sanitize >/dev/null
	@cmake --build --preset sanitize
	@ctest --preset sanitize --progress

bench: build
	@build/bench/core_bench --benchmark_repetitions=5 --benchmark_report_aggregates_only=true

format:
	@clang-format -i $$(git ls-files '*.cpp' '*.h')

# Fails, listing the places, when a source file is not formatted as .clang-format says.
format-check:
	@clang-format --dry-run -Werror $$(git ls-files '*.cpp' '*.h')

# The core (board, time texts, the high-score file) and its tests cross-built for 64-bit
# Windows with mingw-w64, GoogleTest built from Debian's sources, the tests run under Wine in a
# prefix of the build's own. The windows are not cross-built: Debian has no Qt for Windows.
windows-check: deps
	@cmake --preset windows >/dev/null
	@export WINEPREFIX=$(CURDIR)/build-windows/wine WINEDEBUG=-all; \
	 tools/wine-ready && cmake --build --preset windows && ctest --preset windows --progress

# The game for 64-bit Windows: build-windows/tavlora/ with tavlora.exe, sound\ and highscores\
# ready to run (a rebuild keeps the table there), its zip and its installer (NSIS) beside it.
windows: deps
	@cmake --preset windows >/dev/null
	@cmake --build --preset windows --target tavlora_windows tavlora_windows_data \
	    tavlora_windows_zip tavlora_windows_installer
	@ls -1 $(CURDIR)/build-windows/tavlora/tavlora.exe $(CURDIR)/build-windows/tavlora-*-windows-x64.zip \
	    $(CURDIR)/build-windows/tavlora-*-setup.exe

# The game in the browser: build-web/site/ (the page, its script, the WebAssembly, the sound, the
# shipped table, the icons, the manifest and the service worker) and its zip beside it.
web: deps
	@cmake --preset web >/dev/null
	@cmake --build --preset web
	@ls -1d $(CURDIR)/build-web/site $(CURDIR)/build-web/tavlora-*-web.zip

# Serves the site on 127.0.0.1 (PORT, default a free one) and prints the address.
PORT ?= 0
web-run: web
	@tools/serve-site build-web/site $(PORT)

# The site played in a headless Chromium driven through chromium-driver (tests/web).
web-check: web
	@ctest --preset web --progress

clean:
	@rm -rf build build-clang build-sanitize build-fuzz build-package build-windows build-web

# The Debian package, build-package/tavlora_<version>_<arch>.deb.
package: deps
	@cmake --preset package >/dev/null
	@cmake --build --preset package
	@cd build-package && cpack -G DEB >/dev/null && ls -1 $$PWD/tavlora_*.deb

# Builds the package, checks it with desktop-file-validate, appstreamcli and lintian, installs it
# with dpkg, plays a whole game from /usr/games/tavlora as an unprivileged user and removes the
# package again. It changes the machine, so `make test` does not run it; CI does.
package-check: package build
	@tools/package-check build-package/tavlora_*.deb build/tests/solving_keys

# The libFuzzer targets, each for FUZZ_SECONDS (default 60) from the seed corpus in fuzz/corpus;
# new inputs go to a scratch folder, a crash fails the run and its input is kept in fuzz-out/.
FUZZ_SECONDS ?= 60
fuzz: deps
	@cmake --preset fuzz >/dev/null
	@cmake --build --preset fuzz
	@for target in time_text high_score_file table_journal; do \
	    mkdir -p fuzz-out/$$target; \
	    echo "== fuzzing $$target for $(FUZZ_SECONDS) s"; \
	    build-fuzz/fuzz/$${target}_fuzzer -max_total_time=$(FUZZ_SECONDS) -print_final_stats=1 \
	        -artifact_prefix=fuzz-out/ fuzz-out/$$target fuzz/corpus/$$target 2>&1 | \
	        grep -E "DONE|stat::number_of_executed_units|ERROR|SUMMARY|INITED" ; \
	    test $${PIPESTATUS[0]} -eq 0 || exit 1; \
	done
