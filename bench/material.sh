#!/usr/bin/env bash
# Time of hayakuchi-make-material on 400 items of about 3 s each, against the time sox alone
# needs to read the same 400 recordings, with as many at once as the maker's jobs. The two are
# run alternately; prints each one's median and the ratio maker / sox.
# The recordings are 8 sentences spoken by espeak-ng, padded to about 3 s with silence and
# copied to 400 files in the format asked for; the sheet has a text for MeCab to read.
#   --format wav|flac|mp3   the recordings' format (default wav)
#   HAYAKUCHI_BUILD_DIR     build folder (default: build-release, a Release build)
#   RUNS                    runs of each (default 5)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
format=wav
while [ $# -gt 0 ]; do
    case $1 in
    --format) format=${2:?--format needs wav, flac or mp3}; shift 2 ;;
    *) echo "usage: bench/material.sh [--format wav|flac|mp3]" >&2; exit 2 ;;
    esac
done
cd "$root"
source scripts/lib/deps.sh
source scripts/lib/release_build.sh
hk_install_packages "${hk_packages_build[@]}" "${hk_packages_material[@]}" espeak-ng
hk_release_build hayakuchi-make-material >&2
maker=$build/tools/make_material/hayakuchi-make-material
runs=${RUNS:-5}
jobs=2

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
texts=("東京の286番です" "部屋番号は356号室です" "次のバスは12番乗り場から出ます"
    "教科書の108ページを開いてください" "駅までは3000メートルあります"
    "この本の値段は1800円です" "受付番号75番の方は窓口へどうぞ" "この山の高さは2868メートルです")
kana=("とうきょうの、にひゃくはちじゅうろくばんです" "へやばんごうは、さんびゃくごじゅうろくごうしつです"
    "つぎのばすは、じゅうにばんのりばからでます" "きょうかしょの、ひゃくはちぺーじをひらいてください"
    "えきまでは、さんぜんめーとるあります" "このほんのねだんは、せんはっぴゃくえんです"
    "うけつけばんごう、ななじゅうごばんのかたは、まどぐちへどうぞ"
    "このやまのたかさは、にせんはっぴゃくろくじゅうはちめーとるです")
mkdir -p "$work/recordings"
for k in "${!kana[@]}"; do
    espeak-ng -v ja -s 190 -w "$work/spoken.wav" -- "${kana[$k]}"
    # About 3 s: the speech with silence before and after.
    sox "$work/spoken.wav" "$work/sentence$k.$format" pad 0.3 0.3
done
{
    echo "recording,answer,text"
    for i in $(seq 1 400); do
        k=$(((i - 1) % ${#kana[@]}))
        cp "$work/sentence$k.$format" "$work/recordings/r$i.$format"
        echo "recordings/r$i.$format,$i,${texts[$k]}"
    done
} >"$work/sheet.csv"
seconds=$(soxi -D "$work/recordings/r1.$format")

now() { date +%s.%N; }
make_material() {
    "$maker" --jobs "$jobs" "$work/sheet.csv" "$work/material" >/dev/null
}
sox_alone() {
    find "$work/recordings" -name "*.$format" -print0 | xargs -0 -P "$jobs" -I '{}' sox '{}' -n
}
# One uncounted run of each warms the file cache. Each run makes a new folder: removing the
# last one's 400 files is not part of making them.
make_material
sox_alone
for i in $(seq "$runs"); do
    rm -rf "$work/material"
    start=$(now); make_material; end=$(now)
    echo "$start $end" | awk '{ print $2 - $1 }' >>"$work/maker"
    start=$(now); sox_alone; end=$(now)
    echo "$start $end" | awk '{ print $2 - $1 }' >>"$work/sox"
done
median() { sort -g "$1" | awk '{ a[NR] = $1 } END { print a[int((NR + 1) / 2)] }'; }
maker_median=$(median "$work/maker")
sox_median=$(median "$work/sox")
echo "400 recordings ($format, $seconds s each), $jobs at a time, median of $runs runs:"
printf '  hayakuchi-make-material  %6.2f s\n' "$maker_median"
printf '  sox reading them alone   %6.2f s\n' "$sox_median"
awk -v a="$maker_median" -v b="$sox_median" 'BEGIN { printf "  ratio                    %6.2f (goal: at most 2)\n", a / b }'
