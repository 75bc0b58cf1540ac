#!/usr/bin/env python3
"""Brings verification/known_deviations.tsv in step with a results file of 'qv7 -launch_tests 2'
after the engine or the shape tables changed, so that every change is reviewed entry by entry:

- an entry whose comparison now passes is removed (printed);
- an entry whose "ours" moved by more than 0.001 takes the new value, and its hand check goes
  back to pending (the old check was made for the old value);
- a failed comparison not yet listed is added with its case's class and reason head, pending.

Usage: sync_deviations.py <results.tsv> [--write]
"""
import collections
import sys

from checklib import PENDING, TSV

MOVED = 0.001


def main():
    args = [a for a in sys.argv[1:] if a != "--write"]
    write = "--write" in sys.argv[1:]
    if len(args) != 1:
        print(__doc__)
        return 2
    failed = collections.OrderedDict()
    with open(args[0], encoding="utf-8") as f:
        for line in f.read().split("\n")[1:]:
            p = line.split("\t")
            if len(p) < 9 or p[8] == "1":
                continue
            failed[(p[0], p[1], p[2], p[3], int(p[4]))] = p
    with open(TSV, encoding="utf-8") as f:
        lines = f.read().rstrip("\n").split("\n")
    head = [l for l in lines if l.startswith("#") or l.startswith("list\t")]
    body = [l.split("\t") for l in lines if not (l.startswith("#") or l.startswith("list\t"))]
    by_case = {}
    for p in body:
        k = p[8].find("hand check")
        by_case.setdefault((p[0], p[1], p[2]), (p[7], p[8][:k] if k >= 0 else p[8] + "; "))
    kept, seen = [], set()
    for p in body:
        key = (p[0], p[1], p[2], p[3], int(p[4]))
        if key not in failed:
            print("passes now, removed: %s" % " ".join(p[:7]))
            continue
        seen.add(key)
        new = failed[key][6]
        if abs(float(new) - float(p[6])) > MOVED:
            print("ours moved %s -> %s: %s" % (p[6], new, " ".join(p[:5])))
            k = p[8].find("hand check")
            p[8] = (p[8][:k] if k >= 0 else p[8] + "; ") + PENDING + " (ours was %s)" % p[6]
            p[6] = new
        kept.append(p)
    for key, r in failed.items():
        if key in seen:
            continue
        cls, reason = by_case.get(key[:3], ("?", "new deviation; "))
        print("added (class %s): %s" % (cls, " ".join(r[:7])))
        kept.append([r[0], r[1], r[2], r[3], r[4], r[5], r[6], cls, reason + PENDING])
    print("%d entries (%d failed comparisons)" % (len(kept), len(failed)))
    if write:
        with open(TSV, "w", encoding="utf-8") as out:
            out.write("\n".join(head + ["\t".join(p) for p in kept]) + "\n")
    return 0


if __name__ == "__main__":
    sys.exit(main())
