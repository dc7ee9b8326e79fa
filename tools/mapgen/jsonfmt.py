"""Rewrites data/maps/cells.json in its house layout: one named cell or one
scenario per line. Usage: python3 tools/mapgen/jsonfmt.py [FILE]"""
import json
import sys


def dump(d):
    out = ["{"]
    names = list(d)
    for i, n in enumerate(names):
        v = d[n]
        out.append(" %s: {" % json.dumps(n))
        parts = []
        for k in v:
            if k in ("cells", "scenarios"):
                items = ",\n".join("   " + json.dumps(x, ensure_ascii=False) for x in v[k])
                parts.append("  %s: [\n%s\n  ]" % (json.dumps(k), items))
            else:
                parts.append("  %s: %s" % (json.dumps(k), json.dumps(v[k], ensure_ascii=False)))
        out.append(",\n".join(parts))
        out.append(" }" + ("," if i < len(names) - 1 else ""))
    out.append("}")
    return "\n".join(out) + "\n"


if __name__ == "__main__":
    path = sys.argv[1] if len(sys.argv) > 1 else "data/maps/cells.json"
    data = json.load(open(path, encoding="utf-8"))
    open(path, "w", encoding="utf-8").write(dump(data))
