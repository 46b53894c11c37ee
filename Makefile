# The two commands of the README: `make run` and `make test`.
BUILD_DIR ?= build
JOBS ?= $(shell nproc)
CMAKE_FLAGS ?=

.PHONY: run test build deps configure bench sanitize clean package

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

# The Debian package of what `cmake --install` puts under /usr, in $(BUILD_DIR): vantoro_VERSION_ARCH.deb.
package: build
	cmake --build $(BUILD_DIR) --target package

bench: build
	for b in $(BUILD_DIR)/bench/vantoro_*bench; do $$b --benchmark_repetitions=5 --benchmark_report_aggregates_only=true || exit 1; done

sanitize:
	$(MAKE) test BUILD_DIR=build-asan CMAKE_FLAGS="-DVANTORO_SANITIZE=ON -DVANTORO_BUILD_BENCH=OFF -DCMAKE_BUILD_TYPE=Debug"

clean:
	rm -rf build build-asan

# Two libFuzzer targets for FUZZ_SECONDS each (60 unless given), seeded with the test files: the
# project file reader, and the reader through the calculation to the summary report (seeded also
# with a generated file of 250 systems).
FUZZ_MAX_LEN ?= 400000
.PHONY: fuzz
fuzz:
	./scripts/install-deps --fuzz
	cmake -S fuzz -B build-fuzz -G Ninja -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=RelWithDebInfo
	cmake --build build-fuzz -j $(JOBS)
	mkdir -p build-fuzz/corpus build-fuzz/corpus-report build-fuzz/seeds
	./fuzz/make-seed.sh 250 > build-fuzz/seeds/systems_250.KRVLEProj
	./build-fuzz/project_file_fuzzer -max_total_time=$(or $(FUZZ_SECONDS),60) -dict=fuzz/project_file.dict \
		-max_len=$(FUZZ_MAX_LEN) -artifact_prefix=build-fuzz/ build-fuzz/corpus tests/data build-fuzz/seeds
	./build-fuzz/project_report_fuzzer -max_total_time=$(or $(FUZZ_SECONDS),60) -dict=fuzz/project_file.dict \
		-max_len=$(FUZZ_MAX_LEN) -artifact_prefix=build-fuzz/report- build-fuzz/corpus-report tests/data \
		build-fuzz/seeds
