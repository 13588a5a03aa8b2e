# Two commands for a fresh Debian 12 machine: `make run` and `make test`.
# Missing Debian packages are installed first (as root, or through sudo).

BUILD      ?= build
BUILD_SAN  ?= build-sanitize
BUILD_FUZZ ?= build-fuzz
BUILD_BENCH ?= build-bench
FUZZ_SECONDS ?= 600
BUILD_TYPE ?= RelWithDebInfo
PREFIX     ?= /usr/local
JOBS       ?= $(shell nproc)
CMAKE_GEN  := -G Ninja

# Everything the build, the tests and the window need, by Debian package name.
# dbus-x11 (dbus-launch) lets the test of a start without a session bus fail.
PACKAGES := build-essential cmake ninja-build pkg-config \
            libgtest-dev libgmock-dev \
            qt6-base-dev qt6-base-dev-tools libgl-dev \
            fonts-dejavu-core fonts-dejavu-extra \
            xvfb xauth xdotool x11-utils x11-apps libx11-dev libxtst-dev \
            qt6-svg-dev desktop-file-utils appstream libxml2-utils dbus-x11 \
            dbus-daemon at-spi2-core python3 python3-pyatspi

# Only `make fuzz` needs these.
FUZZ_PACKAGES := clang libclang-rt-14-dev
# Only `make bench` needs these.
BENCH_PACKAGES := strace

SUDO := $(shell [ "$$(id -u)" = 0 ] || echo sudo)

.PHONY: all deps fuzz-deps build build-sanitize run test test-plain test-sanitize fuzz bench-deps bench install clean

all: build

# Installs only what is missing, so a second run installs nothing.
define install_missing
	@missing=""; \
	for p in $(1); do \
	    dpkg-query -W -f='$${Status}' $$p 2>/dev/null | grep -q "install ok installed" || missing="$$missing $$p"; \
	done; \
	if [ -n "$$missing" ]; then \
	    echo "Installing missing packages:$$missing"; \
	    $(SUDO) apt-get update -qq && \
	    DEBIAN_FRONTEND=noninteractive $(SUDO) apt-get install -y -qq --no-install-recommends $$missing; \
	fi
endef

deps:
	$(call install_missing,$(PACKAGES))

fuzz-deps:
	$(call install_missing,$(FUZZ_PACKAGES))

bench-deps:
	$(call install_missing,$(BENCH_PACKAGES))

$(BUILD)/build.ninja: | deps
	cmake -S . -B $(BUILD) $(CMAKE_GEN) -DCMAKE_BUILD_TYPE=$(BUILD_TYPE)

$(BUILD_SAN)/build.ninja: | deps
	cmake -S . -B $(BUILD_SAN) $(CMAKE_GEN) -DCMAKE_BUILD_TYPE=Debug -DLAB3_SANITIZE=ON

build: deps $(BUILD)/build.ninja
	cmake --build $(BUILD) -j $(JOBS)

build-sanitize: deps $(BUILD_SAN)/build.ninja
	cmake --build $(BUILD_SAN) -j $(JOBS)

run: build
	@if [ -z "$$DISPLAY" ] && [ -z "$$WAYLAND_DISPLAY" ] && [ -z "$$QT_QPA_PLATFORM" ]; then \
	    echo "make run: no display found (DISPLAY and WAYLAND_DISPLAY are unset); run it from a desktop session."; \
	    exit 1; \
	fi
	@if [ -n "$$DISPLAY" ] && [ -z "$$WAYLAND_DISPLAY" ] && [ -z "$$QT_QPA_PLATFORM" ] && ! xdpyinfo >/dev/null 2>&1; then \
	    echo "make run: cannot open the X display $$DISPLAY; run it from a desktop session."; \
	    exit 1; \
	fi
	@if [ ! -x $(BUILD)/app/lab3 ]; then echo "make run: the window is not built yet ($(BUILD)/app/lab3 is missing)."; exit 1; fi
	./$(BUILD)/app/lab3

test: test-plain test-sanitize

test-plain: build
	ctest --test-dir $(BUILD) --output-on-failure -j $(JOBS)

test-sanitize: build-sanitize
	ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 \
	    ctest --test-dir $(BUILD_SAN) --output-on-failure -j $(JOBS)

# Fuzzes the speed field's text rules for FUZZ_SECONDS. New finds go to
# $(BUILD_FUZZ)/corpus; tests/fuzz/corpus is only read, as the seed.
fuzz: deps fuzz-deps
	CC=clang CXX=clang++ cmake -S . -B $(BUILD_FUZZ) $(CMAKE_GEN) -DCMAKE_BUILD_TYPE=RelWithDebInfo \
	    -DLAB3_FUZZ=ON -DLAB3_BUILD_UI=OFF
	cmake --build $(BUILD_FUZZ) --target fuzz_speedtext -j $(JOBS)
	mkdir -p $(BUILD_FUZZ)/corpus
	./$(BUILD_FUZZ)/tests/fuzz/fuzz_speedtext -max_total_time=$(FUZZ_SECONDS) -print_final_stats=1 \
	    -dict=tests/fuzz/speedtext.dict -artifact_prefix=$(BUILD_FUZZ)/ \
	    $(BUILD_FUZZ)/corpus tests/fuzz/corpus

# Measures the real program in a Release build under Xvfb and prints one
# summary table; bench/RESULTS.md says what the figures mean.
bench: deps bench-deps
	cmake -S . -B $(BUILD_BENCH) $(CMAKE_GEN) -DCMAKE_BUILD_TYPE=Release
	cmake --build $(BUILD_BENCH) --target lab3 minimalwindow bench_timing bench_xprobe -j $(JOBS)
	QT_QPA_PLATFORM=xcb xvfb-run -a -s "-screen 0 1280x1024x24 -dpi 96" bench/run_bench.sh $(BUILD_BENCH)

# Installs the binary, its menu entry, icons and AppStream metadata under PREFIX.
install: build
	cmake --install $(BUILD) --prefix $(PREFIX)

clean:
	rm -rf $(BUILD) $(BUILD_SAN) $(BUILD_FUZZ) $(BUILD_BENCH)
