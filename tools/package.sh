#!/usr/bin/env bash
# Builds the Debian package kurvex_VERSION_amd64.deb, checks it, and writes it to the current folder
# (or to --output DIR); the package's path is the one line on standard output.
#   tools/package.sh                     a release build of its own from scratch (build/package)
#   tools/package.sh --build-dir DIR     packages the build tree DIR as it is (no build)
#   tools/package.sh --output DIR        writes the package to DIR
# Installs what is missing first (tools/install-deps.sh --package).
#
# The package is made by CPack's DEB generator from the project's install() rules
# (cmake/KurvexPackage.cmake says why CPack), with the dependencies dpkg-shlibdeps computes and
# the version of project() in CMakeLists.txt, the one kurvex --version prints. The build of its own
# uses Debian's build flags (dpkg-buildflags, hardening included) and builds neither tests nor
# benchmarks. Then lintian (no errors allowed), desktop-file-validate and appstreamcli check it.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
output="$(pwd)"
build=""
while (($# > 0)); do
  case "$1" in
    --build-dir) build="$(cd "$2" && pwd)"; shift 2 ;;
    --output) mkdir -p "$2"; output="$(cd "$2" && pwd)"; shift 2 ;;
    *) echo "package: unknown argument $1 (see the head of tools/package.sh)" >&2; exit 2 ;;
  esac
done

{
  "$root/tools/install-deps.sh" --package
  if [[ -z "$build" ]]; then
    build="$root/build/package"
    cd "$root"
    export DEB_BUILD_MAINT_OPTIONS=hardening=+all
    CPPFLAGS="$(dpkg-buildflags --get CPPFLAGS)"
    CXXFLAGS="$(dpkg-buildflags --get CXXFLAGS) $CPPFLAGS"
    LDFLAGS="$(dpkg-buildflags --get LDFLAGS)"
    export CXXFLAGS LDFLAGS
    cmake --fresh -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DKURVEX_WERROR=ON \
      -DKURVEX_BUILD_TESTS=OFF -DKURVEX_BUILD_BENCH=OFF >/dev/null
    cmake --build "$build" -j "$(nproc)"
  fi

  work="$(mktemp -d)"
  trap 'rm -rf "$work"' EXIT
  cpack --config "$build/CPackConfig.cmake" -B "$work"
  package="$(echo "$work"/kurvex_*_amd64.deb)"
  [[ -f "$package" ]] || { echo "package: cpack made no kurvex_*_amd64.deb" >&2; exit 1; }

  unpacked="$work/unpacked"
  dpkg-deb -x "$package" "$unpacked"
  desktop-file-validate "$unpacked/usr/share/applications/kurvex.desktop"
  appstreamcli validate --no-net "$unpacked"/usr/share/metainfo/*.metainfo.xml
  # lintian's exit code counts errors only; its warnings and remarks are shown.
  lintian --display-info --pedantic --fail-on error "$package" ||
    { echo "package: lintian found errors in $(basename "$package")" >&2; exit 1; }

  mv "$package" "$output/"
} >&2
echo "$output/$(basename "$package")"
