#!/usr/bin/env bash
# Whole-process comparison, side by side in one run: kurvex --export of a 1,000,000-sample graph of
# sin(x)*cos(x)+x^2 (default pen) to an 800x600 PNG, smoothed (the default) and --aliased, against gnuplot plotting the same function with
# 1,000,000 samples to pngcairo; then the peak memory of exporting a 10,000,000-sample graph against
# an empty document. Needs a release build and tools/install-deps.sh --bench (gnuplot-nox, hyperfine).
#   bench/whole-process.sh [BUILD_DIR]      (default build/release)
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build/release}
kurvex=$build/src/app/kurvex
cli=$build/tools/kurvex-cli/kurvex-cli
for tool in "$kurvex" "$cli"; do
  [[ -x $tool ]] || { echo "whole-process: $tool is missing; build the release preset first" >&2; exit 1; }
done
command -v gnuplot >/dev/null || { echo "whole-process: gnuplot is missing (tools/install-deps.sh --bench)" >&2; exit 1; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export QT_QPA_PLATFORM=offscreen

# -3 to 3 by 6e-6 and by 6e-7: a million and ten million samples.
graph() { printf '{"graphs": [{"expr": "sin(x)*cos(x)+x^2", "start": -3, "end": 3, "step": %s}]}' "$1"; }
graph 0.000006 | "$cli" build - "$work/million.kvx"
graph 0.0000006 | "$cli" build - "$work/ten-million.kvx"
echo '{}' | "$cli" build - "$work/empty.kvx"
cat >"$work/plot.gp" <<GP
set terminal pngcairo size 800,600
set output '$work/gnuplot.png'
set samples 1000000
plot [-3:3] sin(x)*cos(x)+x**2
GP

# The export smooths its lines by default, as the window does; --aliased is the exact aliased picture.
kurvex_million=("$kurvex" --export "$work/kurvex.png" "$work/million.kvx")
kurvex_aliased=("$kurvex" --export "$work/kurvex-aliased.png" --aliased "$work/million.kvx")
gnuplot_million=(gnuplot "$work/plot.gp")

# Peak resident memory in KiB, the largest of three runs.
peak_kib() {
  local peak=0 kib
  for _ in 1 2 3; do
    kib=$(/usr/bin/time -f '%M' "$@" 2>&1 >/dev/null | tail -n 1)
    ((kib > peak)) && peak=$kib
  done
  echo "$peak"
}

echo "== time (hyperfine, 10 runs each, one run) =="
if command -v hyperfine >/dev/null; then
  hyperfine --warmup 2 --runs 10 --export-json "$work/times.json" \
    -n kurvex "${kurvex_million[*]}" -n kurvex-aliased "${kurvex_aliased[*]}" -n gnuplot "${gnuplot_million[*]}"
  python3 - "$work/times.json" <<'PY'
import json, sys
r = {x["command"]: x for x in json.load(open(sys.argv[1]))["results"]}
k, a, g = r["kurvex"]["median"], r["kurvex-aliased"]["median"], r["gnuplot"]["median"]
print(f"median: kurvex (smoothed) {k*1000:.0f} ms, kurvex --aliased {a*1000:.0f} ms, gnuplot {g*1000:.0f} ms; "
      f"gnuplot/kurvex = {g/k:.1f}x smoothed, {g/a:.1f}x aliased")
PY
fi

echo "== peak memory (largest of 3 runs) =="
k=$(peak_kib "${kurvex_million[@]}")
g=$(peak_kib "${gnuplot_million[@]}")
echo "1M samples: kurvex $((k / 1024)) MiB, gnuplot $((g / 1024)) MiB, gnuplot/kurvex = $(python3 -c "print(f'{$g/$k:.1f}')")x"
e=$(peak_kib "$kurvex" --export "$work/empty.png" "$work/empty.kvx")
t=$(peak_kib "$kurvex" --export "$work/ten.png" "$work/ten-million.kvx")
echo "kurvex export, empty document: $e KiB; 10M samples: $t KiB; difference $((t - e)) KiB"
