#!/usr/bin/env python3
"""Runs the examples a document shows against the fixture site, as a reader
would type them, and checks that each does what the document says.

In Markdown an example is a fenced block of class `console`; in a man page
(roff) the `.nf`/`.fi` blocks of its EXAMPLES section. A line starting with
`$ ` is a command; the lines after it, up to the next command or the block's
end, are what the document says it prints, each of which must come out, in
order within its stream; `…` in such a line (`...` in roff) stands for any
text. A trailing
`# exit N` on the command is its exit status (0 otherwise). A block that
needs the window or a network beyond the fixture site is marked
`<!-- not run: why -->` (Markdown) or `.\\" not run: why` (roff) just
before it.

The commands of one document run in order in one scratch folder, with
`tunelark-cli` on PATH, http_proxy pointed at the fixture site, and a home
and XDG folders of their own. The folder starts with songs.txt, the list of
addresses the examples' batches read."""
import argparse
import os
import re
import subprocess
import sys
import tempfile

SONGS_TXT = "http://www.ccc333.com/dj/12345.htm\nhttp://www.hcdj.com/play/50505.html\n"
NOT_RUN = re.compile(r"^(<!--|\.\\\")\s*not run\b")
EXIT = re.compile(r"#\s*exit\s+(\d+)\s*$")


class Example:
    def __init__(self, source, line, command):
        self.source, self.line, self.command = source, line, command
        self.expected = []
        self.status = 0
        self.skipped = False


def roff_text(line):
    """A roff line as it reads on the page."""
    return (line.replace("\\-", "-").replace("\\(aq", "'").replace("\\(dq", '"')
            .replace("\\(ti", "~").replace("\\e", "\\").replace("\\&", "").replace("...", "…"))


def blocks_of_markdown(path):
    """Each console block as (first line number, lines, skipped)."""
    lines = open(path, encoding="utf-8").read().split("\n")
    blocks, skip, n = [], False, 0
    while n < len(lines):
        line = lines[n]
        if NOT_RUN.match(line.strip()):
            skip = True
        elif line.strip().startswith("```"):
            fence, info = line.strip()[:3], line.strip()[3:].strip()
            body, start = [], n + 1
            n += 1
            while n < len(lines) and not lines[n].strip().startswith(fence):
                body.append(lines[n])
                n += 1
            if info == "console":
                blocks.append((start + 1, body, skip))
            skip = False
        elif line.strip():
            skip = False
        n += 1
    return blocks


def blocks_of_roff(path):
    """Each .nf block of the EXAMPLES section as (first line number, lines, skipped)."""
    lines = open(path, encoding="utf-8").read().split("\n")
    blocks, skip, in_examples, body, start = [], False, False, None, 0
    for n, line in enumerate(lines, 1):
        if line.startswith("[") or line.startswith(".SH"):
            in_examples = "EXAMPLES" in line
        if not in_examples:
            continue
        if NOT_RUN.match(line):
            skip = True
        elif line.startswith(".nf"):
            body, start = [], n + 1
        elif line.startswith(".fi") and body is not None:
            blocks.append((start, body, skip))
            body, skip = None, False
        elif body is not None:
            body.append(roff_text(line))
    return blocks


def examples_of(path):
    blocks = blocks_of_markdown(path) if path.endswith(".md") else blocks_of_roff(path)
    examples = []
    for start, body, skipped in blocks:
        current = None
        for offset, line in enumerate(body):
            if line.startswith("$ "):
                command = line[2:]
                current = Example(path, start + offset, command)
                current.skipped = skipped
                status = EXIT.search(command)
                if status:
                    current.status = int(status.group(1))
                examples.append(current)
            elif current is not None and line.strip() and line.strip() != "…":
                current.expected.append(line)
    return examples


def pattern_of(line):
    return re.compile("^" + ".*".join(re.escape(part) for part in line.split("…")) + "$")


def unmatched(expected, stdout, stderr):
    """The expected lines that the output lacks, each stream's order kept."""
    positions = {"out": 0, "err": 0}
    streams = {"out": stdout.split("\n"), "err": stderr.split("\n")}
    missing = []
    for line in expected:
        pattern = pattern_of(line.rstrip())
        for name in ("out", "err"):
            lines = streams[name]
            found = next((i for i in range(positions[name], len(lines)) if pattern.match(lines[i].rstrip())), None)
            if found is not None:
                positions[name] = found + 1
                break
        else:
            missing.append(line)
    return missing


def environment(cli_dir, proxy, home):
    env = {name: value for name, value in os.environ.items()
           if name.lower() not in ("http_proxy", "https_proxy", "all_proxy", "no_proxy")}
    env.update(PATH=cli_dir + os.pathsep + env.get("PATH", ""), http_proxy=proxy, HOME=home,
               XDG_CONFIG_HOME=os.path.join(home, ".config"), XDG_STATE_HOME=os.path.join(home, ".local/state"),
               XDG_DATA_HOME=os.path.join(home, ".local/share"), XDG_CACHE_HOME=os.path.join(home, ".cache"),
               LC_ALL="C.UTF-8")
    return env


def run_document(path, cli, server):
    examples = examples_of(path)
    if not examples:
        print(f"{path}: no examples")
        return 0
    failures = 0
    with tempfile.TemporaryDirectory(prefix="tunelark-examples.") as scratch:
        home, work = os.path.join(scratch, "home"), os.path.join(scratch, "work")
        os.makedirs(home)
        os.makedirs(work)
        with open(os.path.join(work, "songs.txt"), "w", encoding="utf-8") as f:
            f.write(SONGS_TXT)
        site = subprocess.Popen([server], stdin=subprocess.PIPE, stdout=subprocess.PIPE, text=True)
        try:
            proxy = site.stdout.readline().strip()
            env = environment(os.path.dirname(os.path.abspath(cli)), proxy, home)
            for example in examples:
                where = f"{example.source}:{example.line}: $ {example.command}"
                if example.skipped:
                    print(f"skipped  {where}")
                    continue
                run = subprocess.run(["bash", "-c", example.command], cwd=work, env=env, capture_output=True,
                                     text=True, timeout=120, stdin=subprocess.DEVNULL)
                missing = unmatched(example.expected, run.stdout, run.stderr)
                if run.returncode != example.status or missing:
                    failures += 1
                    print(f"FAILED   {where}\n  exit status {run.returncode}, the document says {example.status}")
                    for line in missing:
                        print(f"  not printed: {line}")
                    print("  standard output:\n" + "".join("    " + l + "\n" for l in run.stdout.splitlines()))
                    print("  standard error:\n" + "".join("    " + l + "\n" for l in run.stderr.splitlines()))
                else:
                    print(f"ok       {where}")
        finally:
            site.stdin.close()
            site.wait(timeout=30)
    return failures


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--cli", required=True)
    parser.add_argument("--server", required=True)
    parser.add_argument("documents", nargs="+")
    arguments = parser.parse_args()
    failures = sum(run_document(path, arguments.cli, arguments.server) for path in arguments.documents)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
