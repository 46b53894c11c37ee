# The two commands of the README: `make run` and `make test`.
BUILD_DIR ?= build
JOBS ?= $(shell nproc)
CMAKE_FLAGS ?=

.PHONY: run test build deps configure bench sanitize clean

deps:
	./scripts/install-deps

configure: deps
	cmake -S . -B $(BUILD_DIR) -G Ninja $(CMAKE_FLAGS)

build: configure
	cmake --build $(BUILD_DIR) -j $(JOBS)

run: build
	./$(BUILD_DIR)/app/vantoro

test: build
	cd $(BUILD_DIR) && ctest --output-on-failure -j $(JOBS)

bench: build
	for b in $(BUILD_DIR)/bench/vantoro_*bench; do $$b --benchmark_repetitions=5 --benchmark_report_aggregates_only=true || exit 1; done

sanitize:
	$(MAKE) test BUILD_DIR=build-asan CMAKE_FLAGS="-DVANTORO_SANITIZE=ON -DVANTORO_BUILD_BENCH=OFF -DCMAKE_BUILD_TYPE=Debug"

clean:
	rm -rf build build-asan

# The project file reader under libFuzzer for FUZZ_SECONDS (60 unless given), seeded with the test files.
.PHONY: fuzz
fuzz:
	./scripts/install-deps --fuzz
	cmake -S fuzz -B build-fuzz -G Ninja -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=RelWithDebInfo
	cmake --build build-fuzz -j $(JOBS)
	mkdir -p build-fuzz/corpus
	./build-fuzz/project_file_fuzzer -max_total_time=$(or $(FUZZ_SECONDS),60) -dict=fuzz/project_file.dict \
		-artifact_prefix=build-fuzz/ build-fuzz/corpus tests/data
