#!/usr/bin/env bash
# Writes every examples/NAME.kvx from examples/NAME.json with kurvex-cli build (release preset; run
# tools/run.sh or build it first). cli_tests checks that the committed files are what this makes.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
cli="${KURVEX_CLI:-$root/build/release/tools/kurvex-cli/kurvex-cli}"
for json in "$root"/examples/*.json; do
  "$cli" build "$json" "${json%.json}.kvx"
done
