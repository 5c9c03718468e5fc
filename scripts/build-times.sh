#!/usr/bin/env bash
# Prints how long a fresh clone of the committed tree takes: the clean build with a cold
# compiler cache, the same build of a second clone in another folder with the cache warm, the
# test run, and the ten slowest translation units of the cold build.
# Not part of `make test`. JOBS (default 2) sets the parallel jobs of builds and tests.
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
jobs=${JOBS:-2}
work=$(mktemp -d "${TMPDIR:-/tmp}/vemora-build-times.XXXXXX")
trap 'rm -rf "$work"' EXIT

bash "$root/scripts/install-deps.sh"

# A cache of its own, so that "cold" is cold and "warm" holds only what the first clone made.
export CCACHE_DIR="$work/ccache"
mkdir -p "$CCACHE_DIR"

seconds() { date +%s.%N; }
elapsed() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.1f", b - a }'; }

build_clone() {
  local name=$1
  git clone -q "$root" "$work/$name"
  cmake -S "$work/$name" -B "$work/$name/build" -G Ninja >"$work/$name.configure.log" 2>&1
  local start end
  start=$(seconds)
  cmake --build "$work/$name/build" -j "$jobs" >"$work/$name.build.log" 2>&1 ||
    { tail -n 40 "$work/$name.build.log"; exit 1; }
  end=$(seconds)
  elapsed "$start" "$end"
}

echo "Fresh clones of $(git -C "$root" rev-parse --short HEAD) with $jobs jobs"

ccache -z >/dev/null
cold=$(build_clone cold)
echo "clean build, cold cache: ${cold} s"

ccache -z >/dev/null
warm=$(build_clone warm)
echo "clean build of a second clone, warm cache: ${warm} s"
ccache -s | sed -n '1,6p' | sed 's/^/  /'

start=$(seconds)
(cd "$work/warm/build" && ctest -j "$jobs" >"$work/ctest.log" 2>&1) ||
  { tail -n 20 "$work/ctest.log"; echo "tests failed"; }
end=$(seconds)
echo "tests: $(elapsed "$start" "$end") s ($(grep -Eo '[0-9]+ tests failed out of [0-9]+|tests passed' "$work/ctest.log" | tail -n 1))"

echo "ten slowest translation units of the cold build (s):"
awk 'NR > 1 && $4 ~ /\.o$/ { printf "%8.1f  %s\n", ($2 - $1) / 1000, $4 }' "$work/cold/build/.ninja_log" |
  sort -rn | head -n 10
