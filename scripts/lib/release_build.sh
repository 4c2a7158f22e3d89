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
