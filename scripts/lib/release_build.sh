# The Release build that the program is run from and the benchmarks measure: configured once in
# $HAYAKUCHI_BUILD_DIR (default build-release), then the given targets are brought up to date.
# Sets `build` to its folder. Sourced from the repository's root folder.
hk_release_build() {
    build=${HAYAKUCHI_BUILD_DIR:-$PWD/build-release}
    if [ ! -f "$build/CMakeCache.txt" ]; then
        cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF
    fi
    cmake --build "$build" --target "$@"
}

# The Release build with the tests' helpers that the benchmarks on private servers run from: the
# sound server is started by one of them (hayakuchi-test-sound, see scripts/lib/services.sh).
# Configured once in $HAYAKUCHI_BUILD_DIR (default build-bench), then hayakuchi-test-sound and the
# given targets are brought up to date. Sets `build` to its folder, and HAYAKUCHI_BUILD_DIR to it
# for scripts/lib/services.sh.
hk_bench_build() {
    build=${HAYAKUCHI_BUILD_DIR:-$PWD/build-bench}
    if [ ! -f "$build/CMakeCache.txt" ]; then
        cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release
    fi
    cmake --build "$build" --target hayakuchi-test-sound "$@"
    export HAYAKUCHI_BUILD_DIR=$build
}
