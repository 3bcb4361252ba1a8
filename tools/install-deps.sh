#!/usr/bin/env bash
# Installs the Debian packages that building and testing Kurvex needs, and only those that are missing.
# apt-get update runs only when something must be installed. Safe to run again and again.
#   tools/install-deps.sh           build, run and test
#   tools/install-deps.sh --bench   also what the benchmarks compare against
#   tools/install-deps.sh --package also lintian, which tools/package.sh runs on the package
set -euo pipefail

packages=(
  g++ cmake ninja-build pkg-config
  libgtest-dev libgmock-dev libbenchmark-dev
  qt6-base-dev qt6-svg-dev libgl-dev
  nlohmann-json3-dev libmuparser-dev
  clang libclang-rt-14-dev
  fonts-dejavu-core locales
  poppler-utils
  qt6-translations-l10n
  dpkg-dev desktop-file-utils appstream  # package_tests: cpack's dependency list, the validators
)
for option in "$@"; do
  case "$option" in
    --bench) packages+=(gnuplot-nox hyperfine) ;;
    --package) packages+=(lintian) ;;
    *) echo "install-deps: unknown option $option" >&2; exit 2 ;;
  esac
done

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done

if ((${#missing[@]} == 0)); then
  exit 0
fi

echo "install-deps: installing ${missing[*]}" >&2
if [[ $(id -u) -eq 0 ]]; then
  sudo=()
else
  sudo=(sudo)
fi
"${sudo[@]}" apt-get update -qq
DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
