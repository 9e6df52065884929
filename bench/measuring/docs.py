"""Putting the tables into docs/benchmarks.md, each between its markers, and the plot beside it."""

import shutil

from .common import BenchError


# The sections bench/run fills: the X11 results, and the Wayland ones.
MAIN, WAYLAND = "table", "Wayland table"


def markers(section):
    return f"<!-- bench/run: {section} begins -->", f"<!-- bench/run: {section} ends -->"


def update_docs(doc, sections, png):
    """`sections`: the text for each section this run measured, None for those it left as they were."""
    if png.exists() and sections.get(MAIN):
        shutil.copy(png, doc.parent / "tick-intervals.png")
    content = doc.read_text() if doc.exists() else "# Benchmarks\n\n{0}\n{1}\n".format(*markers(MAIN))
    for section, text in sections.items():
        if text is None:
            continue
        begin, end = markers(section)
        if begin not in content or end not in content:
            raise BenchError(f"{doc} has no {begin} … {end} section to fill")
        head, rest = content.split(begin, 1)
        _, tail = rest.split(end, 1)
        content = f"{head}{begin}\n{text}\n{end}{tail}"
    doc.write_text(content)
