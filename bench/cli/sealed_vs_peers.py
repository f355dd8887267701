#!/usr/bin/python3
"""Sealing and opening photos with krn beside gpg -c and age -p, as whole
processes on the same files, in turn on each round:
  one 12-megapixel JPEG (4000 x 3000, grain over a gradient, quality 90,
    made with krn convert), sealed and opened;
  a batch of 200 photos (1920 x 1080 JPEGs), sealed into a folder and opened
    again: krn in one run (one key derivation for the run), the peers once
    per file, as their users would script it.
The passphrase is scripted: a file for krn and gpg (loopback pinentry), a
pseudo-terminal for age, which reads it from the terminal only. Every
opened file is checked against its original. Printed per case: each
command's median wall time and krn's time over each peer's (below 1.00 krn
is faster). Needs Debian's gnupg and age.

  /usr/bin/python3 bench/cli/sealed_vs_peers.py [--krn build/cli/krn] [--rounds 3]
      [--batch-rounds 1]
"""

import argparse
import os
import pty
import shutil
import statistics
import struct
import subprocess
import sys
import tempfile
import time

HERE = os.path.dirname(os.path.abspath(__file__))
TOP = os.path.dirname(os.path.dirname(HERE))
PASSPHRASE = b"correct horse battery staple"


def write_bmp(path, width, height, seed):
    """A photo-like picture: a gradient with grain, as a 24-bit BMP."""
    row_bytes = width * 3
    header = b"BM" + struct.pack("<IHHI", 54 + row_bytes * height, 0, 0, 54) + struct.pack(
        "<IiiHHIIiiII", 40, width, height, 1, 24, 0, row_bytes * height, 2835, 2835, 0, 0)
    across = [x * 150 // row_bytes + seed % 10 for x in range(row_bytes)]
    # Sixteen rows of grain over the gradient across, each row shifted by the
    # gradient down.
    grained = [bytes(min(255, a + (n % 64)) for a, n in zip(across, os.urandom(row_bytes)))
               for _ in range(16)]
    with open(path, "wb") as f:
        f.write(header)
        for y in range(height):
            down = y * 70 // height
            table = bytes(min(255, v + down) for v in range(256))
            f.write(grained[y % 16].translate(table))


def run(command, **kwargs):
    result = subprocess.run(command, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, **kwargs)
    if result.returncode != 0:
        sys.exit("failed: %s\n%s" % (" ".join(command), result.stderr.decode(errors="replace")))


def with_passphrase(command, prompts):
    """Runs `command` on a pseudo-terminal, answering its passphrase prompts."""
    pid, fd = pty.fork()
    if pid == 0:
        os.execvp(command[0], command)
    answered, seen = 0, b""
    while True:
        try:
            data = os.read(fd, 1024)
        except OSError:
            break
        if not data:
            break
        seen += data
        while answered < prompts and seen.lower().count(b"passphrase") > answered:
            os.write(fd, PASSPHRASE + b"\n")
            answered += 1
    os.close(fd)
    _, status = os.waitpid(pid, 0)
    if os.waitstatus_to_exitcode(status) != 0:
        sys.exit("failed: %s\n%s" % (" ".join(command), seen.decode(errors="replace")))


def timed(action):
    start = time.perf_counter()
    action()
    return time.perf_counter() - start


def same(a, b):
    with open(a, "rb") as fa, open(b, "rb") as fb:
        if fa.read() != fb.read():
            sys.exit("%s differs from %s" % (b, a))


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--krn", default=os.path.join(TOP, "build", "cli", "krn"))
    parser.add_argument("--rounds", type=int, default=3)
    parser.add_argument("--batch-rounds", type=int, default=1)
    parser.add_argument("--batch", type=int, default=200)
    args = parser.parse_args()
    for tool in ("gpg", "age"):
        if shutil.which(tool) is None:
            sys.exit("needs %s (Debian's gnupg and age)" % tool)
    work = tempfile.mkdtemp(prefix="korrin-sealed-bench-")
    try:
        os.environ["GNUPGHOME"] = os.path.join(work, "gnupg")
        os.makedirs(os.environ["GNUPGHOME"], mode=0o700)
        os.environ["KORRIN_HOME"] = os.path.join(work, "home")
        pw = os.path.join(work, "pw")
        with open(pw, "wb") as f:
            f.write(PASSPHRASE + b"\n")
        os.chmod(pw, 0o600)
        krn = [args.krn]

        def krn_convert(src, dst):
            run(krn + ["convert", "--force", "--quiet", "--password-file", pw, src, dst])

        write_bmp(os.path.join(work, "photo.bmp"), 4000, 3000, 0)
        krn_convert(os.path.join(work, "photo.bmp"), os.path.join(work, "photo.jpg"))
        photo = os.path.join(work, "photo.jpg")
        src = os.path.join(work, "batch")
        os.makedirs(src)
        write_bmp(os.path.join(work, "small.bmp"), 1920, 1080, 7)
        krn_convert(os.path.join(work, "small.bmp"), os.path.join(work, "small.jpg"))
        sources = []
        for i in range(args.batch):
            path = os.path.join(src, "photo-%03d.jpg" % i)
            shutil.copyfile(os.path.join(work, "small.jpg"), path)
            sources.append(path)
        print("12-MP JPEG: %.1f MB; batch: %d JPEGs of %.1f MB; %d processors" % (
            os.path.getsize(photo) / 1e6, args.batch,
            os.path.getsize(sources[0]) / 1e6, os.cpu_count()))

        def fresh(name):
            path = os.path.join(work, name)
            shutil.rmtree(path, ignore_errors=True)
            os.makedirs(path)
            return path

        gpg = ["gpg", "--batch", "--yes", "--quiet", "--pinentry-mode", "loopback",
               "--passphrase-file", pw]
        one = {
            "krn": (lambda: run(krn + ["encrypt", "--sealed", "--quiet", "--overwrite", "all",
                                       "--password-file", pw, photo, "-o", fresh("k1")]),
                    lambda: run(krn + ["decrypt", "--quiet", "--overwrite", "all",
                                       "--password-file", pw,
                                       os.path.join(work, "k1", "photo.jpg.krs"),
                                       "-o", fresh("k1back")]),
                    os.path.join(work, "k1back", "photo.jpg")),
            "gpg -c": (lambda: run(gpg + ["-c", "-o", os.path.join(work, "photo.gpg"), photo]),
                       lambda: run(gpg + ["-d", "-o", os.path.join(work, "gpg.jpg"),
                                          os.path.join(work, "photo.gpg")]),
                       os.path.join(work, "gpg.jpg")),
            "age -p": (lambda: with_passphrase(["age", "-p", "-o", os.path.join(work, "photo.age"),
                                                photo], 2),
                       lambda: with_passphrase(["age", "-d", "-o", os.path.join(work, "age.jpg"),
                                                os.path.join(work, "photo.age")], 1),
                       os.path.join(work, "age.jpg")),
        }

        def batch_krn_seal():
            run(krn + ["encrypt", "--sealed", "--quiet", "--password-file", pw, "-o",
                       fresh("kb")] + sources)

        def batch_krn_open():
            sealed = [os.path.join(work, "kb", os.path.basename(s) + ".krs") for s in sources]
            run(krn + ["decrypt", "--quiet", "--password-file", pw, "-o", fresh("kbback")] +
                sealed)

        def per_file(seal_one, name):
            def go():
                out = fresh(name)
                for s in sources:
                    seal_one(s, os.path.join(out, os.path.basename(s)))
            return go

        batch = {
            "krn": (batch_krn_seal, batch_krn_open, lambda s: os.path.join(work, "kbback",
                                                                           os.path.basename(s))),
            "gpg -c": (per_file(lambda s, o: run(gpg + ["-c", "-o", o + ".gpg", s]), "gb"),
                       per_file(lambda s, o: run(gpg + ["-d", "-o", o, os.path.join(
                           work, "gb", os.path.basename(s) + ".gpg")]), "gbback"),
                       lambda s: os.path.join(work, "gbback", os.path.basename(s))),
            "age -p": (per_file(lambda s, o: with_passphrase(["age", "-p", "-o", o + ".age", s],
                                                             2), "ab"),
                       per_file(lambda s, o: with_passphrase(["age", "-d", "-o", o, os.path.join(
                           work, "ab", os.path.basename(s) + ".age")], 1), "abback"),
                       lambda s: os.path.join(work, "abback", os.path.basename(s))),
        }

        def report(title, cases, rounds, check):
            times = {name: ([], []) for name in cases}
            for _ in range(rounds):
                for name, (seal, open_, _) in cases.items():
                    times[name][0].append(timed(seal))
                    times[name][1].append(timed(open_))
                    check(name, cases[name][2])
            for i, what in enumerate(("seal", "open")):
                krn_median = statistics.median(times["krn"][i])
                line = "%-22s" % ("%s, %s" % (title, what))
                for name in cases:
                    median = statistics.median(times[name][i])
                    line += "  %s %.3f s" % (name, median)
                    if name != "krn":
                        line += " (krn/%s %.2f)" % (name, krn_median / median)
                print(line)

        report("12-MP JPEG", one, args.rounds, lambda name, out: same(photo, out))
        report("%d photos" % args.batch, batch, args.batch_rounds,
               lambda name, out: [same(s, out(s)) for s in sources])
    finally:
        shutil.rmtree(work, ignore_errors=True)


if __name__ == "__main__":
    main()
