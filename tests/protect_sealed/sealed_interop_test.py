#!/usr/bin/python3
"""The program's sealed files open in the second implementation
(sealed_reference.py) and the other way round, byte for byte; both refuse
the same damage. Skips (exit 77) without Debian's python3-nacl.

  sealed_interop_test.py PROTECT_SEALED_TOOL SCRATCH_FOLDER
"""
import os
import subprocess
import sys

try:
    sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
    import sealed_reference as ref
except ImportError as missing:
    print("skipped:", missing)
    sys.exit(77)

tool, scratch = sys.argv[1], sys.argv[2]
os.makedirs(scratch, exist_ok=True)
password_file = os.path.join(scratch, "password")
password = "pässword with spaces".encode()
with open(password_file, "wb") as f:
    f.write(password)
failures = []


def run_tool(*args):
    return subprocess.run([tool, *args], capture_output=True, text=True)


# Sizes around the chunk boundaries of 4 KiB chunks, many chunks, and the
# default chunk size; names, types and authors outside ASCII.
cases = [(0, 12), (1, 12), (4096 - 40, 12), (4096 * 3 + 17, 12), (300_000, 12), (700_000, 18)]
texts = ("Ferien 2026 – Strand.jpg", "image/jpeg", "Zoë")
for size, shift in cases:
    original = os.urandom(size)
    source = os.path.join(scratch, "original")
    with open(source, "wb") as f:
        f.write(original)

    # The program seals, the reference opens.
    sealed_path = os.path.join(scratch, "by-program.krs")
    r = run_tool("seal", password_file, source, sealed_path, *texts, "1", "8", str(shift))
    if r.returncode != 0:
        failures.append(f"program seal {size}: {r.stderr}")
        continue
    with open(sealed_path, "rb") as f:
        data = f.read()
    try:
        got_texts, got = ref.open_(password, data)
        if got != original or tuple(got_texts) != texts:
            failures.append(f"reference opened {size} bytes differently")
    except ref.Refused as refused:
        failures.append(f"reference refused the program's file of {size} bytes: {refused}")
    # Both refuse the same flipped byte in the last chunk, and a wrong password.
    flipped = bytearray(data)
    flipped[-1] ^= 1
    flipped_path = os.path.join(scratch, "flipped.krs")
    with open(flipped_path, "wb") as f:
        f.write(flipped)
    try:
        ref.open_(password, bytes(flipped))
        failures.append("reference opened a flipped file")
    except ref.Refused as refused:
        if refused.code != 3:
            failures.append(f"reference: flipped file refused as {refused}")
    r = run_tool("open", password_file, flipped_path, os.path.join(scratch, "out"))
    if r.returncode != 3:
        failures.append(f"program: flipped file gave {r.returncode} {r.stderr}")
    try:
        ref.open_(b"wrong", data)
        failures.append("reference opened with a wrong password")
    except ref.Refused as refused:
        if refused.code != 2:
            failures.append(f"reference: wrong password refused as {refused}")

    # The reference seals, the program opens.
    ref_path = os.path.join(scratch, "by-reference.krs")
    with open(ref_path, "wb") as f:
        f.write(ref.seal(password, original, *texts, 1, 8, shift))
    out_path = os.path.join(scratch, "restored")
    r = run_tool("open", password_file, ref_path, out_path)
    if r.returncode != 0:
        failures.append(f"program refused the reference's file of {size} bytes: {r.stderr}")
        continue
    with open(out_path, "rb") as f:
        if f.read() != original:
            failures.append(f"program opened {size} bytes differently")
    if tuple(r.stdout.splitlines()) != texts:
        failures.append(f"program read the texts as {r.stdout!r}")

for failure in failures:
    print("FAIL:", failure)
sys.exit(1 if failures else 0)
