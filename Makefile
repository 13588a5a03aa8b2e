# Two commands for a fresh Debian 12 machine: `make run` and `make test`.
# Missing Debian packages are installed first (as root, or through sudo).

# Each build folder is a preset of CMakePresets.json (plain, sanitize, fuzz,
# bench, package, web); the folders are named there.
BUILD      := build
BUILD_SAN  := build-sanitize
BUILD_FUZZ := build-fuzz
BUILD_BENCH := build-bench
BUILD_PACKAGE := build-package
BUILD_WEB  := build-web
WEB_PORT   ?= 8080
FUZZ_SECONDS ?= 600
PREFIX     ?= /usr/local
JOBS       ?= $(shell nproc)

# Everything the build, the tests and the window need, by Debian package name.
# dbus-x11 (dbus-launch) lets the test of a start without a session bus fail.
# gettext compiles and checks the catalogues; locales lets the language tests
# generate ru_RU, en_US and de_DE without root. The window reads the font
# configuration itself (libfontconfig-dev) while Qt connects to the display.
PACKAGES := build-essential cmake ninja-build pkg-config \
            libgtest-dev libgmock-dev \
            qt6-base-dev qt6-base-dev-tools libgl-dev libfontconfig-dev \
            fonts-dejavu-core fonts-dejavu-extra \
            xvfb xauth xdotool x11-utils x11-apps libx11-dev libxtst-dev libxcb1-dev \
            qt6-svg-dev desktop-file-utils appstream libxml2-utils \
            dbus-x11 dbus-daemon at-spi2-core python3-pyatspi \
            python3 sigrok-cli gtkwave librsvg2-bin \
            qt6-wayland weston libglib2.0-bin man-db gettext locales

# Only `make fuzz` needs these.
FUZZ_PACKAGES := clang libclang-rt-14-dev
# The browser edition and its tests need these (rsvg-convert renders the
# installed page's icon and pngquant cuts it to a palette, msgfmt of gettext
# compiles its Russian catalogue, pyftsubset of fonttools cuts the fonts to
# the glyphs the page shows); npm comes with nodejs where nodejs is not
# Debian's own, so it is installed only when missing.
WEB_PACKAGES := emscripten node-acorn nodejs chromium fonts-dejavu-extra librsvg2-bin pngquant gettext \
                fonttools python3-fonttools

# Only `make bench` needs these.
BENCH_PACKAGES := strace
# Only `make package` needs these (dpkg-shlibdeps, file and lintian).
PACKAGE_PACKAGES := dpkg-dev file lintian

SUDO := $(shell [ "$$(id -u)" = 0 ] || echo sudo)

.PHONY: all deps fuzz-deps build build-sanitize run test test-plain test-sanitize fuzz bench-deps bench package-deps package install clean \
        web-deps web web-test-deps run-web bench-web screenshots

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

package-deps:
	$(call install_missing,$(PACKAGE_PACKAGES))

web-deps:
	$(call install_missing,$(WEB_PACKAGES))
	@command -v npm >/dev/null || { \
	    echo "Installing missing packages: npm"; \
	    $(SUDO) apt-get update -qq && \
	    DEBIAN_FRONTEND=noninteractive $(SUDO) apt-get install -y -qq --no-install-recommends npm; }

$(BUILD)/build.ninja: | deps
	cmake --preset plain

$(BUILD_SAN)/build.ninja: | deps
	cmake --preset sanitize

build: deps $(BUILD)/build.ninja
	cmake --build --preset plain -j $(JOBS)

build-sanitize: deps $(BUILD_SAN)/build.ninja
	cmake --build --preset sanitize -j $(JOBS)

# The browser edition: a static site folder in $(BUILD_WEB)/site. The web
# preset names Debian's emscripten toolchain file and sets NODE_PATH to
# /usr/share/nodejs, where emscripten's JS optimizer finds acorn.
$(BUILD_WEB)/build.ninja: | web-deps
	cmake --preset web

web: web-deps $(BUILD_WEB)/build.ninja
	cmake --build --preset web -j $(JOBS)
	@echo "The page is in $(BUILD_WEB)/site: copy that folder to any static web server."

# The browser tests' npm packages, exactly as locked (puppeteer-core, which
# fetches no browser: the tests use Debian's chromium and firefox-esr).
web/node_modules/.package-lock.json: web/package-lock.json web/package.json | web-deps
	cd web && npm ci --no-audit --no-fund

# The download test reads the VCD back with sigrok-cli. The page's tests run
# in three engines: Chromium (above), Firefox ESR (headless, over WebDriver
# BiDi) and WebKitGTK (its WebDriver drives the MiniBrowser under Xvfb).
WEB_TEST_PACKAGES := sigrok-cli firefox-esr webkit2gtk-driver xvfb

web-test-deps: web/node_modules/.package-lock.json
	$(call install_missing,$(WEB_TEST_PACKAGES))

run-web: web
	node web/serve.mjs $(BUILD_WEB)/site $(WEB_PORT)

# Renders the README's pictures of the window (docs/window*.png).
screenshots: build
	tools/screenshot.sh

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

# The plain build, the page and their tests, then the sanitized build's tests.
# The sanitized build runs from the start beside all of that under the
# scheduler's idle policy (SCHED_IDLE): it gets only the CPU time nothing else
# wants, so it neither slows the plain build nor takes a CPU from a real-time
# test, and most of it is done by the time the plain and page tests are. Its
# output is shown when it ends; it gets the ordinary policy back once nothing
# else is left to wait for. A failure stops the run and the build beside it.
test: deps web-test-deps $(BUILD)/build.ninja $(BUILD_SAN)/build.ninja $(BUILD_WEB)/build.ninja
	@setsid chrt --idle 0 ninja -C $(BUILD_SAN) -j $(JOBS) > $(BUILD_SAN)/idle-build.log 2>&1 & \
	sanitized=$$!; \
	trap 'kill -TERM -$$sanitized 2>/dev/null || kill -TERM $$sanitized' EXIT; \
	trap 'exit 130' INT TERM HUP; \
	$(MAKE) --no-print-directory test-plain || exit 1; \
	echo "The sanitized build, started beside the plain tests:"; \
	chrt --other -p 0 $$sanitized 2>/dev/null; \
	wait $$sanitized; status=$$?; \
	cat $(BUILD_SAN)/idle-build.log; \
	[ $$status = 0 ] || exit $$status; \
	trap - EXIT; \
	$(MAKE) --no-print-directory test-sanitize

test-plain: build web web-test-deps
	ctest --preset plain -j $(JOBS)
	ctest --preset web

# The instrumented build's real-time tests (label e2e) get one more run when
# they fail: its painting swings by hundreds of ms on a machine that pages out
# cold memory, as the plain build's does not; a slow program fails both runs.
test-sanitize: build-sanitize
	ctest --preset sanitize -j $(JOBS) -LE e2e
	ctest --preset sanitize -L e2e --repeat until-pass:2

# Fuzzes the speed field's text rules for FUZZ_SECONDS. New finds go to
# $(BUILD_FUZZ)/corpus; tests/fuzz/corpus is only read, as the seed.
fuzz: deps fuzz-deps
	cmake --preset fuzz
	cmake --build --preset fuzz -j $(JOBS)
	mkdir -p $(BUILD_FUZZ)/corpus
	./$(BUILD_FUZZ)/tests/fuzz/fuzz_speedtext -max_total_time=$(FUZZ_SECONDS) -print_final_stats=1 \
	    -dict=tests/fuzz/speedtext.dict -artifact_prefix=$(BUILD_FUZZ)/ \
	    $(BUILD_FUZZ)/corpus tests/fuzz/corpus

# Measures the real program in a Release build under Xvfb and prints one
# summary table, then the browser edition in headless Chromium (bench-web
# alone runs only that part); README.md (Measured) holds the figures,
# bench/RESULTS.md how each is taken.
bench: deps bench-deps
	cmake --preset bench
	cmake --build --preset bench -j $(JOBS)
	QT_QPA_PLATFORM=xcb xvfb-run -a -s "-screen 0 1280x1024x24 -dpi 96" bench/run_bench.sh $(BUILD_BENCH)
	$(MAKE) bench-web

bench-web: web web-test-deps
	node bench/web_bench.mjs $(BUILD_WEB)/site

# Builds the Debian package in its own folder with Debian's usual build
# flags and hardening, then checks it with lintian (errors and warnings fail).
# A preset holds fixed values only, so dpkg-buildflags' output is given here.
DEB_FLAGS = DEB_BUILD_MAINT_OPTIONS=hardening=+all dpkg-buildflags --get
package: deps package-deps
	cmake --preset package \
	    -DCMAKE_CXX_FLAGS="$$($(DEB_FLAGS) CPPFLAGS) $$($(DEB_FLAGS) CXXFLAGS)" \
	    -DCMAKE_EXE_LINKER_FLAGS="$$($(DEB_FLAGS) LDFLAGS)"
	cmake --build --preset package -j $(JOBS)
	cd $(BUILD_PACKAGE) && cpack
	lintian --info --display-info --fail-on error,warning $(BUILD_PACKAGE)/lab3_*.deb

# Installs the binary, its menu entry, icons, AppStream metadata and manual
# page under PREFIX.
install: build
	cmake --install $(BUILD) --prefix $(PREFIX)

clean:
	rm -rf $(BUILD) $(BUILD_SAN) $(BUILD_FUZZ) $(BUILD_BENCH) $(BUILD_PACKAGE) $(BUILD_WEB)
