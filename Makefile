# The two commands a newcomer needs: `make run` and `make test`.
JOBS ?= $(shell nproc)
SHELL := /bin/bash
CMAKE_GEN = -G Ninja

.PHONY: all deps build build-asan test run bench clean

all: build

deps:
	@tools/install-deps

build: deps
	@cmake -S . -B build $(CMAKE_GEN) -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
	@cmake --build build -j $(JOBS)

build-asan: deps
	@cmake -S . -B build-asan $(CMAKE_GEN) -DCMAKE_BUILD_TYPE=Debug -DZV_SANITIZE=ON >/dev/null
	@cmake --build build-asan -j $(JOBS)

# Both trees are tested even when the first fails; the status says whether either did.
test: build build-asan
	@status=0; \
	echo "== tests: build/"; \
	tools/run-tests build $(JOBS) 2>&1 | tee build/test.log; [ $${PIPESTATUS[0]} = 0 ] || status=1; \
	echo "== tests under AddressSanitizer and UndefinedBehaviorSanitizer: build-asan/"; \
	tools/run-tests build-asan $(JOBS) 2>&1 | tee build-asan/test.log; [ $${PIPESTATUS[0]} = 0 ] || status=1; \
	grep -h "^== build" build/test.log build-asan/test.log; \
	exit $$status

run: build
	@exec tools/zvcam-run -m

bench: build
	@cd build && mapfile -t progs < benchmarks.txt && exec ../tools/run-bench "$${progs[@]}"

clean:
	rm -rf build build-asan
