#!/usr/bin/env bash
# Installs what is missing, builds the release preset and starts Kurvex with the given arguments.
# Without arguments the window opens with a new document; the first argument may name a kurvex-cli
# subcommand instead: tools/run.sh eval --at 2 'x^2'.
set -euo pipefail
cd "$(dirname "$0")/.."
tools/install-deps.sh
cmake --preset release >/dev/null
cmake --build --preset release
case "${1:-}" in
  check | eval | info | build | trace) exec build/release/tools/kurvex-cli/kurvex-cli "$@" ;;
  *) exec build/release/src/app/kurvex "$@" ;;
esac
