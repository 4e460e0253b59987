"""python3 -m quillmark.distributed against quillmark convert -r -o: the same texts and report rows, on a local
cluster and on a dask-scheduler with two dask-worker processes, one of which is lost in the middle of the run."""

import ctypes
import json
import os
import pathlib
import shutil
import signal
import subprocess
import sys
import time

import pytest

from conftest import build_document, corpus_documents, run_quillmark

HERE = pathlib.Path(__file__).parent


@pytest.fixture
def tree(samples, tmp_path):
    """Documents in folders, one damaged, a drawing, a file that is no document, and a text already in each output folder."""
    tree = tmp_path / "tree"
    (tree / "sub" / "deeper").mkdir(parents=True)
    for number, document in enumerate(sorted(samples.glob("*.cwk"))):
        shutil.copy(document, tree / document.name)
        shutil.copy(document, tree / "sub" / f"copy{number}.cwk")
        shutil.copy(document, tree / "sub" / "deeper" / f"copy{number}.CWK")
    for document in corpus_documents():
        shutil.copy(document, tree / "sub" / document.name)
    letter = (samples / "letter.cwk").read_bytes()
    (tree / "sub" / "cut.cwk").write_bytes(letter[: letter.index(b"lazy dog")])
    (tree / "notes.txt").write_text("no document\n")
    build_document(tree / "sub", "drawing.cwk", "kind drawing\nobject\n  plain\nend\n")  # no text
    (tree / "Caf\xe9.cwk".encode("latin-1").decode("utf-8", "surrogateescape")).write_bytes(letter)
    return tree


def with_existing_text(out):
    (out / "sub").mkdir(parents=True)
    (out / "budget.txt").write_text("kept\n")
    (out / "sub" / "copy1.txt").write_text("kept too\n")
    return out


def files_under(folder):
    return {path.relative_to(folder): path.read_bytes() for path in sorted(folder.rglob("*")) if path.is_file()}


def rows_of(report, out):
    """The rows, in any order, with the output folder's name taken out of them."""
    prefix = os.fsencode(out)
    rows = [json.loads(line.replace(prefix, b"OUT")) for line in report.read_bytes().splitlines()]
    return sorted(rows, key=lambda row: row["input"])


def convert_by_the_command_line(tree, tmp_path):
    out = with_existing_text(tmp_path / "by-convert")
    report = tmp_path / "by-convert.jsonl"
    status = run_quillmark("convert", "-q", "-r", "-o", out, tree, "--report", report).returncode
    return out, report, status


def environment(**extra):
    return dict(os.environ, **extra)


def die_with_parent():
    """In a child before it runs its program: the kernel kills it when the test's process ends."""
    PR_SET_PDEATHSIG = 1
    ctypes.CDLL(None, use_errno=True).prctl(PR_SET_PDEATHSIG, signal.SIGKILL)


def run_module(*arguments, **popen):
    return subprocess.Popen(
        [sys.executable, "-m", "quillmark.distributed", *map(os.fsencode, arguments)],
        stdout=subprocess.PIPE,
        stderr=subprocess.PIPE,
        preexec_fn=die_with_parent,
        **popen,
    )


def test_a_local_cluster_gives_the_texts_and_report_of_convert(tree, tmp_path):
    out = with_existing_text(tmp_path / "by-dask")
    report = tmp_path / "by-dask.jsonl"
    run = run_module(tree, out, "--workers", "2", "--report", report, "--task-size", "7")
    _, errors = run.communicate(timeout=300)
    expected_out, expected_report, expected_status = convert_by_the_command_line(tree, tmp_path)
    assert run.returncode == expected_status == 1, errors
    assert files_under(out) == files_under(expected_out)
    assert rows_of(report, out) == rows_of(expected_report, expected_out)
    results = {(row["result"], row["damaged_at"] is not None) for row in rows_of(report, out)}
    assert {("converted", False), ("skipped", False), ("no text", False), ("failed", True)} <= results
    assert b"damaged at byte" in errors and b"1 failed, 2 skipped" in errors
    assert (out / "budget.txt").read_text() == "kept\n"


def test_a_tree_that_is_not_there_and_a_report_that_is_a_document(tmp_path, samples):
    missing = run_module(tmp_path / "nothing", tmp_path / "out", "--workers", "1")
    _, errors = missing.communicate(timeout=300)
    assert missing.returncode == 1 and b"nothing: no such file" in errors
    refused = run_module(samples, tmp_path / "out", "--workers", "1", "--report", samples / "letter.cwk")
    _, errors = refused.communicate(timeout=300)
    assert refused.returncode == 2 and b"letter.cwk: " in errors
    assert not (tmp_path / "out").exists()


class Processes:
    """The processes a test starts, killed on every path out of it."""

    def __init__(self):
        self.started = []

    def start(self, *command, **options):
        # Killed with the test's process too, however it ends.
        process = subprocess.Popen(
            command, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, preexec_fn=die_with_parent, **options
        )
        self.started.append(process)
        return process

    def kill_all(self):
        for process in self.started:
            if process.poll() is None:
                process.kill()
            process.wait()


@pytest.fixture
def processes():
    started = Processes()
    yield started
    started.kill_all()


def wait_for(condition, process):
    """Waits until condition() holds, which the process shows; False when the process ends first. (CTest's
    timeout ends a test whose process hangs.)"""
    while not condition():
        if process.poll() is not None:
            return condition()
        time.sleep(0.05)
    return True


def start_cluster(processes, tmp_path, pause_dir):
    scheduler_file = tmp_path / "scheduler.json"
    scheduler = processes.start(
        "dask-scheduler", "--host", "127.0.0.1", "--port", "0", "--no-dashboard", "--scheduler-file", str(scheduler_file)
    )
    assert wait_for(lambda: scheduler_file.exists() and scheduler_file.stat().st_size > 0, scheduler), "no scheduler"
    address = json.loads(scheduler_file.read_text())["address"]
    workers = []
    for _ in range(2):
        workers.append(
            processes.start(
                "dask-worker", address, "--host", "127.0.0.1", "--nthreads", "1", "--no-nanny", "--no-dashboard",
                "--preload", str(HERE / "pause_first_task.py"),
                env=environment(QM_PAUSE_DIR=str(pause_dir)),
            )
        )
    from distributed import Client

    with Client(address, timeout=60) as client:
        client.wait_for_workers(2, timeout=120)
    return address, workers


def test_a_worker_lost_in_the_middle_loses_no_document(tree, tmp_path, processes):
    pause_dir = tmp_path / "pause"
    pause_dir.mkdir()
    address, workers = start_cluster(processes, tmp_path, pause_dir)
    out = with_existing_text(tmp_path / "by-dask")
    report = tmp_path / "by-dask.jsonl"
    run = run_module(tree, out, "--scheduler", address, "--report", report, "--task-size", "6")
    processes.started.append(run)
    paused = pause_dir / "paused"
    if not wait_for(paused.exists, run):
        pytest.fail(f"the run ended before its first task paused: {run.communicate()}")
    pause = json.loads(paused.read_text())
    lost = next(worker for worker in workers if worker.pid == pause["pid"])
    written_by_the_lost_task = pause["written"]
    assert written_by_the_lost_task and all(os.path.exists(text) for text in written_by_the_lost_task)
    lost.send_signal(signal.SIGKILL)
    _, errors = run.communicate(timeout=300)

    expected_out, expected_report, expected_status = convert_by_the_command_line(tree, tmp_path)
    assert run.returncode == expected_status, errors
    assert files_under(out) == files_under(expected_out)
    rows = rows_of(report, out)
    assert rows == rows_of(expected_report, expected_out)
    # Texts the lost task published were replaced by its second run and reported once, as converted.
    converted = {row["output"] for row in rows if row["result"] == "converted"}
    for text in written_by_the_lost_task:
        assert text.replace(str(out), "OUT", 1) in converted
    assert len({row["input"] for row in rows}) == len(rows)


def test_a_signal_stops_the_run_with_a_row_for_every_document(tree, tmp_path, processes):
    pause_dir = tmp_path / "pause"
    pause_dir.mkdir()
    address, _ = start_cluster(processes, tmp_path, pause_dir)
    out = tmp_path / "by-dask"
    report = tmp_path / "by-dask.jsonl"
    run = run_module(tree, out, "--scheduler", address, "--report", report, "--task-size", "6")
    processes.started.append(run)
    if not wait_for((pause_dir / "paused").exists, run):
        pytest.fail(f"the run ended before its first task paused: {run.communicate()}")
    run.send_signal(signal.SIGTERM)
    _, errors = run.communicate(timeout=300)
    assert run.returncode == 128 + signal.SIGTERM, errors
    rows = rows_of(report, out)
    _, expected_report, _ = convert_by_the_command_line(tree, tmp_path)
    # One row for each document, as convert gives when stopped; files of the scan not yet looked at have theirs too.
    inputs = [row["input"] for row in rows]
    assert len(set(inputs)) == len(inputs)
    assert {row["input"] for row in rows_of(expected_report, out)} <= set(inputs)
    assert "not converted" in {row["result"] for row in rows}
    assert b"documents were not converted" in errors
