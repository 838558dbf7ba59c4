"""The fixture site as scripts read it: the sites in the program's order,
and what each site's tests/fixtures/sites/<key>/fixture.txt says a run
fetches."""
import json
import os
import subprocess

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..")
SITES = os.path.join(ROOT, "tests", "fixtures", "sites")


def site_keys(cli):
    """The sites' keys in row order, as `tunelark-cli --list-sites -j` gives them."""
    listing = subprocess.run([cli, "--list-sites", "-j"], check=True, capture_output=True).stdout
    return [site["key"] for site in sorted(json.loads(listing), key=lambda site: site["index"])]


def fixture_addresses(key):
    """The site's play page and every address a run of it requests, in order."""
    page, requests = None, []
    with open(os.path.join(SITES, key, "fixture.txt"), encoding="utf-8") as f:
        for line in f:
            name, _, value = line.strip().partition(": ")
            if name == "page":
                page = value
            elif name == "request":
                requests.append(value)
    return page, requests
