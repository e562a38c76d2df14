#!/usr/bin/env bash
# Tests of the command-line tool: `bash tests/cli_test.sh path/to/zorv`.
# Runs the built binary on small documents it writes itself and checks exit codes,
# messages and output. Ends with the line "N passed, N failed".
set -u

ZORV=${1:?usage: cli_test.sh path/to/zorv}
ZORV=$(cd "$(dirname "$ZORV")" && pwd)/$(basename "$ZORV")
WORK=$(mktemp -d)
trap 'rm -rf "$WORK"' EXIT
cd "$WORK" || exit 1

passed=0
failed=0
ok() { passed=$((passed + 1)); }
bad() { failed=$((failed + 1)); echo "FAIL: $*" >&2; }

# run ARGS... : runs zorv, keeps stdout in out.txt, stderr in err.txt, exit code in $rc.
run() {
    "$ZORV" "$@" >out.txt 2>err.txt
    rc=$?
}

# expect_error CODE FILE-OR-TEXT ARGS... : exit code CODE, exactly one line on stderr that
# contains the given text, nothing on stdout.
expect_error() {
    local code=$1 text=$2
    shift 2
    run "$@"
    local what="zorv $*"
    [ "$rc" -eq "$code" ] && ok || bad "$what: exit code $rc, expected $code"
    [ "$(wc -l <err.txt)" -eq 1 ] && ok || bad "$what: stderr is not one line: $(cat err.txt)"
    grep -qF -- "$text" err.txt && ok || bad "$what: stderr does not mention '$text': $(cat err.txt)"
    [ ! -s out.txt ] && ok || bad "$what: wrote to stdout"
}

is_json() { python3 -c 'import json, sys; json.load(open(sys.argv[1], encoding="utf-8"))' "$1" 2>/dev/null; }

# ---------------------------------------------------------------- documents

cat >input.json <<'EOF'
{"type":"uStrukturaAPS.TDaneWejsciowe","id":1,"fields":{"DataStop":600,"ZleceniaDoPlan":{"type":"JSONSerializer.TSTObjectList","id":2,"fields":{"OwnsObject":true,"Items":[{"type":"uStrukturaAPS.TZlecenie","id":3,"fields":{"Id":10,"Strategia":"Forward","DataStopMax":480,"Priorytet":1,"OperacjeDoPlanowania":{"type":"JSONSerializer.TSTObjectList","id":4,"fields":{"OwnsObject":true,"Items":[{"type":"uStrukturaAPS.TOperacja","id":5,"fields":{"Id":101,"DataStartMin":0,"DataStartMax":420,"DataStopMax":480,"Podzielnosc":false,"GrupyZasobow":{"type":"JSONSerializer.TSTObjectList","id":6,"fields":{"OwnsObject":true,"Items":[{"type":"uStrukturaAPS.TGrupa","id":7,"fields":{"Id":1,"Min":1,"Max":1,"Zamienne":false,"WydajnoscAuto":false,"Zasoby":{"type":"JSONSerializer.TSTObjectList","id":8,"fields":{"OwnsObject":true,"Items":[{"type":"uStrukturaAPS.TZasob","id":9,"fields":{"Id":5,"Czas":60,"CzasTpz":10,"BuforPrzed":0,"BuforPo":0}}]}}}}]}},"Krytyczna":false,"PunktKontrolny":0,"Id_GrupaWiodaca":0}}]}}}}]}},"OperacjeZaplanowane":{"type":"JSONSerializer.TSTObjectList","id":10,"fields":{"OwnsObject":true,"Items":[]}},"Relacje":{"type":"JSONSerializer.TSTObjectList","id":11,"fields":{"OwnsObject":true,"Items":[]}},"Kalendarz":{"type":"JSONSerializer.TSTObjectList","id":12,"fields":{"OwnsObject":true,"Items":[{"type":"uStrukturaAPS.TZasobKal","id":13,"fields":{"Id":5,"Pojemnosc":1,"ZasobCzasyWolne":{"type":"JSONSerializer.TSTObjectList","id":14,"fields":{"OwnsObject":true,"Items":[{"type":"uStrukturaAPS.TZasobCzasWolny","id":15,"fields":{"Wydajnosc":100,"CzasOd":0,"CzasDo":600}}]}}}}]}}}}
EOF
cat >params.json <<'EOF'
{"type":"uStrukturaAPS.TParametryHarmonogramu","id":1,"fields":{"WgListy":true,"WgListyOdKonca":false,"MinPriorytetu":false,"MaxPriorytetu":false,"EDD":true,"LDD":false,"LPT":false,"SPT":false,"RegGupty":false,"RegPalmera":false,"Losowe":false,"LiczbaIteracjiLos":0}}
EOF
cat >criteria.json <<'EOF'
{"type":"uStrukturaAPS.TKryteriaOcen","id":1,"fields":{"Cmax":1,"Csr":0.5,"Fmax":0,"Fsr":1,"Lmax":0,"Lsr":0,"Tmax":0,"Tsr":1,"Emax":0,"Esr":0,"U":1}}
EOF
# The order of members does not matter, and lists may be left out.
cat >minimal.json <<'EOF'
{"fields":{"DataStop":0},"id":"a","type":"uStrukturaAPS.TDaneWejsciowe"}
EOF

# ---------------------------------------------------------------- version and help

run --version
[ "$rc" -eq 0 ] && grep -qE '^zorv [0-9]+\.[0-9]+\.[0-9]+$' out.txt && ok || bad "--version: $(cat out.txt err.txt)"

run --help
[ "$rc" -eq 0 ] && grep -q schedule out.txt && ok || bad "--help does not list schedule"

run
[ "$rc" -eq 0 ] && grep -q schedule out.txt && ok || bad "no arguments: help expected"

run schedule --help
[ "$rc" -eq 0 ] && ok || bad "schedule --help: exit code $rc"
for word in INPUT --params --criteria --minutes --output WgListy WgListyOdKonca MinPriorytetu MaxPriorytetu \
    EDD LDD LPT SPT RegGupty RegPalmera Losowe; do
    grep -qF -- "$word" out.txt && ok || bad "schedule --help does not mention $word"
done

# ---------------------------------------------------------------- usage errors: exit code 2

expect_error 2 "INPUT" schedule
expect_error 2 "--bogus" schedule input.json --bogus
expect_error 2 "--minutes" schedule input.json --minutes abc
expect_error 2 "--minutes" schedule input.json --minutes 99999999999
expect_error 2 "--params" schedule input.json --params
expect_error 2 "extra.json" schedule input.json extra.json
expect_error 2 "nonsense" nonsense

# ---------------------------------------------------------------- files and documents: exit code 1

expect_error 1 "missing.json" schedule missing.json
expect_error 1 "missing-params.json" schedule input.json --params missing-params.json
expect_error 1 "missing-criteria.json" schedule input.json --criteria missing-criteria.json
mkdir folder.json
expect_error 1 "folder.json" schedule folder.json
printf '' >empty.json
expect_error 1 "empty.json" schedule empty.json
printf '{"type":"uStrukturaAPS.TDaneWejsciowe",' >cut.json
expect_error 1 "cut.json" schedule cut.json
grep -q "byte 39" err.txt && ok || bad "cut.json: the message does not give the byte position 39: $(cat err.txt)"
printf '{"type":"uStrukturaAPS.TDaneWejsciowe","id":1,"fields":{}} trailing' >trailing.json
expect_error 1 "trailing.json" schedule trailing.json
grep -q "byte" err.txt && ok || bad "trailing.json: no byte position: $(cat err.txt)"
printf '@ not json at all\n' >text.json
expect_error 1 "text.json" schedule text.json
grep -q "byte 0" err.txt && ok || bad "text.json: the message does not give byte 0: $(cat err.txt)"

# Documents of the wrong type, in each of the three places.
expect_error 1 "params.json" schedule params.json
expect_error 1 "criteria.json" schedule input.json --params criteria.json
expect_error 1 "input.json" schedule input.json --criteria input.json
grep -q "TKryteriaOcen" err.txt && ok || bad "wrong type: the expected type is not named: $(cat err.txt)"

# An unknown field, an unknown type and values that do not fit.
sed 's/"Czas":60/"Czasy":60/' input.json >unknown-field.json
expect_error 1 "unknown-field.json" schedule unknown-field.json
grep -q "Czasy" err.txt && ok || bad "unknown field not named: $(cat err.txt)"
sed 's/uStrukturaAPS.TZasob"/uStrukturaAPS.TZasobX"/' input.json >unknown-type.json
expect_error 1 "unknown-type.json" schedule unknown-type.json
sed 's/"Czas":60/"Czas":"60"/' input.json >text-value.json
expect_error 1 "text-value.json" schedule text-value.json
sed 's/"Czas":60/"Czas":2147483648/' input.json >big-value.json
expect_error 1 "big-value.json" schedule big-value.json
sed 's/"Czas":60/"Czas":1.5/' input.json >fraction.json
expect_error 1 "fraction.json" schedule fraction.json
sed 's/"EDD":true/"EDD":1/' params.json >bool-value.json
expect_error 1 "bool-value.json" schedule input.json --params bool-value.json
sed 's/"Tsr":1/"Tsr":"x"/' criteria.json >criteria-value.json
expect_error 1 "criteria-value.json" schedule input.json --criteria criteria-value.json

# A problem found before the library is called leaves an existing output file alone.
printf 'previous' >kept.json
expect_error 1 "unknown-field.json" schedule unknown-field.json -o kept.json
[ "$(cat kept.json)" = "previous" ] && ok || bad "the output file was touched although the input was rejected"

# An output file that cannot be written.
expect_error 1 "no-such-folder/out.json" schedule input.json -o no-such-folder/out.json
expect_error 1 "folder.json" schedule input.json -o folder.json

# ---------------------------------------------------------------- runs

run schedule input.json
[ "$rc" -eq 0 ] && ok || bad "schedule input.json: exit code $rc: $(cat err.txt)"
[ ! -s err.txt ] && ok || bad "schedule input.json: wrote to stderr: $(cat err.txt)"
is_json out.txt && ok || bad "schedule input.json: stdout is not one JSON document: $(head -c 300 out.txt)"
cp out.txt stdout.json

run schedule input.json --params params.json --criteria criteria.json --minutes 5 -o result.json
[ "$rc" -eq 0 ] && ok || bad "schedule with every option: exit code $rc: $(cat err.txt)"
[ ! -s out.txt ] && [ ! -s err.txt ] && ok || bad "schedule -o: wrote to stdout or stderr"
is_json result.json && ok || bad "result.json is not a JSON document"
# The file holds the document byte for byte; stdout adds one newline.
[ "$(tail -c 1 result.json | od -An -c | tr -d ' ')" != '\n' ] && ok || bad "result.json ends with a newline"

run schedule minimal.json --minutes -3 --output minimal-out.json
[ "$rc" -eq 0 ] && is_json minimal-out.json && ok || bad "minimal input: exit code $rc: $(cat err.txt)"

# Without --params the ten priority rules are selected: the same as passing them.
cat >ten-rules.json <<'EOF'
{"type":"uStrukturaAPS.TParametryHarmonogramu","id":1,"fields":{"WgListy":true,"WgListyOdKonca":true,"MinPriorytetu":true,"MaxPriorytetu":true,"EDD":true,"LDD":true,"LPT":true,"SPT":true,"RegGupty":true,"RegPalmera":true,"Losowe":false,"LiczbaIteracjiLos":0}}
EOF
run schedule input.json --params ten-rules.json -o ten.json
[ "$rc" -eq 0 ] && ok || bad "ten rules: exit code $rc"
python3 - stdout.json ten.json <<'EOF' && ok || bad "without --params the schedules differ from the ten priority rules"
import json, sys
def names(path):
    d = json.load(open(path, encoding="utf-8"))
    try:
        return [h["fields"]["Nazwa"] for h in d["fields"]["Harmonogramy"]["fields"]["Items"]]
    except (KeyError, TypeError):
        return None
sys.exit(0 if names(sys.argv[1]) == names(sys.argv[2]) else 1)
EOF

# The rules on one thread and on four at once write the same document byte for byte;
# --timings adds one line on stderr; a negative thread count is refused.
run schedule input.json --params ten-rules.json --threads 1 -o ten-1.json
[ "$rc" -eq 0 ] && ok || bad "--threads 1: exit code $rc"
run schedule input.json --params ten-rules.json --threads 4 --timings -o ten-4.json
[ "$rc" -eq 0 ] && cmp -s ten-1.json ten-4.json && ok || bad "--threads 4 writes another document than --threads 1"
[ "$(wc -l <err.txt)" -eq 1 ] && grep -q "^zorv: timings: read+check .* total " err.txt && ok ||
  bad "--timings: stderr is not one timings line: $(cat err.txt)"
expect_error 2 "--threads" schedule input.json --threads -1

# Algorithms by name: the pseudo-random one with a seed writes the same document on one
# thread and on four, and the summary marks one best score; unknown names, the two forms of
# the random algorithm together and a time limit that is not a duration are refused.
run schedule input.json --algorithms List,Random --iterations 4 --seed 9 --threads 1 -o seeded-1.json
[ "$rc" -eq 0 ] && ok || bad "--algorithms List,Random: exit code $rc: $(cat err.txt)"
run schedule input.json --algorithms List,Random --iterations 4 --seed 9 --threads 4 --summary -o seeded-4.json
[ "$rc" -eq 0 ] && cmp -s seeded-1.json seeded-4.json && ok || bad "--seed: another document on four threads"
grep -qE '^ *2 +Random ' out.txt && [ "$(grep -c ' \*  ' out.txt)" -eq 1 ] && ok || bad "--summary: the best score: $(cat out.txt)"
expect_error 2 'unknown algorithm "Foo"' schedule input.json --algorithms List,Foo
expect_error 2 "RandomOP" schedule input.json --algorithms Random,RandomOP
expect_error 2 "--time-limit" schedule input.json --time-limit 10x
run schedule input.json --time-limit 500ms -o limited.json
[ "$rc" -eq 0 ] && is_json limited.json && ok || bad "--time-limit 500ms: exit code $rc: $(cat err.txt)"

# Paths with Polish letters.
cp input.json "wejście.json"
run schedule "wejście.json" -o "wyjście.json"
[ "$rc" -eq 0 ] && is_json "wyjście.json" && ok || bad "Polish path: exit code $rc: $(cat err.txt)"
sed 's/"Czas":60/"Czaś":60/' input.json >"błąd.json"
expect_error 1 "błąd.json" schedule "błąd.json"
grep -q "Czaś" err.txt && ok || bad "unknown Polish field not named: $(cat err.txt)"

# ---------------------------------------------------------------- zorv check

# Hand-made output documents for input.json: operation 101 on resource 5 with its setup,
# once inside the working time [0, 600) and once running past its end.
output_doc() {  # output_doc START POPRAWNOSC
    local a=$1 b=$(($1 + 10)) c=$(($1 + 70))
    printf '%s' '{"type":"uStrukturaAPS.TDaneWyjsciowe","id":1,"fields":{"Harmonogramy":{"type":"JSONSerializer.TSTObjectList","id":2,"fields":{"OwnsObject":true,"Items":[{"type":"uStrukturaAPS.THarmonogram","id":3,"fields":{"Nazwa":"Reguła","Operacje":{"type":"JSONSerializer.TSTObjectList","id":4,"fields":{"OwnsObject":true,"Items":[{"type":"uStrukturaAPS.TOperacjaWy","id":5,"fields":{"Id":101,"Zasoby":{"type":"JSONSerializer.TSTObjectList","id":6,"fields":{"OwnsObject":true,"Items":['
    printf '{"type":"uStrukturaAPS.TZasobWy","id":7,"fields":{"Id":5,"IdGrupy":1,"DataStart":%d,"DataStop":%d,"TjZuzyty":0,"TpzZuzyty":10,"Poprawnosc":true,"Uwagi":""}},' "$a" "$b"
    printf '{"type":"uStrukturaAPS.TZasobWy","id":8,"fields":{"Id":5,"IdGrupy":1,"DataStart":%d,"DataStop":%d,"TjZuzyty":60,"TpzZuzyty":0,"Poprawnosc":true,"Uwagi":""}}' "$b" "$c"
    printf ']}},"Poprawnosc":true,"Uwagi":""}}]}},"Poprawnosc":%s,"Czesciowy":false,"Uwagi":"","Wskazniki":{"type":"uStrukturaAPS.TWskazniki","id":9,"fields":{"Cmax":%d,"Csr":0,"Fmax":0,"Fsr":0,"Fsum":0,"Lmax":0,"Lsr":0,"Tmax":0,"Tsr":0,"Tsum":0,"Emax":0,"Esr":0,"U":0}}}}]}}}}' "$2" "$c"
}
output_doc 0 true >feasible.json
output_doc 570 false >late.json

run check input.json feasible.json
[ "$rc" -eq 0 ] && ok || bad "check feasible.json: exit code $rc: $(cat out.txt err.txt)"
grep -q '^1 "Reguła": feasible$' out.txt && grep -q '^1 schedule, no violation$' out.txt && ok ||
    bad "check feasible.json: unexpected report: $(cat out.txt)"
[ ! -s err.txt ] && ok || bad "check feasible.json: wrote to stderr: $(cat err.txt)"

run check input.json late.json
[ "$rc" -eq 1 ] && ok || bad "check late.json: exit code $rc, expected 1"
grep -q '^1 "Reguła": 1 violation$' out.txt &&
    grep -qF '  calendar: operation 101 on resource 5 occupies [580, 640), which overlaps the non-working time [600, 2147483647) of the resource' out.txt &&
    grep -q '^1 schedule, 1 violation in 1$' out.txt && ok || bad "check late.json: unexpected report: $(cat out.txt)"
[ ! -s err.txt ] && ok || bad "check late.json: wrote to stderr: $(cat err.txt)"

# The schedules of the library pass the check (they hold no operation the input lacks).
run check input.json result.json
[ "$rc" -eq 0 ] && ok || bad "check result.json: exit code $rc: $(cat out.txt err.txt)"

expect_error 2 "OUTPUT" check input.json
expect_error 2 "INPUT" check
expect_error 2 "third.json" check input.json feasible.json third.json
expect_error 1 "missing.json" check missing.json feasible.json
expect_error 1 "missing.json" check input.json missing.json
expect_error 1 "cut.json" check input.json cut.json
expect_error 1 "feasible.json" check feasible.json feasible.json
grep -q "TDaneWejsciowe" err.txt && ok || bad "check with two outputs: the expected type is not named: $(cat err.txt)"
expect_error 1 "input.json" check input.json input.json
grep -q "TDaneWyjsciowe" err.txt && ok || bad "check with two inputs: the expected type is not named: $(cat err.txt)"

# ---------------------------------------------------------------- zorv schedule --summary

run schedule input.json --params params.json --summary
[ "$rc" -eq 0 ] && ok || bad "--summary: exit code $rc: $(cat err.txt)"
[ ! -s err.txt ] && ok || bad "--summary: wrote to stderr (not a terminal): $(cat err.txt)"
# A header, one row per schedule (two rules selected) and the line naming the best one;
# the document not printed.
[ "$(wc -l <out.txt)" -eq 4 ] && ok || bad "--summary: expected 4 lines: $(cat out.txt)"
tail -1 out.txt | grep -qE '^best: #[12] (List|EDD) \(score [0-9.]+, Cmax [0-9]+\)$' && ok ||
    bad "--summary: best line: $(tail -1 out.txt)"
head -1 out.txt | grep -qE '^ *# +schedule +score +Cmax +Tsum +U +notes +correct +partial$' && ok ||
    bad "--summary: header: $(head -1 out.txt)"
grep -qE '^ *1 +List ' out.txt && grep -qE '^ *2 +EDD ' out.txt && ok || bad "--summary: rows: $(cat out.txt)"
# The columns line up: every row is as wide as the header, or narrower only by trailing blanks.
awk 'NR == 1 { w = index($0, "Cmax") + 3 } NR > 1 && !/^best:/ && substr($0, w, 1) == " " { exit 1 }' out.txt && ok ||
    bad "--summary: Cmax column not right-aligned: $(cat out.txt)"

run schedule input.json --params params.json --summary -o summary-out.json
[ "$rc" -eq 0 ] && is_json summary-out.json && [ "$(wc -l <out.txt)" -eq 4 ] && ok ||
    bad "--summary -o: exit code $rc: $(cat out.txt err.txt)"

# A rejected input gives the placeholder schedule, whose notes are the parts of the cycle
# report (the heading, the set number and one line per relation of the cycle) and the
# check of planned times: the heading of the list of operations not planned and the list.
rel='{"type":"uStrukturaAPS.TRelacja","id":%d,"fields":{"OperacjaNad":%d,"OperacjaPod":%d,"Procent":100,"Opoznienie":0,"Typ":0}}'
cycle="$(printf "$rel,$rel" 90 102 101 91 101 102)"
sed "s/\"id\":11,\"fields\":{\"OwnsObject\":true,\"Items\":\[\]}/\"id\":11,\"fields\":{\"OwnsObject\":true,\"Items\":[$cycle]}/" input.json >cycle.json
run schedule cycle.json --summary
[ "$rc" -eq 3 ] && ok || bad "--summary of a rejected input: exit code $rc, expected 3: $(cat err.txt)"
grep -qE '^ *1 +nie wygenerowany +- +- +- +- +6 +no +no$' out.txt && ok || bad "--summary of a rejected input: $(cat out.txt)"

# ---------------------------------------------------------------- no schedule: exit code 3

# The output document is still written, and one line on stderr says why nothing was built.
run schedule cycle.json -o cycle-out.json
[ "$rc" -eq 3 ] && ok || bad "rejected input: exit code $rc, expected 3"
is_json cycle-out.json && ok || bad "rejected input: no output document written"
[ "$(grep -c '^zorv: no schedule was generated: ' err.txt)" -eq 1 ] &&
    grep -qF "zorv: no schedule was generated: Harmonogram nie został utworzony" err.txt &&
    grep -qF "Zbiór relacji nr 1" err.txt && ok || bad "rejected input: stderr: $(cat err.txt)"
# zorv check lists the placeholder as not generated, with its notes, and exits 3 as well.
run check cycle.json cycle-out.json
[ "$rc" -eq 3 ] && ok || bad "check of a placeholder: exit code $rc, expected 3: $(cat out.txt err.txt)"
grep -qF '1 "nie wygenerowany": not generated: Harmonogram nie został utworzony' out.txt &&
    grep -qx 'no schedule was generated' out.txt && ok || bad "check of a placeholder: $(cat out.txt)"

# ---------------------------------------------------------------- meaning of the input: warnings, --strict

# warns FILE TEXT: zorv schedule FILE succeeds with exactly one warning line naming the file
# and holding TEXT, and its schedules pass zorv check.
warns() {
    local file=$1 text=$2
    run schedule "$file" -o "$file.out"
    [ "$rc" -eq 0 ] && ok || bad "$file: exit code $rc: $(cat err.txt)"
    [ "$(wc -l <err.txt)" -eq 1 ] && grep -qF -- "zorv: $file: warning: $text" err.txt && ok ||
        bad "$file: expected the warning '$text': $(cat err.txt)"
    run check "$file" "$file.out"
    [ "$rc" -eq 0 ] && ok || bad "$file: the schedules do not pass zorv check: $(cat out.txt err.txt)"
}
sed 's/"Strategia":"Forward"/"Strategia":"backward"/' input.json >lower-case.json
warns lower-case.json 'order 10 has Strategia "backward", neither "Forward" nor "Backward": the order is not planned; did you mean "Backward"?'
sed 's/"Wydajnosc":100/"Wydajnosc":0/' input.json >no-efficiency.json
warns no-efficiency.json 'calendar of resource 5: the period [0, 600) has efficiency 0, so it does no work'
sed 's/"Wydajnosc":100/"Wydajnosc":-20/' input.json >negative-efficiency.json
warns negative-efficiency.json 'calendar of resource 5: the period [0, 600) has efficiency -20'
sed 's/"Pojemnosc":1/"Pojemnosc":0/' input.json >no-capacity.json
warns no-capacity.json 'calendar of resource 5: Pojemnosc 0 counts as 1'
sed 's/"CzasOd":0,"CzasDo":600/"CzasOd":600,"CzasDo":0/' input.json >backwards-period.json
warns backwards-period.json 'calendar of resource 5: the period [600, 0) ends before it starts, so it is left out'
sed 's/"DataStop":600,//' input.json >no-datastop.json
warns no-datastop.json 'the document has no DataStop: read as 0'
sed 's/"Id":101,//' input.json >no-operation-id.json
warns no-operation-id.json 'the 1st operation of order 10 has no Id: read as 0'
sed 's/"Id":5,"Pojemnosc"/"Id":6,"Pojemnosc"/' input.json >no-calendar.json
warns no-calendar.json 'operation 101, group 1, resource 5: the resource has no calendar record, so it is never available'
unknown="$(printf "$rel" 90 999 101)"
sed "s/\"id\":11,\"fields\":{\"OwnsObject\":true,\"Items\":\[\]}/\"id\":11,\"fields\":{\"OwnsObject\":true,\"Items\":[$unknown]}/" input.json >unknown-relation.json
warns unknown-relation.json 'relation 101 -> 999: operation 999 is not in the input, so the relation is ignored'

# --strict: the findings are errors, one line each, and nothing is scheduled or written.
expect_error 1 'zorv: lower-case.json: order 10 has Strategia "backward"' schedule lower-case.json --strict -o strict.json
[ ! -e strict.json ] && ok || bad "--strict wrote an output file for a refused input"
! grep -q warning err.txt && ok || bad "--strict still calls the findings warnings: $(cat err.txt)"
sed 's/"Wydajnosc":100/"Wydajnosc":0/' lower-case.json >two-findings.json
run schedule two-findings.json --strict
[ "$rc" -eq 1 ] && [ "$(wc -l <err.txt)" -eq 2 ] && [ ! -s out.txt ] && ok ||
    bad "--strict with two findings: exit code $rc, expected 1 and two lines: $(cat err.txt)"
run schedule input.json --strict -o strict-ok.json
[ "$rc" -eq 0 ] && [ ! -s err.txt ] && is_json strict-ok.json && ok || bad "--strict on a clean input: exit code $rc: $(cat err.txt)"

# ---------------------------------------------------------------- the host XML exchange file

cat >plant.xml <<'EOF'
<?xml version="1.0" encoding="UTF-8"?>
<Plant>
  <DataStart>02.03.2026 06:00</DataStart>
  <Kalendarz><Zasob ID="M1"><Pojemnosc>1</Pojemnosc><CzasWolny Od="0" Do="480"/><CzasWolny Od="1440" Do="1920"/></Zasob></Kalendarz>
  <ZleceniaDoPlanowania>
    <Zlecenie ID="Z1"><Strategia>Forward</Strategia>
      <Operacja ID="11"><Grupa ID="1"><Zasob ID="M1"><Czas>300</Czas></Zasob></Grupa></Operacja>
      <Operacja ID="12"><Grupa ID="1"><Zasob ID="M1"><Czas>300</Czas></Zasob></Grupa></Operacja>
    </Zlecenie>
  </ZleceniaDoPlanowania>
  <Relacje><Relacja><OperacjaNad>12</OperacjaNad><OperacjaPod>11</OperacjaPod><Procent>100</Procent></Relacja></Relacje>
</Plant>
EOF
# recognised by its content, planned times to stdout, checked against the file
run schedule plant.xml
[ "$rc" -eq 0 ] && head -1 out.txt | grep -qF '<?xml version="1.0" encoding="UTF-8"?>' && grep -qF '<Operacja ID="12">' out.txt &&
    ok || bad "schedule plant.xml: exit code $rc: $(cat err.txt)"
cp out.txt planned-stdout.xml
run schedule plant.xml -o planned.xml --summary
[ "$rc" -eq 0 ] && grep -qF '3 boxes planned (written to planned.xml)' out.txt && cmp -s planned.xml planned-stdout.xml && ok ||
    bad "schedule plant.xml -o: exit code $rc: $(cat out.txt err.txt)"
run check plant.xml planned.xml
[ "$rc" -eq 0 ] && grep -qF 'no violation' out.txt && ok || bad "check of the XML pair: $(cat out.txt err.txt)"
# a planned-times file that breaks the calendar: reported by name
sed 's|<DataStart>300</DataStart>|<DataStart>900</DataStart>|' planned.xml >late.xml
run check plant.xml late.xml
[ "$rc" -eq 1 ] && grep -qF 'resource "M1"' out.txt && ok || bad "check of a broken XML pair: exit code $rc: $(cat out.txt)"
expect_error 1 'input.json: not an XML planned-times document' check plant.xml input.json
# bad files: one line naming the element or value
sed 's|<Pojemnosc>1|<Pojemnosc>jeden|' plant.xml >bad-capacity.xml
expect_error 1 'bad-capacity.xml: Kalendarz/Zasob[ID=M1]/Pojemnosc: "jeden"' schedule bad-capacity.xml
sed 's|02.03.2026 06:00|March 2nd|' plant.xml >bad-date.xml
expect_error 1 'bad-date.xml: DataStart: "March 2nd" is not a date' schedule bad-date.xml
printf '<Plant><DataStart>2026-03-02</DataStart>' >cut.xml
expect_error 1 'cut.xml: to nie jest poprawny XML' schedule cut.xml
sed 's|</Relacje>|<Relacja><OperacjaNad>11</OperacjaNad><OperacjaPod>12</OperacjaPod><Procent>100</Procent></Relacja></Relacje>|' plant.xml >loop.xml
expect_error 3 'no schedule was generated: Harmonogram nie został utworzony ze względu na zapętlenia' schedule loop.xml -o loop-out.xml

# ---------------------------------------------------------------- rescheduling

# input.json: operation 101 (setup 10, 60 min) on resource 5, working [0, 600).
run reschedule input.json --breakdown 5@30+60 -o variants.json
[ "$rc" -eq 0 ] && is_json variants.json && grep -qF 'Zdarzenie D1 (Machine Breakdown' variants.json && ok ||
    bad "reschedule --breakdown: exit code $rc: $(cat err.txt)"
run check input.json variants.json --breakdown 5@30+60
[ "$rc" -eq 0 ] && grep -qF 'no violation' out.txt && ok || bad "check of the variants with the breakdown: $(cat out.txt err.txt)"
# without the breakdown the pause of the operation (not divisible) lies in working time
run check input.json variants.json
[ "$rc" -eq 1 ] && grep -qF 'interrupted: operation 101 pauses on resource 5 from 30 to 90' out.txt && ok ||
    bad "check of the variants without the breakdown: $(cat out.txt err.txt)"
python3 - variants.json <<'EOF' && ok || bad "the operation does not resume after the breakdown"
import json, sys
d = json.load(open(sys.argv[1]))
for h in d["fields"]["Harmonogramy"]["fields"]["Items"]:
    occ = [(z["fields"]["DataStart"], z["fields"]["DataStop"]) for o in h["fields"]["Operacje"]["fields"]["Items"]
           for z in o["fields"]["Zasoby"]["fields"]["Items"]]
    occ.sort()
    assert occ[0][0] == 0 and occ[-1][0] >= 90 and all(not (a < 90 and b > 30) for a, b in occ), occ
EOF
run reschedule input.json --disturb 101@30+60 -o disturbed.json
run check input.json disturbed.json --disturb 101@30+60
[ "$rc" -eq 0 ] && grep -qF 'no violation' out.txt && ok || bad "check of the variants with the disturbance: $(cat out.txt err.txt)"
run check input.json disturbed.json --disturb 101@30+90
[ "$rc" -eq 1 ] && grep -qF 'during its disturbance [30, 120)' out.txt && ok ||
    bad "check of work during a disturbance: $(cat out.txt err.txt)"
run notes variants.json
[ "$rc" -eq 0 ] && grep -qF 'od t=30 przez 60 min): reakcja rMa "Stop the Resource"' out.txt &&
    grep -qE '^  Względem planu: Cmax' out.txt && ! grep -qF '<br>' out.txt && ok || bad "notes: $(cat out.txt err.txt)"
expect_error 1 'x.json: cannot read the file' notes x.json
run reschedule input.json --breakdown 5@30+60 --adopt 1 -o adopted.json
[ "$rc" -eq 0 ] && [ "$(grep -o '"Nazwa"' adopted.json | wc -l)" -eq 1 ] && ok || bad "reschedule --adopt 1: $(cat err.txt)"
expect_error 1 '--breakdown 9: no such workstation' reschedule input.json --breakdown 9@30+60 -o x.json
expect_error 1 'is outside the plan' reschedule input.json --breakdown 5@99999+60 -o x.json
expect_error 1 'the duration -5 is negative' reschedule input.json --breakdown 5@30+-5 -o x.json
expect_error 1 '--disturb 101: the operation is not under way at 500' reschedule input.json --disturb 101@500+10 -o x.json
expect_error 2 'expected WORKSTATION@TIME+MINUTES' reschedule input.json --breakdown 5 -o x.json
expect_error 1 '--adopt 99: there are 10 variants' reschedule input.json --breakdown 5@30+60 --adopt 99 -o x.json

# ---------------------------------------------------------------- the chart page

run schedule input.json -o charted.json --gantt plan.html --zero 2027-01-04T06:00
[ "$rc" -eq 0 ] && grep -qF '"zero":"2027-01-04T06:00"' plan.html && grep -qE '"score":0\.[0-9]' plan.html &&
    grep -qE '"best":[0-9]' plan.html && ! grep -qE '"best":-1' plan.html && ok ||
    bad "schedule --gantt: exit code $rc: $(cat err.txt)"
run gantt input.json charted.json -o plan2.html
[ "$rc" -eq 0 ] && [ ! -s out.txt ] && grep -qF '"best":-1' plan2.html && grep -qF '"zero":null' plan2.html && ok ||
    bad "gantt: exit code $rc: $(cat err.txt)"
run gantt plant.xml planned.xml -o plan-xml.html
[ "$rc" -eq 0 ] && grep -qF '"zero":"2026-03-02T06:00"' plan-xml.html && grep -qF '"name":"M1"' plan-xml.html && ok ||
    bad "gantt of an XML run: exit code $rc: $(cat err.txt)"
expect_error 2 'not a date' gantt input.json charted.json -o x.html --zero tomorrow
expect_error 2 'not a date' schedule input.json -o x.json --gantt x.html --zero 31.31.2026
expect_error 1 'missing.json: cannot read the file' gantt input.json missing.json -o x.html
expect_error 1 'charted.json: not an XML planned-times document' gantt plant.xml charted.json -o x.html
mkdir -p folder.html
expect_error 1 'folder.html: cannot write the file: it is a folder' gantt input.json charted.json -o folder.html
[ ! -e x.html ] && ok || bad "a failed gantt left x.html behind"

# ---------------------------------------------------------------- own data files

run save input.json --mro plant.mro --xml plant-own.xml
[ "$rc" -eq 0 ] && [ -s plant.mro ] && [ -s 'plant.mro!' ] && grep -qF '<ZORV_XML_dane_we' plant-own.xml && ok ||
    bad "save --mro --xml: exit code $rc: $(cat err.txt)"
for f in plant.mro plant-own.xml; do
    run schedule "$f" -o "$f.planned.xml"
    [ "$rc" -eq 0 ] && grep -qF '<DataStart>' "$f.planned.xml" && ok || bad "schedule $f: exit code $rc: $(cat err.txt)"
done
run save plant.mro --mro again.mro
[ "$rc" -eq 0 ] && cmp -s plant.mro again.mro && cmp -s 'plant.mro!' 'again.mro!' && ok ||
    bad "a data set saved again differs: $(cat err.txt)"
head -c 40 'plant.mro!' >'cut.mro!'
cp plant.mro cut.mro
expect_error 1 'is more than the files hold (text line' schedule cut.mro -o x.xml
cp plant.mro alone.mro
expect_error 1 'its number file alone.mro! is missing' schedule alone.mro -o x.xml
expect_error 2 'name --mro OUT.mro and/or --xml OUT.xml' save input.json

run schedule --help
grep -qF -- "--strict" out.txt && grep -qF "3 no schedule was generated" out.txt && ok ||
    bad "schedule --help does not document --strict and exit code 3"

echo "$passed passed, $failed failed"
[ "$failed" -eq 0 ]
