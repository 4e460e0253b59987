"""quillmark.text, cells, kind and properties against what the command line gives for the same documents."""

import json
import os
import pathlib
import pickle
import threading

import pytest

import quillmark
from conftest import build_document, corpus_documents, run_quillmark

SAMPLE_NAMES = ["letter", "japanese", "report-with-note", "budget", "contacts", "memo-with-table"]


def all_documents(samples):
    return [samples / f"{name}.cwk" for name in SAMPLE_NAMES] + corpus_documents()


def test_text_is_what_cat_writes_for_paths_and_documents_in_memory(samples):
    for path in all_documents(samples):
        expected = run_quillmark("cat", path).stdout.decode("utf-8", "surrogateescape")
        data = path.read_bytes()
        spread = bytearray(2 * len(data))
        spread[::2] = data
        for source in (str(path), path, os.fsencode(path), memoryview(data), bytearray(data), data, memoryview(spread)[::2]):
            assert quillmark.text(source) == expected, (path, type(source))


@pytest.mark.parametrize(
    "keywords, arguments",
    [
        ({"eol": "\r\n"}, ["--eol", "crlf"]),
        ({"eol": "\r"}, ["--eol", "cr"]),
        ({"embedded": False}, ["--no-embedded"]),
        ({"source_charset": "mac-roman"}, ["--source-charset", "mac-roman"]),
        ({"source_charset": "shift-jis"}, ["--source-charset", "shift-jis"]),
    ],
)
def test_text_options_are_those_of_cat(samples, keywords, arguments):
    for path in all_documents(samples):
        expected = run_quillmark("cat", *arguments, path).stdout.decode("utf-8", "surrogateescape")
        assert quillmark.text(path, **keywords) == expected, path


def test_documents_without_text_give_an_empty_text():
    blank = [path for path in corpus_documents() if "blank" in path.name or "drawing" in path.name]
    if not blank:
        pytest.skip("no corpus")
    for path in blank:
        assert quillmark.text(path) == ""
        assert quillmark.text(memoryview(path.read_bytes())) == ""


def test_kind_is_what_the_kind_command_prints(samples):
    for path in all_documents(samples):
        line = run_quillmark("kind", path, check=True).stdout.decode().rstrip("\n")
        assert f"{path}: {quillmark.kind(path)}" == line
        assert quillmark.kind(memoryview(path.read_bytes())) == quillmark.kind(path)


def test_properties_are_those_info_shows_and_only_those(samples):
    for path in all_documents(samples):
        shown = json.loads(run_quillmark("info", "--json", path, check=True).stdout)[0]
        expected = {key.lower(): value for key, value in shown.items() if key != "file"}
        assert quillmark.properties(path) == expected
    assert quillmark.properties(samples / "letter.cwk")["title"] == "A letter"


def test_cells_of_a_spreadsheet_and_a_database(samples):
    assert quillmark.cells(samples / "budget.cwk")[:4] == [
        ["Item", "Cost", "Share"],
        ["Rent", "1,200.00", "60.0%"],
        ["Food", "650.50", "32.5%"],
        ["Refund", "(150.00)"],
    ]
    rows = quillmark.cells(memoryview((samples / "contacts.cwk").read_bytes()))
    assert rows[0] == ["Name", "Born", "Calls", "Group", "Active", "Note"]
    assert rows[1][0] == "Bob Stone"


def test_cells_keep_quotes_and_commas_inside_texts_and_empty_cells(tmp_path):
    path = build_document(
        tmp_path,
        "quotes.cwk",
        'kind database\ndatabase\n  field Name text\n  field Note text\n  field Town text\n'
        '  record "say \\"hi\\", then go" - "Oslo"\n  record "a\\"\\"b" "x,y" -\nend\n',
    )
    assert quillmark.cells(path) == [["Name", "Note", "Town"], ['say "hi", then go', "", "Oslo"], ['a""b', "x,y"]]


def test_cells_of_a_word_processing_document_are_an_error(samples):
    with pytest.raises(quillmark.Error, match="letter.cwk: no spreadsheet or database"):
        quillmark.cells(samples / "letter.cwk")


def test_a_missing_file_raises_file_not_found(tmp_path):
    missing = tmp_path / "missing.cwk"
    for call in (quillmark.text, quillmark.kind, quillmark.properties, quillmark.cells):
        with pytest.raises(FileNotFoundError) as raised:
            call(missing)
        assert raised.value.filename == str(missing)


def test_what_is_no_document_raises_not_a_document_naming_it(tmp_path):
    plain = tmp_path / "notes.cwk"
    plain.write_text("just some words\n")
    for call in (quillmark.text, quillmark.kind, quillmark.properties, quillmark.cells):
        with pytest.raises(quillmark.NotADocument, match=f"^{plain}: ") as raised:
            call(plain)
        assert raised.value.code != 0
        with pytest.raises(quillmark.NotADocument, match="^document in memory: "):
            call(memoryview(b"just some words\n"))
    with pytest.raises(quillmark.Error, match="not a regular file"):
        quillmark.text(tmp_path)


def test_a_damaged_document_raises_with_the_place_and_the_text_before_it(samples, tmp_path):
    whole = (samples / "letter.cwk").read_bytes()
    cut = tmp_path / "cut.cwk"
    # Cut inside the text, so that some of it comes before the damage.
    size = whole.index(b"lazy dog")
    cut.write_bytes(whole[:size])
    shown = run_quillmark("cat", cut)
    assert shown.returncode == 1
    for source in (cut, memoryview(whole[:size])):
        with pytest.raises(quillmark.DamagedDocument) as raised:
            quillmark.text(source)
        error = raised.value
        assert error.damaged_at == size
        assert error.text == shown.stdout.decode()
        assert error.text != ""
        assert str(error).endswith(f": damaged at byte {size}")
        assert quillmark.text(source, salvage=True) == error.text


def test_exceptions_pickle_with_their_fields(tmp_path):
    errors = [
        quillmark.Error("x.cwk: protected", 3001),
        quillmark.NotADocument("document in memory: not an AppleWorks document", 2001),
        quillmark.DamagedDocument("x.cwk: damaged at byte 9", 3000, 9, "so far"),
    ]
    for error in errors:
        copy = pickle.loads(pickle.dumps(error))
        assert type(copy) is type(error)
        assert (str(copy), copy.args, copy.__dict__) == (str(error), error.args, error.__dict__)
    assert issubclass(quillmark.DamagedDocument, quillmark.Error)


def test_arguments_that_are_no_source_or_no_option():
    with pytest.raises(TypeError):
        quillmark.text(12)
    with pytest.raises(ValueError):
        quillmark.text(memoryview(b"\6"), eol="\n\r")
    with pytest.raises(ValueError):
        quillmark.text(memoryview(b"\6"), source_charset="ebcdic")
    # No path holds a NUL byte: it would name another file.
    with pytest.raises(ValueError):
        quillmark.text("letter.cwk\0.txt")


def prefixes(data):
    """Every length up to 600 bytes, then about 60 more over the rest."""
    step = max(1, (len(data) - 600) // 60)
    return list(range(0, min(len(data), 600))) + list(range(600, len(data), step))


def test_cut_corpus_documents_in_memory_give_a_text_or_an_error_never_a_crash():
    documents = corpus_documents()
    if not documents:
        pytest.skip("no corpus")
    for path in documents:
        data = path.read_bytes()
        for length in prefixes(data):
            try:
                text = quillmark.text(memoryview(data[:length]))
            except quillmark.DamagedDocument as error:
                assert error.damaged_at is None or 0 <= error.damaged_at <= length
            except quillmark.Error:
                pass
            else:
                assert isinstance(text, str)


def test_cut_documents_give_in_memory_what_they_give_as_files(tmp_path):
    documents = corpus_documents()[:4]
    if not documents:
        pytest.skip("no corpus")

    def outcome(source):
        try:
            return ("text", quillmark.text(source))
        except quillmark.DamagedDocument as error:
            return ("damaged", error.damaged_at, error.text, error.code)
        except quillmark.Error as error:
            return (type(error).__name__, error.code)

    cut = tmp_path / "cut.cwk"
    for path in documents:
        data = path.read_bytes()
        for length in prefixes(data)[::7]:
            cut.write_bytes(data[:length])
            assert outcome(memoryview(data[:length])) == outcome(cut), (path, length)


def test_threads_read_side_by_side_with_the_same_results(samples):
    documents = all_documents(samples)
    expected = [quillmark.text(path) for path in documents]
    results = {}

    def read(number):
        results[number] = [quillmark.text(path) for path in documents]

    threads = [threading.Thread(target=read, args=(number,)) for number in range(6)]
    for thread in threads:
        thread.start()
    for thread in threads:
        thread.join()
    assert all(result == expected for result in results.values())


def test_version_and_help():
    assert run_quillmark("--version", check=True).stdout.decode().split() == ["quillmark", quillmark.__version__]
    assert "quillmark cat" in quillmark.text.__doc__
    assert "DamagedDocument" in quillmark.__doc__
    stubs = pathlib.Path(quillmark.__file__).with_name("__init__.pyi")
    assert "def text(" in stubs.read_text()
