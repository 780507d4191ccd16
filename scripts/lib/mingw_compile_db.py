#!/usr/bin/env python3
"""Writes a compile database for clang-tidy from the mingw-w64 cross build's.

    mingw_compile_db.py BUILD_DIR OUT_DIR

Each command becomes clang's for the target x86_64-w64-mingw32, with the
cross compiler's own C++ and Windows header directories (clang would not find
the posix variant's) and without the g++ options clang does not know. Prints
the Windows-only sources (those whose name says win32 or gdiplus), the ones
the native clang-tidy pass cannot see.
"""
import json
import pathlib
import shlex
import subprocess
import sys

GCC_ONLY = {"-fno-keep-inline-dllexport"}


def include_dirs(compiler, language):
    probe = subprocess.run([compiler, "-E", "-x", language, "-", "-v"], input="",
                           capture_output=True, text=True, check=True)
    lines = probe.stderr.splitlines()
    start = lines.index("#include <...> search starts here:") + 1
    end = lines.index("End of search list.")
    return [line.strip() for line in lines[start:end]]


def main():
    build, out = pathlib.Path(sys.argv[1]), pathlib.Path(sys.argv[2])
    entries = json.loads((build / "compile_commands.json").read_text())
    heads = {}
    for entry in entries:
        compiler, *args = shlex.split(entry["command"])
        # The test programs written in C are read as C, the rest as C++.
        language = "c" if entry["file"].endswith(".c") else "c++"
        if language not in heads:
            # gcc's own headers (intrinsics, limits) stay clang's.
            dirs = [d for d in include_dirs(compiler, language) if "/include-fixed" not in d and
                    not d.endswith("-posix/include")]
            head = (["clang-14", "--target=x86_64-w64-mingw32"] if language == "c" else
                    ["clang++-14", "--target=x86_64-w64-mingw32", "-nostdinc++"])
            for d in dirs:
                head += ["-isystem", d]
            heads[language] = head
        args = [a for a in args if a not in GCC_ONLY]
        entry["command"] = shlex.join(heads[language] + args)
    out.mkdir(parents=True, exist_ok=True)
    (out / "compile_commands.json").write_text(json.dumps(entries, indent=1))
    for source in sorted({e["file"] for e in entries}):
        name = pathlib.Path(source).name
        if "win32" in name or "gdiplus" in name:
            print(source)


if __name__ == "__main__":
    main()
