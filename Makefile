# Vemora: `make test` installs what is missing, builds and runs every test.
BUILD_DIR ?= build
JOBS ?= $(shell nproc)
CMAKE_FLAGS ?=

.PHONY: all deps configure build test run screenshot clean

all: build

deps:
	bash scripts/install-deps.sh

configure: deps
	cmake -S . -B $(BUILD_DIR) -G Ninja $(CMAKE_FLAGS)

build: configure
	cmake --build $(BUILD_DIR) -j $(JOBS)

test: build
	cd $(BUILD_DIR) && ctest --output-on-failure -j $(JOBS)

# Starts the program on the sample project the build writes, with the build tree as its home.
run: build
	@if [ -z "$$DISPLAY" ] && [ -z "$$WAYLAND_DISPLAY" ]; then \
	  echo "make run needs a display (none is set): 'make screenshot' draws the sample on a virtual one instead."; \
	  exit 1; \
	fi
	cd $(BUILD_DIR) && ./bin/Vemora -home "$$PWD" "$$PWD/samples/demo.vrx"

# Opens the sample on a virtual X server and saves the main window in build/screenshots/main-window.png.
screenshot: build
	cd $(BUILD_DIR) && ctest --output-on-failure -R 'GGuiScreenshotGLTest'
	@echo "Screenshot: $(BUILD_DIR)/screenshots/main-window.png"

clean:
	rm -rf $(BUILD_DIR)
