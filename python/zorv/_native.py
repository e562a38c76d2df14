"""Finding, loading and driving the shared library through ctypes.

The library keeps one planning state per process (one model, one set of parameters, one
time limit), so a planning run is a sequence of calls that must not be interleaved with
another thread's sequence. Every run made through this module holds ``_RUN_LOCK`` from
the intake of the input to the release of the output text.
"""
import ctypes
import ctypes.util
import json
import os
import sys
import threading
from array import array
from itertools import takewhile

LIBRARY_NAME = "libzorv_Lib.so"
ENV_VAR = "ZORV_LIB"

INPUT_TYPE = "uStrukturaAPS.TDaneWejsciowe"
PARAMS_TYPE = "uStrukturaAPS.TParametryHarmonogramu"
CRITERIA_TYPE = "uStrukturaAPS.TKryteriaOcen"
OUTPUT_TYPE = "uStrukturaAPS.TDaneWyjsciowe"
NOT_GENERATED = "nie wygenerowany"

# The ten priority rules, used when the caller gives no parameter document. The library
# keeps the parameters of the previous run, so a run without parameters must still send
# some to be independent of what ran before in this process.
DEFAULT_PARAMS = {
    "type": PARAMS_TYPE,
    "id": 1,
    "fields": {
        "WgListy": True, "WgListyOdKonca": True, "MinPriorytetu": True, "MaxPriorytetu": True,
        "EDD": True, "LDD": True, "LPT": True, "SPT": True, "RegGupty": True,
        "RegPalmera": True, "Losowe": False, "LiczbaIteracjiLos": 0,
    },
}

_INT32_MIN, _INT32_MAX = -(2 ** 31), 2 ** 31 - 1

_UNITS = ctypes.c_uint16 * (1 << 30)  # a window over a UTF-16 text of unknown length

_RUN_LOCK = threading.Lock()   # one planning run at a time in this process
_CACHE_LOCK = threading.Lock()
_LOADED = {}                   # real path (or loader name) -> Library


class ZorvError(Exception):
    """Raised when the library cannot be found or loaded, a document is not valid JSON
    of the expected type, or the library returns no usable output."""


class NotGeneratedError(ZorvError):
    """The library answered with its placeholder schedule instead of a plan: the input
    was rejected (unreadable, or precedence relations in a cycle).

    ``output`` holds the whole output document and ``notes`` the placeholder's remarks
    as readable lines (see :func:`zorv.notes`).
    """

    def __init__(self, message, output, notes):
        super().__init__(message)
        self.output = output
        self.notes = notes


def _package_dir():
    return os.path.dirname(os.path.abspath(__file__))


def candidate_paths():
    """Return the file paths searched for the library, in order, when neither the
    ``library`` argument nor the ``ZORV_LIB`` variable names one.

    These are: the package directory, the directory holding the package, and the
    ``build`` directory of a source tree the package sits in (``<root>/python/zorv`` ->
    ``<root>/build``). After them :func:`find_library` asks
    ``ctypes.util.find_library("zorv_Lib")`` (the system's library search path).
    """
    here = _package_dir()
    parent = os.path.dirname(here)
    paths = [os.path.join(here, LIBRARY_NAME), os.path.join(parent, LIBRARY_NAME)]
    if os.path.basename(parent) == "python":  # running from the source tree
        paths.append(os.path.join(os.path.dirname(parent), "build", LIBRARY_NAME))
    return paths


def find_library(library=None):
    """Return the path (or loader name) of the library to load.

    Order: the ``library`` argument; else the environment variable ``ZORV_LIB``; else the
    first existing file of :func:`candidate_paths`; else what
    ``ctypes.util.find_library("zorv_Lib")`` finds on the system's search path. A path
    given explicitly (argument or variable) must exist: there is no fallback past it.
    Raises :class:`ZorvError` when nothing is found.
    """
    if library is not None:
        path = os.fspath(library)
        if not os.path.isfile(path):
            raise ZorvError(f"zorv library not found: {path!r} (given as the library argument)")
        return path
    path = os.environ.get(ENV_VAR)
    if path:
        if not os.path.isfile(path):
            raise ZorvError(f"zorv library not found: {path!r} (named by {ENV_VAR})")
        return path
    tried = candidate_paths()
    for path in tried:
        if os.path.isfile(path):
            return path
    name = ctypes.util.find_library("zorv_Lib")
    if name:
        return name
    raise ZorvError("zorv library not found: pass library=PATH or set " + ENV_VAR
                    + "; also looked at " + ", ".join(tried)
                    + " and the system's library search path")


class Library:
    """One loaded copy of the library with its exports typed for ctypes.

    Get one with :func:`load`; it stays loaded for the life of the process.
    """

    def __init__(self, path):
        self.path = path
        try:
            dll = ctypes.CDLL(path, mode=ctypes.RTLD_LOCAL)
        except OSError as e:
            hint = ""
            if "ASan runtime" in str(e):
                hint = (" (a library built with AddressSanitizer needs its runtime preloaded: "
                        "LD_PRELOAD=$(g++ -print-file-name=libasan.so))")
            raise ZorvError(f"cannot load zorv library {path!r}: {e}{hint}") from None
        try:
            for name in ("DaneWejscioweJSON", "ParametryHarmJSON", "KryteriaHarmJSON"):
                f = getattr(dll, name)
                f.argtypes = [ctypes.c_char_p]
                f.restype = None
            dll.MaksymalnyCzasGenerowania.argtypes = [ctypes.c_int32]
            dll.MaksymalnyCzasGenerowania.restype = None
            # The text slots are char16_t** for the library; c_void_p keeps the pointer
            # raw so that ctypes neither converts nor frees it.
            dll.Generuj_S.argtypes = [ctypes.POINTER(ctypes.c_void_p)]
            dll.Generuj_S.restype = None
            dll.Generuj_P.argtypes = []
            dll.Generuj_P.restype = ctypes.c_void_p
            dll.FreePChar.argtypes = [ctypes.c_void_p]
            dll.FreePChar.restype = None
        except AttributeError as e:
            raise ZorvError(f"{path!r} is not a zorv library: {e}") from None
        self._dll = dll

    def __repr__(self):
        return f"zorv.Library({self.path!r})"

    def schedule(self, input, params=None, criteria=None, minutes=0, check=True):
        """Plan ``input`` with this library; see :func:`zorv.schedule`."""
        data = encode_document(input, INPUT_TYPE, "input")
        params_text = encode_document(DEFAULT_PARAMS if params is None else params,
                                      PARAMS_TYPE, "params", wrap=True)
        criteria_text = (None if criteria is None
                         else encode_document(criteria, CRITERIA_TYPE, "criteria", wrap=True))
        if isinstance(minutes, bool) or not isinstance(minutes, int):
            raise TypeError(f"minutes must be an int, not {type(minutes).__name__}")
        minutes = max(_INT32_MIN, min(_INT32_MAX, minutes))

        dll = self._dll
        with _RUN_LOCK:
            # The calling order the library requires: the intake rebuilds the model and
            # creates the evaluating expert, so the criteria follow it; parameters and the
            # limit persist in the library, so they are sent on every run.
            dll.DaneWejscioweJSON(data)
            dll.ParametryHarmJSON(params_text)
            if criteria_text is not None:
                dll.KryteriaHarmJSON(criteria_text)
            dll.MaksymalnyCzasGenerowania(minutes)
            if check:
                slot = ctypes.c_void_p()
                dll.Generuj_S(ctypes.byref(slot))
                pointer = slot.value
            else:
                pointer = dll.Generuj_P()
            if not pointer:
                raise ZorvError("the zorv library returned no output document")
            try:
                text = _read_utf16(pointer)
            finally:
                dll.FreePChar(pointer)
        return _decode_output(text)


def load(library=None):
    """Load the library (located by :func:`find_library`) once per process and return
    its :class:`Library`. Raises :class:`ZorvError` when it cannot be found or loaded."""
    path = find_library(library)
    key = os.path.realpath(path) if os.sep in path else path
    with _CACHE_LOCK:
        lib = _LOADED.get(key)
        if lib is None:
            lib = _LOADED[key] = Library(path)
        return lib


def _read_utf16(pointer):
    """The zero-terminated UTF-16 text at ``pointer`` as str.

    The length is unknown, so the code units are read one by one up to the terminator
    (never past it: the allocation may end right there).
    """
    units = _UNITS.from_address(pointer)  # a view: nothing is read until indexed
    raw = array("H", takewhile(bool, units)).tobytes()
    try:
        return raw.decode("utf-16-le" if sys.byteorder == "little" else "utf-16-be")
    except UnicodeDecodeError as e:
        raise ZorvError(f"the output document is not valid UTF-16: {e}") from None


def _decode_output(text):
    try:
        # Strings in the output may hold raw control characters (tabs in remarks).
        output = json.loads(text, strict=False)
    except ValueError as e:
        raise ZorvError(f"the output document is not valid JSON: {e}") from None
    if not isinstance(output, dict) or output.get("type") != OUTPUT_TYPE:
        raise ZorvError("the library returned a document that is not an output document")
    from .results import notes, schedules  # late: results imports nothing from here
    found = schedules(output)
    if len(found) == 1 and found[0].get("fields", {}).get("Nazwa") == NOT_GENERATED:
        lines = notes(found[0]["fields"].get("Uwagi", ""))
        raise NotGeneratedError("no schedule was generated: " + " / ".join(lines), output, lines)
    return output


def parse_document(value, what):
    """``value`` (dict, or JSON as str/bytes) as a dict; :class:`ZorvError` when it is
    not a JSON object. Returns ``(document, utf8_bytes_or_None)``; the bytes are the text
    as given (a UTF-8 byte-order mark removed), None for a dict."""
    if isinstance(value, dict):
        return value, None
    if isinstance(value, (bytes, bytearray, memoryview)):
        raw = bytes(value)
        if raw.startswith(b"\xef\xbb\xbf"):
            raw = raw[3:]
        try:
            text = raw.decode("utf-8")
        except UnicodeDecodeError as e:
            raise ZorvError(f"{what}: the JSON text is not UTF-8: {e}") from None
    elif isinstance(value, str):
        text = value[1:] if value.startswith("\ufeff") else value
        try:
            raw = text.encode("utf-8")
        except UnicodeEncodeError as e:
            raise ZorvError(f"{what}: the JSON text cannot be written as UTF-8: {e}") from None
    else:
        raise TypeError(f"{what} must be a dict or JSON text (str or bytes), "
                        f"not {type(value).__name__}")
    try:
        document = json.loads(text, strict=False)
    except ValueError as e:
        raise ZorvError(f"{what}: not valid JSON: {e}") from None
    if not isinstance(document, dict):
        raise ZorvError(f"{what}: the JSON text is not an object")
    return document, raw


def encode_document(value, record_type, what, wrap=False):
    """The UTF-8 text to hand the library for one document.

    The document must be a record of ``record_type``. With ``wrap``, a plain mapping of
    fields (no "type", no "fields") is accepted too and put into the record envelope.
    """
    document, raw = parse_document(value, what)
    if wrap and "type" not in document and "fields" not in document:
        document, raw = {"type": record_type, "id": 1, "fields": document}, None
    if document.get("type") != record_type:
        raise ZorvError(f"{what}: expected a document of type {record_type!r}, "
                        f"got {document.get('type')!r}")
    if raw is None:
        try:
            raw = json.dumps(document, ensure_ascii=False, allow_nan=False,
                             separators=(",", ":")).encode("utf-8")
        except (TypeError, ValueError, UnicodeEncodeError) as e:
            raise ZorvError(f"{what}: cannot be written as JSON: {e}") from None
    return raw
