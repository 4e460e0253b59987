#!/usr/bin/python3
"""quillmark.text from 1 thread and from 8 threads over the same documents, as documents per second, to show that
the interpreter lock is released while a document is read (8 threads should give at least 2.5 times 1 thread on a
machine with 8 cores or more).

    PYTHONPATH=build/linux/python /usr/bin/python3 bench/python/threads_bench.py [DOCUMENT...] [--rounds N]

Without documents it reads the demo's samples and the corpus (../shared/corpus), each from its path and from memory.
"""

import argparse
import os
import pathlib
import subprocess
import sys
import tempfile
import threading
import time

import quillmark

HERE = pathlib.Path(__file__).resolve().parent
ROOT = HERE.parent.parent


def default_documents(folder):
    awbuild = ROOT / "build" / "linux" / "bin" / "awbuild"
    subprocess.run([str(awbuild), "--samples", folder], check=True, capture_output=True)
    corpus = ROOT.parent / "shared" / "corpus"
    return sorted(pathlib.Path(folder).glob("*.cwk")) + sorted(corpus.glob("*.cwk"))


def read_all(sources, rounds):
    for _ in range(rounds):
        for source in sources:
            try:
                quillmark.text(source)
            except quillmark.Error:
                pass


def documents_per_second(sources, rounds, threads):
    workers = [threading.Thread(target=read_all, args=(sources, rounds)) for _ in range(threads)]
    start = time.perf_counter()
    for worker in workers:
        worker.start()
    for worker in workers:
        worker.join()
    return len(sources) * rounds * threads / (time.perf_counter() - start)


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("documents", nargs="*")
    parser.add_argument("--rounds", type=int, default=20)
    options = parser.parse_args()
    with tempfile.TemporaryDirectory() as folder:
        paths = [pathlib.Path(p) for p in options.documents] or default_documents(folder)
        for label, sources in (("paths", paths), ("in memory", [memoryview(p.read_bytes()) for p in paths])):
            read_all(sources, 1)  # warm the caches
            one = documents_per_second(sources, options.rounds, 1)
            eight = documents_per_second(sources, options.rounds, 8)
            print(f"{label}: {len(sources)} documents, 1 thread {one:.0f}/s, 8 threads {eight:.0f}/s, "
                  f"{eight / one:.2f} x on {len(os.sched_getaffinity(0))} processors")


if __name__ == "__main__":
    sys.exit(main())
