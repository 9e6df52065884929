"""Putting the table into docs/benchmarks.md, between its markers, and the plot beside it."""

import shutil

from .common import BenchError


BEGIN, END = "<!-- bench/run: table begins -->", "<!-- bench/run: table ends -->"


def update_docs(doc, about, text, png):
    if png.exists():
        shutil.copy(png, doc.parent / "tick-intervals.png")
    content = doc.read_text() if doc.exists() else f"# Benchmarks\n\n{BEGIN}\n{END}\n"
    if BEGIN not in content or END not in content:
        raise BenchError(f"{doc} has no {BEGIN} … {END} section to fill")
    head, rest = content.split(BEGIN, 1)
    _, tail = rest.split(END, 1)
    doc.write_text(f"{head}{BEGIN}\n{about}\n\n{text}\n{END}{tail}")
