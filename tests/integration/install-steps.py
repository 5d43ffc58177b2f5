#!/usr/bin/env python3
"""The steps a new user copies: every `apt install` of the README and what
quickstart.sh installs, against the Debian packages the build asks for
(cmake/deps configured where it finds nothing), and what the quick start
promises about the programs.
Usage: install-steps.py CMAKE_COMMAND PROJECT_VERSION PROGRAM..."""
import json
import os
import re
import subprocess
import sys
import tempfile

cmake, version, programs = sys.argv[1], sys.argv[2], sys.argv[3:]
root = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
failures = []
passes = 0


def check(condition, text):
    global passes
    if condition:
        passes += 1
    else:
        failures.append(text)


def read(name):
    with open(os.path.join(root, name), encoding="utf-8") as file:
        return file.read()


def build_packages(tests):
    """The packages of Dependencies.cmake, every search failing."""
    with tempfile.TemporaryDirectory() as folder:
        subprocess.run([cmake, "-S", os.path.join(root, "cmake/deps"), "-B", folder,
                        "-DORDALINT_TESTS=" + ("ON" if tests else "OFF"),
                        "-DCMAKE_FIND_ROOT_PATH=/nonexistent", "-DCMAKE_FIND_ROOT_PATH_MODE_INCLUDE=ONLY",
                        "-DCMAKE_FIND_ROOT_PATH_MODE_LIBRARY=ONLY", "-DCMAKE_FIND_ROOT_PATH_MODE_PACKAGE=ONLY"],
                       check=True, stdout=subprocess.DEVNULL)
        with open(os.path.join(folder, "missing-packages")) as file:
            return set(file.read().split())


def sections(markdown):
    """(heading, text) of each section, headings inside code blocks skipped."""
    heading, lines, fenced = "", [], False
    for line in markdown.splitlines():
        if line.startswith("```"):
            fenced = not fenced
        elif not fenced and line.startswith("#"):
            yield heading, "\n".join(lines)
            heading, lines = line.lstrip("#").strip(), []
            continue
        lines.append(line)
    yield heading, "\n".join(lines)


def install_commands(text):
    """The arguments of each apt or apt-get install in TEXT, to a comment."""
    for match in re.finditer(r"\bapt(?:-get)? install\b([^`\n#\"';|&>)]*)", text):
        yield match.group(1).split()


# quickstart.sh: TOOL:PACKAGE lists, one per step.
quickstart = read("quickstart.sh")
tools = {name: {pair.strip("'\"").split(":", 1)[1] for pair in pairs.split()}
         for name, pairs in re.findall(r"^(\w+)_tools=\(([^)]*)\)", quickstart, re.M)}
check({"build", "test", "windows"} <= set(tools), f"quickstart.sh's lists of tools: {sorted(tools)}")
for line in quickstart.splitlines():
    if "apt-get install" in line:
        check("--no-install-recommends" in line, f"quickstart.sh installs recommended packages too: {line.strip()}")

libraries = {tests: build_packages(tests) for tests in (True, False)}
build = {tests: tools.get("build", set()) | libraries[tests] for tests in (True, False)}
benchmark_needs = {word for command in install_commands(read("bench/run")) for word in command}


# What each section's install commands must install, from the section's
# text; a section left out of this table may not install anything.
RULES = {
    "Windows": lambda text: tools.get("windows", set()),
    "Continuous integration": lambda text: build["-DORDALINT_TESTS=OFF" not in text],
    "Benchmark": lambda text: benchmark_needs,
}
RECOMMENDS_LEFT_OUT = {"Windows", "Continuous integration"}

readme = read("README.md")
parts = dict(sections(readme))
commands = 0
for heading, text in sections(readme):
    for arguments in install_commands(text):
        commands += 1
        packages = {a for a in arguments if not a.startswith("-") and "/" not in a}
        files = [a for a in arguments if "/" in a]
        for path in files:
            check(re.fullmatch(rf"ordalint_{re.escape(version)}_[a-z0-9]+\.deb", os.path.basename(path)),
                  f"README, {heading}: installs {path}, not the package of version {version}")
        if not packages:
            continue
        if heading not in RULES:
            failures.append(f"README, {heading}: installs {' '.join(sorted(packages))}, which no step asks for")
            continue
        want = RULES[heading](text)
        check(packages == want, f"README, {heading}: installs {' '.join(sorted(packages))}, "
                                f"not {' '.join(sorted(want))}")
        if heading in RECOMMENDS_LEFT_OUT:
            check("--no-install-recommends" in arguments, f"README, {heading}: installs recommended packages too")
check(commands >= 4, f"only {commands} install commands found in the README")

# The prose names what the build needs: the quick start what it installs,
# the install section the libraries.
for heading, packages in (("Quick start", build[True]), ("Install", libraries[True])):
    for package in sorted(packages):
        check(re.search(rf"(?<![\w-]){re.escape(package)}(?![\w-])", parts.get(heading, "")),
              f"README, {heading}: does not name {package}")

# The quick start: the example step builds every program, which it names,
# and leads from ordalint to the program with options.
presets = json.loads(read("CMakePresets.json"))
example = re.search(r"^\s*example\)\n(.*?);;", quickstart, re.M | re.S)
workflow = re.search(r"cmake --workflow --preset (\S+)", example.group(1) if example else "")
targets = None
if workflow:
    steps = [w for w in presets["workflowPresets"] if w["name"] == workflow.group(1)]
    build_steps = [s["name"] for w in steps for s in w["steps"] if s["type"] == "build"]
    targets = [set(b.get("targets", programs)) for b in presets["buildPresets"] if b["name"] in build_steps]
check(bool(targets), "quickstart.sh example: no workflow preset with a build step found")
for program in programs:
    check(bool(targets) and all(program in t for t in targets), f"quickstart.sh example does not build {program}")
    check(f"`out/build/release/{program}`" in parts.get("Quick start", ""), f"README, Quick start: does not name {program}")
    zip_text = parts.get("Windows", "")
    zip_text = zip_text[zip_text.find("The zip holds"):].split("\n\n")[0]
    check(f"`{program}.exe`" in zip_text, f"README, Windows: the zip's contents leave out {program}.exe")
check("ordalint-each --help" in parts.get("Quick start", ""), "README, Quick start: does not show ordalint-each --help")

for failure in failures:
    print("FAIL " + failure)
print(f"{passes} passed, {len(failures)} failed")
sys.exit(bool(failures))
