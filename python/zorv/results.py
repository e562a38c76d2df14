"""Reading output documents: the schedules, one row per occupation, a summary per
schedule and the remarks as readable lines. Plain Python values only (no pandas needed;
``pandas.DataFrame(rows(out))`` works when pandas is at hand)."""
import json
from collections import namedtuple

Row = namedtuple("Row", "schedule order operation resource kind group start end setup processing correct")
Row.__doc__ = """One occupation of a resource by an operation in one schedule.

schedule   -- the schedule's name (the algorithm that built it, e.g. "EDD")
order      -- the input order holding the operation (None without the input document)
operation  -- the operation's Id
resource   -- the resource's Id
kind       -- "workstation" (the operation's first resource group) or "worker" (any
              further group); None without the input document
group      -- the Id of the input resource group the occupation serves (IdGrupy)
start, end -- the occupied interval in minutes from time zero (setup included)
setup      -- setup minutes of the interval (0 for a processing interval)
processing -- processing time consumed in the interval (0 for a setup interval)
correct    -- False when the interval ends after the planning horizon (DataStop)
"""

INDICATORS = ("Cmax", "Csr", "Fmax", "Fsr", "Fsum", "Lmax", "Lsr", "Tmax", "Tsr", "Tsum",
              "Emax", "Esr", "U")

# The library writes these four characters inside strings as "/u" and four hex digits.
_ESCAPES = (("/u000A", "\n"), ("/u000D", "\r"), ("/u0022", '"'), ("/u005C", "\\"))


def _as_document(value, what):
    if isinstance(value, dict):
        return value
    if isinstance(value, (bytes, bytearray, str)):
        try:
            value = json.loads(value, strict=False)
        except ValueError as e:
            from ._native import ZorvError
            raise ZorvError(f"{what}: not valid JSON: {e}") from None
        if isinstance(value, dict):
            return value
    raise TypeError(f"{what} must be a document (dict or JSON text)")


def _items(envelope):
    """The records of a list envelope; an absent list is empty."""
    if not isinstance(envelope, dict):
        return []
    return (envelope.get("fields") or {}).get("Items") or []


def _fields(record):
    return (record or {}).get("fields") or {}


def schedules(output):
    """Return the schedule records (``uStrukturaAPS.THarmonogram``) of an output
    document (dict or JSON text), in the library's order."""
    return _items(_fields(_as_document(output, "output")).get("Harmonogramy"))


def _input_maps(input):
    """Operation Id -> order Id, and operation Id -> Id of its first (workstation) group."""
    order_of, main_group = {}, {}
    for order in _items(_fields(_as_document(input, "input")).get("ZleceniaDoPlan")):
        order_id = _fields(order).get("Id")
        for op in _items(_fields(order).get("OperacjeDoPlanowania")):
            f = _fields(op)
            op_id = f.get("Id")
            order_of.setdefault(op_id, order_id)
            groups = _items(f.get("GrupyZasobow"))
            if groups:
                main_group.setdefault(op_id, _fields(groups[0]).get("Id"))
    return order_of, main_group


def rows(output, input=None):
    """Yield one :class:`Row` per occupation of every schedule of ``output``.

    ``output`` is an output document as :func:`zorv.schedule` returns it (or its JSON
    text). The output names operations and resources by Id only; pass the ``input``
    document the plan was made from to fill ``order`` (the order holding the operation)
    and ``kind`` (an occupation serving the operation's first resource group is on a
    workstation, one serving any other group is a worker's). Without it both are None.
    """
    order_of, main_group = _input_maps(input) if input is not None else ({}, {})
    known = input is not None
    for sched in schedules(output):
        sf = _fields(sched)
        name = sf.get("Nazwa")
        for op in _items(sf.get("Operacje")):
            of = _fields(op)
            op_id = of.get("Id")
            for occ in _items(of.get("Zasoby")):
                zf = _fields(occ)
                group = zf.get("IdGrupy")
                kind = None
                if known:
                    kind = "workstation" if main_group.get(op_id) == group else "worker"
                yield Row(name, order_of.get(op_id), op_id, zf.get("Id"), kind, group,
                          zf.get("DataStart"), zf.get("DataStop"), zf.get("TpzZuzyty"),
                          zf.get("TjZuzyty"), zf.get("Poprawnosc"))


def notes(text):
    """Split a remark text of the output (``Uwagi``) into readable lines: it breaks at
    the "<br>" markers, restores the four characters the library writes as "/uXXXX"
    (line feed, carriage return, double quote, backslash), strips each line and drops
    empty ones. The markers "<op>", "<zl>" and "<data>" (operation, order, time follows)
    are removed."""
    lines = []
    for piece in (text or "").split("<br>"):
        for marker in ("<op>", "<zl>", "<data>"):
            piece = piece.replace(marker, "")
        for escaped, plain in _ESCAPES:
            piece = piece.replace(escaped, plain)
        piece = piece.strip()
        if piece:
            lines.append(piece)
    return lines


def summary(output):
    """Return one dict per schedule of ``output``: ``schedule`` (its name), ``correct``
    (Poprawnosc), ``partial`` (Czesciowy), ``operations`` and ``occupations`` (counts),
    the indicators (Cmax, Csr, Fmax, Fsr, Fsum, Lmax, Lsr, Tmax, Tsr, Tsum, Emax, Esr, U;
    None when the schedule has none) and ``notes`` (its remarks as readable lines joined
    by newlines, see :func:`notes`)."""
    result = []
    for sched in schedules(output):
        sf = _fields(sched)
        ops = _items(sf.get("Operacje"))
        indicators = _fields(sf.get("Wskazniki"))
        entry = {
            "schedule": sf.get("Nazwa"),
            "correct": sf.get("Poprawnosc"),
            "partial": sf.get("Czesciowy"),
            "operations": len(ops),
            "occupations": sum(len(_items(_fields(op).get("Zasoby"))) for op in ops),
        }
        for name in INDICATORS:
            entry[name] = indicators.get(name)
        entry["notes"] = "\n".join(notes(sf.get("Uwagi")))
        result.append(entry)
    return result
