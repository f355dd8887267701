#!/usr/bin/env python3
"""Where the viewer's resident memory goes once it shows a picture: its
mappings (/proc/PID/smaps, taken by bench_first_paint_probe after the whole
picture is shown) summed by kind, for a 256 x 256 picture (the floor) and
the 24-megapixel JPEG, 12-megapixel PNG and 48-megapixel TIFF of
viewer_first_paint.py.

  xvfb-run -a -s "-screen 0 1920x1080x24" /usr/bin/python3 \\
      bench/app_ui/viewer_memory_map.py BUILD_DIR [RUNS]

Shared libraries count with every page the process has touched (and the
kernel's read-around of each), as the peak resident set counts them; the
pages of theirs that the process wrote (relocations) are given apart.
"""
import os
import re
import shutil
import statistics
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import viewer_first_paint as first_paint  # noqa: E402

# Anonymous mappings this large hold pictures.
PICTURE_MAPPING_KIB = 1024

KINDS = [
    "picture blocks (anonymous, 1 MiB or more)",
    "heap and other anonymous memory",
    "thread stacks",
    "window buffer shared with the X server",
    "Qt libraries",
    "other shared libraries",
    "of the libraries: pages written (relocations)",
    "the program",
    "Qt plugins",
    "fonts and font caches",
    "locale files",
    "other files",
]


def kind_of(name, size_kib, executable):
    if name == "" and size_kib == 8192:
        return KINDS[2]  # a thread's stack, behind its guard page
    if name == "" and size_kib >= PICTURE_MAPPING_KIB:
        return KINDS[0]
    if name in ("", "[heap]"):
        return KINDS[1]
    if name == "[stack]":
        return KINDS[2]
    if name.startswith("/memfd:") or name.startswith("/SYSV"):
        return KINDS[3]
    if name.startswith("["):
        return KINDS[1]
    if os.path.realpath(name) == executable:
        return KINDS[7]
    if "/qt6/plugins/" in name:
        return KINDS[8]
    if "/libQt6" in name:
        return KINDS[4]
    if re.search(r"\.so(\.|$)", name):
        return KINDS[5]
    if "/fonts/" in name or "fontconfig" in name:
        return KINDS[9]
    if "/locale/" in name or "/gconv/" in name:
        return KINDS[10]
    return KINDS[11]


def summarise(smaps_path, executable):
    totals = dict.fromkeys(KINDS, 0)
    mapping = None
    for line in open(smaps_path):
        head = re.match(r"^([0-9a-f]+)-([0-9a-f]+) \S+ \S+ \S+ \S+\s*(.*)$", line)
        if head:
            size = (int(head.group(2), 16) - int(head.group(1), 16)) // 1024
            mapping = kind_of(head.group(3).strip(), size, executable)
            continue
        key, _, value = line.partition(":")
        if key == "Rss" and mapping is not None:
            totals[mapping] += int(value.split()[0])
        if key == "Private_Dirty" and mapping in (KINDS[4], KINDS[5], KINDS[8]):
            totals[KINDS[6]] += int(value.split()[0])
    return totals


def main():
    if len(sys.argv) < 2:
        print(__doc__, file=sys.stderr)
        return 2
    build = sys.argv[1]
    runs = int(sys.argv[2]) if len(sys.argv) > 2 else 3
    korrin = os.path.realpath(os.path.join(build, "app", "ui", "korrin"))
    probe_tool = os.path.join(build, "bench", "app_ui", "bench_first_paint_probe")
    if not os.environ.get("DISPLAY"):
        print("no DISPLAY: run under xvfb-run", file=sys.stderr)
        return 2
    scratch = tempfile.mkdtemp(prefix="korrin-memory-")
    env = first_paint.scratch_environment(scratch)
    pictures = [("small.png", (256, 256), "PNG")] + first_paint.FILES
    try:
        columns = []
        for name, size, kind in pictures:
            folder = os.path.join(scratch, name + ".d")
            os.makedirs(folder)
            path = os.path.join(folder, name)
            first_paint.make_picture(path, size, kind)
            first_paint.probe(probe_tool, [korrin, path], env, [first_paint.TOP_LEFT])  # warm the caches
            summaries, peaks = [], []
            for run in range(runs):
                smaps = os.path.join(scratch, f"{name}.{run}.smaps")
                env["FIRST_PAINT_PROBE_SMAPS"] = smaps
                result = first_paint.probe(probe_tool, [korrin, path], env, [first_paint.TOP_LEFT])
                del env["FIRST_PAINT_PROBE_SMAPS"]
                if result and os.path.exists(smaps):
                    peaks.append(result[1])
                    summaries.append(summarise(smaps, korrin))
            if not summaries:
                continue
            column = {k: statistics.median(s[k] for s in summaries) for k in KINDS}
            column["resident at the end"] = statistics.median(
                sum(v for k, v in s.items() if k != KINDS[6]) for s in summaries)
            column["peak (VmHWM)"] = statistics.median(peaks)
            columns.append((f"{name} {size[0]}x{size[1]}", size, column))
        rows = KINDS + ["resident at the end", "peak (VmHWM)"]
        print(f"resident MiB, medians of {runs} runs" + "".join(f" | {c[0]:>22s}" for c in columns))
        for row in rows:
            print(f"{row:46s}" + "".join(f" | {c[2][row] / 1024:22.1f}" for c in columns))
        print(f"{'decoded picture (3 bytes a pixel)':46s}" + "".join(
            f" | {c[1][0] * c[1][1] * 3 / 2**20:22.1f}" for c in columns))
    finally:
        shutil.rmtree(scratch, ignore_errors=True)
    return 0


if __name__ == "__main__":
    sys.exit(main())
