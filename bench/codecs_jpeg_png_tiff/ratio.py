#!/usr/bin/env python3
"""Runs the JPEG, PNG and TIFF benchmarks and prints, for each wrapper, its
median speed beside the median of the same library driven directly, as a ratio
(wrapper time / direct time: 1.00 is the cost floor, 1.05 is 5 % slower).

    bench/codecs_jpeg_png_tiff/ratio.py BUILD_DIR [REPETITIONS]
"""
import json
import subprocess
import sys


def main():
    build = sys.argv[1] if len(sys.argv) > 1 else "build"
    repetitions = sys.argv[2] if len(sys.argv) > 2 else "5"
    program = f"{build}/bench/codecs_jpeg_png_tiff/bench_codecs_jpeg_png_tiff"
    run = subprocess.run(
        [program, f"--benchmark_repetitions={repetitions}",
         "--benchmark_report_aggregates_only=true",
         "--benchmark_enable_random_interleaving=true",
         "--benchmark_format=json"],
        check=True, capture_output=True, text=True)
    medians = {}
    for b in json.loads(run.stdout)["benchmarks"]:
        if b.get("aggregate_name") == "median":
            name = b["run_name"].removesuffix("/real_time")
            medians[name] = (b["real_time"], b.get("MP/s", 0.0))
    print(f"{'operation':14} {'ours ms':>9} {'ours MP/s':>10} {'direct ms':>10} "
          f"{'direct MP/s':>12} {'ratio':>6}")
    for name in ["ReadJPEG", "WriteJPEG", "ReadPNG", "WritePNG24", "ReadTIFF", "WriteTIFF24"]:
        direct = next((v for k, v in medians.items() if k.startswith(f"BM_{name}_")), None)
        # Ours once, or once for each thread count it is run with (NAME/THREADS).
        runs = [(k.removeprefix("BM_"), v) for k, v in medians.items()
                if k == f"BM_{name}" or k.startswith(f"BM_{name}/")]
        if direct is None:
            continue
        for label, ours in runs:
            print(f"{label:14} {ours[0]:9.1f} {ours[1]:10.1f} {direct[0]:10.1f} "
                  f"{direct[1]:12.1f} {ours[0] / direct[0]:6.3f}")


if __name__ == "__main__":
    main()
