#!/usr/bin/env bash
# Installs what is missing, builds the release preset and starts Kurvex with the given arguments.
set -euo pipefail
cd "$(dirname "$0")/.."
tools/install-deps.sh
cmake --preset release >/dev/null
cmake --build --preset release
if [[ -x build/release/src/app/kurvex ]]; then
  exec build/release/src/app/kurvex "$@"
fi
exec build/release/tools/kurvex-cli/kurvex-cli "${@:---help}"
