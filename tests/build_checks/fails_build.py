#!/usr/bin/env python3
"""Compiles one of the program's sources twice with its real compile command: as it stands (it must build)
and changed in one way (it must not, with the expected message in the compiler's output).

usage: fails_build.py COMPILE_COMMANDS SOURCE EXPECTED_MESSAGE misspell NAME MISSPELLING
       fails_build.py COMPILE_COMMANDS SOURCE EXPECTED_MESSAGE include HEADER
  misspell: the first "NAME" in the source becomes "MISSPELLING";
  include:  the source first includes HEADER, as a layer reaching where it must not.
"""
import json
import pathlib
import shlex
import subprocess
import sys
import tempfile


def syntax_check(entry, source):
    """Runs the compile command of `entry` on `source` without writing an object file."""
    arguments = entry.get("arguments") or shlex.split(entry["command"])
    command, skip = [], False
    for argument in arguments:
        if skip:
            skip = False
            continue
        if argument == "-o":
            skip = True
            continue
        if argument in ("-c", entry["file"]):
            continue
        command.append(argument)
    command += ["-fsyntax-only", str(source)]
    return subprocess.run(command, cwd=entry["directory"], capture_output=True, text=True)


def changed(text, change):
    kind, *arguments = change
    if kind == "misspell":
        name, misspelling = (f'"{argument}"' for argument in arguments)
        if name not in text:
            sys.exit(f"the source does not name {name}")
        return text.replace(name, misspelling, 1), f"{name} misspelt as {misspelling}"
    if kind == "include":
        return f'#include "{arguments[0]}"\n' + text, f"including \"{arguments[0]}\""
    sys.exit(f"unknown change {kind}")


def main():
    compile_commands, source, expected, *change = sys.argv[1:]
    source = pathlib.Path(source).resolve()
    entries = json.loads(pathlib.Path(compile_commands).read_text())
    entry = next((e for e in entries if pathlib.Path(e["file"]).resolve() == source), None)
    if entry is None:
        sys.exit(f"{source} is not in {compile_commands}")

    as_is = syntax_check(entry, source)
    if as_is.returncode != 0:
        sys.exit(f"{source.name} does not build as it stands:\n{as_is.stderr}")

    text, what = changed(source.read_text(), change)
    # Beside the original, so that includes relative to it still resolve.
    with tempfile.NamedTemporaryFile("w", suffix=source.suffix, dir=source.parent, prefix=".build-check-") as mutant:
        mutant.write(text)
        mutant.flush()
        result = syntax_check(entry, mutant.name)
    if result.returncode == 0:
        sys.exit(f"{source.name} still builds with {what}")
    if expected not in result.stderr:
        sys.exit(f"the build with {what} failed, but without \"{expected}\":\n{result.stderr}")
    print(f"{source.name} with {what} fails the build: {expected}")


if __name__ == "__main__":
    main()
