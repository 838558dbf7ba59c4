#!/usr/bin/env python3
"""Writes the recipe fuzzer's seed corpus from the fixture site's files.

Each seed holds one row's play page and second download in the layout the
fuzzer reads: the second download as a length-delimited string at the front,
the page after it, and the row and the choices at the very end. The rows and
their order come from the program itself (`tunelark-cli --list-sites -j`),
each row's pages from its fixture folder, tests/fixtures/sites/<key>/.

Usage: fuzz/make-recipe-seeds.py [TUNELARK_CLI]   (default: build/default's)
"""
import os
import sys

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..")
sys.path.insert(0, os.path.join(ROOT, "scripts"))
from fixture_sites import SITES, fixture_addresses, site_keys  # noqa: E402


def read(key, address):
    if address is None:
        return b""
    path = address.removeprefix("http://")
    if path.endswith("/"):
        path += "index"
    with open(os.path.join(SITES, key, path), "rb") as f:
        return f.read()


def main():
    cli = sys.argv[1] if len(sys.argv) > 1 else os.path.join(ROOT, "build", "default", "src", "cli", "tunelark-cli")
    out = os.path.join(ROOT, "fuzz", "corpus", "recipes")
    os.makedirs(out, exist_ok=True)
    for row, key in enumerate(site_keys(cli)):
        page, requests = fixture_addresses(key)
        second = requests[1] if len(requests) > 1 else None
        escaped = read(key, second).replace(b"\\", b"\\\\") + b"\\x"
        # From the end: the row, the pause that closes the view (0: none),
        # and the choice of the plain example address.
        seed = escaped + read(key, page) + bytes([1, 0, row])
        with open(os.path.join(out, f"row{row:02d}"), "wb") as f:
            f.write(seed)


if __name__ == "__main__":
    main()
