#!/usr/bin/env python3
"""Adds the lap pusher of docs/changing.md to a scratch copy of the sources by the document's example steps
alone, redraws the artwork as it says, and checks the result: the Linux and the Windows programs build, the
skin has a blue cap on the new box (every cap on its box, in every render), both hosts carry and show its
cursor, and screen readers find it as a child of the window on both (through the copy's own tests, which take
the controls from its control table).

usage: documented_pusher.py SOURCE_ROOT SCRATCH_PARENT
Exits 77 (skipped) when the artwork program's or the Windows build's tools are not installed (./test
installs them: STOPWATCH_ARTWORK_PACKAGES and STOPWATCH_WINDOWS_PACKAGES of scripts/packages.sh).
"""
import os
import pathlib
import re
import shutil
import subprocess
import sys
import tempfile

EXAMPLE_HEADING = "### Example: a lap pusher"
NEW_CONTROL, NEW_CURSOR = "cmdlap", "lap"
PARALLEL = "4"
# Left out of the copy: builds, distributables and history.
NOT_COPIED = {"build", "dist", ".git"}
# The copy's tests that take the controls from its table, by build.
LINUX_TARGETS = ["stopwatch", "resources_test", "qt_host_tests", "unit_tests", "control_children_json"]
LINUX_TESTS = r"^(SkinBitmapPushers\.|Renders/PusherCaps\.|CursorFiles\.|Artwork\.Cursors|Form1\.|accessibility\.atspi$)"
WINDOWS_TARGETS = ["stopwatch", "win32_host_tests"]
WINDOWS_TESTS = r"^(win32_host|win32_executable)$"
NEEDED_TOOLS = ["x86_64-w64-mingw32-g++", "wine", "dbus-run-session", "rsvg-convert"]


def example_steps(document):
    """The example's edits in the order given: (file, kind, first, second)."""
    if EXAMPLE_HEADING not in document:
        sys.exit(f"docs/changing.md has no \"{EXAMPLE_HEADING}\"")
    example = document.split(EXAMPLE_HEADING, 1)[1].split("\n## ", 1)[0]
    step = re.compile(r"In `(?P<file>[^`]+)`, (?:after the line holding `(?P<anchor>[^`]+)`:\s*```\w*\n"
                      r"(?P<lines>.*?)```|`(?P<old>[^`]+)` becomes `(?P<new>[^`]+)`\.)", re.S)
    steps = []
    for found in step.finditer(example):
        if found["anchor"] is not None:
            steps.append((found["file"], "after", found["anchor"], found["lines"]))
        else:
            steps.append((found["file"], "replace", found["old"], found["new"]))
    redraw = re.search(r"Then `cmake --build <build> --target (\w+)`", example)
    if not steps or not redraw:
        sys.exit("the example in docs/changing.md gives no edits or no redraw")
    return steps, redraw[1]


def apply(root, step):
    file, kind, first, second = step
    path = root / file
    text = path.read_text()
    if first not in text:
        sys.exit(f"the example's step in {file}: the file does not hold `{first}`")
    if kind == "replace":
        text = text.replace(first, second, 1)
    else:
        at = text.index(first)
        end = text.index("\n", at) + 1
        text = text[:end] + second + text[end:]
    path.write_text(text)
    print(f"{file}: {kind} `{first}`")


def run(command, **options):
    print("+", " ".join(str(part) for part in command), flush=True)
    result = subprocess.run(command, **options)
    if result.returncode != 0:
        sys.exit(f"failed ({result.returncode}): {' '.join(str(part) for part in command)}")


def main():
    source, scratch_parent = (pathlib.Path(argument) for argument in sys.argv[1:3])
    missing = [tool for tool in NEEDED_TOOLS if shutil.which(tool) is None]
    if subprocess.run(["pkg-config", "--exists", "Qt6Svg"]).returncode != 0:
        missing.append("Qt6Svg (qt6-svg-dev)")
    if missing:
        print(f"skipped: not installed: {' '.join(missing)}")
        sys.exit(77)
    steps, redraw_target = example_steps((source / "docs/changing.md").read_text())
    scratch_parent.mkdir(parents=True, exist_ok=True)
    with tempfile.TemporaryDirectory(dir=scratch_parent, prefix="documented-pusher-") as scratch:
        root = pathlib.Path(scratch) / "source"
        shutil.copytree(source, root, symlinks=True,
                        ignore=lambda folder, names: NOT_COPIED if pathlib.Path(folder) == source else [])
        for step in steps:
            apply(root, step)

        linux = root / "build/linux"
        run(["cmake", "-S", root, "-B", linux, "-G", "Ninja", "-DCMAKE_BUILD_TYPE=Debug",
             "-DSTOPWATCH_BUILD_ARTWORK_TOOL=ON"], stdout=subprocess.DEVNULL)
        run(["cmake", "--build", linux, "--parallel", PARALLEL, "--target", redraw_target])
        drawn = (root / "resources/cursors.cmake").read_text()
        if NEW_CURSOR not in drawn.split("set(STOPWATCH_CURSORS", 1)[1]:
            sys.exit(f"the redraw drew no {NEW_CURSOR} cursor: {drawn}")
        run(["cmake", "--build", linux, "--parallel", PARALLEL, "--target", *LINUX_TARGETS])
        children = (linux / "tests/accessibility/control_children.json").read_text()
        if f'"control": "{NEW_CONTROL}"' not in children:
            sys.exit(f"the control table of the copy has no {NEW_CONTROL}:\n{children}")
        run(["ctest", "--test-dir", linux, "--output-on-failure", "--no-tests=error", "-j", PARALLEL, "-R", LINUX_TESTS])

        run(["cmake", "--preset", "windows-release"], cwd=root, stdout=subprocess.DEVNULL)
        windows = root / "build/windows-release"
        run(["cmake", "--build", windows, "--parallel", PARALLEL, "--target", *WINDOWS_TARGETS])
        if f'"{NEW_CURSOR}.ico"' not in (windows / "resources/generated/cursor_resources.rc").read_text():
            sys.exit(f"the Windows resource script of the copy does not carry {NEW_CURSOR}.ico")
        run(["ctest", "--test-dir", windows, "--output-on-failure", "--no-tests=error", "-R", WINDOWS_TESTS])
    print(f"docs/changing.md's example adds {NEW_CONTROL}: it builds, is drawn, shows its cursor and is a "
          "screen reader's child on Linux and on Windows")


if __name__ == "__main__":
    main()
