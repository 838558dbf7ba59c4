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


def fixture_keys():
    """The keys of every site that has a fixture, sorted."""
    return sorted(key for key in os.listdir(SITES) if os.path.isfile(os.path.join(SITES, key, "fixture.txt")))


def fixture_fields(key):
    """The "name: value" lines of the site's fixture.txt, in order."""
    with open(os.path.join(SITES, key, "fixture.txt"), encoding="utf-8") as f:
        lines = [line.strip() for line in f]
    return [tuple(line.split(": ", 1)) for line in lines if line and not line.startswith("#")]


def fixture_addresses(key):
    """The site's play page and every address a run of it requests, in order."""
    fields = fixture_fields(key)
    page = next((value for name, value in fields if name == "page"), None)
    return page, [value for name, value in fields if name == "request"]


def follow_up(key):
    """What a run of the site requests after the play page, as
    (address, takes_page_value): the fixed address, or the base to which the
    recipe appends a value from the play page (the request without its
    page-value). None when the site needs only the play page."""
    fields = fixture_fields(key)
    requests = [value for name, value in fields if name == "request"]
    if len(requests) < 2:
        return None
    address = requests[-1]
    value = next((value for name, value in fields if name == "page-value"), "")
    if not value:
        return address, False
    if not address.endswith(value):
        raise ValueError(f"{key}: the last request {address} does not end in its page-value {value}")
    return address[: -len(value)], True
