#!/usr/bin/env python3
"""lab3 and lab3-trace speak the session's language: Russian for ru*, English
for en* and for any other (German here), --lang over the session, and a bad
--lang refused in one line with exit code 2.

The locales are generated into WORK/locales with localedef (no root needed;
the definitions come with Debian's `locales`) and used through LOCPATH, so
that the toolkit finds a real UTF-8 locale as on a user's machine. The
expected words are read from the compiled catalogue with Python's own .mo
reader, independent of the program's.

Usage: check_languages.py LAB3 LAB3_TRACE RU_MO WORK"""
import gettext
import os
import subprocess
import sys

LOCALES = ["ru_RU", "en_US", "de_DE"]


def generate_locales(folder):
    os.makedirs(folder, exist_ok=True)
    for name in LOCALES:
        target = os.path.join(folder, name + ".UTF-8")
        if not os.path.isdir(target):
            subprocess.run(["localedef", "-i", name, "-f", "UTF-8", target], check=True)


def main():
    lab3, lab3_trace, ru_mo, work = sys.argv[1:5]
    locales = os.path.join(work, "locales")
    generate_locales(locales)
    with open(ru_mo, "rb") as mo:
        russian = gettext.GNUTranslations(mo)
    script = os.path.join(work, "run.txt")
    with open(script, "w") as out:
        out.write("0 start; 500 stop; 600 end\n")

    def run(command, session):
        env = {k: v for k, v in os.environ.items()
               if k not in ("LANGUAGE", "LC_ALL", "LC_MESSAGES", "LANG")}
        env.update(session, LOCPATH=locales, QT_QPA_PLATFORM="offscreen")
        return subprocess.run(command, env=env, capture_output=True, text=True, timeout=60)

    failures = []

    def expect(condition, what):
        if not condition:
            failures.append(what)

    # (session, extra options, Russian expected)
    cases = [
        ({"LANG": "ru_RU.UTF-8"}, [], True),
        ({"LANG": "en_US.UTF-8"}, [], False),
        ({"LANG": "de_DE.UTF-8"}, [], False),
        ({"LANG": "de_DE.UTF-8", "LANGUAGE": "de:ru"}, [], True),
        ({"LANG": "ru_RU.UTF-8", "LC_ALL": "de_DE.UTF-8"}, [], False),
        ({"LANG": "ru_RU.UTF-8"}, ["--lang", "en"], False),
        ({"LANG": "de_DE.UTF-8"}, ["--lang=ru"], True),
    ]
    for session, options, is_russian in cases:
        word = russian.gettext if is_russian else (lambda text: text)
        label = f"{session} {options}"

        helped = run([lab3, "--help"] + options, session)
        expect(helped.returncode == 0 and helped.stderr == "", f"{label}: lab3 --help: {helped.stderr}")
        for text in ["Show this help and exit.", "Usage:", "The language of everything but the schematic: "
                     "'ru' or 'en'; the session's language by default."]:
            expect(" ".join(word(text).split()) in " ".join(helped.stdout.split()),
                   f"{label}: lab3 --help lacks {word(text)!r}")
        expect((word("Usage:") != "Usage:") == is_russian, f"{label}: catalogue lacks Usage:")

        bad = run([lab3, "--zoom", "9"] + options, session)
        prefix = "lab3: " + word("--zoom takes a whole number from %1 to %2, not '%3'").split("%1")[0]
        expect(bad.returncode == 2 and bad.stderr.startswith(prefix), f"{label}: lab3 --zoom 9: {bad.stderr!r}")

        traced = run([lab3_trace, "--help"] + options, session)
        expect(traced.returncode == 0 and traced.stdout.startswith(word("Usage: lab3-trace SCRIPT -o FILE\n")),
               f"{label}: lab3-trace --help: {traced.stdout[:80]!r}")

        bad_script = os.path.join(work, "bad.txt")
        with open(bad_script, "w") as out:
            out.write("0 start\nabc stop\n")
        refused = run([lab3_trace, bad_script, "-o", os.path.join(work, "bad.vcd")] + options, session)
        told = word("expected a time in whole milliseconds, found %1").replace("%1", "'abc'")
        expect(refused.returncode == 2 and refused.stderr.startswith(f"lab3-trace: {bad_script}:2: {told}\n"),
               f"{label}: lab3-trace on a bad script: {refused.stderr!r}")

        svg = os.path.join(work, "run.svg")
        made = run([lab3_trace, script, "-o", svg] + options, session)
        expect(made.returncode == 0, f"{label}: lab3-trace: {made.stderr}")
        with open(svg, encoding="utf-8") as diagram:
            text = diagram.read()
        for words in ["time, ms", "lamp, red", "lab3 exchange cycle, timing diagram"]:
            expect(">" + word(words) + "<" in text, f"{label}: the diagram lacks {word(words)!r}")

    for program in (lab3, lab3_trace):
        for value in ("de", "", "RU"):
            refused = run([program, "--lang", value, "--help"], {"LANG": "ru_RU.UTF-8"})
            lines = refused.stderr.splitlines()
            expect(refused.returncode == 2 and refused.stdout == "" and lines
                   and russian.gettext("--lang takes 'ru' or 'en', not '%1'").replace("%1", value) in lines[0],
                   f"{program} --lang {value!r}: {refused.returncode} {refused.stderr!r}")

    for failure in failures:
        print("FAIL:", failure)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
