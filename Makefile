# The two commands of the README, and a few more for developers.
JOBS ?= $(shell nproc)
FUZZ_SECONDS ?= 60

.PHONY: demo pictures test asan bench fuzz golden deps clean

deps:
	@tools/install-deps

demo: deps
	cmake --preset default
	cmake --build --preset default --target gallery -j $(JOBS)
	mkdir -p out
	./build/default/examples/gallery out

# The README's picture strip: these gallery pictures, copied to docs/images from a fresh run.
PICTURES = rchart-vcl rchart-data-vcl polchart-clx plot3d-vcl rot3d-clx geomap-vcl meter-vcl vazore-clx \
	chemgrph-clx gradfill-clx
pictures: deps
	cmake --preset default
	cmake --build --preset default --target gallery -j $(JOBS)
	rm -rf build/pictures
	mkdir -p build/pictures docs/images
	./build/default/examples/gallery build/pictures >/dev/null
	rm -f docs/images/*.png
	for p in $(PICTURES); do cp build/pictures/$$p.png docs/images/ || exit 1; done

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
