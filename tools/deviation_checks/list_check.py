#!/usr/bin/env python3
"""Rules of the reviewed deviation list that no run of the program can see:

- every entry names a known class; an F entry (spec data only) is an engine defect, never a
  listed deviation, unless its reason names the step at fault;
- every K, T, C, E and G entry carries a hand check ("hand check (...)"), none pending and none
  disagreeing (the check scripts recompute each one and fail when it no longer agrees).

Exits 1 and names the entries that break a rule.
"""
import sys

from checklib import read_entries

CLASSES = {"F", "K", "T", "C", "E", "G", "convergence"}
CHECKED = {"K", "T", "C", "E", "G"}


def problems(entries):
    out = []
    for e in entries:
        name = "%s %s %s %s flow %d" % (e["list"], e["entry"], e["case"], e["quantity"], e["flow"])
        cls, reason = e["class"], e["reason"]
        if cls not in CLASSES:
            out.append("%s: unknown class %r" % (name, cls))
        elif cls == "F" and "step" not in reason:
            out.append("%s: an F-class deviation must name the engine step at fault" % name)
        elif cls in CHECKED:
            if "hand check pending" in reason:
                out.append("%s: hand check pending" % name)
            elif "hand check disagrees" in reason:
                out.append("%s: hand check disagrees" % name)
            elif "hand check (" not in reason:
                out.append("%s: no hand check" % name)
    return out


def main():
    entries = read_entries()
    found = problems(entries)
    for p in found:
        print(p)
    print("%d entries, %d problems" % (len(entries), len(found)))
    return 1 if found else 0


if __name__ == "__main__":
    sys.exit(main())
