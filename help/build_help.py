#!/usr/bin/env python3
"""Builds one of Corvel's help files from the topics of one language.

    build_help.py LANGUAGE OUTPUT.chm DEFAULT_TOPIC WORK_FOLDER

LANGUAGE is "de" or "en" (the folder help/LANGUAGE holds its topics). The
contents tree and the help contexts come from help/contents.txt, the index
from each topic's keywords, the title of each entry from the topic's <title>.
The topics are checked first: the same files in both languages, every topic
in the contents, a title, no script, no picture, no link that leaves the
help; the topics go into the file in the Windows code page of the language,
as the help viewer reads contents, index and search in it. chmcmd compiles
the project in WORK_FOLDER; fix_context_map.py then repairs its context map.
"""
import html
import os
import re
import shutil
import subprocess
import sys

sys.dont_write_bytecode = True  # nothing of the build lands in the sources
import fix_context_map  # noqa: E402

HERE = os.path.dirname(os.path.abspath(__file__))
LANGUAGES = {
    "de": {"title": "Corvel-Hilfe", "lcid": "0x407 German (Germany)"},
    "en": {"title": "Corvel Help", "lcid": "0x409 English (United States)"},
}
CODE_PAGE = "cp1252"
STYLE_SHEET = "corvel.css"


class Topic:
    def __init__(self, depth, name, contexts):
        self.depth, self.name, self.contexts = depth, name, contexts
        self.title, self.keywords, self.text = "", [], ""


def read_contents():
    topics = []
    for number, line in enumerate(open(os.path.join(HERE, "contents.txt"), encoding="utf-8"), 1):
        if not line.strip() or line.lstrip().startswith("#"):
            continue
        indent = len(line) - len(line.lstrip(" "))
        if indent % 2:
            sys.exit("contents.txt:%d: indent by two blanks" % number)
        fields = line.split()
        topics.append(Topic(indent // 2, fields[0], [int(c) for c in fields[1:]]))
    return topics


def check_topic(topic, names, where):
    text = topic.text
    problems = []
    match = re.search(r"<title>(.*?)</title>", text, re.S | re.I)
    if not match or not match.group(1).strip():
        problems.append("no title")
    else:
        topic.title = html.unescape(" ".join(match.group(1).split()))
    for bad in ("<script", "<img", "<object", "<iframe", "<embed", "://", "javascript:", "src="):
        if bad in text.lower():
            problems.append("holds " + bad)
    for target in re.findall(r'href="([^"]*)"', text, re.I):
        page = target.split("#")[0]
        if page != STYLE_SHEET and page not in names:
            problems.append("links to " + target)
    keywords = re.search(r'<meta name="keywords" content="([^"]*)"', text, re.I)
    topic.keywords = [html.unescape(k.strip()) for k in keywords.group(1).split(";") if k.strip()] if keywords else []
    if not topic.keywords:
        problems.append("no keywords for the index")
    if problems:
        sys.exit("%s: %s" % (where, ", ".join(problems)))


def sitemap(items):
    """An HTML sitemap (contents or index) from nested (name, local, children) items."""
    out = ['<!DOCTYPE HTML PUBLIC "-//IETF//DTD HTML//EN">', "<html><head></head><body>", "<ul>"]

    def add(entries, depth):
        for name, local, children in entries:
            out.append("%s<li><object type=\"text/sitemap\"><param name=\"Name\" value=\"%s\">"
                       "<param name=\"Local\" value=\"%s\"></object>"
                       % ("  " * depth, html.escape(name, quote=True), local))
            if children:
                out.append("  " * depth + "<ul>")
                add(children, depth + 1)
                out.append("  " * depth + "</ul>")

    add(items, 0)
    out += ["</ul>", "</body></html>", ""]
    return "\r\n".join(out)


def contents_tree(topics):
    root = []
    stack = [(-1, root)]
    for topic in topics:
        while stack[-1][0] >= topic.depth:
            stack.pop()
        entry = (topic.title, topic.name, [])
        stack[-1][1].append(entry)
        stack.append((topic.depth, entry[2]))
    return root


def index_entries(topics):
    """One entry per keyword; a keyword of several topics lists them below it."""
    by_keyword = {}
    for topic in topics:
        for keyword in topic.keywords:
            by_keyword.setdefault(keyword, []).append(topic)
    entries = []
    for keyword in sorted(by_keyword, key=lambda k: (k.casefold(), k)):
        found = by_keyword[keyword]
        children = [(t.title, t.name, []) for t in found] if len(found) > 1 else []
        entries.append((keyword, found[0].name, children))
    return entries


def main():
    if len(sys.argv) != 5 or sys.argv[1] not in LANGUAGES:
        sys.exit(__doc__)
    language, output, default_topic, work = sys.argv[1:]
    settings = LANGUAGES[language]
    topics = read_contents()
    names = [t.name for t in topics]
    if len(set(names)) != len(names):
        sys.exit("contents.txt names a topic twice")
    if default_topic not in names:
        sys.exit("the default topic %s is not in the contents" % default_topic)
    for other in LANGUAGES:
        found = sorted(f for f in os.listdir(os.path.join(HERE, other)) if f.endswith(".html"))
        if found != sorted(names):
            sys.exit("help/%s holds %s, the contents name %s" % (other, found, sorted(names)))

    shutil.rmtree(work, ignore_errors=True)
    os.makedirs(work)
    for topic in topics:
        source = os.path.join(HERE, language, topic.name)
        topic.text = open(source, encoding="utf-8").read()
        check_topic(topic, names, source)
        text = topic.text.replace('charset=utf-8"', 'charset=windows-1252"')
        try:
            data = text.encode(CODE_PAGE)
        except UnicodeEncodeError as error:
            sys.exit("%s: %s is not in the Windows code page" % (source, error.object[error.start:error.end]))
        open(os.path.join(work, topic.name), "wb").write(data.replace(b"\r\n", b"\n").replace(b"\n", b"\r\n"))
    shutil.copy(os.path.join(HERE, STYLE_SHEET), work)
    open(os.path.join(work, "toc.hhc"), "wb").write(sitemap(contents_tree(topics)).encode(CODE_PAGE))
    open(os.path.join(work, "index.hhk"), "wb").write(sitemap(index_entries(topics)).encode(CODE_PAGE))

    chm = "help.chm"
    mapped = [t for t in topics if t.contexts]
    project = [
        "[OPTIONS]",
        "Compatibility=1.1 or later",
        "Compiled file=" + chm,
        "Contents file=toc.hhc",
        "Index file=index.hhk",
        "Default topic=" + default_topic,
        "Default Window=main",
        "Display compile progress=No",
        "Full-text search=Yes",
        "Binary Index=Yes",
        "Language=" + settings["lcid"],
        "Title=" + settings["title"],
        "",
        "[WINDOWS]",
        # Three panes with a search tab; Windows puts the topic's title in the
        # window's title bar (0x2000).
        'main="%s","toc.hhc","index.hhk","%s","%s",,,,,0x2520,230,0x387e,[60,40,900,700],,,,,,,0'
        % (settings["title"], default_topic, default_topic),
        "",
        "[FILES]",
    ] + [t.name for t in topics] + [STYLE_SHEET, "", "[ALIAS]"]
    project += ["IDH_%d=%s" % (c, t.name) for t in mapped for c in t.contexts]
    project += ["", "[MAP]"] + ["#define IDH_%d %d" % (c, c) for t in mapped for c in t.contexts] + [""]
    open(os.path.join(work, "corvel.hhp"), "wb").write("\r\n".join(project).encode(CODE_PAGE))

    result = subprocess.run(["chmcmd", "--no-html-scan", "corvel.hhp"], cwd=work, capture_output=True, text=True)
    if result.returncode != 0 or not os.path.exists(os.path.join(work, chm)):
        sys.exit("chmcmd failed:\n" + result.stdout + result.stderr)
    fixed = fix_context_map.fix(os.path.join(work, chm), os.path.realpath(work))
    contexts = sum(len(t.contexts) for t in mapped)
    if fixed != contexts:
        sys.exit("the context map holds %d targets to repair, the contents name %d" % (fixed, contexts))
    shutil.copyfile(os.path.join(work, chm), output)


if __name__ == "__main__":
    main()
