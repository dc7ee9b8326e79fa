"""A small drawing canvas for map layouts: rows of digits, cell = row * W + col."""
import random


class Canvas:
    def __init__(self, w, h, fill):
        self.w, self.h = w, h
        self.g = [[fill] * w for _ in range(h)]

    def rc(self, cell):
        return divmod(cell, self.w)

    def get(self, r, c):
        return self.g[r][c]

    def set(self, r, c, d):
        if 0 <= r < self.h and 0 <= c < self.w:
            self.g[r][c] = d

    def cell(self, cell, d):
        r, c = self.rc(cell)
        self.g[r][c] = d

    def at(self, cell):
        r, c = self.rc(cell)
        return self.g[r][c]

    def rect(self, r0, c0, r1, c1, d):
        """Fills rows r0..r1 and columns c0..c1 (inclusive)."""
        for r in range(min(r0, r1), max(r0, r1) + 1):
            for c in range(min(c0, c1), max(c0, c1) + 1):
                self.set(r, c, d)

    def frame(self, r0, c0, r1, c1, d):
        self.rect(r0, c0, r0, c1, d)
        self.rect(r1, c0, r1, c1, d)
        self.rect(r0, c0, r1, c0, d)
        self.rect(r0, c1, r1, c1, d)

    def hline(self, r, c0, c1, d):
        self.rect(r, c0, r, c1, d)

    def vline(self, c, r0, r1, d):
        self.rect(r0, c, r1, c, d)

    def path(self, points, d, width=1):
        """Straight runs between successive (r, c) points, horizontal first."""
        for (r0, c0), (r1, c1) in zip(points, points[1:]):
            self.rect(r0, c0, r0 + width - 1, c1, d)
            self.rect(r0, c1, r1, c1 + width - 1, d)

    def border(self, d, thickness=1):
        for t in range(thickness):
            self.frame(t, t, self.h - 1 - t, self.w - 1 - t, d)

    def write(self, path, name, title, legend, notes):
        with open(path, "w", encoding="utf-8") as f:
            f.write(f"# {name}: {title}\n")
            f.write("# Cell = row * %d + column. Tiles:\n" % self.w)
            for line in legend:
                f.write(f"#   {line}\n")
            for line in notes:
                f.write(f"# {line}\n")
            f.write(f"size {self.w} {self.h}\n")
            for row in self.g:
                f.write("".join(str(d) for d in row) + "\n")


def wiggle(rng, points, spread):
    """Adds a random bend between successive points, for corridors that wander."""
    out = [points[0]]
    for (r0, c0), (r1, c1) in zip(points, points[1:]):
        if rng.random() < 0.5:
            mid = (r0 + rng.randint(-spread, spread), (c0 + c1) // 2)
        else:
            mid = ((r0 + r1) // 2, c0 + rng.randint(-spread, spread))
        out += [mid, (r1, c1)]
    return out
