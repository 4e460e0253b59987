"""A tree of AppleWorks documents converted on a Dask cluster.

    python3 -m quillmark.distributed TREE OUT [--scheduler ADDRESS] [--workers N] [--report FILE]

gives the text tree and the report that ``quillmark convert -r -o OUT TREE [--report FILE]`` gives (the same names,
contents and report rows, the rows in the order the documents are done). Without ``--scheduler`` it starts a local
cluster of N worker processes (default: the processors this process may run on); with it, it uses the cluster at
ADDRESS, whose workers must see TREE and OUT under the same paths (a shared file system).

The documents are planned here, as convert plans them, and handed out in tasks of a few hundred; each worker runs
the document job of the command line on them. A damaged document is a row of the report, never a failed task. When
a worker is lost, the scheduler runs its tasks again: a text that existed before the run is left alone (skipped, as
convert skips it), while one that this run wrote before the loss is written again and reported once, as converted.
"""

import argparse
import json
import os
import signal
import sys

from . import _quillmark

TASK_SIZE = 250


def plan(tree, out, report=None):
    """The run's documents with their text files, and its report opened (``_quillmark.Plan``)."""
    for path in (tree, out, report):
        if path is not None and b"\0" in os.fsencode(path):
            raise ValueError(f"a path holds a NUL byte: {path!r}")
    return _quillmark.Plan(os.fsencode(tree), os.fsencode(out), None if report is None else os.fsencode(report))


def convert_jobs(jobs):
    """A task: the planned documents converted, their report rows (bytes, one line each)."""
    return _quillmark.convert_jobs(jobs)


def tasks_of(jobs, size=TASK_SIZE):
    return [jobs[i : i + size] for i in range(0, len(jobs), size)]


# The signal that stopped the run (SIGINT, SIGTERM, SIGHUP), or 0. The
# handlers only note it: the loop over the tasks looks at it between waits,
# so that no exception breaks into the cluster client's own work.
_stopped_by = 0


def _note_stop(number, _frame):
    global _stopped_by
    _stopped_by = number


def run(client, tree, out, report=None, task_size=TASK_SIZE, progress=None):
    """Converts the tree on the cluster of ``client``; the exit status convert would give: 0, 1 when any document
    failed or the report could not be written, 2 when the report may not be written, 128 + N after signal N (SIGINT,
    SIGTERM, SIGHUP: the documents of the tasks not done are reported as not converted). The messages and the
    summary go to standard error."""
    from distributed import wait

    planned = plan(tree, out, report)
    if planned.refusal:
        print(planned.refusal, file=sys.stderr)
        return 2
    counts = {}

    def take(rows):
        for row in rows:
            planned.add_row(row)
            fields = json.loads(row)
            counts[fields["result"]] = counts.get(fields["result"], 0) + 1
            if fields["result"] in ("failed", "damaged", "no text"):
                print(f"{fields['input']}: {fields['message']}", file=sys.stderr)

    take(planned.problem_rows)
    tasks = tasks_of(planned.jobs, task_size)
    futures = client.map(convert_jobs, tasks, pure=False)
    task_of = {future.key: task for future, task in zip(futures, tasks)}
    pending = set(futures)
    while pending and not _stopped_by:
        try:
            done, pending = wait(pending, timeout=0.5, return_when="FIRST_COMPLETED")
        except TimeoutError:  # none done yet: a look at the signals
            continue
        for future in done:
            try:
                rows = future.result()
            except Exception as error:  # the task, not a document: its worker lost too often, the cluster gone
                print(f"quillmark: a task of {len(task_of[future.key])} documents could not be run: {error!r}",
                      file=sys.stderr)
                rows = _quillmark.not_converted_rows(task_of[future.key])
            take(rows)
            future.release()
        if progress:
            print(f"\r{len(tasks) - len(pending)} of {len(tasks)} tasks", end="", file=sys.stderr, flush=True)
    if pending:
        client.cancel(list(pending))
        for future in pending:
            take(_quillmark.not_converted_rows(task_of[future.key]))
    if progress and tasks:
        print(file=sys.stderr)
    report_failure = planned.close_report()
    if report_failure:
        print(report_failure, file=sys.stderr)
    failed = counts.get("failed", 0) + counts.get("damaged", 0)
    not_converted = counts.get("not converted", 0)
    if not counts:
        print(_quillmark.nothing_found(), file=sys.stderr)
        return 1
    print(
        _quillmark.summary(counts.get("converted", 0), counts.get("no text", 0), failed, counts.get("skipped", 0)),
        file=sys.stderr,
    )
    if not_converted:
        print(f"quillmark: {not_converted} documents were not converted", file=sys.stderr)
    if _stopped_by:
        return 128 + _stopped_by
    return 1 if failed or not_converted or report_failure else 0


def usable_processors():
    try:
        return len(os.sched_getaffinity(0))
    except (AttributeError, OSError):
        return os.cpu_count() or 1


def main(arguments=None):
    parser = argparse.ArgumentParser(
        prog="python3 -m quillmark.distributed",
        description="Convert a tree of AppleWorks documents on a Dask cluster, as 'quillmark convert -r -o OUT TREE'.",
    )
    parser.add_argument("tree", metavar="TREE", help="the folder of documents (entered recursively)")
    parser.add_argument("out", metavar="OUT", help="the folder the texts go to, mirroring TREE")
    parser.add_argument("--scheduler", metavar="ADDRESS", help="a running dask-scheduler (tcp://HOST:PORT)")
    parser.add_argument("--workers", metavar="N", type=int, help="worker processes of the local cluster")
    parser.add_argument("--report", metavar="FILE", help="one JSON object per document (JSON Lines)")
    parser.add_argument("--task-size", metavar="N", type=int, default=TASK_SIZE, help="documents per task")
    parser.add_argument("--version", action="version", version=f"quillmark {_quillmark.__version__}")
    options = parser.parse_args(arguments)
    if options.workers is not None and options.workers < 1:
        parser.error("--workers takes a number from 1")
    if options.task_size < 1:
        parser.error("--task-size takes a number from 1")
    if options.scheduler and options.workers is not None:
        parser.error("--workers is for the local cluster; a scheduler's workers are started with dask-worker")

    from distributed import Client, LocalCluster

    progress = sys.stderr.isatty()
    for number in (signal.SIGINT, signal.SIGTERM, signal.SIGHUP):
        signal.signal(number, _note_stop)
    if options.scheduler:
        with Client(options.scheduler) as client:
            return run(client, options.tree, options.out, options.report, options.task_size, progress)
    workers = options.workers or usable_processors()
    with LocalCluster(
        n_workers=workers, threads_per_worker=1, processes=True, host="127.0.0.1", dashboard_address=None
    ) as cluster:
        with Client(cluster) as client:
            return run(client, options.tree, options.out, options.report, options.task_size, progress)


if __name__ == "__main__":
    # Run as the package's module, not as __main__: the tasks then name
    # quillmark.distributed.convert_jobs, which the workers import, instead of
    # carrying a copy of this file's functions.
    from quillmark.distributed import main as main_of_the_module

    sys.exit(main_of_the_module())
