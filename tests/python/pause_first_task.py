"""Preloaded into the test's dask-worker processes (--preload): the first task of the run, on whichever worker takes
it, converts half of its documents, writes this worker's process id and the texts it wrote into QM_PAUSE_DIR/paused
(JSON) and then waits until its worker is killed, so that the test loses a worker that has published texts. Every later task runs as it is."""

import json
import os
import pathlib
import threading

import quillmark.distributed

# The worker may load this file more than once: the first load's function is the real one.
real_convert_jobs = getattr(quillmark.distributed.convert_jobs, "real", quillmark.distributed.convert_jobs)


def convert_then_wait(jobs):
    folder = pathlib.Path(os.environ["QM_PAUSE_DIR"])
    try:
        os.close(os.open(folder / "first", os.O_CREAT | os.O_EXCL | os.O_WRONLY))
    except FileExistsError:
        return real_convert_jobs(jobs)
    rows = [json.loads(row) for row in real_convert_jobs(jobs[: len(jobs) // 2])]
    written = [row["output"] for row in rows if row["output"]]
    (folder / "paused.tmp").write_text(json.dumps({"pid": os.getpid(), "written": written}))
    (folder / "paused.tmp").rename(folder / "paused")
    threading.Event().wait()


convert_then_wait.real = real_convert_jobs
quillmark.distributed.convert_jobs = convert_then_wait
