"""Writes the readable map sources into data/maps/. Deterministic: the same
script gives the same files. Run: python3 tools/mapgen/mapgen.py"""
import os
import sys

sys.path.insert(0, os.path.dirname(__file__))

import world  # noqa: E402

OUT = os.path.join(os.path.dirname(__file__), "..", "..", "data", "maps")

if __name__ == "__main__":
    only = sys.argv[1:]
    makers = {"mainmap": world.make}
    for mod in ("towns", "palace", "dungeons", "well", "magma"):
        try:
            m = __import__(mod)
            makers.update(m.MAKERS)
        except ImportError:
            pass
    for name, fn in makers.items():
        if not only or name in only:
            fn(os.path.join(OUT, name + ".txt"))
