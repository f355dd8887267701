#!/usr/bin/python3
"""Files per second of krn's batch conversions against ImageMagick.

Makes 200 photographs by scaling and cropping the real photos of the test
corpus, then times, in one run and on the same files:
  krn encrypt (JPEG to KRN) and krn decrypt --format png (KRN to PNG, or the
  --format given), each with -j 1, -j 4 and -j equal to the processors this
  process may use (its affinity mask), and with -j 1 pinned to one processor
  (one file at a time on one thread: the floor the speed-ups are taken
  over), with the processors they kept busy (processor time over wall time),
  their page faults and the times their threads went to sleep (waiting for
  the disk, a lock or work);
  the disk's floor for the decrypt with the most jobs: as many threads write
  files of the sizes that decrypt wrote, put each on disk (fsync) and rename
  it into place in order, as krn must;
  ImageMagick's mogrify -format FORMAT (that of decrypt) on the JPEG files,
  with its own threads and with one thread.
Each figure is the median of --repeat runs. Needs Pillow for /usr/bin/python3
and ImageMagick (scripts/install-deps.sh --bench).

  /usr/bin/python3 bench/cli/krn_batch_bench.py [--krn build/cli/krn] [--repeat 3]
      [--format bmp] [--no-mogrify]
"""

import argparse
import concurrent.futures
import resource
import os
import shutil
import statistics
import subprocess
import sys
import tempfile
import time

from PIL import Image

HERE = os.path.dirname(os.path.abspath(__file__))
TOP = os.path.dirname(os.path.dirname(HERE))
PHOTOS = [
    "pillow-junk_jpeg_header.jpg", "pillow-iptc.jpg", "imagers-progressive-3.jpg",
    "pillow-flower.jpg", "imagers-progressive-cat.jpg", "pillow-icc_profile_big.jpg",
    "pillow-jpeg_ff00_header.jpg", "ljt-testorig.jpg", "pillow-hopper.jpg",
]
SIZES = [(640, 480), (800, 600), (1024, 768), (1280, 960), (1600, 1200)]
MOGRIFY = "/usr/bin/mogrify-im6.q16"


def make_photos(corpus, folder, count):
    sources = [Image.open(os.path.join(corpus, "jpeg", name)).convert("RGB") for name in PHOTOS]
    for i in range(count):
        photo = sources[i % len(sources)]
        width, height = SIZES[(i // len(sources)) % len(SIZES)]
        # A different crop of the source for every copy, then scaled up to a
        # camera-like size.
        w, h = photo.size
        dx, dy = (i * 7) % max(1, w // 8), (i * 5) % max(1, h // 8)
        crop = photo.crop((dx, dy, w - (w // 8 - dx), h - (h // 8 - dy)))
        crop.resize((width, height), Image.LANCZOS).save(
            os.path.join(folder, "photo%03d.jpg" % i), quality=90)


busy = {}
faults = {}
sleeps = {}


def pin_to_one():
    os.sched_setaffinity(0, {min(os.sched_getaffinity(0))})


def timed(command, env=None, cwd=None, name=None, one_processor=False):
    before = resource.getrusage(resource.RUSAGE_CHILDREN)
    start = time.perf_counter()
    result = subprocess.run(command, env=env, cwd=cwd, stdout=subprocess.DEVNULL,
                            stderr=subprocess.PIPE,
                            preexec_fn=pin_to_one if one_processor else None)
    elapsed = time.perf_counter() - start
    after = resource.getrusage(resource.RUSAGE_CHILDREN)
    if result.returncode != 0:
        sys.exit("failed: %s\n%s" % (" ".join(command), result.stderr.decode(errors="replace")))
    if name is not None:
        cpu = (after.ru_utime - before.ru_utime) + (after.ru_stime - before.ru_stime)
        busy.setdefault(name, []).append(cpu / elapsed)
        faults.setdefault(name, []).append(after.ru_minflt - before.ru_minflt)
        sleeps.setdefault(name, []).append(after.ru_nvcsw - before.ru_nvcsw)
    return elapsed


def disk_floor(sizes, folder, jobs):
    """Seconds to write files of `sizes` bytes with `jobs` threads, each put on
    disk before it is renamed into place in order."""
    block = os.urandom(1 << 20)
    def write(i, size):
        temporary = os.path.join(folder, ".%d.tmp" % i)
        fd = os.open(temporary, os.O_WRONLY | os.O_CREAT | os.O_EXCL, 0o644)
        try:
            left = size
            while left > 0:
                left -= os.write(fd, block[:min(left, len(block))])
            os.fsync(fd)
        finally:
            os.close(fd)
        return temporary
    start = time.perf_counter()
    with concurrent.futures.ThreadPoolExecutor(jobs) as pool:
        written = [pool.submit(write, i, size) for i, size in enumerate(sizes)]
        for i, future in enumerate(written):
            os.rename(future.result(), os.path.join(folder, "%d.out" % i))
    fd = os.open(folder, os.O_RDONLY)
    os.fsync(fd)
    os.close(fd)
    return time.perf_counter() - start


def fresh(path):
    shutil.rmtree(path, ignore_errors=True)
    os.makedirs(path)
    return path


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--krn", default=os.path.join(TOP, "build", "cli", "krn"))
    parser.add_argument("--corpus", default=os.environ.get(
        "KORRIN_TESTDATA", os.path.join(TOP, "..", "shared", "testdata")))
    parser.add_argument("--count", type=int, default=200)
    parser.add_argument("--repeat", type=int, default=3)
    parser.add_argument("--format", default="png", help="what decrypt writes")
    parser.add_argument("--no-mogrify", action="store_true")
    args = parser.parse_args()
    processors = len(os.sched_getaffinity(0))
    job_counts = sorted({1, min(4, processors), processors})
    floor_label = "-j 1 on 1 processor"

    work = tempfile.mkdtemp(prefix="krn-bench-")
    try:
        photos = fresh(os.path.join(work, "photos"))
        make_photos(args.corpus, photos, args.count)
        jpegs = sorted(os.path.join(photos, n) for n in os.listdir(photos))
        megapixels = sum(Image.open(p).size[0] * Image.open(p).size[1] for p in jpegs) / 1e6
        with open(os.path.join(work, "pw"), "w") as f:
            f.write("benchmark password\n")
        env = dict(os.environ, KORRIN_HOME=fresh(os.path.join(work, "home")))
        pw = ["--password-file", os.path.join(work, "pw"), "--quiet"]

        times = {}
        load_at_start = os.getloadavg()[0]
        def record(name, seconds):
            times.setdefault(name, []).append(seconds)

        for _ in range(args.repeat):
            krn = fresh(os.path.join(work, "krn-one"))
            name = "encrypt " + floor_label
            record(name, timed([args.krn, "encrypt", "-o", krn, "-j", "1"] + pw + jpegs, env,
                               name=name, one_processor=True))
            back = fresh(os.path.join(work, "out-one"))
            krns = sorted(os.path.join(krn, n) for n in os.listdir(krn))
            name = "decrypt " + floor_label
            record(name, timed([args.krn, "decrypt", "-o", back, "--format", args.format, "-j",
                                "1"] + pw + krns, env, name=name, one_processor=True))
            for jobs in job_counts:
                krn = fresh(os.path.join(work, "krn%d" % jobs))
                name = "encrypt -j %d" % jobs
                record(name, timed(
                    [args.krn, "encrypt", "-o", krn, "-j", str(jobs)] + pw + jpegs, env, name=name))
                back = fresh(os.path.join(work, "out%d" % jobs))
                krns = sorted(os.path.join(krn, n) for n in os.listdir(krn))
                name = "decrypt -j %d" % jobs
                record(name, timed(
                    [args.krn, "decrypt", "-o", back, "--format", args.format, "-j", str(jobs)] +
                    pw + krns, env, name=name))
                if jobs == processors:
                    sizes = [os.path.getsize(os.path.join(back, n)) for n in sorted(os.listdir(back))]
                    floor = fresh(os.path.join(work, "floor"))
                    record("disk floor -j %d" % jobs, disk_floor(sizes, floor, jobs))
                    shutil.rmtree(floor, ignore_errors=True)
            for label, extra in () if args.no_mogrify else (("mogrify (own threads)", []),
                                 ("mogrify (1 thread)", ["-limit", "thread", "1"])):
                copy = fresh(os.path.join(work, "mogrify"))
                for p in jpegs:
                    shutil.copy(p, copy)
                names = sorted(os.listdir(copy))
                record(label, timed([MOGRIFY] + extra + ["-format", args.format] + names,
                                    cwd=copy))

        median = {name: statistics.median(values) for name, values in times.items()}
        print("%d photos, %.1f megapixels in all, %d processors in the affinity mask (of %d), "
              "decrypt to %s, median of %d runs" %
              (args.count, megapixels, processors, os.cpu_count() or 1, args.format.upper(),
               args.repeat))
        print("load average (1 min) %.1f at the start, %.1f at the end" %
              (load_at_start, os.getloadavg()[0]))
        for name, seconds in median.items():
            extra = ""
            if name in busy:
                extra = " %5.1f processors busy %7d page faults %6d sleeps" % (
                    statistics.median(busy[name]), statistics.median(faults[name]),
                    statistics.median(sleeps[name]))
            print("  %-28s %7.2f s  %7.1f files/s%s" % (name, seconds, args.count / seconds, extra))
        one, many = "-j 1", "-j %d" % processors
        steps = {"encrypt": "encrypt (JPEG to KRN)",
                 "decrypt": "decrypt (KRN to %s)" % args.format.upper()}
        for step, what in steps.items():
            for jobs in job_counts:
                ratios = [a / b for a, b in zip(times["%s %s" % (step, floor_label)],
                                                times["%s -j %d" % (step, jobs)])]
                print("  %s speed-up of -j %d over %s: median %.2fx (min %.2f, max %.2f)" %
                      (what, jobs, floor_label, statistics.median(ratios), min(ratios),
                       max(ratios)))
        floor = "disk floor -j %d" % processors
        ratios = [a / b for a, b in zip(times["decrypt -j %d" % processors], times[floor])]
        print("  decrypt -j %d over the disk's floor for its files: median %.2fx (min %.2f, max %.2f)" %
              (processors, statistics.median(ratios), min(ratios), max(ratios)))
        if args.no_mogrify:
            return
        for jobs in (one, many):
            round_trip = median["encrypt " + jobs] + median["decrypt " + jobs]
            print("  JPEG to KRN and back to %s %s: %.1f files/s" %
                  (args.format.upper(), jobs, args.count / round_trip))
        for label, jobs in (("mogrify (own threads)", many), ("mogrify (1 thread)", floor_label)):
            print("  krn decrypt (KRN to %s) %s against %s (JPEG to %s): %.2fx the files per "
                  "second" % (args.format.upper(), jobs, label, args.format.upper(),
                              median[label] / median["decrypt " + jobs]))
    finally:
        shutil.rmtree(work, ignore_errors=True)


if __name__ == "__main__":
    main()
