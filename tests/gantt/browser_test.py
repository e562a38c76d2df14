#!/usr/bin/env python3
"""The Gantt page in a real browser (headless Chromium).

Usage: browser_test.py ZORV EXAMPLES_DIR WORK_DIR

Plans the demo plant with `zorv schedule --gantt`, loads the page in Chromium with every
schedule drawn ("#all") and checks from the DOM the browser built that every occupation of
the output document has exactly one bar, at the x of its start, as wide as it lasts, in the
row of its resource (workstations and workers told apart); that nothing in the page reaches
the network; that a name in a crafted output document cannot inject markup; then takes the
screenshot of the demo's chart shown in the README (WORK_DIR/demo-gantt.png).
"""
import html.parser
import json
import os
import re
import shutil
import subprocess
import sys
import tempfile

ZORV, EXAMPLES, WORK = sys.argv[1], sys.argv[2], sys.argv[3]
os.makedirs(WORK, exist_ok=True)
failures = []


def fail(msg):
    failures.append(msg)
    if len(failures) <= 20:
        print("FAIL:", msg)


def browser():
    for name in ("chromium", "chromium-browser", "google-chrome"):
        path = shutil.which(name)
        if path:
            return path
    sys.exit("no Chromium found: `make deps-test` installs Debian's chromium")


CHROMIUM = browser()
PROFILE = tempfile.mkdtemp(prefix="zorv-chromium-")
FLAGS = ["--headless", "--no-sandbox", "--disable-gpu", "--hide-scrollbars", "--no-first-run",
         "--user-data-dir=" + PROFILE, "--virtual-time-budget=10000"]


def dump_dom(page, fragment=""):
    r = subprocess.run([CHROMIUM, *FLAGS, "--dump-dom", "file://" + os.path.abspath(page) + fragment],
                       capture_output=True, text=True, timeout=180)
    if r.returncode != 0 or "<html" not in r.stdout:
        sys.exit("chromium could not load %s: %s" % (page, r.stderr[-2000:]))
    return r.stdout


class Dom(html.parser.HTMLParser):
    """The charts of a dumped page: per svg its scale, its row labels and its bars."""

    def __init__(self):
        super().__init__()
        self.charts, self.options, self.ids = [], [], set()
        self._text = None

    def handle_starttag(self, tag, attrs):
        a = dict(attrs)
        if "id" in a:
            self.ids.add(a["id"])
        if tag == "svg" and "data-schedule" in a:
            self.charts.append({"n": int(a["data-schedule"]), "x0": float(a["data-x0"]),
                                "k": float(a["data-scale"]), "top": float(a["data-top"]),
                                "rowh": float(a["data-row-h"]), "rows": {}, "bars": [], "fixed": []})
        elif tag == "rect" and "bar" in a.get("class", "").split():
            self.charts[-1]["bars"].append({"i": int(a["data-i"]), "x": float(a["x"]), "y": float(a["y"]),
                                            "w": float(a["width"]), "h": float(a["height"]),
                                            "cls": a["class"].split()})
        elif tag == "rect" and a.get("class") == "fixed":
            self.charts[-1]["fixed"].append({"x": float(a["x"]), "y": float(a["y"]), "w": float(a["width"]),
                                             "h": float(a["height"])})
        elif tag == "text" and "rowlabel" in a.get("class", ""):
            self._text = ("row", int(a["data-row"]))
            self.charts[-1]["rows"][self._text[1]] = ""
        elif tag == "option":
            self._text = ("option", len(self.options))
            self.options.append("")

    def handle_data(self, data):
        if self._text and self._text[0] == "row":
            self.charts[-1]["rows"][self._text[1]] += data
        elif self._text and self._text[0] == "option":
            self.options[self._text[1]] += data

    def handle_endtag(self, tag):
        if tag in ("text", "option"):
            self._text = None


def items(record, *path):
    for p in path:
        record = record["fields"][p]
    return record["fields"]["Items"] if record else []


# --- the demo plant, every schedule drawn ---
plan_in = os.path.join(EXAMPLES, "demo-plant.json")
out_json = os.path.join(WORK, "demo-out.json")
page = os.path.join(WORK, "demo-plan.html")
subprocess.run([ZORV, "schedule", plan_in, "--params", os.path.join(EXAMPLES, "demo-params.json"),
                "--criteria", os.path.join(EXAMPLES, "demo-criteria.json"), "-o", out_json, "--gantt", page,
                "--zero", "2027-01-04T00:00"], check=True, stdout=subprocess.DEVNULL)
we = json.load(open(plan_in, encoding="utf-8"))
wy = json.load(open(out_json, encoding="utf-8"))

first_group, any_group = set(), set()
for z in items(we, "ZleceniaDoPlan"):
    for op in items(z, "OperacjeDoPlanowania"):
        for gi, g in enumerate(items(op, "GrupyZasobow")):
            for r in items(g, "Zasoby"):
                any_group.add(r["fields"]["Id"])
                if gi == 0:
                    first_group.add(r["fields"]["Id"])

text = open(page, encoding="utf-8").read()
for needle in ("src=", "href=", "@import", "fetch(", "XMLHttpRequest"):
    if needle in text:
        fail("the page reaches out: it holds %r" % needle)
if re.search(r"url\((?!#)", text):
    fail("the page reaches out: it holds a url( that is not a fragment of the page")

dom = Dom()
dom.feed(dump_dom(page, "#all"))
schedules = items(wy, "Harmonogramy")
if [c["n"] for c in dom.charts] != list(range(1, len(schedules) + 1)):
    fail("charts drawn: %s, schedules: %d" % ([c["n"] for c in dom.charts], len(schedules)))

checked = 0
for chart, h in zip(dom.charts, schedules):
    name = h["fields"]["Nazwa"]
    occ = [(op["fields"]["Id"], z["fields"]) for op in items(h, "Operacje") for z in items(op, "Zasoby")]
    bars = sorted(chart["bars"], key=lambda b: b["i"])
    if [b["i"] for b in bars] != list(range(len(occ))):
        fail("%s: %d bars for %d occupations" % (name, len(bars), len(occ)))
        continue
    row_of = {}
    for row, label in chart["rows"].items():
        kind, _, rid = label.partition(" ")
        row_of[int(rid)] = (row, kind)
    for (op, z), b in zip(occ, bars):
        where = "%s: operation %d on %d [%d, %d)" % (name, op, z["Id"], z["DataStart"], z["DataStop"])
        x = chart["x0"] + z["DataStart"] * chart["k"]
        w = max(1.0, (z["DataStop"] - z["DataStart"]) * chart["k"])
        if abs(b["x"] - x) > 0.02 or abs(b["w"] - w) > 0.02:
            fail("%s: bar at x %.2f width %.2f, expected %.2f width %.2f" % (where, b["x"], b["w"], x, w))
        if z["Id"] not in row_of:
            fail("%s: no row for its resource" % where)
            continue
        row, kind = row_of[z["Id"]]
        top = chart["top"] + row * chart["rowh"]
        if not (top <= b["y"] and b["y"] + b["h"] <= top + chart["rowh"] + 0.01):
            fail("%s: bar at y %.2f..%.2f outside its row %.2f..%.2f" % (where, b["y"], b["y"] + b["h"],
                                                                         top, top + chart["rowh"]))
        expected_kind = "ws" if z["Id"] in first_group else "worker"
        if kind != expected_kind:
            fail("%s: its row is labelled %r, expected %r" % (where, kind, expected_kind))
        setup = z["TjZuzyty"] == 0 and z["TpzZuzyty"] > 0
        if setup != ("setup" in b["cls"]):
            fail("%s: setup %s but the bar's classes are %s" % (where, setup, b["cls"]))
        checked += 1
if checked == 0:
    fail("no occupation checked")

# Operations the host planned: a hatched box in every chart, where and as long as planned.
planned = [(p["fields"]["Id"], z["fields"]) for p in items(we, "OperacjeZaplanowane") for z in items(p, "ZasobyZaplanowane")]
for chart in dom.charts:
    row_of = {int(label.partition(" ")[2]): row for row, label in chart["rows"].items()}
    boxes = [(f["x"], f["w"], int((f["y"] - chart["top"]) // chart["rowh"])) for f in chart["fixed"]]
    want = [(chart["x0"] + z["DataStart"] * chart["k"], max(1.0, (z["DataStop"] - z["DataStart"]) * chart["k"]),
             row_of.get(z["Id"], -1)) for _, z in planned]
    left = list(boxes)
    for x, w, row in want:
        match = [b for b in left if abs(b[0] - x) <= 0.02 and abs(b[1] - w) <= 0.02 and b[2] == row]
        if match:
            left.remove(match[0])
    if not planned or len(boxes) != len(want) or len(left) != 0:
        fail("chart %d: host-planned boxes %s, expected %s" % (chart["n"], boxes, want))

# --- a crafted output document: names are text, never markup ---
evil = json.loads(json.dumps(wy))
hostile = '</script><b id="pwned">x</b><!-- \u2028'
items(evil, "Harmonogramy")[0]["fields"]["Nazwa"] = hostile
items(evil, "Harmonogramy")[0]["fields"]["Uwagi"] = '<img src=x id="pwned2">'
evil_out = os.path.join(WORK, "evil-out.json")
json.dump(evil, open(evil_out, "w", encoding="utf-8"), ensure_ascii=False)
evil_page = os.path.join(WORK, "evil-plan.html")
subprocess.run([ZORV, "gantt", plan_in, evil_out, "-o", evil_page], check=True)
edom = Dom()
edom.feed(dump_dom(evil_page))
if "pwned" in edom.ids or "pwned2" in edom.ids:
    fail("a name from the output document became markup")
if not edom.options or hostile not in edom.options[0]:
    fail("the crafted schedule name is not shown as text: %r" % edom.options[:1])
if len(edom.charts) != 1 or edom.charts[0]["n"] != 1 or not edom.charts[0]["bars"]:
    fail("without scores the page does not open on the first schedule")

# --- the screenshot of the README: the demo's best schedule ---
png = os.path.join(WORK, "demo-gantt.png")
if os.path.exists(png):
    os.remove(png)
subprocess.run([CHROMIUM, *FLAGS, "--screenshot=" + png, "--window-size=1500,720", "file://" + os.path.abspath(page)],
               capture_output=True, timeout=180)
if not os.path.exists(png) or os.path.getsize(png) < 20000:
    fail("no screenshot (or a blank one) at %s" % png)
shutil.rmtree(PROFILE, ignore_errors=True)

print("%d occupations of %d schedules checked against their bars; screenshot %s" % (checked, len(schedules), png))
sys.exit(1 if failures else 0)
