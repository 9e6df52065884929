#!/usr/bin/env python3
"""Compiles one of the program's sources twice with its real compile command: as it stands (it must build)
and with one control name misspelt (it must not, with the expected message).

usage: misspelt_name_fails_build.py COMPILE_COMMANDS SOURCE NAME MISSPELLING EXPECTED_MESSAGE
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


def main():
    compile_commands, source, name, misspelling, expected = sys.argv[1:6]
    source = pathlib.Path(source).resolve()
    entries = json.loads(pathlib.Path(compile_commands).read_text())
    entry = next((e for e in entries if pathlib.Path(e["file"]).resolve() == source), None)
    if entry is None:
        sys.exit(f"{source} is not in {compile_commands}")

    text = source.read_text()
    quoted = f'"{name}"'
    if quoted not in text:
        sys.exit(f"{source.name} does not name {quoted}")

    as_is = syntax_check(entry, source)
    if as_is.returncode != 0:
        sys.exit(f"{source.name} does not build as it stands:\n{as_is.stderr}")

    with tempfile.TemporaryDirectory() as folder:
        mutant = pathlib.Path(folder) / source.name
        mutant.write_text(text.replace(quoted, f'"{misspelling}"', 1))
        misspelt = syntax_check(entry, mutant)
    if misspelt.returncode == 0:
        sys.exit(f"{source.name} still builds with {quoted} misspelt as \"{misspelling}\"")
    if expected not in misspelt.stderr:
        sys.exit(f"the build failed, but without \"{expected}\":\n{misspelt.stderr}")
    print(f"{source.name} with \"{misspelling}\" fails the build: {expected}")


if __name__ == "__main__":
    main()
