#!/usr/bin/env python3
"""Lines and branches never reached, from llvm-cov's JSON export on stdin.

A branch of a template or inline function is listed only when no copy of
it was reached either way. The argument is the prefix to strip from file
names.
"""
import json
import sys


def main():
    prefix = sys.argv[1] if len(sys.argv) > 1 else ""
    data = json.load(sys.stdin)
    for f in data["data"][0]["files"]:
        name = f["filename"]
        if name.startswith(prefix):
            name = name[len(prefix):]
        taken = {}
        for b in f.get("branches", []):
            line, col, _, _, true_count, false_count = b[:6]
            t, fl = taken.get((line, col), (0, 0))
            taken[(line, col)] = (t + true_count, fl + false_count)
        missed = [(k, v) for k, v in sorted(taken.items()) if v[0] == 0 or v[1] == 0]
        lines = sorted({s[0] for s in f["segments"] if s[3] and s[4] and s[2] == 0})
        if not missed and not lines:
            continue
        print(name)
        for (line, col), (t, fl) in missed:
            print("  branch %d:%d never %s" % (line, col, "true" if t == 0 else "false"))
        if lines:
            print("  never reached: lines " + ", ".join(str(n) for n in lines))


if __name__ == "__main__":
    main()
