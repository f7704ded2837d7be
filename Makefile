# The two commands of the README, and a few more for developers.
JOBS ?= $(shell nproc)
FUZZ_SECONDS ?= 60

.PHONY: demo test asan bench fuzz golden deps clean

deps:
	@tools/install-deps

demo: deps
	cmake --preset default
	cmake --build --preset default --target gallery -j $(JOBS)
	mkdir -p out
	./build/default/examples/gallery out

test: deps
	cmake --preset default
	cmake --build --preset default -j $(JOBS)
	ctest --preset default

# Rewrites the golden pictures under tests/data from what the code draws now; look at the
# PNGs under build/default/tests/golden-out before committing them.
golden: deps
	cmake --preset default
	cmake --build --preset default -j $(JOBS)
	ORV_WRITE_GOLDEN=1 ctest --preset default -R '$(or $(FILTER),.)'

asan: deps
	cmake --preset asan
	cmake --build --preset asan -j $(JOBS)
	ctest --preset asan

bench: deps
	@tools/install-deps --bench
	cmake --preset release
	cmake --build --preset release -j $(JOBS)
	@for b in build/release/bench/*_bench; do echo "== $$b"; $$b || exit 1; done

fuzz: deps
	@tools/install-deps --fuzz
	cmake --preset fuzz
	cmake --build --preset fuzz -j $(JOBS)
	tools/run-fuzz build/fuzz $(FUZZ_SECONDS)

clean:
	rm -rf build out
