#!/usr/bin/env python3
"""Counts, per folder, the double members of its headers that carry a comment on their line
(the unit) and the coefficient tables whose comment names a source, plus the source notes
beside formulas.

  tools/count_units_sources.py [--list] [--root DIR] [folder ...]
  (default folders: engine aop aop_data channel; default root: this repository)

A double member is a declaration of a double, or of a std::vector/std::array of doubles,
directly inside a class or struct of a header. A coefficient table is an array of at least
four numbers (twelve when none has a decimal point) initialised from literals only (numbers,
and names in quotes). A source is a comment that names a manual, handbook, edition, Table,
Chart or Figure, or a year. A table takes the comments above it, over blank lines and the
tables and constants of its group, over the struct of its rows and over the head of the
function it opens. A formula source is any other comment line that names one. --list prints
every member without a comment, every table with or without its source, and every formula
source.
"""

import argparse
import os
import re
import sys

DOUBLE_MEMBER = re.compile(
    r"^\s*(?:(?:static|mutable|inline|constexpr|const)\s+)*"
    r"(?:double|std::(?:vector|array)<\s*(?:std::(?:vector|array)<\s*)?double\b[^;]*?>)"
    r"\s+[A-Za-z_]\w*[^;()]*;")
TABLE_START = re.compile(
    r"^\s*(?:static\s+)?(?:constexpr|const)\s+(?:static\s+)?[\w:<>, ]+?\s+[A-Za-z_]\w*\s*"
    r"(?:\[[^\]]*\]\s*)*=\s*\{?")
NUMBER = re.compile(r"(?<![\w.])[-+]?(?:\d+\.\d*|\.\d+|\d+)(?:[eE][-+]?\d+)?(?![\w.])")
SOURCE = re.compile(
    r"(?i:manual|handbook|bulletin|monograph|\bed\.|edition)|"
    r"\b(?:Table|Chart|Figure|Fig\.|Eq\.)\s+(?:[A-Z]\.)?\d|\b(?:18|19|20)\d\d\b")
FUNCTION_HEAD = re.compile(r"^\s*(?:\{|[\w:<>&*, ]+\([^;]*\)\s*(?:const\s*)?\{?)\s*$")
CONSTANT = re.compile(r"^\s*(?:static\s+)?(?:constexpr|const)\s+[\w:]+\s+\w+\s*=\s*[-+\d.eE]+\s*;")


def split_comment(line, in_block):
    """Returns (code, comment, in_block) of one line; strings are blanked in the code."""
    code, comment, i = [], [], 0
    while i < len(line):
        if in_block:
            end = line.find("*/", i)
            if end < 0:
                comment.append(line[i:])
                return "".join(code), "".join(comment), True
            comment.append(line[i:end])
            i, in_block = end + 2, False
            continue
        c = line[i]
        if line.startswith("//", i):
            comment.append(line[i + 2:])
            break
        if line.startswith("/*", i):
            in_block, i = True, i + 2
            continue
        if c in "\"'":
            j = i + 1
            while j < len(line) and line[j] != c:
                j += 2 if line[j] == "\\" else 1
            code.append(c + " " * max(0, j - i - 1) + c)
            i = j + 1
            continue
        code.append(c)
        i += 1
    return "".join(code), "".join(comment), in_block


def parse(path):
    with open(path, encoding="utf-8", errors="replace") as f:
        lines = f.read().split("\n")
    parsed, in_block = [], False
    for line in lines:
        code, comment, in_block = split_comment(line, in_block)
        parsed.append((code, comment.strip()))
    return parsed


def members(parsed):
    """(line number, has comment) of every double member directly inside a class."""
    stack, pending, found = [], "", []
    for number, (code, comment) in enumerate(parsed, 1):
        if stack and stack[-1] == "class" and DOUBLE_MEMBER.match(code) and "(" not in code.split("=")[0]:
            found.append((number, bool(comment)))
        for c in code:
            if c == "{":
                head = pending
                if re.search(r"\b(class|struct|union)\b", head) and "(" not in head and "=" not in head:
                    stack.append("class")
                elif re.search(r"\bnamespace\b", head):
                    stack.append("namespace")
                else:
                    stack.append("other")
                pending = ""
            elif c == "}":
                if stack:
                    stack.pop()
                pending = ""
            elif c == ";":
                pending = ""
            else:
                pending += c
        pending += " "
    return found


def tables(parsed):
    """(line number, source text or None) of every coefficient table, and the set of the
    comment lines that its source was read from."""
    found, used, number = [], set(), 0
    spans = []
    while number < len(parsed):
        code = parsed[number][0]
        if TABLE_START.match(code) and "=" in code:
            body, end = code.split("=", 1)[1], number
            while body.count("{") > body.count("}") or ("{" not in body and ";" not in body):
                end += 1
                if end >= len(parsed):
                    break
                body += " " + parsed[end][0]
            rest = re.sub(r"[{}\s,;]", " ", body)
            tokens = rest.split()
            numbers = [t for t in tokens if NUMBER.fullmatch(t)]
            texts = [t for t in tokens if t == '"']   # the rows' names
            if (len(numbers) >= 4 and len(numbers) + len(texts) == len(tokens)
                    and (any("." in n for n in numbers) or len(numbers) >= 12)):
                spans.append((number, end))
            number = end + 1
            continue
        number += 1
    in_table = set()
    for start, end in spans:
        in_table.update(range(start, end + 1))
    for start, end in spans:
        source, texts, i = None, [], start
        # the table's own line comments, then the comments above over its group
        for k in range(start, end + 1):
            if parsed[k][1]:
                texts.append((k, parsed[k][1]))
        i, heads = start - 1, 0
        while i >= 0:
            code, comment = parsed[i]
            if code.strip() == "" or i in in_table or CONSTANT.match(code):
                if comment:
                    texts.append((i, comment))
                i -= 1
                continue
            # a table of rows takes the comment above its row type
            if code.strip() == "};":
                top = next((k for k in range(i - 1, max(-1, i - 20), -1)
                            if re.match(r"^\s*struct\s+\w+\s*\{\s*$", parsed[k][0])), None)
                if top is not None:
                    texts.extend((k, parsed[k][1]) for k in range(top, i) if parsed[k][1])
                    i = top - 1
                    continue
            # a table that opens a function takes the comment above the function
            if heads < 2 and FUNCTION_HEAD.match(code):
                heads += 1
                i -= 1
                continue
            break
        used.update(k for k, _ in texts)
        for k, text in texts:
            if SOURCE.search(text):
                source = text
                break
        found.append((start + 1, source))
    return found, used


def formula_sources(parsed, used):
    return [(n + 1, comment) for n, (code, comment) in enumerate(parsed)
            if comment and n not in used and SOURCE.search(comment)]


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("--list", action="store_true")
    parser.add_argument("--root", default=os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
    parser.add_argument("folders", nargs="*", default=["engine", "aop", "aop_data", "channel"])
    args = parser.parse_args()
    root = os.path.abspath(args.root)
    print(f"{'folder':<10} {'members':>8} {'with unit':>10} {'tables':>7} {'sourced':>8} {'formula notes':>14}")
    for folder in args.folders:
        base = os.path.join(root, folder)
        if not os.path.isdir(base):
            print(f"{folder}: no such folder under {root}", file=sys.stderr)
            return 2
        files = sorted(os.path.join(d, f) for d, _, names in os.walk(base) for f in names
                       if f.endswith((".h", ".cpp")))
        total = commented = table_count = sourced = notes = 0
        listing = []
        for path in files:
            rel = os.path.relpath(path, root)
            parsed = parse(path)
            if path.endswith(".h"):
                for line, has in members(parsed):
                    total += 1
                    commented += has
                    if not has:
                        listing.append(f"  member without unit  {rel}:{line}")
            found, used = tables(parsed)
            for line, source in found:
                table_count += 1
                sourced += source is not None
                listing.append(f"  table {'sourced  ' if source else 'no source'}  {rel}:{line}"
                               + (f"  ({source[:70]})" if source else ""))
            for line, text in formula_sources(parsed, used):
                notes += 1
                listing.append(f"  formula source       {rel}:{line}  ({text[:70]})")
        print(f"{folder:<10} {total:>8} {commented:>10} {table_count:>7} {sourced:>8} {notes:>14}")
        if args.list:
            print("\n".join(listing))
    return 0


if __name__ == "__main__":
    sys.exit(main())
