# The two set-up commands: `make run` plays the demo game, `make test` runs
# every test. Both install missing Debian packages first.
BUILD_DIR ?= build
JOBS ?= $(shell nproc)
BUILD_TYPE ?= RelWithDebInfo
CMAKE_FLAGS ?=
GAME_DIR = $(BUILD_DIR)/demo-game

.PHONY: run test fuzz tsan configure build build-game deps asan clean bench

# Only what the game needs: the player, the data tool and the demo game.
run: build-game
	$(BUILD_DIR)/src/app/quillmont --project $(GAME_DIR)

test: build
	cd $(BUILD_DIR) && ctest --output-on-failure -j $(JOBS)
	$(MAKE) fuzz
	$(MAKE) tsan

# The damaged-file fuzzer under AddressSanitizer and UBSan, for a bounded
# time, seeded with the demo game's files; beside it the demo's scripted runs
# in that Debug build, which must play to the same state hashes as Release,
# and a replay recorded and played back in it.
fuzz: build
	cmake -S . -B build-fuzz -DCMAKE_BUILD_TYPE=Debug -DQM_SANITIZE=ON $(CMAKE_FLAGS)
	cmake --build build-fuzz --target data_fuzz quillmont -j $(JOBS)
	./scripts/sanitized-runs.sh build-fuzz $(GAME_DIR)

# The sound tests under ThreadSanitizer: the sound device's thread, the
# window thread and the menus all reach the mixer. FluidSynth loads its
# soundfont with OpenMP threads whose own locking the sanitizer cannot see,
# so OpenMP keeps to one thread here.
tsan: build
	cmake -S . -B build-tsan -DCMAKE_BUILD_TYPE=Debug -DQM_SANITIZE_THREAD=ON
	cmake --build build-tsan --target sound_tests -j $(JOBS)
	OMP_NUM_THREADS=1 ./build-tsan/tests/sound/sound_tests

configure: deps
	cmake -S . -B $(BUILD_DIR) -DCMAKE_BUILD_TYPE=$(BUILD_TYPE) $(CMAKE_FLAGS)

build: configure
	cmake --build $(BUILD_DIR) -j $(JOBS)

build-game: configure
	cmake --build $(BUILD_DIR) -j $(JOBS) --target quillmont quillkit demo_game

# The drawing and stage benchmarks, built optimised in a folder of their own.
bench: deps
	cmake -S . -B build-bench -DCMAKE_BUILD_TYPE=Release -DQM_BUILD_TESTS=OFF
	cmake --build build-bench --target gfx_bench stage_bench -j $(JOBS)
	./build-bench/bench/gfx_bench
	./build-bench/bench/stage_bench

# The whole suite under AddressSanitizer and UndefinedBehaviorSanitizer.
asan:
	$(MAKE) test BUILD_DIR=build-asan BUILD_TYPE=Debug CMAKE_FLAGS=-DQM_SANITIZE=ON

deps:
	./scripts/install-deps.sh

clean:
	rm -rf $(BUILD_DIR)
