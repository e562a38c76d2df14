"""zorv: plan production with the zorv scheduling library from Python.

    import json, zorv
    plant = json.load(open("plant.json"))
    out = zorv.schedule(plant, params={"EDD": True, "SPT": True})
    for row in zorv.rows(out, input=plant):
        print(row.schedule, row.operation, row.resource, row.start, row.end)
    for s in zorv.summary(out):
        print(s["schedule"], s["Cmax"], s["correct"])

The library (``libzorv_Lib.so``) is loaded with ctypes; :func:`find_library` tells where
it is looked for. Standard library only.

Threads: the library keeps one planning state per process, so :func:`schedule` holds a
process-wide lock for its whole run (intake, parameters, criteria, limit, generation,
reading the output). Calls from several threads are safe; they run one after the other.
"""
from ._native import (DEFAULT_PARAMS, Library, NotGeneratedError, ZorvError,
                      candidate_paths, find_library, load)
from .results import INDICATORS, Row, notes, rows, schedules, summary

__version__ = "0.1.0"

__all__ = ["schedule", "rows", "summary", "schedules", "notes", "load", "find_library",
           "candidate_paths", "Library", "Row", "ZorvError", "NotGeneratedError",
           "DEFAULT_PARAMS", "INDICATORS"]


def schedule(input, params=None, criteria=None, minutes=0, library=None, check=True):
    """Plan the orders of ``input`` and return the output document as a dict.

    input    -- the input document (type "uStrukturaAPS.TDaneWejsciowe"): a dict, or its
                JSON text as str or UTF-8 bytes.
    params   -- which scheduling rules run (type "uStrukturaAPS.TParametryHarmonogramu"):
                the record, or just its fields such as ``{"EDD": True, "LPT": True}``
                (rules left out are off). None: the ten priority rules (every rule but
                the pseudo-random one), one schedule each.
    criteria -- weights of the evaluation criteria (type "uStrukturaAPS.TKryteriaOcen"),
                the record or its fields; None: the library's default weights.
    minutes  -- time limit of the generation in whole minutes; 0 or less: none.
    library  -- path of libzorv_Lib.so; None: see :func:`find_library`.
    check    -- True: the library also checks the planned times against the input and
                reports differences and operations left out in the remarks (``Uwagi``)
                and ``Poprawnosc`` flags; False: plain generation without that check.

    Each call is a complete planning run, independent of earlier calls. The output has
    one schedule per rule; problems of a plan are reported inside it (``Poprawnosc``
    false, remarks in ``Uwagi``), see :func:`summary`.

    Raises :class:`ZorvError` when the library cannot be found or loaded, a document is
    not valid JSON of its type, or the library returns no output; :class:`NotGeneratedError`
    (a ZorvError) when the library rejected the input (unreadable for it, or precedence
    relations in a cycle) and answered with its placeholder instead of a plan.
    """
    return load(library).schedule(input, params=params, criteria=criteria,
                                  minutes=minutes, check=check)
