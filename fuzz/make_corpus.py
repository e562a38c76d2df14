#!/usr/bin/env python3
"""Builds the seed corpus of the fuzz harnesses.

    make_corpus.py SOURCE_DIR OUT_DIR

writes OUT_DIR/input, OUT_DIR/params, OUT_DIR/criteria, OUT_DIR/xml, OUT_DIR/own_xml and OUT_DIR/data_file. The input seeds are the example
plant, the test documents and fuzz/seeds/input, each cut into small documents: a few orders
at a time, with at most a few resources per group, the relations among their operations, the planned operations and calendars
of the resources they use (at most a few periods each), so one generation stays short.
Every seed is written without whitespace, with its objects numbered depth first.
"""
import glob
import json
import os
import sys

LIST = "JSONSerializer.TSTObjectList"
MAX_ORDERS = 2      # orders per seed
MAX_CHOICES = 3     # resources per group
MAX_PERIODS = 4     # working periods per calendar
MAX_SEEDS = 6       # seeds cut from one document


def items(env):
    return env["fields"].get("Items") or [] if isinstance(env, dict) else []


def envelope(lst):
    return {"type": LIST, "id": 0, "fields": {"OwnsObject": True, "Items": lst}}


def renumber(doc):
    n = 0

    def walk_record(v):
        nonlocal n
        if isinstance(v, dict) and "id" in v:
            n += 1
            v["id"] = n
            for val in v.get("fields", {}).values():
                if isinstance(val, dict):
                    walk_record(val)
                elif isinstance(val, list):
                    for x in val:
                        walk_record(x)

    walk_record(doc)
    return doc


def resources_of(op):
    ids = set()

    def group(g):
        for z in items(g["fields"].get("Zasoby")):
            ids.add(z["fields"].get("Id"))
            dep = z["fields"].get("GrupaZalezna")
            if dep:
                group(dep)

    for g in items(op["fields"].get("GrupyZasobow")):
        group(g)
    return ids


def cut(doc, first):
    f = doc["fields"]
    orders = items(f.get("ZleceniaDoPlan"))[first:first + MAX_ORDERS]
    orders = json.loads(json.dumps(orders))
    ops = [op for o in orders for op in items(o["fields"].get("OperacjeDoPlanowania"))]
    for op in ops:
        for g in items(op["fields"].get("GrupyZasobow")):
            if g["fields"].get("Zasoby"):
                del g["fields"]["Zasoby"]["fields"]["Items"][MAX_CHOICES:]
    op_ids = {op["fields"].get("Id") for op in ops}
    res = set()
    for op in ops:
        res |= resources_of(op)
    rel = [r for r in items(f.get("Relacje"))
           if r["fields"].get("OperacjaNad") in op_ids and r["fields"].get("OperacjaPod") in op_ids]
    planned = [p for p in items(f.get("OperacjeZaplanowane"))
               if any(z["fields"].get("Id") in res for z in items(p["fields"].get("ZasobyZaplanowane")))][:3]
    kal = []
    for k in items(f.get("Kalendarz")):
        if k["fields"].get("Id") in res:
            k = json.loads(json.dumps(k))
            per = items(k["fields"].get("ZasobCzasyWolne"))[:MAX_PERIODS]
            k["fields"]["ZasobCzasyWolne"] = envelope(per)
            kal.append(k)
    out = {"type": doc["type"], "id": 0, "fields": {
        "DataStop": f.get("DataStop", 0),
        "ZleceniaDoPlan": envelope(orders),
        "OperacjeZaplanowane": envelope(planned),
        "Relacje": envelope(rel),
        "Kalendarz": envelope(kal),
    }}
    return renumber(json.loads(json.dumps(out)))


def write(path, doc):
    with open(path, "w", encoding="utf-8") as fh:
        fh.write(json.dumps(doc, ensure_ascii=False, separators=(",", ":")))


def main():
    src, out = sys.argv[1], sys.argv[2]
    for sub in ("input", "params", "criteria"):
        os.makedirs(os.path.join(out, sub), exist_ok=True)
    files = sorted(glob.glob(os.path.join(src, "examples", "*.json")) +
                   glob.glob(os.path.join(src, "tests", "data", "*.json")) +
                   glob.glob(os.path.join(src, "fuzz", "seeds", "*", "*.json")) +
                   glob.glob(os.path.join(src, "fuzz", "data", "*.json")))
    counts = {"input": 0, "params": 0, "criteria": 0}
    for path in files:
        if os.path.getsize(path) > 4_000_000:
            continue
        with open(path, encoding="utf-8") as fh:
            doc = json.load(fh)
        base = os.path.splitext(os.path.basename(path))[0]
        kind = doc.get("type", "")
        if kind.endswith(".TDaneWejsciowe"):
            n = len(items(doc["fields"].get("ZleceniaDoPlan")))
            if n <= MAX_ORDERS and os.path.getsize(path) < 16384:
                write(os.path.join(out, "input", base + ".json"), renumber(doc))
                counts["input"] += 1
                continue
            for k, first in enumerate(range(0, n, MAX_ORDERS)):
                if k == MAX_SEEDS:
                    break
                write(os.path.join(out, "input", f"{base}-{k}.json"), cut(doc, first))
                counts["input"] += 1
        elif kind.endswith(".TParametryHarmonogramu"):
            write(os.path.join(out, "params", base + ".json"), renumber(doc))
            counts["params"] += 1
        elif kind.endswith(".TKryteriaOcen"):
            write(os.path.join(out, "criteria", base + ".json"), renumber(doc))
            counts["criteria"] += 1
    # One rule at a time, and the pseudo-random rule with a few iterations.
    rules = ["WgListy", "WgListyOdKonca", "MinPriorytetu", "MaxPriorytetu", "EDD", "LDD", "LPT",
             "SPT", "RegGupty", "RegPalmera", "Losowe"]
    for r in rules:
        f = {x: x == r for x in rules}
        f["LiczbaIteracjiLos"] = 3 if r == "Losowe" else 0
        write(os.path.join(out, "params", f"rule-{r}.json"),
              {"type": "uStrukturaAPS.TParametryHarmonogramu", "id": 1, "fields": f})
        counts["params"] += 1
    # One weight at a time.
    weights = ["Cmax", "Csr", "Fmax", "Fsr", "Lmax", "Lsr", "Tmax", "Tsr", "Emax", "Esr", "U"]
    for w in weights:
        f = {x: (1 if x == w else 0) for x in weights}
        write(os.path.join(out, "criteria", f"weight-{w}.json"),
              {"type": "uStrukturaAPS.TKryteriaOcen", "id": 1, "fields": f})
        counts["criteria"] += 1
    # The host's XML exchange files: the examples and test files as they are, and the
    # example plant cut to its first orders.
    os.makedirs(os.path.join(out, "xml"), exist_ok=True)
    counts["xml"] = 0
    for path in sorted(glob.glob(os.path.join(src, "examples", "*.xml")) +
                       glob.glob(os.path.join(src, "tests", "data", "*.xml")) +
                       glob.glob(os.path.join(src, "fuzz", "seeds", "xml", "*.xml"))):
        if os.path.getsize(path) > 65536:
            continue
        with open(path, "rb") as fh:
            data = fh.read()
        base = os.path.splitext(os.path.basename(path))[0]
        with open(os.path.join(out, "xml", base + ".xml"), "wb") as fh:
            fh.write(data)
        counts["xml"] += 1
    # The own XML dialect: the seeds of fuzz/seeds/own_xml and the test fixtures.
    os.makedirs(os.path.join(out, "own_xml"), exist_ok=True)
    counts["own_xml"] = 0
    for path in sorted(glob.glob(os.path.join(src, "fuzz", "seeds", "own_xml", "*.xml")) +
                       glob.glob(os.path.join(src, "tests", "data", "own-xml-*.xml"))):
        with open(path, "rb") as fh:
            data = fh.read()
        with open(os.path.join(out, "own_xml", os.path.basename(path)), "wb") as fh:
            fh.write(data)
        counts["own_xml"] += 1
    # The own data file: pairs packed as the harness reads them (fuzz/seeds/data_file).
    os.makedirs(os.path.join(out, "data_file"), exist_ok=True)
    counts["data_file"] = 0
    for path in sorted(glob.glob(os.path.join(src, "fuzz", "seeds", "data_file", "*.bin"))):
        with open(path, "rb") as fh:
            data = fh.read()
        with open(os.path.join(out, "data_file", os.path.basename(path)), "wb") as fh:
            fh.write(data)
        counts["data_file"] += 1
    print("seed corpus:", ", ".join(f"{k} {v}" for k, v in counts.items()))


if __name__ == "__main__":
    main()
