#!/usr/bin/env python3
"""Compiles one of the program's sources twice with its real compile command: as it stands (it must build)
and changed in one way (it must not, with the expected message in the compiler's output).

usage: fails_build.py COMPILE_COMMANDS ROOT SOURCE EXPECTED_MESSAGE [in HEADER] CHANGE
  SOURCE and HEADER are paths under the project's ROOT; CHANGE is one of
  misspell NAME MISSPELLING  the first "NAME" becomes "MISSPELLING";
  replace TEXT NEW_TEXT      the first TEXT becomes NEW_TEXT;
  include HEADER             the source first includes HEADER, as a layer reaching where it must not.
  With "in HEADER" the change is made to that header of an include/ folder, which SOURCE includes: the
  changed copy is found first, in a scratch include folder.
"""
import json
import pathlib
import shlex
import subprocess
import sys
import tempfile


def syntax_check(entry, source, include_first=None):
    """Runs the compile command of `entry` on `source` without writing an object file."""
    arguments = entry.get("arguments") or shlex.split(entry["command"])
    command, skip = arguments[:1], False
    if include_first:
        command.append(f"-I{include_first}")
    for argument in arguments[1:]:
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
    if kind in ("misspell", "replace"):
        old, new = (f'"{argument}"' for argument in arguments) if kind == "misspell" else arguments
        if old not in text:
            sys.exit(f"the file does not hold {old}")
        return text.replace(old, new, 1), f"{old} changed to {new}"
    if kind == "include":
        return f'#include "{arguments[0]}"\n' + text, f"including \"{arguments[0]}\""
    sys.exit(f"unknown change {kind}")


def main():
    compile_commands, root, source, expected, *change = sys.argv[1:]
    root = pathlib.Path(root)
    source = (root / source).resolve()
    entries = json.loads(pathlib.Path(compile_commands).read_text())
    entry = next((e for e in entries if pathlib.Path(e["file"]).resolve() == source), None)
    if entry is None:
        sys.exit(f"{source} is not in {compile_commands}")

    as_is = syntax_check(entry, source)
    if as_is.returncode != 0:
        sys.exit(f"{source.name} does not build as it stands:\n{as_is.stderr}")

    if change[0] == "in":
        header = pathlib.Path(change[1])
        text, what = changed((root / header).read_text(), change[2:])
        included_as = pathlib.Path(*header.parts[header.parts.index("include") + 1:])
        with tempfile.TemporaryDirectory() as scratch:
            mutant = pathlib.Path(scratch) / included_as
            mutant.parent.mkdir(parents=True)
            mutant.write_text(text)
            result = syntax_check(entry, source, include_first=scratch)
        what += f" in {included_as}"
    else:
        text, what = changed(source.read_text(), change)
        # Beside the original, so that includes relative to it still resolve.
        with tempfile.NamedTemporaryFile("w", suffix=source.suffix, dir=source.parent,
                                         prefix=".build-check-") as mutant:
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
