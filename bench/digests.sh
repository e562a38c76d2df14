#!/usr/bin/env bash
# Digests of whole CLI runs on the synthetic bench plants: for each plant the output document
# of `zorv schedule` (the ten priority rules) is hashed, so that two builds of the engine can
# be compared for identical schedules. Usage: bench/digests.sh ZORV [ORDERS...]
# (default orders: 500 2000 4000). Prints one line per plant: orders, sha256, seconds.
set -euo pipefail
zorv=$(realpath "$1"); shift
here=$(cd "$(dirname "$0")" && pwd)
orders=("$@"); [ ${#orders[@]} -gt 0 ] || orders=(500 2000 4000)
work=$(mktemp -d); trap 'rm -rf "$work"' EXIT
for n in "${orders[@]}"; do
  xz -dc "$here/data/plant_$n.json.xz" >"$work/in.json"
  t0=$(date +%s.%N)
  "$zorv" schedule "$work/in.json" -o "$work/out.json"
  t1=$(date +%s.%N)
  printf '%s %s %.1f\n' "$n" "$(sha256sum <"$work/out.json" | cut -c1-16)" "$(echo "$t1 - $t0" | bc)"
done
