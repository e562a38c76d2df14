#!/usr/bin/env python3
"""A Python host of the shared library through ctypes (standard library only).

Usage: ctypes_host.py LIBRARY DATA_DIR

Runs three child interpreters and checks that each exits with status 0:
  - "intake": load the library, hand it one valid input and leave the interpreter;
  - "intake-reload": load, one valid input, unload (the library is unmapped), load again:
    nothing of the first load is left; leave the interpreter;
  - "plan-reload": load, plan and generate, unload, load again, plan again (the same
    output), then leave the interpreter with the library still loaded.
The library frees its state at unload and at interpreter exit; a child that dies by a
signal or aborts there fails the test.
"""
import ctypes
import os
import subprocess
import sys

PARAMS = (
    b'{"type":"uStrukturaAPS.TParametryHarmonogramu","id":1,"fields":{"WgListy":true,'
    b'"WgListyOdKonca":false,"MinPriorytetu":false,"MaxPriorytetu":false,"EDD":true,"LDD":false,'
    b'"LPT":true,"SPT":false,"RegGupty":false,"RegPalmera":false,"Losowe":false,"LiczbaIteracjiLos":0}}'
)


def load(path):
    lib = ctypes.CDLL(path, mode=ctypes.RTLD_LOCAL)
    lib.DaneWejscioweJSON.argtypes = [ctypes.c_char_p]
    lib.DaneWejscioweJSON.restype = None
    lib.ParametryHarmJSON.argtypes = [ctypes.c_char_p]
    lib.ParametryHarmJSON.restype = None
    lib.Generuj_P.argtypes = []
    lib.Generuj_P.restype = ctypes.c_void_p
    lib.FreePChar.argtypes = [ctypes.c_void_p]
    lib.FreePChar.restype = None
    return lib


def unload(lib):
    import _ctypes  # part of the standard library: dlclose on POSIX

    handle = lib._handle
    del lib
    _ctypes.dlclose(handle)


def generate(lib):
    """Generuj_P as text: UTF-16 code units up to the terminating zero, then FreePChar."""
    p = lib.Generuj_P()
    if not p:
        raise SystemExit("Generuj_P returned NULL")
    units = ctypes.cast(p, ctypes.POINTER(ctypes.c_uint16))
    n = 0
    while units[n]:
        n += 1
    text = ctypes.string_at(p, 2 * n).decode("utf-16-le")
    lib.FreePChar(p)
    return text


def child(scenario, path, data_dir):
    with open(os.path.join(data_dir, "json_worked_example.json"), "rb") as f:
        document = f.read()
    lib = load(path)
    lib.DaneWejscioweJSON(document)
    if scenario == "intake":
        return 0
    if scenario == "intake-reload":
        unload(lib)
        try:
            ctypes.CDLL(path, mode=os.RTLD_NOLOAD)
            print("the library stayed mapped after dlclose", file=sys.stderr)
            return 2
        except OSError:
            pass
        lib = load(path)
        lib.ParametryHarmJSON(PARAMS)
        if "uStrukturaAPS.TOperacjaWy" in generate(lib):
            print("the second load still knew the first load's model", file=sys.stderr)
            return 3
        print("fresh after reload")
        return 0

    lib.ParametryHarmJSON(PARAMS)
    first = generate(lib)
    if "uStrukturaAPS.TOperacjaWy" not in first:
        print("the first plan holds no operation", file=sys.stderr)
        return 4
    unload(lib)
    lib = load(path)
    lib.DaneWejscioweJSON(document)
    lib.ParametryHarmJSON(PARAMS)
    if generate(lib) != first:
        print("the second load planned differently", file=sys.stderr)
        return 5
    print("planned twice")
    return 0  # the library stays loaded: interpreter exit frees it


def main():
    if len(sys.argv) == 5 and sys.argv[1] == "--child":
        sys.exit(child(sys.argv[2], sys.argv[3], sys.argv[4]))
    if len(sys.argv) != 3:
        sys.exit(__doc__)
    path, data_dir = sys.argv[1], sys.argv[2]
    failed = False
    expected = {"intake": "", "intake-reload": "fresh after reload", "plan-reload": "planned twice"}
    for scenario, marker in expected.items():
        run = subprocess.run([sys.executable, __file__, "--child", scenario, path, data_dir],
                             capture_output=True, text=True, timeout=300)
        if run.returncode != 0:
            failed = True
            how = (f"killed by signal {-run.returncode}" if run.returncode < 0
                   else f"exit status {run.returncode}")
            print(f"{scenario}: the child host ended with {how}\n{run.stdout}{run.stderr}")
        elif marker not in run.stdout:
            failed = True
            print(f"{scenario}: the child host did not finish its steps\n{run.stdout}{run.stderr}")
        else:
            print(f"{scenario}: exit status 0")
    sys.exit(1 if failed else 0)


if __name__ == "__main__":
    main()
