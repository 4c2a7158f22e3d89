#!/usr/bin/env bash
# The time-stretchers for the slower practice plays compared on the demo's speech at 0.75x and
# 0.6x: Sonic (which the drill uses), SoundTouch and Rubber Band. Prints, per stretcher, the
# error in length, the change of pitch, the log-spectral distance to the original, the input
# needed before the first output and the processing time per second of speech.
#   ITEMS                 demo items compared (default 20)
#   WAV_FOLDER            when set, the first three items are written there slowed by each one,
#                         to be listened to
#   HAYAKUCHI_BUILD_DIR   build folder (default: build-release, a Release build)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
source scripts/lib/deps.sh
source scripts/lib/release_build.sh
hk_install_packages "${hk_packages_build[@]}" "${hk_packages_stretchers[@]}"
demo=$(scripts/make-demo)
build=${HAYAKUCHI_BUILD_DIR:-$PWD/build-release}
# The two compared are looked for when the build is configured: look again, now that they are
# installed.
if [ -f "$build/CMakeCache.txt" ]; then
    cmake -U '*STRETCHERS_COMPARED*' "$build" >/dev/null
fi
hk_release_build bench_stretcher_comparison >&2
"$build/bench/bench_stretcher_comparison" "$demo" "${ITEMS:-20}" ${WAV_FOLDER:+"$WAV_FOLDER"}
