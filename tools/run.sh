#!/usr/bin/env bash
# Installs what is missing, builds the release preset and starts Kurvex with the given arguments.
# Without arguments the window opens with a new document; the first argument may name a kurvex-cli
# subcommand instead: tools/run.sh eval --at 2 'x^2'.
# It runs from any folder and keeps it, so relative paths are the caller's; everything the build
# prints goes to standard error, so the program's standard output can be piped, even from one
# run.sh into another (the builds take turns).
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
{
  "$root/tools/install-deps.sh"
  mkdir -p "$root/build"
  (
    cd "$root"
    flock 9
    cmake --preset release >/dev/null
    cmake --build --preset release
  ) 9>"$root/build/.run.lock"
} >&2
case "${1:-}" in
  check | eval | info | build | trace) exec "$root/build/release/tools/kurvex-cli/kurvex-cli" "$@" ;;
  *) exec "$root/build/release/src/app/kurvex" "$@" ;;
esac
