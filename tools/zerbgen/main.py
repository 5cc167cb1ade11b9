"""Regenerates everything under Resources/ from the sources in assets/.

Steps (all by default): pictures, effects, data, layouts, texts, fonts, sounds, music, previews.
"""

import argparse
import importlib
import os
import sys
import time

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.dirname(HERE))  # tools/ for zerbgen
sys.path.insert(0, os.path.dirname(os.path.dirname(HERE)))  # the repository root for assets


STEPS = ["pictures", "effects", "data", "layouts", "texts", "fonts", "sounds", "music", "previews"]


def main():
    parser = argparse.ArgumentParser(description=__doc__)
    parser.add_argument("steps", nargs="*", help="steps to run, out of: %s (default: all)" % ", ".join(STEPS))
    args = parser.parse_args()
    unknown = [s for s in args.steps if s not in STEPS]
    if unknown:
        parser.error("unknown step(s): %s" % ", ".join(unknown))
    steps = args.steps or STEPS
    started = time.time()

    def log(text):
        print("[%5.1fs] %s" % (time.time() - started, text), flush=True)

    for step in STEPS:
        if step in steps:
            importlib.import_module("zerbgen." + step).build(log)
    log("done")


if __name__ == "__main__":
    main()
