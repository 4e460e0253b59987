import os
from typing import Any, Callable

from . import _quillmark

TASK_SIZE: int

def plan(tree: str | os.PathLike[str], out: str | os.PathLike[str], report: str | os.PathLike[str] | None = ...) -> Any: ...
def convert_jobs(jobs: list[tuple[Any, ...]]) -> list[bytes]: ...
def tasks_of(jobs: list[tuple[Any, ...]], size: int = ...) -> list[list[tuple[Any, ...]]]: ...
def run(
    client: Any,
    tree: str | os.PathLike[str],
    out: str | os.PathLike[str],
    report: str | os.PathLike[str] | None = ...,
    task_size: int = ...,
    progress: bool | None = ...,
) -> int: ...
def usable_processors() -> int: ...
def main(arguments: list[str] | None = ...) -> int: ...

