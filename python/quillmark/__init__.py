"""Plain text out of AppleWorks documents.

The same reader, options and results as the ``quillmark`` command line::

    import quillmark
    quillmark.text("letter.cwk")            # what `quillmark cat letter.cwk` writes
    quillmark.cells("budget.cwk")           # [["Item", "Cost"], ["Rent", "1,200.00"], ...]
    quillmark.kind("budget.cwk")            # "spreadsheet, AppleWorks 6"
    quillmark.properties("letter.cwk")      # {"title": "A letter", "author": "Ada Palmer", ...}

A source is a path (``str``, ``bytes`` or ``os.PathLike``) or the document itself as a bytes-like object
(``bytearray``, ``memoryview``, ``mmap``, ...; a ``bytes`` object holding a NUL byte, which no path can, is taken as a
document too), as Dask or Spark hand over binary files. The interpreter lock is released while a document is read,
so threads read documents side by side.

Errors are ``quillmark.Error`` (with ``.code``, the reader's result code): ``NotADocument`` for a file that is no
AppleWorks document, ``DamagedDocument`` (with ``.damaged_at`` and ``.text``) for one that cannot be read to its end;
a missing file raises ``FileNotFoundError``. A document without text (a drawing, a blank document) is no error: its
text is ``""``. Every message names the path, or "document in memory". The exceptions pickle with their fields.
"""

import csv as _csv
import io as _io
import os as _os

from . import _quillmark

__version__ = _quillmark.__version__
__all__ = ["text", "cells", "kind", "properties", "Error", "NotADocument", "DamagedDocument", "__version__"]


class Error(Exception):
    """A document could not be read. ``code`` is the reader's result code."""

    def __init__(self, message, code=0):
        super().__init__(message, code)
        self.code = code

    def __str__(self):
        return self.args[0]


class NotADocument(Error):
    """The file (or the bytes) is no AppleWorks document."""


class DamagedDocument(Error):
    """The document is damaged. ``damaged_at`` is the byte where reading stopped (counted from 0; the end of a
    document cut short), or None when not known; ``text`` is the text read before the damage."""

    def __init__(self, message, code=0, damaged_at=None, text=""):
        Exception.__init__(self, message, code, damaged_at, text)
        self.code = code
        self.damaged_at = damaged_at
        self.text = text


def _error(kind, reason, code, error_number, damaged_at, text, path):
    """The exception the reader's C++ side raises (it calls this)."""
    name = _os.fsdecode(path) if path is not None else "document in memory"
    if kind in ("missing", "system"):
        return OSError(error_number, reason, name)
    message = f"{name}: {reason}"
    if kind == "not a document":
        return NotADocument(message, code)
    if kind == "damaged":
        return DamagedDocument(message, code, damaged_at, text)
    return Error(message, code)


def _source(source):
    """(path bytes, None) for a path, (None, buffer) for a document in memory."""
    if isinstance(source, bytes) and b"\0" in source:
        return None, source
    if isinstance(source, (str, bytes, _os.PathLike)):
        path = _os.fsencode(source)
        if b"\0" in path:
            raise ValueError(f"a path holds a NUL byte: {source!r}")
        return path, None
    try:
        view = memoryview(source)
    except TypeError:
        raise TypeError(
            f"a source is a path (str, bytes, os.PathLike) or a bytes-like document, not {type(source).__name__}"
        ) from None
    # The reader gets the bytes in one piece: a strided view is copied.
    return None, view if view.c_contiguous else view.tobytes()


def text(source, *, eol="\n", embedded=True, salvage=False, source_charset="auto"):
    """The text of the document, exactly as `quillmark cat` writes it (in UTF-8), decoded.

    ``source`` is a path (str, bytes, os.PathLike) or the document in memory (a bytes-like object).
    Every line ends with ``eol`` ("\\n", "\\r\\n" or "\\r"), the last one too. ``embedded=False`` leaves embedded
    documents out. A damaged document raises ``DamagedDocument`` (its ``.text`` holds the text before the damage),
    unless ``salvage=True``, which returns that text. ``source_charset`` ("auto", "latin1", "mac-roman" or
    "shift-jis") says how the document's 8-bit text is to be read. A document without text gives "".
    """
    path, document = _source(source)
    return _quillmark.text(path, document, eol, embedded, salvage, source_charset)


def cells(source):
    """The rows of a spreadsheet or a database as lists of cell texts, the values as the document shows them.

    A database's first row holds its field names. Rows may be shorter than others where their last cells are
    empty. Any other kind of document raises ``quillmark.Error``.
    """
    path, document = _source(source)
    return _read_cells(_quillmark.cell_text(path, document))


def kind(source):
    """The kind of the document in the words `quillmark kind` prints: "word processing, AppleWorks 6"."""
    path, document = _source(source)
    return _quillmark.kind(path, document)


def properties(source):
    """The document's summary properties that it has: any of "title", "author", "keyword", "subject", "comment",
    "manager", "company", "category"."""
    path, document = _source(source)
    return _quillmark.properties(path, document)


def _read_cells(cell_text):
    """The reader's cell lines read back as RFC 4180 has them: cells in double quotes, separated by commas, a double
    quote inside a cell doubled."""
    return list(_csv.reader(_io.StringIO(cell_text, newline="")))
