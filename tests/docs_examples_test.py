#!/usr/bin/env python3
"""Every input example of docs/input.md is scheduled and passes `zorv check`.

Usage: docs_examples_test.py ZORV docs/input.md
The examples are the ```json blocks whose top record is an input document; a parameter or
criteria document right after an input in the same section goes with it.
"""
import json
import os
import re
import subprocess
import sys
import tempfile

zorv, page = sys.argv[1], sys.argv[2]
text = open(page, encoding="utf-8").read()
blocks = []
for section in re.split(r"^### ", text, flags=re.M):
    docs = []
    for body in re.findall(r"```json\n(.*?)```", section, flags=re.S):
        try:
            docs.append(json.loads(body))
        except ValueError:
            continue  # a fragment shown for its shape
    inputs = [d for d in docs if d.get("type") == "uStrukturaAPS.TDaneWejsciowe"]
    params = [d for d in docs if d.get("type") == "uStrukturaAPS.TParametryHarmonogramu"]
    criteria = [d for d in docs if d.get("type") == "uStrukturaAPS.TKryteriaOcen"]
    title = section.splitlines()[0] if section else ""
    for d in inputs:
        blocks.append((title, d, params[0] if params else None, criteria[0] if criteria else None))

failed = 0
with tempfile.TemporaryDirectory() as work:
    for n, (title, doc, par, cri) in enumerate(blocks, 1):
        inp = os.path.join(work, "in%d.json" % n)
        out = os.path.join(work, "out%d.json" % n)
        json.dump(doc, open(inp, "w", encoding="utf-8"), ensure_ascii=False)
        cmd = [zorv, "schedule", inp, "-o", out, "--strict"]
        for kind, d in (("--params", par), ("--criteria", cri)):
            if d:
                path = os.path.join(work, "%s%d.json" % (kind[2:], n))
                json.dump(d, open(path, "w", encoding="utf-8"))
                cmd += [kind, path]
        r = subprocess.run(cmd, capture_output=True, text=True)
        c = subprocess.run([zorv, "check", inp, out], capture_output=True, text=True) if r.returncode == 0 else r
        if r.returncode != 0 or c.returncode != 0:
            failed += 1
            print("FAIL: %s (example %d): %s%s" % (title, n, r.stderr, c.stdout[-1500:]))
print("%d input examples of %s scheduled and checked, %d failed" % (len(blocks), page, failed))
sys.exit(1 if failed or len(blocks) < 8 else 0)
