#!/usr/bin/env python3
"""Each program's English and Russian manual pages list the same options, and
those are the options its --help lists. Each page renders without a groff
warning.

Usage: check_manpages.py PACKAGING_DIR LAB3 LAB3_TRACE"""
import os
import re
import subprocess
import sys

LANGUAGES = {"en": "", "ru": "ru"}
OPTION = re.compile(r"(?<![\w-])--?[a-z][a-z-]*")


def page_options(path):
    with open(path, encoding="utf-8") as page:
        text = page.read().replace("\\-", "-")
    # Only the option lists: SYNOPSIS and the option section's tags.
    return set(OPTION.findall(text.split('\n.SH', 3)[2])) | {
        option for line in text.splitlines() if line.startswith((".B", ".TP"))
        for option in OPTION.findall(line)}


def main():
    packaging, lab3, lab3_trace = sys.argv[1:4]
    env = dict(os.environ, LANG="C.UTF-8", LANGUAGE="", LC_ALL="C.UTF-8")
    failures = []
    for program, binary in (("lab3", lab3), ("lab3-trace", lab3_trace)):
        helped = subprocess.run([binary, "--help"], env=env, capture_output=True, text=True, check=True).stdout
        expected = {option for option in OPTION.findall(helped) if option not in ("-", "--")}
        for lang, folder in LANGUAGES.items():
            path = os.path.join(packaging, folder, program + ".1.in")
            listed = {option for option in page_options(path) if option in expected or option.startswith("--")}
            if listed != expected:
                failures.append(f"{path}: lists {sorted(listed - expected)} beyond --help and lacks "
                                f"{sorted(expected - listed)}")
            rendered = subprocess.run(["man", "--warnings", "-l", path], env=dict(env, MANWIDTH="80"),
                                      capture_output=True, text=True)
            if rendered.returncode != 0 or rendered.stderr:
                failures.append(f"{path}: man --warnings: {rendered.stderr}")
    for failure in failures:
        print("FAIL:", failure)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
