#!/usr/bin/env bash
# Sets up, builds and runs Kovra on Debian.
#   ./dev.sh run [kovra options]   build (release) and start the game in a window
#   ./dev.sh test                  build (debug) and run every test with ctest
#   ./dev.sh server                start a throw-away PostgreSQL and kovra-server on it; prints
#                                  the URL for --services-url and runs until interrupted
#   ./dev.sh asan                  build with AddressSanitizer + UBSan and run every test
#   ./dev.sh bench                 build (release) and run the benchmarks
#   ./dev.sh package               build the Debian package into build/package
#   ./dev.sh install-check         install into a temporary prefix and check what landed
#   ./dev.sh fuzz                  build the libFuzzer targets (clang) and run each a fixed number
#                                  of times (KOVRA_FUZZ_RUNS, default 30000) on its seeds, or
#                                  for at most KOVRA_FUZZ_SECONDS (default 120) if that ends first
#   ./dev.sh valgrind              run the headless end-to-end script under valgrind memcheck
#   ./dev.sh format-check          fail unless every tracked C++ file is as clang-format writes it
#   ./dev.sh web                   build the browser version into build/web/site (its wasm
#                                  libraries once, into KOVRA_WEB_CACHE, default
#                                  ~/.cache/kovra-web) and serve it on 127.0.0.1 (KOVRA_WEB_PORT)
#   ./dev.sh web-test              build the browser version and play it in headless Chromium
#                                  at three phone shapes, and online on kovra-server (on a
#                                  throw-away PostgreSQL); screenshots in build/web/test-output
#   ./dev.sh web-bench             the browser version's first load, first frame and CPU per
#                                  frame beside a trivial SDL2 page (KOVRA_WEB_BENCH_RUNS runs)
set -euo pipefail
cd "$(dirname "$0")"

PACKAGES=(
  build-essential cmake pkg-config
  libsdl2-dev libsdl2-ttf-dev libsdl2-mixer-dev libsdl2-image-dev
  nlohmann-json3-dev libfmt-dev libcurl4-openssl-dev libsqlite3-dev
  libgtest-dev libgmock-dev libbenchmark-dev libcpp-httplib-dev fonts-nanum libfreetype-dev python3
  libpq-dev libssl-dev postgresql-15
  # The browser page's cut-down font, which a test checks, is cut by fontTools.
  python3-fonttools
)

# What the fuzz targets and the memcheck run need besides.
FUZZ_PACKAGES=(clang libclang-rt-14-dev)
VALGRIND_PACKAGES=(valgrind)

# What the format check needs besides.
FORMAT_PACKAGES=(clang-format)

# What the browser version needs besides: emscripten and what builds its libraries
# from Debian's source packages; its test runs Debian's chromium through npm's
# puppeteer-core.
WEB_PACKAGES=(emscripten node-acorn dpkg-dev tcl nodejs)
WEB_TEST_PACKAGES=(chromium)
WEB_CACHE=${KOVRA_WEB_CACHE:-$HOME/.cache/kovra-web}

# What building and checking the Debian package needs besides.
PACKAGING_PACKAGES=(dpkg-dev file desktop-file-utils appstream man-db)

install_missing_packages() {
  local missing=()
  for package in "${PACKAGES[@]}" "$@"; do
    dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed" ||
      missing+=("$package")
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  if [ "$(id -u)" -eq 0 ]; then
    apt-get update -q
    DEBIAN_FRONTEND=noninteractive apt-get install -y -q "${missing[@]}"
  else
    echo "Kovra needs these Debian packages; install them with:" >&2
    echo "  sudo apt-get install ${missing[*]}" >&2
    exit 1
  fi
}

build() {
  local preset=$1
  cmake --preset "$preset" >/dev/null
  cmake --build --preset "$preset" -j "$(nproc)"
}

build_web() {
  install_missing_packages "${WEB_PACKAGES[@]}" "$@"
  web/build_libs.sh
  cmake --preset web >/dev/null
  cmake --build --preset web -j "$(nproc)"
}

# The browser version, and puppeteer-core to drive Debian's chromium with.
build_web_for_chromium() {
  # npm comes with Debian's nodejs as its own package, inside other builds of node.
  if command -v npm >/dev/null; then build_web "${WEB_TEST_PACKAGES[@]}"; else build_web "${WEB_TEST_PACKAGES[@]}" npm; fi
  # puppeteer-core only: it drives the system's chromium and downloads no browser.
  if [ ! -d "$WEB_CACHE/node/node_modules/puppeteer-core" ]; then
    npm install --no-audit --no-fund --prefix "$WEB_CACHE/node" puppeteer-core@22 >/dev/null
  fi
}

command=${1:-}
shift || true
case "$command" in
  run)
    install_missing_packages
    build release
    exec ./build/release/app/kovra "$@"
    ;;
  test)
    install_missing_packages
    build debug
    ctest --preset debug -j "$(nproc)"
    ;;
  server)
    install_missing_packages
    build debug >&2
    cluster=$PWD/build/debug/services-cluster
    # As root the cluster belongs to the postgres user, who must be able to reach its folder.
    if [ "$(id -u)" -eq 0 ] && ! runuser -u postgres -- test -x "$PWD/build/debug"; then
      cluster=$(mktemp -d /tmp/kovra-cluster-XXXXXX)
    fi
    conninfo=$(tools/pg_scratch.sh start "$cluster")
    config=$PWD/build/debug/kovra-server.json
    printf '{"listen_address": "127.0.0.1", "port": 0, "database": "%s"}\n' "$conninfo" >"$config"
    server_pid=
    stop_both() {
      [ -n "$server_pid" ] && kill -TERM "$server_pid" 2>/dev/null && wait "$server_pid" || true
      tools/pg_scratch.sh stop "$cluster"
    }
    trap stop_both EXIT
    trap 'exit 0' INT TERM
    # Its one line on standard output holds the URL; the request log goes to standard error.
    ./build/debug/server/kovra-server --config "$config" &
    server_pid=$!
    wait "$server_pid"
    ;;
  asan)
    install_missing_packages
    build asan
    ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 ctest --preset asan -j "$(nproc)"
    ;;
  bench)
    install_missing_packages
    build release
    for program in ./build/release/bench/kovra_*_bench; do "$program"; done
    ;;
  package)
    install_missing_packages "${PACKAGING_PACKAGES[@]}"
    build package
    (cd build/package && cpack -G DEB)
    ;;
  install-check)
    install_missing_packages "${PACKAGING_PACKAGES[@]}"
    .ci/install_check
    ;;
  fuzz)
    install_missing_packages "${FUZZ_PACKAGES[@]}"
    CXX=clang++ cmake -S fuzz -B build/fuzz -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
    cmake --build build/fuzz -j "$(nproc)"
    rm -rf build/fuzz/seeds
    ./build/fuzz/kovra_fuzz_seeds build/fuzz/seeds
    # Every fuzz/fuzz_NAME.cpp is the target fuzz_NAME.
    for source in fuzz/fuzz_*.cpp; do
      target=$(basename "$source" .cpp)
      mkdir -p "build/fuzz/corpus/$target"
      echo "$target: ${KOVRA_FUZZ_RUNS:-30000} runs or ${KOVRA_FUZZ_SECONDS:-120} s"
      # New inputs go to the first folder; the seeds and the regressions are read only.
      # A target whose every run opens files (the services database) ends on the time bound.
      if ! "./build/fuzz/$target" -runs="${KOVRA_FUZZ_RUNS:-30000}" \
        -max_total_time="${KOVRA_FUZZ_SECONDS:-120}" -artifact_prefix=build/fuzz/ \
        "build/fuzz/corpus/$target" "build/fuzz/seeds/$target" "fuzz/regressions/$target" \
        >"build/fuzz/$target.log" 2>&1; then
        tail -40 "build/fuzz/$target.log" >&2
        exit 1
      fi
    done
    ;;
  valgrind)
    install_missing_packages "${VALGRIND_PACKAGES[@]}"
    build debug
    scratch=$(mktemp -d)
    trap 'rm -rf "$scratch"' EXIT
    # The end-to-end script at a small screen size, so that its screenshots stay quick.
    (cd "$scratch" && valgrind -q --error-exitcode=1 --leak-check=full \
      --errors-for-leak-kinds=definite,indirect --show-leak-kinds=definite,indirect \
      "$OLDPWD/build/debug/app/kovra" --headless --seed 3 --size 360x640 --data-dir "$scratch/data" \
      --services-db "$scratch/services.db" --script "$OLDPWD/tests/scripts/play_a_game.txt" >/dev/null)
    echo "valgrind memcheck: no invalid access, no leak"
    ;;
  format-check)
    install_missing_packages "${FORMAT_PACKAGES[@]}"
    git ls-files -z '*.cpp' '*.h' | xargs -0 clang-format --dry-run --Werror
    echo "clang-format: every C++ file is formatted"
    ;;
  web)
    build_web
    exec python3 web/serve.py build/web/site "${KOVRA_WEB_PORT:-0}"
    ;;
  web-test)
    build_web_for_chromium
    rm -rf build/web/test-output
    # The online part plays on kovra-server over a throw-away PostgreSQL.
    install_missing_packages
    cmake --preset debug >/dev/null
    cmake --build --preset debug -j "$(nproc)" --target kovra-server
    cluster=$(mktemp -d /tmp/kovra-web-cluster-XXXXXX)
    trap 'tools/pg_scratch.sh destroy "$cluster"' EXIT
    KOVRA_DATABASE=$(tools/pg_scratch.sh start "$cluster") KOVRA_SERVER=build/debug/server/kovra-server \
      NODE_PATH="$WEB_CACHE/node/node_modules" node web/test/page_test.js build/web/site \
      build/web/test-output
    ;;
  web-bench)
    build_web_for_chromium
    cmake --build --preset web --target kovra_web_rect
    NODE_PATH="$WEB_CACHE/node/node_modules" node bench/web_page.js build/web/site \
      build/web/bench-site "${KOVRA_WEB_BENCH_RUNS:-7}"
    ;;
  *)
    echo "usage: ./dev.sh run [kovra options] | test | server | asan | bench | package | install-check | fuzz | valgrind | format-check | web | web-test | web-bench" >&2
    exit 2
    ;;
esac
