"""What the Python tests share: the build's programs, sample documents from the document builder, the corpus."""

import os
import pathlib
import subprocess

import pytest

QUILLMARK = os.environ["QM_QUILLMARK"]
AWBUILD = os.environ["QM_AWBUILD"]
CORPUS = pathlib.Path(os.environ.get("QM_CORPUS_DIR", "/nonexistent"))


def corpus_documents():
    return sorted(CORPUS.glob("*.cwk")) if CORPUS.is_dir() else []


def run_quillmark(*arguments, check=False):
    return subprocess.run([QUILLMARK, *map(os.fsencode, arguments)], capture_output=True, check=check)


def build_document(folder, name, description):
    """A document made by awbuild from a description; its path."""
    path = pathlib.Path(folder) / name
    subprocess.run([AWBUILD, "-", str(path)], input=description.encode(), check=True, capture_output=True)
    return path


@pytest.fixture(scope="session")
def samples(tmp_path_factory):
    folder = tmp_path_factory.mktemp("samples")
    subprocess.run([AWBUILD, "--samples", str(folder)], check=True, capture_output=True)
    return folder
