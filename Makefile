# The whole set-up: `make run` and `make test`.
BUILD      ?= build
ASAN_BUILD ?= build-asan
JOBS       ?= $(shell nproc)
GEN        := -G Ninja

.PHONY: run test deps check-format build build-asan test-main test-asan bench clean

run: deps build
	@if [ -x $(BUILD)/app/brivane ]; then $(BUILD)/app/brivane; \
	else echo "make run: the application window is not built yet; make test runs what exists."; exit 1; fi

# One phase after the other (two builds at once would compete for the same cores), with the wall
# time of each printed at the end.
test:
	@MAKE="$(MAKE)" scripts/run-phases deps check-format build build-asan test-main test-asan

deps:
	@scripts/install-deps

check-format: deps
	@scripts/check-format

build:
	cmake -S . -B $(BUILD) $(GEN) -DCMAKE_BUILD_TYPE=Release
	cmake --build $(BUILD) -j $(JOBS)

build-asan:
	cmake -S . -B $(ASAN_BUILD) $(GEN) -DCMAKE_BUILD_TYPE=Debug -DBRIVANE_SANITIZE=ON -DBRIVANE_BENCH=OFF
	cmake --build $(ASAN_BUILD) -j $(JOBS)

test-main:
	scripts/run-tests $(BUILD)

test-asan:
	scripts/run-tests $(ASAN_BUILD)

bench: deps build
	scripts/run-bench $(BUILD)

clean:
	rm -rf $(BUILD) $(ASAN_BUILD)

# Installs the built program for the desktop: into ~/.local for a user, /usr/local as root (sudo).
PREFIX ?= $(if $(filter 0,$(shell id -u)),/usr/local,$(HOME)/.local)
.PHONY: install
install: deps build
	cmake --install $(BUILD) --prefix "$(PREFIX)"

# Removes what `make install` put, as the list it left in $(BUILD)/install_manifest.txt names it,
# and refreshes the desktop's caches as the install did (sudo for what root installed).
MANIFEST ?= $(BUILD)/install_manifest.txt
.PHONY: uninstall
uninstall:
	cmake -DBRIVANE_MANIFEST="$(MANIFEST)" -P cmake/uninstall.cmake
