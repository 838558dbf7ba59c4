#!/usr/bin/env python3
"""Writes the recipe fuzzer's list of what each site may request after its
play page, from the fixture site's tests/fixtures/sites/<key>/fixture.txt: the
last request of a run, or, where its fixture names the page-value at the end
of that request, the base before it to which the recipe appends a value from
the page. The build runs it; a site that requests only its play page is left
out.

Usage: fuzz/make-recipe-follow-ups.py OUTPUT_HEADER
"""
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "scripts"))
from fixture_sites import fixture_keys, follow_up  # noqa: E402


def literal(text):
    if not text.isascii() or not text.isprintable():
        raise ValueError(f"not a plain address: {text!r}")
    return '"' + text.replace("\\", "\\\\").replace('"', '\\"') + '"'


def main():
    rows = []
    for key in fixture_keys():
        found = follow_up(key)
        if found:
            address, takes_page_value = found
            rows.append(f"    {{{literal(key)}, {literal(address)}, {'true' if takes_page_value else 'false'}}},")
    text = "\n".join([
        "// Written by fuzz/make-recipe-follow-ups.py from tests/fixtures/sites/*/fixture.txt.",
        "#pragma once",
        "",
        "#include <string_view>",
        "",
        "// What a site's recipe may request after the play page: `address` itself,",
        "// or, when it takes a page value, `address` followed by anything.",
        "struct RecipeFollowUp {",
        "  std::string_view key;",
        "  std::string_view address;",
        "  bool takesPageValue;",
        "};",
        "",
        "inline constexpr RecipeFollowUp kRecipeFollowUps[] = {",
        *rows,
        "};",
        "",
    ])
    with open(sys.argv[1], "w", encoding="utf-8") as f:
        f.write(text)


if __name__ == "__main__":
    main()
