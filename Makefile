# The two set-up commands: `make run` plays the demo game, `make test` runs
# every test. Both install missing Debian packages first.
BUILD_DIR ?= build
JOBS ?= $(shell nproc)
BUILD_TYPE ?= RelWithDebInfo
CMAKE_FLAGS ?=
GAME_DIR = $(BUILD_DIR)/demo-game

.PHONY: run test build deps asan clean

run: build
	mkdir -p $(GAME_DIR)
	$(BUILD_DIR)/src/app/quillmont --project $(GAME_DIR)

test: build
	cd $(BUILD_DIR) && ctest --output-on-failure -j $(JOBS)

build: deps
	cmake -S . -B $(BUILD_DIR) -DCMAKE_BUILD_TYPE=$(BUILD_TYPE) $(CMAKE_FLAGS)
	cmake --build $(BUILD_DIR) -j $(JOBS)

# The whole suite under AddressSanitizer and UndefinedBehaviorSanitizer.
asan:
	$(MAKE) test BUILD_DIR=build-asan BUILD_TYPE=Debug CMAKE_FLAGS=-DQM_SANITIZE=ON

deps:
	./scripts/install-deps.sh

clean:
	rm -rf $(BUILD_DIR)
