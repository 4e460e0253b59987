import mmap
import os
from typing import Union

# A path, or the document itself in memory (any bytes-like object; a bytes
# object holding a NUL byte is a document too).
Source = Union[str, bytes, os.PathLike[str], os.PathLike[bytes], bytearray, memoryview, mmap.mmap]

__version__: str

class Error(Exception):
    code: int
    def __init__(self, message: str, code: int = ...) -> None: ...

class NotADocument(Error): ...

class DamagedDocument(Error):
    damaged_at: int | None
    text: str
    def __init__(self, message: str, code: int = ..., damaged_at: int | None = ..., text: str = ...) -> None: ...

def text(
    source: Source, *, eol: str = "\n", embedded: bool = True, salvage: bool = False, source_charset: str = "auto"
) -> str: ...
def cells(source: Source) -> list[list[str]]: ...
def kind(source: Source) -> str: ...
def properties(source: Source) -> dict[str, str]: ...
