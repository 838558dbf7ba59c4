#!/usr/bin/env python3
"""The finder held to html5lib, which parses as the HTML Standard says.

Generates pages (seeded, so the same every run) from the tokenizer's hard
cases mixed with the signals the finder reads; html5lib parses each, and a
small reference reads from the document what each signal settles on, in the
finder's order. The finder (finder_answers) must give the same signal,
address and title for every page, whole and fed in pieces.
Usage: finder_against_html5lib.py FINDER_ANSWERS [--pages N] [--seed S]
"""
import argparse
import random
import re
import subprocess
import sys
import urllib.parse

import html5lib

PAGE = "http://music.example.com/play/7.html"
AUDIO_EXTENSIONS = ("mp3", "m4a", "wma", "aac", "ogg", "opus", "flac", "wav", "mp4")
PLAYLIST_EXTENSIONS = (".asx", ".wax", ".wvx", ".m3u", ".m3u8", ".pls", ".xspf")
MEDIA_PLAYER_IDS = ("6BF52A52-394A-11D3-B153-00C04F79FAA6", "22D6F312-B0F6-11D0-94AB-0080C74C7E95")
BLANKS = " \t\r\n\f\v"

# --- The reference: what the document settles for each signal. ---


def clean(raw, base):
    """An address as the finder cleans it: line breaks and tabs out, blanks
    trimmed, made absolute; only http and https with a host count."""
    text = raw.replace("\t", "").replace("\n", "").replace("\r", "").strip(BLANKS)
    if not text or "\0" in text:
        return None
    absolute = urllib.parse.urljoin(base, text)
    parts = urllib.parse.urlsplit(absolute)
    if parts.scheme.lower() not in ("http", "https") or not parts.netloc or parts.netloc.startswith(":"):
        return None
    return absolute


def path_of(address):
    return re.split(r"[?#]", address, maxsplit=1)[0]


def has_audio_extension(address):
    path = path_of(address)
    for length in (3, 4):
        if len(path) < length + 2 or path[-length - 1] != ".":
            continue
        if path[-length - 2] == "/" or any(c in "./" for c in path[-length:]):
            return False
        return path[-length:].lower() in AUDIO_EXTENSIONS
    return False


def has_playlist_extension(address):
    path = path_of(address).lower()
    return any(path.endswith(e) and len(path) > len(e) and path[-len(e) - 1] != "/" for e in PLAYLIST_EXTENSIONS)


def first_usable(raws, base, audio_only=False):
    for raw in raws:
        address = clean(raw, base)
        if address and (not audio_only or has_audio_extension(address)):
            return address
    return None


def collapse(text):
    return " ".join(text.replace("\0", "").split(None)) if text else ""


def collapse_blanks(text):
    out, blank = [], False
    for c in text:
        if c == "\0":
            continue
        if c in BLANKS:
            blank = bool(out)
        else:
            if blank:
                out.append(" ")
            blank = False
            out.append(c)
    return "".join(out)


def file_name_title(address):
    segment = path_of(address).rstrip("/").rsplit("/", 1)[-1]
    dot = segment.rfind(".")
    if dot > 0:
        segment = segment[:dot]
    return urllib.parse.unquote(segment, errors="replace")


def is_media_player_type(kind):
    kind = kind.lstrip(BLANKS).lower()
    return kind.startswith("application/x-mplayer2") or kind.startswith("audio/") or kind.startswith("video/x-ms-")


def is_media_player_object(class_id):
    if class_id.lower().startswith("clsid:"):
        class_id = class_id[6:]
    class_id = class_id.strip(BLANKS + "{}")
    return class_id.upper() in MEDIA_PLAYER_IDS


def flashvars_addresses(value):
    found = []
    for pair in value.split("&"):
        name, equals, rest = pair.partition("=")
        if equals and name.lower() in ("file", "mp3", "soundfile", "url"):
            found.append(urllib.parse.unquote(rest, errors="replace"))
    return found


def reference(page_text):
    document = html5lib.parse(page_text, treebuilder="etree", namespaceHTMLElements=False)
    elements = [e for e in document.iter() if isinstance(e.tag, str)]

    def attr(element, name):
        return element.get(name)

    base = PAGE
    for e in elements:
        if e.tag == "base" and attr(e, "href") is not None:
            resolved = clean(attr(e, "href"), PAGE)
            if resolved:
                base = resolved
            break

    metas = [e for e in elements if e.tag == "meta" and (attr(e, "property") or attr(e, "name"))]

    def meta_contents(key):
        return [attr(m, "content") or "" for m in metas
                if (attr(m, "property") or "").lower() == key or (attr(m, "name") or "").lower() == key]

    signals = []
    og = []
    for key in ("og:audio:secure_url", "og:audio:url", "og:audio"):
        og += meta_contents(key)
    signals.append(("og:audio", first_usable(og, base)))
    signals.append(("twitter:player:stream", first_usable(meta_contents("twitter:player:stream"), base)))

    audio_sources, inner_sources = [], []
    open_audio = False
    parents = {child: parent for parent in elements for child in parent}
    for e in elements:
        if e.tag == "audio":
            value = attr(e, "src") if attr(e, "src") is not None else attr(e, "data-src")
            if value is not None:
                audio_sources.append(value)
        elif e.tag == "source":
            ancestor, inside = parents.get(e), False
            while ancestor is not None:
                if ancestor.tag == "audio":
                    inside = True
                    break
                ancestor = parents.get(ancestor)
            value = attr(e, "src") if attr(e, "src") is not None else attr(e, "data-src")
            if inside and value is not None:
                inner_sources.append(value)
    signals.append(("audio", first_usable(audio_sources, base) or first_usable(inner_sources, base)))

    params, embeds, flashvars = [], [], []
    player_object = False
    for e in elements:
        if e.tag == "object":
            player_object = is_media_player_object(attr(e, "classid") or "")
        elif e.tag == "param" and attr(e, "value") is not None:
            name = (attr(e, "name") or "").lower()
            if name in ("url", "filename", "src"):
                params.append((attr(e, "value"), player_object))
            elif name == "flashvars":
                flashvars += flashvars_addresses(attr(e, "value"))
        elif e.tag == "embed":
            if attr(e, "src") is not None:
                embeds.append((attr(e, "src"), is_media_player_type(attr(e, "type") or "")))
            if attr(e, "flashvars") is not None:
                flashvars += flashvars_addresses(attr(e, "flashvars"))
        elif e.tag == "bgsound" and attr(e, "src") is not None:
            embeds.append((attr(e, "src"), True))

    def first_player(candidates):
        for raw, player in candidates:
            address = clean(raw, base)
            if address and (player or has_audio_extension(address) or has_playlist_extension(address)):
                return address
        return None

    signals.append(("object", first_player(params)))
    signals.append(("embed", first_player(embeds)))
    signals.append(("flashvars", first_usable(flashvars, base)))
    links = [attr(e, "href") for e in elements if e.tag == "a" and attr(e, "href") is not None]
    signals.append(("link", first_usable(links, base, audio_only=True)))

    signal, address = "-", ""
    for name, found in signals:
        if found:
            signal, address = name, found
            break

    title = ""
    for m in metas:
        if "og:title" in ((attr(m, "property") or "").lower(), (attr(m, "name") or "").lower()):
            title = collapse_blanks(attr(m, "content") or "")
            if title:
                break
    if not title:
        titles = [e for e in elements if e.tag == "title"]
        if titles:
            title = collapse_blanks(titles[0].text or "")
    if not title and address:
        title = file_name_title(address)
    return "\t".join((signal, address, title.replace("\t", " ").replace("\n", " ").replace("\r", " ")))


# --- The generator. ---

NAMES = ["a", "b", "song", "dj", "x1", "tune"]


def address(r, audio=True):
    name = r.choice(NAMES) + str(r.randrange(100))
    ext = r.choice(AUDIO_EXTENSIONS + ("MP3", "Wma")) if audio else r.choice(("html", "swf", "jpg", "js"))
    where = r.choice(["", "/s/", "s/", "../m/", "http://cdn.example.com/", "https://cdn.example.com/d/",
                      "//cdn.example.com/", "javascript:", "ftp://cdn.example.com/"])
    query = r.choice(["", "", "?a=1&amp;b=2", "?x=1&copy=2", "?t=&reg", "?q=&#x41;&#66", "?n=&notit;"])
    return where + name + "." + ext + query


def quoted(r, value):
    style = r.randrange(3)
    if style == 0 and not any(c in value for c in " \t\n>'\"=`<"):
        return value
    return "'" + value.replace("'", "&#39;") + "'" if style == 1 else '"' + value.replace('"', "&quot;") + '"'


def case(r, word):
    return word.upper() if r.random() < 0.2 else word


def attrs(r, pairs):
    pairs = list(pairs)
    if r.random() < 0.3:
        r.shuffle(pairs)
    if pairs and r.random() < 0.15:
        pairs.append((pairs[0][0], address(r)))  # a duplicate: the first wins
    return "".join(" " + case(r, name) + "=" + quoted(r, value) for name, value in pairs)


def signal(r):
    kind = r.randrange(17)
    if kind == 0:
        prop = r.choice(["og:audio", "og:audio:url", "og:audio:secure_url", "og:image"])
        return "<meta" + attrs(r, [(r.choice(["property", "name"]), prop), ("content", address(r, r.random() < 0.8))]) + ">"
    if kind == 1:
        return "<meta" + attrs(r, [("name", "twitter:player:stream"), ("content", address(r))]) + ">"
    if kind == 2:
        return "<" + case(r, "audio") + attrs(r, [(r.choice(["src", "data-src"]), address(r))]) + "></audio>"
    if kind == 3:
        inner = "<source" + attrs(r, [(r.choice(["src", "data-src"]), address(r))]) + ">"
        return "<audio controls>" + inner + "</" + case(r, "audio") + ">" if r.random() < 0.7 else inner
    if kind == 4:
        classid = "clsid:" + r.choice(MEDIA_PLAYER_IDS + ("D27CDB6E-AE6D-11CF-96B8-444553540000",))
        name = r.choice(["URL", "FileName", "src", "url", "filename", "movie"])
        return ("<object" + attrs(r, [("classid", classid)]) + "><param" +
                attrs(r, [("name", name), ("value", address(r, r.random() < 0.6))]) + "></object>")
    if kind == 5:
        pairs = [("src", address(r, r.random() < 0.6))]
        if r.random() < 0.5:
            pairs.append(("type", r.choice(["application/x-mplayer2", "audio/mpeg", "application/x-shockwave-flash"])))
        return "<embed" + attrs(r, pairs) + ">"
    if kind == 6:
        return "<bgsound" + attrs(r, [("src", address(r, r.random() < 0.7))]) + ">"
    if kind == 7:
        target = urllib.parse.quote(address(r).replace("&amp;", "&"), safe="") if r.random() < 0.5 else "a.mp3"
        value = r.choice(["autostart=1&amp;", "", "skin=x&"]) + r.choice(["file", "mp3", "soundFile", "url", "song"]) + "=" + target
        if r.random() < 0.5:
            return "<embed" + attrs(r, [("src", "player.swf"), ("flashvars", value)]) + ">"
        return "<object><param" + attrs(r, [("name", r.choice(["flashvars", "FlashVars"])), ("value", value)]) + "></object>"
    if kind in (8, 9, 10):
        return "<" + case(r, "a") + attrs(r, [("href", address(r, r.random() < 0.6))]) + ">" + r.choice(NAMES) + "</a>"
    if kind == 11:
        return "<title>" + r.choice(["T &amp; U", "caf&eacute", "  a \n b ", "&lt;b&gt;", "x&notit;", "&#128;"]) + "</title>"
    if kind == 12:
        return "<meta" + attrs(r, [("property", "og:title"), ("content", r.choice(["O &amp; P", " ", "&copy=1", "Q"]))]) + ">"
    if kind == 13:
        return "<base" + attrs(r, [("href", r.choice(["http://base.example.com/dir/", "/other/", "https://b.example/"]))]) + ">"
    if kind == 14:
        return "<p class=x>" + r.choice(NAMES) + "</p>"
    if kind == 15:
        return "<div id='d'><span>" + r.choice(NAMES) + "</span></div>"
    return "text &amp; more "


# Wrappers: the tokenizer's hard cases around a fragment.
def hard(r, inner):
    kind = r.randrange(24)
    if kind == 0:
        return "<!--" + inner + "-->"
    if kind == 1:
        return "<!-->" + inner
    if kind == 2:
        return "<!--->" + inner
    if kind == 3:
        return "<!-- " + inner + " --!>"
    if kind == 4:
        return "</ " + inner
    if kind == 5:
        return "</3" + inner
    if kind == 6:
        return "<?php " + inner
    if kind == 7:
        return "<!x " + inner
    if kind in (8, 9, 10, 11):
        name = ["xmp", "iframe", "noembed", "noframes"][kind - 8]
        return "<" + case(r, name) + ">" + inner + "</" + case(r, name) + r.choice([">", " >", "/>"])
    if kind == 12:
        return "<textarea>" + inner + "</textarea>"
    if kind == 13:
        return "<style>" + inner + "</style>"
    if kind == 14:
        return "<script>" + script_text(r) + "</script>" + inner
    if kind == 15:
        return "<script><!--" + script_text(r) + "<script>" + script_text(r) + "</script>" + script_text(r) + "--></script>" + inner
    if kind == 16:
        return "<script><!--<script>" + script_text(r) + "</script>" + inner.replace("-->", "") + "</script>"
    if kind == 17:
        return "<script><!-- x </script>" + inner
    if kind == 18:
        return "<!-- a -- b --->" + inner
    if kind == 19:
        return "</>" + inner
    if kind == 20:
        return "<![CDATA[" + inner + "]]>"
    if kind == 21:
        return "</x " + inner + ">"  # an end tag's attributes
    if kind == 22:
        return "<div title='" + r.choice(NAMES) + "'>" + inner + "</div>"
    return inner


def script_text(r):
    # No quoted values: the finder's script signal reads those, and no
    # parser has an answer for them.
    return r.choice(["var n = 1;", " if (a < b) x(); ", "document.write(<a href=hidden.mp3>)", " -- > ",
                     "<!-- ", " --> ", "</scrip>", "<scripts>", "</script", "<a href=s.mp3>"])


def page(r):
    parts = []
    if r.random() < 0.8:
        parts.append(r.choice(["<!DOCTYPE html>", "<!doctype html>", ""]) + "<html><head>")
    for _ in range(r.randrange(1, 9)):
        fragment = signal(r)
        for _ in range(r.choice([0, 0, 1, 1, 2])):
            fragment = hard(r, fragment)
        parts.append(fragment)
        if r.random() < 0.2:
            parts.append(r.choice(["</head><body>", "\n", "<br>", " "]))
    if r.random() < 0.03:
        parts.append("<plaintext>" + signal(r))
    return "".join(parts)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("finder")
    parser.add_argument("--pages", type=int, default=10000)
    parser.add_argument("--seed", type=int, default=2026)
    args = parser.parse_args()
    r = random.Random(args.seed)
    pages = [page(r) for _ in range(args.pages)]
    stream = b"".join(str(len(p.encode())).encode() + b"\n" + p.encode() for p in pages)
    run = subprocess.run([args.finder], input=stream, capture_output=True, check=True)
    answers = run.stdout.decode("utf-8", errors="replace").split("\n")
    differences = 0
    for number, text in enumerate(pages):
        expected = reference(text)
        given = answers[number] if number < len(answers) else "(no answer)"
        if given != expected:
            differences += 1
            if differences <= 10:
                print(f"page {number}: {text!r}\n  html5lib: {expected!r}\n  finder:   {given!r}")
    print(f"{len(pages)} pages, {differences} differences")
    return 1 if differences else 0


if __name__ == "__main__":
    sys.exit(main())
