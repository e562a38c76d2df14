"""Tests of the zorv Python package against the built library.

Run from the repository root:
    ZORV_LIB=build/libzorv_Lib.so ZORV_DEMO=examples python3 -m unittest discover -s python/tests
ZORV_LIB names the shared library, ZORV_DEMO the directory with demo-plant.json and
demo-params.json. Both are required: without them the run fails instead of skipping.
"""
import copy
import json
import os
import sys
import threading
import unittest
from unittest import mock

# Test this source tree, not an installed copy.
sys.path.insert(0, os.path.dirname(os.path.dirname(os.path.abspath(__file__))))

import zorv  # noqa: E402

LIB = os.environ.get("ZORV_LIB", "")
DEMO = os.environ.get("ZORV_DEMO", "")
RULES = ("WgListy", "WgListyOdKonca", "MinPriorytetu", "MaxPriorytetu", "EDD", "LDD", "LPT",
         "SPT", "RegGupty", "RegPalmera")


def setUpModule():
    if not LIB or not os.path.isfile(LIB):
        raise RuntimeError(f"set ZORV_LIB to the built libzorv_Lib.so (now: {LIB!r})")
    if not DEMO or not os.path.isfile(os.path.join(DEMO, "demo-plant.json")):
        raise RuntimeError(f"set ZORV_DEMO to the directory holding demo-plant.json (now: {DEMO!r})")


def asan_without_libstdcxx():
    """True when the AddressSanitizer runtime is preloaded but libstdc++ is not: that
    runtime then cannot forward a C++ exception thrown inside the library and aborts the
    process (python3 itself does not load libstdc++ before the runtime starts)."""
    preload = os.environ.get("LD_PRELOAD", "")
    return "libasan" in preload and "libstdc++" not in preload


def read(name, mode="r"):
    with open(os.path.join(DEMO, name), mode) as f:
        return f.read()


def walk(node):
    """Every record of a document, depth first."""
    if isinstance(node, dict):
        if "fields" in node:
            yield node
        for value in node.values():
            yield from walk(value)
    elif isinstance(node, list):
        for value in node:
            yield from walk(value)


def input_operations(plant):
    """Operation Id -> (order Id, Ids of the main group's resources, Ids of all resources)."""
    ops = {}
    for order in plant["fields"]["ZleceniaDoPlan"]["fields"]["Items"]:
        for op in order["fields"]["OperacjeDoPlanowania"]["fields"]["Items"]:
            groups = op["fields"]["GrupyZasobow"]["fields"]["Items"]
            main = {r["fields"]["Id"] for r in groups[0]["fields"]["Zasoby"]["fields"]["Items"]}
            every = {r["fields"]["Id"] for r in walk(groups) if r["type"] == "uStrukturaAPS.TZasob"}
            ops[op["fields"]["Id"]] = (order["fields"]["Id"], main, every)
    return ops


class DemoPlant(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.plant_text = read("demo-plant.json", "rb")
        cls.plant = json.loads(cls.plant_text)
        cls.params = json.loads(read("demo-params.json"))
        cls.out = zorv.schedule(cls.plant, cls.params)  # the library through ZORV_LIB

    def test_dict_and_text_give_the_same_plan_one_schedule_per_rule(self):
        # From text, with the criteria call and the generation without the control check:
        # the occupations must be those of the dict run with the check.
        text_out = zorv.schedule(self.plant_text, read("demo-params.json"),
                                 criteria=read("demo-criteria.json"), check=False,
                                 library=LIB)
        rules_on = sum(bool(self.params["fields"][r]) for r in RULES)
        names = [s["schedule"] for s in zorv.summary(self.out)]
        self.assertEqual(len(names), rules_on)
        self.assertEqual(len(set(names)), rules_on)
        for s in zorv.summary(self.out):
            self.assertGreater(s["occupations"], 0, s["schedule"])
        self.assertEqual(list(zorv.rows(text_out)), list(zorv.rows(self.out)))

    def test_rows_are_the_occupations_and_fit_the_input(self):
        ops = input_operations(self.plant)
        rows = list(zorv.rows(self.out, input=self.plant))
        occupations = sum(len(op["fields"]["Zasoby"]["fields"]["Items"])
                          for s in zorv.schedules(self.out)
                          for op in s["fields"]["Operacje"]["fields"]["Items"])
        self.assertEqual(len(rows), occupations)
        for row in rows:
            order, main, every = ops[row.operation]
            self.assertEqual(row.order, order, row)
            self.assertIn(row.resource, every, row)
            if row.kind == "workstation":
                self.assertIn(row.resource, main, row)
            else:
                self.assertEqual(row.kind, "worker", row)
            self.assertLessEqual(row.start, row.end, row)
            if row.setup:  # a setup interval holds nothing else
                self.assertEqual((row.setup, row.processing), (row.end - row.start, 0), row)
        for s in zorv.summary(self.out):
            mine = [r for r in rows if r.schedule == s["schedule"]]
            # every operation of the input is planned, on a workstation
            self.assertEqual({r.operation for r in mine if r.kind == "workstation"}, set(ops))
            self.assertEqual(s["Cmax"], max(r.end for r in mine), s["schedule"])

    def test_threads_each_get_their_own_plan(self):
        # Different parameters per thread: an interleaved run would show another rule.
        rules = ("EDD", "SPT", "LPT", "WgListy")
        expected = {r: zorv.schedule(self.plant, {r: True}) for r in rules}
        failures = []

        def run(rule):
            for _ in range(3):
                if zorv.schedule(self.plant, {rule: True}) != expected[rule]:
                    failures.append(rule)

        threads = [threading.Thread(target=run, args=(r,)) for r in rules * 2]
        for t in threads:
            t.start()
        for t in threads:
            t.join()
        self.assertEqual(failures, [])
        self.assertEqual(len({json.dumps(v, sort_keys=True) for v in expected.values()}), len(rules))


class Failures(unittest.TestCase):
    def test_errors_are_zorv_errors(self):
        plant = read("demo-plant.json")
        cases = [
            ("input not JSON", dict(input="{not json")),
            ("input not UTF-8", dict(input=b"\xff\xfe{\x00}\x00")),
            ("input of another type", dict(input='{"type":"uStrukturaAPS.TKryteriaOcen","id":1,"fields":{}}')),
            ("params not JSON", dict(input=plant, params=b"{")),
            ("missing library", dict(input=plant, library="/nonexistent/libzorv_Lib.so")),
            ("not a library", dict(input=plant, library=os.path.join(DEMO, "demo-plant.json"))),
        ]
        for name, kwargs in cases:
            with self.subTest(name):
                with self.assertRaises(zorv.ZorvError):
                    zorv.schedule(**kwargs)
        with self.subTest("ZORV_LIB names a missing file"):
            with mock.patch.dict(os.environ, {"ZORV_LIB": "/nonexistent/libzorv_Lib.so"}):
                with self.assertRaises(zorv.ZorvError):
                    zorv.schedule(plant)

    def test_rejected_input_raises_and_leaves_no_trace(self):
        plant = json.loads(read("demo-plant.json"))
        zorv.schedule(plant, {"EDD": True})
        reference = zorv.schedule(plant)  # without params: the ten rules, whatever ran before
        self.assertEqual(len(zorv.schedules(reference)), len(RULES))
        cyclic = copy.deepcopy(plant)
        relation = next(r for r in walk(cyclic) if r["type"] == "uStrukturaAPS.TRelacja")
        back = copy.deepcopy(relation)
        back["id"] = 1 + max(r["id"] for r in walk(cyclic))
        back["fields"]["OperacjaNad"] = relation["fields"]["OperacjaPod"]
        back["fields"]["OperacjaPod"] = relation["fields"]["OperacjaNad"]
        cyclic["fields"]["Relacje"]["fields"]["Items"].append(back)
        unknown_field = {"type": "uStrukturaAPS.TDaneWejsciowe", "id": 1, "fields": {"Bogus": 1}}
        for name, document in (("relations in a cycle", cyclic), ("unknown field", unknown_field)):
            with self.subTest(name):
                if name == "unknown field" and asan_without_libstdcxx():
                    self.fail("the library's reader rejects this input by a C++ exception, which aborts "
                              "under LD_PRELOAD of the ASan runtime alone; preload libstdc++ after it: "
                              "LD_PRELOAD=\"$(g++ -print-file-name=libasan.so) "
                              "$(g++ -print-file-name=libstdc++.so.6)\"")
                with self.assertRaises(zorv.NotGeneratedError) as caught:
                    zorv.schedule(document)
                self.assertIsInstance(caught.exception, zorv.ZorvError)
                self.assertTrue(caught.exception.notes)
                self.assertEqual(len(zorv.schedules(caught.exception.output)), 1)
                # the next run plans as if the rejected one had never happened
                self.assertEqual(zorv.schedule(plant), reference)


if __name__ == "__main__":
    unittest.main()
