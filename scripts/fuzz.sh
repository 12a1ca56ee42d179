#!/usr/bin/env bash
# Builds the libFuzzer targets (XML reader, UTF-8 decoder) with clang in
# build/fuzz and runs each for SECONDS seconds from its seed corpus.
# Exits 0 only when no target found anything; prints each target's executions.
# Usage: scripts/fuzz.sh [SECONDS]   (default 60)
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-60}
build=build/fuzz

need=()
for p in clang libclang-rt-14-dev cmake ninja-build; do
  dpkg-query -W -f='${Status}\n' "$p" 2>/dev/null | grep -q '^install ok installed$' || need+=("$p")
done
if [ ${#need[@]} -gt 0 ]; then
  sudo=""
  [ "$(id -u)" -eq 0 ] || sudo="sudo"
  echo "Installing: ${need[*]}"
  export DEBIAN_FRONTEND=noninteractive
  $sudo apt-get -o DPkg::Lock::Timeout=900 -qq update
  $sudo apt-get -o DPkg::Lock::Timeout=900 -qq install -y --no-install-recommends "${need[@]}" >/dev/null
fi

sanitize="-fsanitize=fuzzer-no-link,address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer"
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
  -DCMAKE_C_FLAGS="$sanitize" -DCMAKE_CXX_FLAGS="$sanitize" \
  -DQUILLREST_FUZZ=ON -DQUILLREST_TESTS=OFF -DQUILLREST_BENCH=OFF -DQUILLREST_GUI=OFF >/dev/null
cmake --build "$build" -j "$(nproc)" --target fuzz_xml fuzz_utf8

# Every seed runs clean before the search starts.
ctest --test-dir "$build/fuzz" --output-on-failure

status=0
mkdir -p "$build/artifacts"
for target in xml utf8; do
  # New inputs go to a work folder, so the seed corpus in the tree stays as it is.
  work="$build/corpus/$target"
  mkdir -p "$work"
  log="$build/fuzz_$target.log"
  if "$build/bin/fuzz_$target" -max_total_time="$seconds" -print_final_stats=1 \
      -artifact_prefix="$build/artifacts/$target-" "$work" "fuzz/corpus/$target" >"$log" 2>&1; then
    result="nothing found"
  else
    result="FOUND A FAULT (see $log and $build/artifacts/)"
    status=1
  fi
  executions=$(grep -o 'stat::number_of_executed_units: *[0-9]*' "$log" | grep -o '[0-9]*$' || echo "?")
  echo "fuzz_$target: $executions executions in ${seconds}s, $result"
done
exit $status
