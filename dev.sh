#!/usr/bin/env bash
# Set-up, build and run for QV-7 on Debian 12.
#   ./dev.sh example   build and run the main job on the bundled example
#   ./dev.sh test      build and run every test (normal and sanitizer builds)
#   ./dev.sh build     build only
set -euo pipefail
cd "$(dirname "$0")"
ROOT=$PWD

# The one list of Debian packages the project needs. "a|b": either will do, a is installed
# (the office packages without a GUI conflict with the desktop ones a developer may have).
PACKAGES=(
  g++ cmake ninja-build pkg-config make
  libgtest-dev libgmock-dev libbenchmark-dev
  libboost-dev libboost-system-dev
  libhdf5-dev hdf5-tools libaec-dev zlib1g-dev
  qt6-base-dev libqt6gui6 libgl-dev fonts-dejavu-core fonts-crosextra-carlito
  libzip-dev libxlsxwriter-dev
  'libreoffice-writer-nogui|libreoffice-writer' 'libreoffice-calc-nogui|libreoffice-calc' poppler-utils
  cxxtest
  locales ccache binutils mold clang-format
)

install_packages() {
  local missing=()
  local entry p found alternatives
  for entry in "${PACKAGES[@]}"; do
    found=0
    IFS='|' read -ra alternatives <<<"$entry"
    for p in "${alternatives[@]}"; do
      if dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
        found=1
        break
      fi
    done
    ((found)) || missing+=("${alternatives[0]}")
  done
  if ((${#missing[@]})); then
    echo "Installing: ${missing[*]}"
    local sudo=()
    [ "$(id -u)" -eq 0 ] || sudo=(sudo)
    "${sudo[@]}" apt-get update
    DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y --no-install-recommends "${missing[@]}"
  fi
  # The locale tests prove the card files do not change under a German numeric locale.
  if ! locale -a 2>/dev/null | grep -qi '^de_DE\.utf-\?8$'; then
    local sudo=()
    [ "$(id -u)" -eq 0 ] || sudo=(sudo)
    "${sudo[@]}" localedef -i de_DE -f UTF-8 de_DE.UTF-8 || echo "warning: could not generate de_DE.UTF-8" >&2
  fi
}

jobs() { nproc 2>/dev/null || echo 2; }

# Runs a step and says how long it took, so a slow machine's figures can be read off the log.
phase() { # name command...
  local name=$1 start=$SECONDS
  shift
  "$@"
  echo "== $name: $((SECONDS - start)) s" >&2
}

configure() { # dir [cmake args...]
  local dir=$1
  shift
  cmake -S "$ROOT" -B "$dir" -G Ninja "$@" >/dev/null
}

# One job more than processors: a unit that waits for the disk (on a machine that others load)
# leaves its processor to the next one.
build() { # dir [target...]
  local dir=$1
  shift
  local targets=()
  (($#)) && targets=(--target "$@")
  cmake --build "$dir" -j"$(($(jobs) + 1))" "${targets[@]}"
}

run_ctest() { # dir [ctest args...]
  local dir=$1
  shift
  QT_QPA_PLATFORM=offscreen ctest --test-dir "$dir" --output-on-failure --no-tests=error -j"$(jobs)" "$@"
}

# What the main job runs: the program, its drawing module (report pictures), the report
# program and the shape database.
MAIN_JOB_TARGETS=(qv7 qv7gui report_program shapedb_data)

cmd=${1:-}
case "$cmd" in
  example)
    install_packages
    phase configure configure "$ROOT/build"
    phase build build "$ROOT/build" "${MAIN_JOB_TARGETS[@]}"
    "$ROOT/examples/run_main_job.sh" "$ROOT/build"
    ;;
  test)
    install_packages
    phase configure configure "$ROOT/build" -DQV7_TEST_LINE_TABLES=OFF
    phase build build "$ROOT/build"
    phase tests run_ctest "$ROOT/build"
    # Sanitizer pass in its own build folder: every suite but the picture gallery (window
    # renders through Qt, no input of ours), the benchmarks and the checks that run none of our
    # compiled code.
    phase sanitizer-configure configure "$ROOT/build-asan" -DQV7_SANITIZE=ON -DQV7_BUILD_BENCH=OFF \
      -DQV7_BUILD_GALLERY=OFF -DQV7_TEST_LINE_TABLES=OFF -DCMAKE_BUILD_TYPE=Debug
    phase sanitizer-build build "$ROOT/build-asan"
    ASAN_OPTIONS=detect_leaks=1 LSAN_OPTIONS="suppressions=$ROOT/tests/lsan.supp:print_suppressions=0" \
      UBSAN_OPTIONS=print_stacktrace=1 phase sanitizer-tests run_ctest "$ROOT/build-asan"
    ;;
  build)
    install_packages
    configure "$ROOT/build"
    build "$ROOT/build"
    ;;
  *)
    echo "usage: $0 example|test|build" >&2
    exit 2
    ;;
esac
