# Vemora: `make test` installs what is missing, builds and runs every test.
BUILD_DIR ?= build
JOBS ?= $(shell nproc)
CMAKE_FLAGS ?=
# Fuzzing: clang's libFuzzer build in its own folder; every target runs FUZZ_SECONDS.
FUZZ_BUILD_DIR ?= build-fuzz
FUZZ_SECONDS ?= 60
FUZZ_TARGETS ?=
# The whole suite under AddressSanitizer and UndefinedBehaviorSanitizer.
SANITIZE_BUILD_DIR ?= build-sanitize

.PHONY: all deps configure build test run screenshot clean fuzz sanitize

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

fuzz: deps
	cmake -S . -B $(FUZZ_BUILD_DIR) -G Ninja -DVEMORA_FUZZ=ON -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++
	cmake --build $(FUZZ_BUILD_DIR) -j $(JOBS)
	FUZZ_SECONDS=$(FUZZ_SECONDS) bash scripts/run-fuzz.sh $(FUZZ_BUILD_DIR) $(FUZZ_TARGETS)

# Built with clang: gcc 12 crashes compiling the path forest with both sanitizers. Light optimisation with
# line tables keeps the build short and the reports exact.
sanitize: deps
	cmake -S . -B $(SANITIZE_BUILD_DIR) -G Ninja -DVEMORA_SANITIZE=ON -DVEMORA_BENCH=OFF \
	  -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
	  "-DCMAKE_C_FLAGS_RELWITHDEBINFO=-O1 -gline-tables-only" "-DCMAKE_CXX_FLAGS_RELWITHDEBINFO=-O1 -gline-tables-only"
	# The build runs sanitized programs too (sample project, fuzz seeds): the same leak suppressions hold.
	LSAN_OPTIONS=suppressions=$(CURDIR)/fuzz/lsan.supp cmake --build $(SANITIZE_BUILD_DIR) -j $(JOBS)
	cd $(SANITIZE_BUILD_DIR) && LSAN_OPTIONS=suppressions=$(CURDIR)/fuzz/lsan.supp ctest --output-on-failure -j $(JOBS)

clean:
	rm -rf $(BUILD_DIR)
