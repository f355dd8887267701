#!/usr/bin/env python3
"""A second, independent working of the colour tree's palette (histogram,
min-heap of the least populated nodes, merges into parents, traversal from
child 7 down), written straight from the algorithm's description. It printed
the palette digests in color_reduction_test.cpp; run it to print them again."""


def picture(width, height, seed):
    """Clustered noise: many occupied 5-bit cells of very uneven counts, so the
    reduction runs through thousands of merges at every level of the tree."""
    state = seed
    rgb = []
    for y in range(height):
        for x in range(width):
            out = []
            for c in range(3):
                state = (state * 1103515245 + 12345) & 0xFFFFFFFF
                noise = (state >> 16) & 0xFF
                base = (x * (c + 1) * 7 + y * (3 - c) * 5) & 0xFF
                out.append((base + (noise >> (c + 1))) & 0xFF if noise & 1 else noise)
            rgb.append(tuple(out))
    return rgb


def leaf_index(r, g, b):
    index = 0
    for bit in range(7, 2, -1):
        index = (index << 3) | (((r >> bit) & 1) << 2) | (((g >> bit) & 1) << 1) | ((b >> bit) & 1)
    return index


def palette(rgb, colours):
    colours = max(1, min(256, colours))
    sizes = [8 ** level for level in range(6)]
    count = [[0] * n for n in sizes]
    sums = [[[0, 0, 0] for _ in range(n)] for n in sizes]
    subtree = [[0] * n for n in sizes]
    mask = [[0] * n for n in sizes]
    for r, g, b in rgb:
        leaf = leaf_index(r, g, b)
        count[5][leaf] += 1
        s = sums[5][leaf]
        s[0] += r
        s[1] += g
        s[2] += b
    heap = [None]
    for leaf in range(sizes[5]):
        if count[5][leaf] == 0:
            continue
        heap.append((5, leaf))
        subtree[5][leaf] = count[5][leaf]
        index = leaf
        for level in range(4, -1, -1):
            child = index & 7
            index >>= 3
            subtree[level][index] += count[5][leaf]
            mask[level][index] |= 1 << child

    def key(entry):
        return subtree[entry[0]][entry[1]]

    def sift_down(p):
        n = len(heap) - 1
        entry = heap[p]
        k = key(entry)
        half = n // 2
        while p <= half:
            c = 2 * p
            if c < n and key(heap[c]) > key(heap[c + 1]):
                c += 1
            if k <= key(heap[c]):
                break
            heap[p] = heap[c]
            p = c
        heap[p] = entry

    for p in range(len(heap) - 1, 0, -1):
        sift_down(p)

    while len(heap) - 1 > colours:
        level, index = heap[1]
        parent = (max(0, level - 1), index >> 3)
        if count[parent[0]][parent[1]] != 0:
            heap[1] = heap[-1]
            heap.pop()
        else:
            heap[1] = parent
        count[parent[0]][parent[1]] += count[level][index]
        for c in range(3):
            sums[parent[0]][parent[1]][c] += sums[level][index][c]
        mask[parent[0]][parent[1]] &= ~(1 << (index & 7))
        if len(heap) > 1:
            sift_down(1)

    entries = []

    def visit(level, index):
        if level < 5:
            for bit in range(7, -1, -1):
                if mask[level][index] & (1 << bit):
                    visit(level + 1, index * 8 + bit)
        n = count[level][index]
        if n:
            entries.append(tuple((s + n // 2) // n for s in sums[level][index]))

    visit(0, 0)
    return entries


def fnv1a(values):
    h = 0xCBF29CE484222325
    for v in values:
        h ^= v
        h = (h * 0x100000001B3) & 0xFFFFFFFFFFFFFFFF
    return h


if __name__ == "__main__":
    rgb = picture(160, 120, 7)
    print("occupied cells:", len({leaf_index(*p) for p in rgb}))
    for colours in (256, 37, 5):
        entries = palette(rgb, colours)
        flat = [c for e in entries for c in e]
        print(colours, len(entries), hex(fnv1a(flat)), entries[:3])
