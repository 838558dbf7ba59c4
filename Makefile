# The two commands first: `make run` and `make test`. Both install what is
# missing, configure and build before they do their work; each target asks
# scripts/install-deps only for the packages of its own purpose.

CMAKE ?= cmake
CTEST ?= ctest
FUZZ_SECONDS ?= 600
PREFIX ?= /usr/local

DEB_DIR = build/default/packages
ZIP_DIR = build/windows-release/packages

.PHONY: all run test deps demo-deps configure build check-sanitize fuzz fuzz-smoke bench windows-deps windows test-windows \
        install package check-package windows-zip check-windows-zip windows-installer check-windows-installer \
        demo demo-cli clean browser-extension

all: build

run: configure
	$(CMAKE) --build --preset default --target tunelark
	./build/default/src/ui/tunelark

test: build
	$(CTEST) --preset default

# The browser extension: build/browser-extension/tunelark-chromium.zip (and
# its unpacked folder chromium/) and tunelark-firefox.xpi, unsigned.
browser-extension:
	@scripts/install-deps package
	scripts/build-browser-extension build/browser-extension

deps:
	@scripts/install-deps build

configure: deps
	@$(CMAKE) --preset default >/dev/null

build: configure
	@scripts/install-deps test
	$(CMAKE) --build --preset default

# The whole test suite built with AddressSanitizer and
# UndefinedBehaviorSanitizer; any finding fails the run.
check-sanitize:
	@scripts/install-deps build test sanitize
	@$(CMAKE) --preset sanitize >/dev/null
	$(CMAKE) --build --preset sanitize
	$(CTEST) --preset sanitize

# libFuzzer targets under the sanitizers: a short run of each (CI), or a
# long one (FUZZ_SECONDS per target).
fuzz-smoke:
	@scripts/install-deps build fuzz
	@$(CMAKE) --preset fuzz >/dev/null
	$(CMAKE) --build --preset fuzz
	scripts/run-fuzzers build/fuzz 60

fuzz:
	@scripts/install-deps build fuzz
	@$(CMAKE) --preset fuzz >/dev/null
	$(CMAKE) --build --preset fuzz
	scripts/run-fuzzers build/fuzz $(FUZZ_SECONDS)

# Speed and memory against baselines measured in the same run.
bench: build
	@scripts/install-deps bench
	@$(CMAKE) --preset bench >/dev/null
	$(CMAKE) --build --preset bench
	scripts/run-benchmarks build/bench

# The audio libraries of the Windows build, cross-built from Debian's
# sources once per version and flags (build/windows/deps, and a cache
# outside the clone); every Windows target runs this first.
windows-deps:
	@scripts/install-deps build windows windows-deps
	scripts/build-windows-deps

# The Windows programs, cross-built with mingw-w64 (build/windows), and their
# tests run under wine on a bare X server.
windows: windows-deps
	@$(CMAKE) --preset windows >/dev/null
	$(CMAKE) --build --preset windows

test-windows: windows-deps
	@scripts/install-deps build test windows
	scripts/test-windows

# Both programs with the desktop entry, metainfo, icon, man pages and
# completions under PREFIX (DESTDIR works as usual).
install: build
	$(CMAKE) --install build/default --prefix $(PREFIX) --strip

# The .deb (build/default/packages), and the check CI runs on it.
package: build
	@scripts/install-deps package
	rm -f $(DEB_DIR)/*.deb
	cd build/default && cpack
	@ls $(DEB_DIR)/*.deb

check-package: package
	scripts/check-package $(DEB_DIR)/*.deb

# tunelark-VERSION-windows-x86_64.zip (build/windows-release/packages): both
# programs built for release and stripped, with a README and the license.
windows-zip: windows-deps
	@scripts/install-deps build windows package
	@$(CMAKE) --preset windows-release >/dev/null
	$(CMAKE) --build --preset windows-release
	rm -f $(ZIP_DIR)/*.zip
	cd build/windows-release && cpack -G ZIP
	@ls $(ZIP_DIR)/*.zip

check-windows-zip: windows-zip
	scripts/check-windows-zip $(ZIP_DIR)/*.zip

# tunelark-setup-VERSION.exe (build/windows-release/packages): the same
# install tree as the zip, in an NSIS installer for the user alone.
windows-installer: windows-deps
	@scripts/install-deps build windows installer
	@$(CMAKE) --preset windows-release >/dev/null
	$(CMAKE) --build --preset windows-release
	rm -f $(ZIP_DIR)/tunelark-setup-*.exe
	cd build/windows-release && cpack -G NSIS
	@ls $(ZIP_DIR)/tunelark-setup-*.exe

# The installer under wine: installs, upgrades and uninstalls silently,
# checked against the zip's files; the window is started from the test
# build's helper.
check-windows-installer: windows-installer windows-zip
	@scripts/install-deps build windows package installer
	@$(CMAKE) --preset windows >/dev/null
	$(CMAKE) --build --preset windows --target window_close_check
	scripts/check-windows-installer $(ZIP_DIR)/tunelark-setup-*.exe $(ZIP_DIR)/*.zip \
	  build/windows/tests/windows/window_close_check.exe

# The window, or a shell for tunelark-cli, against the fixture site on
# loopback: no network needed. ffmpeg makes the site's songs at build time;
# the demo keeps its songs and list in build/demo/home.
demo: demo-deps
	$(CMAKE) --build --preset default --target tunelark fixture_site_server
	scripts/demo build/default

demo-cli: demo-deps
	$(CMAKE) --build --preset default --target tunelark-cli fixture_site_server
	scripts/demo --cli build/default

demo-deps:
	@scripts/install-deps build demo
	@$(CMAKE) --preset default >/dev/null

clean:
	rm -rf build
