# ZIXA: `make run` plays the game, `make test` runs every test. Both set up a fresh Debian
# machine first: missing packages are installed, the build is configured and built, the
# archives are forged and the collision masks are built.

BUILD ?= build
ARGS ?=
PREFIX ?= /usr/local
JOBS ?= $(shell nproc 2>/dev/null || echo 2)

# Debian packages the build, the game and the tests need (command -> package pairs below).
PACKAGES = cmake g++ make pkg-config liballegro4-dev libloadpng4-dev libpng-dev zlib1g-dev \
           libgtest-dev libbenchmark-dev libx11-dev xvfb xdotool imagemagick x11-utils \
           desktop-file-utils

.PHONY: run test build setup clean install

run: build
	cd $(BUILD) && ./zixa $(ARGS)

test: build
	cd $(BUILD) && ctest --output-on-failure -j $(JOBS)

build: setup
	cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo
	cmake --build $(BUILD) -j $(JOBS)

# Installs the game under PREFIX (bin/, share/zixa/, the desktop entry and icons);
# DESTDIR=… stages it for a package.
install: build
	cmake --install $(BUILD) --prefix $(PREFIX)

setup:
	@sh tools/setup.sh $(PACKAGES)

clean:
	rm -rf $(BUILD)
