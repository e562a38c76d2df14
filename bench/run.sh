#!/usr/bin/env bash
# Whole-run figures of `zorv schedule` (intake to output file) on the synthetic bench plants
# (8 operations per order, 50 workstations, 20 workers). Usage:
#   bench/run.sh ZORV [ORDERS...]          (default orders: 500 2000 4000 8000)
# For each plant: one rule (WgListy, one thread) with its wall time, milliseconds per placed
# box, the share of reading, checking and intake in the run, and the peak memory; then, on
# plants up to TEN_RULES_MAX orders (default 2000), the ten priority rules one after the
# other (--threads 1) and on every core (the default), with the ratio of the two wall times
# and the peak memory of the run on every core. The last column compares the per-box cost
# with the first plant's. Times are wall-clock on whatever else the machine is doing: compare
# figures of one run.
set -euo pipefail
zorv=$(realpath "$1"); shift
here=$(cd "$(dirname "$0")" && pwd)
orders=("$@"); [ ${#orders[@]} -gt 0 ] || orders=(500 2000 4000 8000)
ten_max=${TEN_RULES_MAX:-2000}
command -v /usr/bin/time >/dev/null || { echo "bench/run.sh needs GNU time (apt-get install time)"; exit 1; }
work=$(mktemp -d); trap 'rm -rf "$work"' EXIT
cat >"$work/one.json" <<'JSON'
{"type":"uStrukturaAPS.TParametryHarmonogramu","id":1,"fields":{"WgListy":true,"WgListyOdKonca":false,"MinPriorytetu":false,"MaxPriorytetu":false,"EDD":false,"LDD":false,"LPT":false,"SPT":false,"RegGupty":false,"RegPalmera":false,"Losowe":false,"LiczbaIteracjiLos":0}}
JSON

# run NAME ARGS...: wall seconds and peak KB into $work/NAME.time, the timings line into NAME.err
run() {
  local name=$1; shift
  /usr/bin/time -f "%e %M" -o "$work/$name.time" "$zorv" schedule "$@" --timings -o "$work/$name.out" 2>"$work/$name.err" ||
    { cat "$work/$name.err" >&2; exit 1; }
}
boxes() {  # placed boxes of the first schedule: operations with at least one occupation
  python3 -c 'import json,sys
d=json.load(open(sys.argv[1]))
ops=d["fields"]["Harmonogramy"]["fields"]["Items"][0]["fields"]["Operacje"]["fields"]["Items"]
print(sum(1 for o in ops if o["fields"]["Zasoby"]["fields"]["Items"]))' "$1"
}

printf '%-7s %-7s | %-9s %-8s %-7s %-8s | %-9s %-9s %-6s %-8s | %s\n' \
  orders boxes "one rule" "ms/box" intake "peak MB" "ten x1" "ten all" ratio "peak MB" "ms/box vs first"
base=""
for n in "${orders[@]}"; do
  xz -dc "$here/data/plant_$n.json.xz" >"$work/in.json"
  run one "$work/in.json" --params "$work/one.json" --threads 1
  read -r t1 m1 <"$work/one.time"
  b=$(boxes "$work/one.out")
  intake=$(sed -n 's/.*read+check \([0-9.]*\)s intake \([0-9.]*\)s.* total \([0-9.]*\)s.*/\1 \2 \3/p' "$work/one.err" |
           awk '{ printf "%.0f%%", 100 * ($1 + $2) / $3 }')
  perbox=$(awk -v t="$t1" -v b="$b" 'BEGIN { printf "%.3f", 1000 * t / b }')
  [ -n "$base" ] || base=$perbox
  rel=$(awk -v p="$perbox" -v q="$base" 'BEGIN { printf "%.2fx", p / q }')
  ten1="-"; tenall="-"; ratio="-"; m2="-"
  if [ "$n" -le "$ten_max" ]; then
    run ten1 "$work/in.json" --threads 1
    run tenall "$work/in.json"
    read -r ten1 _ <"$work/ten1.time"
    read -r tenall mk <"$work/tenall.time"
    cmp -s "$work/ten1.out" "$work/tenall.out" || { echo "plant_$n: the output on every core differs from one thread" >&2; exit 1; }
    ratio=$(awk -v a="$tenall" -v s="$ten1" 'BEGIN { printf "%.2f", a / s }')
    m2=$((mk / 1024))
    ten1="${ten1}s"; tenall="${tenall}s"
  fi
  printf '%-7s %-7s | %-9s %-8s %-7s %-8s | %-9s %-9s %-6s %-8s | %s\n' \
    "$n" "$b" "${t1}s" "$perbox" "$intake" "$((m1 / 1024))" "$ten1" "$tenall" "$ratio" "$m2" "$rel"
done
