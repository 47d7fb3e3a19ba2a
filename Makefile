# ZIXA: `make run` plays the game, `make test` runs every test. Both set up a fresh Debian
# machine first: missing packages are installed, the build is configured and built, the
# archives are forged and the collision masks are built.

BUILD ?= build
ARGS ?=
# STRICT=1 (what CI uses): -Wshadow, and every warning an error.
STRICT ?= 0
PREFIX ?= /usr/local
JOBS ?= $(shell nproc 2>/dev/null || echo 2)

# Debian packages the build, the game and the tests need (command -> package pairs below).
PACKAGES = cmake g++ make pkg-config liballegro4-dev libloadpng4-dev libpng-dev zlib1g-dev \
           libgtest-dev libbenchmark-dev libx11-dev xvfb xdotool imagemagick x11-utils \
           desktop-file-utils appstream man-db clang libclang-rt-14-dev openbox \
           clang-format clang-tidy
# The layout check and its rewrite (make format-check, make format), the size limits (make tidy).
FORMAT_PACKAGES = clang-format
TIDY_PACKAGES = clang-tidy

.PHONY: run test build setup clean install deb test-deb golden format-check format tidy

run: build
	cd $(BUILD) && ./zixa $(ARGS)

test: build
	cd $(BUILD) && ctest --output-on-failure -j $(JOBS)

# After a deliberate change of behaviour: the golden traces' checksums written again
# (tests/golden/golden.sums); the commit that changes them says why.
golden: build
	cd $(BUILD) && ZIXA_GOLDEN_UPDATE=1 ./tests/golden_tests && ZIXA_GOLDEN_UPDATE=1 ./tests/screen_tests

# The layout of .clang-format over src/, tools/ and tests/: checked (every file it would
# change is named) or applied in place. Hand-aligned tables are fenced with
# `// clang-format off` / `// clang-format on`.
format-check:
	@sh tools/setup.sh $(FORMAT_PACKAGES)
	sh tools/format.sh check

format:
	@sh tools/setup.sh $(FORMAT_PACKAGES)
	sh tools/format.sh apply

# The function size limits of .clang-tidy (lines, statements, branches, nesting, parameters,
# cognitive complexity) over src/ and tools/.
tidy: build
	@sh tools/setup.sh $(TIDY_PACKAGES)
	JOBS=$(JOBS) sh tools/tidy.sh $(BUILD)

build: setup
	cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DZIXA_STRICT_WARNINGS=$(if $(filter 1,$(STRICT)),ON,OFF)
	cmake --build $(BUILD) -j $(JOBS)

# Installs the game under PREFIX (bin/, share/zixa/, the desktop entry and icons);
# DESTDIR=… stages it for a package.
install: build
	cmake --install $(BUILD) --prefix $(PREFIX)

setup:
	@sh tools/setup.sh $(PACKAGES)

# ---- The Debian package: the source package and its two binary packages, built from a copy
# of the project's tracked files in DEB_BUILD (build/ untouched), once for as long as no
# project file changes; its test lints, installs, plays (the autopkgtest too) and purges them.
DEB_BUILD ?= build-deb
DEB_PACKAGES = build-essential debhelper dpkg-dev fakeroot lintian appstream man-db desktop-file-utils \
               util-linux xz-utils autopkgtest
DEB_VERSION := $(shell sed -n '1s/^zixa (\(.*\)).*/\1/p' debian/changelog)
DEB_FILE := $(DEB_BUILD)/zixa_$(DEB_VERSION)_$(shell dpkg --print-architecture 2>/dev/null || echo amd64).deb

deb: $(DEB_FILE)

$(DEB_FILE): $(wildcard $(shell git ls-files 2>/dev/null))
	@sh tools/setup.sh $(PACKAGES) $(DEB_PACKAGES)
	sh tools/make_deb.sh $(DEB_BUILD) $(JOBS)

test-deb: $(DEB_FILE)
	@sh tools/setup.sh $(PACKAGES) $(DEB_PACKAGES)
	bash tests/package/deb_test.sh $(DEB_BUILD) $(DEB_VERSION) $(CURDIR)

clean:
	rm -rf $(BUILD)

# ---- Reliability: a sanitized build and its tests, the fuzz targets, the soak ----
SANITIZE_BUILD ?= build-sanitize
FUZZ_BUILD ?= build-fuzz
FUZZ_SECONDS ?= 60
FRAMES ?= 200000
SANITIZE_FLAGS = -fsanitize=address,undefined -fno-sanitize-recover=undefined -fno-omit-frame-pointer
# Every sanitized run: a finding ends it with exit code 86 (apart from the game's own codes),
# full stacks so that the suppressions (tests/sanitize/lsan.supp) can match. __tls_get_addr
# is not intercepted: on some machines a range it records for dynamic TLS is garbage (seen
# after a focus change in the live window test), and LeakSanitizer's check at exit then
# crashes reading it ("Tracer caught signal 11"); those blocks are still scanned as heap.
SANITIZE_ENV = ASAN_OPTIONS=exitcode=86:fast_unwind_on_malloc=0:intercept_tls_get_addr=0 \
               LSAN_OPTIONS=suppressions=$(CURDIR)/tests/sanitize/lsan.supp \
               UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1

SOAK_WORKERS ?= $(JOBS)

.PHONY: sanitize-build test-sanitize fuzz soak

sanitize-build: setup
	cmake -S . -B $(SANITIZE_BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo "-DCMAKE_CXX_FLAGS=$(SANITIZE_FLAGS)" \
	      "-DCMAKE_EXE_LINKER_FLAGS=-fsanitize=address,undefined"
	cmake --build $(SANITIZE_BUILD) -j $(JOBS)

test-sanitize: sanitize-build
	cd $(SANITIZE_BUILD) && $(SANITIZE_ENV) ctest --output-on-failure -j $(JOBS)

# ThreadSanitizer: the game and what the live tests need (the data, the manual page for the
# installed game), then the live tests; any race reported by any process they start (a file
# in TSAN_LOGS) fails the run.
TSAN_BUILD ?= build-tsan
TSAN_LOGS = $(CURDIR)/$(TSAN_BUILD)/tsan-reports
TSAN_ENV = TSAN_OPTIONS=halt_on_error=1:exitcode=66:second_deadlock_stack=1:log_path=$(TSAN_LOGS)/race

.PHONY: tsan-build test-tsan

tsan-build: setup
	cmake -S . -B $(TSAN_BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DZIXA_TSAN=ON \
	      "-DCMAKE_CXX_FLAGS=-fsanitize=thread" "-DCMAKE_EXE_LINKER_FLAGS=-fsanitize=thread"
	cmake --build $(TSAN_BUILD) -j $(JOBS) --target zixa close_window grab_keyboard alsa_probe assets masks manual

test-tsan: tsan-build
	rm -rf $(TSAN_LOGS) && mkdir -p $(TSAN_LOGS)
	cd $(TSAN_BUILD) && $(TSAN_ENV) ctest --output-on-failure -j $(JOBS) -R '^live_'
	@if ls $(TSAN_LOGS)/race* >/dev/null 2>&1; then cat $(TSAN_LOGS)/race*; \
	   echo "ThreadSanitizer reported the races above"; exit 1; fi
	@echo "ThreadSanitizer: no race reported"

fuzz: setup
	cmake -S . -B $(FUZZ_BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_COMPILER=clang++ -DZIXA_FUZZ=ON
	cmake --build $(FUZZ_BUILD) -j $(JOBS) --target fuzz_targets
	sh tools/fuzz.sh $(FUZZ_BUILD) $(FUZZ_SECONDS)

soak: sanitize-build
	$(SANITIZE_ENV) $(SANITIZE_BUILD)/tests/soak $(CURDIR)/$(SANITIZE_BUILD)/zixa $(CURDIR)/$(SANITIZE_BUILD) \
	    $(FRAMES) $(SOAK_WORKERS)

# ---- Windows: zixa.exe cross-built with MinGW-w64, packed as a zip, tested under Wine ----
WINDOWS_BUILD ?= build-windows
WINDOWS_PACKAGES = g++-mingw-w64-x86-64-posix mingw-w64-x86-64-dev libz-mingw-w64-dev patch zip
# The Windows test's own: Wine, git for the test of the zip's source time, a window manager.
WINE_PACKAGES = wine wine64 unzip git openbox

.PHONY: windows test-windows

# The zip in $(WINDOWS_BUILD), with the data forged by the Linux build in $(BUILD).
windows: build
	@sh tools/setup.sh $(WINDOWS_PACKAGES)
	sh tools/windows/build.sh $(BUILD) $(WINDOWS_BUILD) $(JOBS)

test-windows: windows
	@sh tools/setup.sh $(WINE_PACKAGES)
	bash tests/windows/source_time_test.sh
	bash tests/windows/wine_test.sh $(BUILD) $(WINDOWS_BUILD)

# ---- The web page: the game built with emcc, served as it is by any static host ----
WEB_BUILD ?= build-web
# npm comes with some builds of nodejs, and from its own package with Debian's.
WEB_PACKAGES = emscripten nodejs chromium zip bzip2 python3 $(if $(shell command -v npm),,npm)
WEB_PORT ?= 8025

.PHONY: web serve-web test-web

# The page in $(WEB_BUILD)/page/ and its zip, with the data forged by the Linux build in $(BUILD).
web: build
	@sh tools/setup.sh $(WEB_PACKAGES)
	sh tools/web/build.sh $(BUILD) $(WEB_BUILD) $(JOBS)

# Serves the page on 127.0.0.1 (WEB_PORT) and prints its address, until interrupted.
serve-web: web
	node tests/web/server.js $(WEB_BUILD)/page $(WEB_PORT)

# The page in Debian's chromium through playwright-core (from npm, by its lock file), against
# the Linux build's traces, recordings, tables and captures.
test-web: web
	cd tests/web && npm ci --no-audit --no-fund --loglevel=error
	cd tests/web && ZIXA_PAGE=$(CURDIR)/$(WEB_BUILD)/page ZIXA_LINUX=$(CURDIR)/$(BUILD) node --test page.test.js
