#!/usr/bin/env python3
"""One command, one table: builds the benchmarks in Release and prints every figure beside its
reference, measured in the same run, with the ratio.

    bench/run                      every part (about half an hour; the soak alone takes ten minutes)
    bench/run draw battle          only these parts
    bench/run --rounds 3 frame     fewer rounds
    bench/run --markdown FILE      also writes the table as Markdown (docs/performance.md); parts
                                   not run keep their rows there, marked with when they were run

Parts: draw (draw path against raw SDL, 1k/10k/50k sprites, both renderers), battle (battle
simulation at 100/1,000/3,000 bugs), frame (full late-battle frames in a window, both renderers),
exact (instruction counts of one late-battle frame, valgrind), startup (start-up to the first
title frame), soak (peak memory of a 5- and a 30-minute battle), server (the ranking server
against nginx and Redis, from server/bench/run), web (the web build against native, from the web
build's own benchmark).

Ratios come from interleaved rounds (A, B, A, B ...): the median of the per-round ratios, and
their spread (largest minus smallest). OpenGL runs on the machine's OpenGL (llvmpipe without a
GPU) in an Xvfb display that this script starts and stops.
"""

import argparse
import json
import os
import platform
import re
import shutil
import statistics
import subprocess
import sys
import tempfile
import time
from pathlib import Path

# bench/run installs what this needs (scripts/setup --bench), then runs it.
ROOT = Path(__file__).resolve().parent.parent
BUILD = ROOT / "build-bench"
PARTS = ["draw", "battle", "frame", "exact", "startup", "soak", "server", "web"]
FRAME_SECONDS = 1 / 60


class Row:
    """One line of the table."""

    def __init__(self, part, figure, ours, reference_name, reference, ratio, spread="", goal="", met=None):
        self.part = part
        self.figure = figure
        self.ours = ours
        self.reference_name = reference_name
        self.reference = reference
        self.ratio = ratio
        self.spread = spread
        self.goal = goal
        self.met = met

    def cells(self):
        met = "" if self.met is None else ("yes" if self.met else "NO")
        return [self.part, self.figure, self.ours, f"{self.reference_name}: {self.reference}",
                self.ratio, self.spread, self.goal, met]


HEADER = ["part", "figure", "ours", "reference (same run)", "ratio", "spread", "goal", "met"]


def log(message):
    print(f"bench/run: {message}", file=sys.stderr, flush=True)


def run(command, env=None, timeout=None, check=True):
    """Runs a command and returns its standard output (its standard error goes to ours)."""
    result = subprocess.run(command, cwd=ROOT, env=env, stdout=subprocess.PIPE, text=True, timeout=timeout)
    if check and result.returncode != 0:
        raise RuntimeError(f"{' '.join(map(str, command))} failed with {result.returncode}")
    return result.stdout


def json_lines(text, prefix=""):
    rows = []
    for line in text.splitlines():
        if line.startswith(prefix + "{"):
            rows.append(json.loads(line[len(prefix):]))
    return rows


def median_and_spread(values):
    return statistics.median(values), max(values) - min(values)


def percent(value):
    return f"{value:.0f} %"


class Display:
    """An Xvfb display of its own for the window and OpenGL figures."""

    def __enter__(self):
        read_end, write_end = os.pipe()
        self.process = subprocess.Popen(
            ["Xvfb", "-displayfd", str(write_end), "-screen", "0", "1920x1080x24", "-nolisten", "tcp"],
            pass_fds=(write_end,), stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        os.close(write_end)
        with os.fdopen(read_end) as pipe:
            number = pipe.readline().strip()
        if not number:
            raise RuntimeError("Xvfb did not start")
        self.env = dict(os.environ, DISPLAY=f":{number}", SDL_AUDIODRIVER="dummy")
        self.env.pop("WAYLAND_DISPLAY", None)
        return self

    def __exit__(self, *_):
        self.process.terminate()
        self.process.wait(timeout=10)


def configure():
    subprocess.run(["cmake", "-S", str(ROOT), "-B", str(BUILD), "-DCMAKE_BUILD_TYPE=Release",
                    "-DZERB_BUILD_BENCH=ON"], check=True, stdout=subprocess.DEVNULL)


def build(jobs):
    log(f"building in Release in {BUILD.relative_to(ROOT)}")
    configure()
    targets = ["render_bench", "battle_bench", "battle_frame", "battle_soak", "first_frame", "frame_diff", "zerb"]
    subprocess.run(["cmake", "--build", str(BUILD), "-j", str(jobs), "--target"] + targets, check=True,
                   stdout=subprocess.DEVNULL)


def program(name):
    return str(BUILD / "bench" / name)


# Parts ------------------------------------------------------------------------------------------

def part_draw(display):
    """The scene graph's draw path against the faster raw SDL way (render_bench interleaves its
    own rounds)."""
    log("draw: render_bench (both renderers, 1k/10k/50k sprites)")
    output = run([program("render_bench")], env=display.env)
    rows = []
    for result in json_lines(output, "RESULT "):
        share = result["share_percent"]
        spread = result["spread_points"]
        raw = result[result["reference"] + "_ms"]
        rows.append(Row("draw", f"{result['renderer']}, {result['sprites']:,} sprites",
                        f"{result['ours_ms']:.2f} ms", f"raw {result['reference']}", f"{raw:.2f} ms",
                        percent(share), f"{spread:.1f} points", ">= 95 %, spread < 5",
                        share >= 95 and spread < 5))
    return rows


def part_battle(rounds):
    """The battle simulation without drawing, at three crowd sizes; interleaved process rounds."""
    log("battle: battle_bench (100/1,000/3,000 bugs)")
    per_count = {}
    for _ in range(rounds):
        output = run([program("battle_bench"), "--benchmark_format=json"])
        for benchmark in json.loads(output)["benchmarks"]:
            count = int(benchmark["name"].split("/")[1])
            per_count.setdefault(count, []).append(benchmark["median_ms"])
    rows = []
    base_count = min(per_count)
    for count in sorted(per_count):
        ms, spread = median_and_spread(per_count[count])
        rounds_ratio = [per_count[count][i] / per_count[base_count][i] / (count / base_count)
                        for i in range(len(per_count[count]))]
        growth, growth_spread = median_and_spread(rounds_ratio)
        budget = count == 1000
        rows.append(Row("battle", f"simulation, {count:,} bugs", f"{ms:.3f} ms",
                        f"{base_count} bugs x {count // base_count}" if count != base_count else "itself",
                        f"{statistics.median(per_count[base_count]) * count / base_count:.3f} ms",
                        f"{growth:.2f}", f"{growth_spread:.2f}",
                        "<= 1 ms" if budget else "cost per bug", (ms <= 1.0) if budget else None))
    return rows


FRAME_RUNS = [("software", "1136x639"), ("opengl", "1136x639"), ("opengl", "1920x1080")]


def part_frame(display, rounds):
    """Full frames of the late battle in a window (simulation, drawing, presenting)."""
    log("frame: battle_frame (software and OpenGL in a window)")
    results = {run_: [] for run_ in FRAME_RUNS}
    for _ in range(rounds):
        for renderer, size in FRAME_RUNS:
            output = run([program("battle_frame"), "--renderer", renderer, "--size", size, "--frames", "600"],
                         env=display.env)
            results[(renderer, size)].append(json_lines(output)[0])
    rows = []
    for (renderer, size), runs in results.items():
        fps, fps_spread = median_and_spread([r["fps"] for r in runs])
        ms = statistics.median([r["frame_ms"] for r in runs])
        cpu = statistics.median([r["cpu_ms"] for r in runs])
        rows.append(Row("frame", f"late battle, {renderer}, {size}",
                        f"{fps:.0f} fps ({ms:.1f} ms, CPU {cpu:.1f} ms)", "the 60 fps budget", "16.7 ms",
                        percent(100 * fps / 60), f"{100 * fps_spread / 60:.0f} points", ">= 60 fps", fps >= 60))
    return rows


def callgrind_instructions(command, toggle, env=None):
    with tempfile.TemporaryDirectory() as folder:
        out = Path(folder) / "callgrind.out"
        subprocess.run(["valgrind", "--tool=callgrind", f"--callgrind-out-file={out}",
                        f"--toggle-collect={toggle}"] + command, cwd=ROOT, env=env,
                       stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, check=True)
        summary = re.search(r"^summary:\s+(\d+)", out.read_text(), re.MULTILINE)
        return int(summary.group(1))


def part_exact():
    """Instruction counts (valgrind), the same on every run: one late-battle frame drawn with the
    software renderer into memory and simulated, against the same frame's simulation."""
    log("exact: callgrind of one late-battle frame (takes a few minutes)")
    frames = 10
    with tempfile.TemporaryDirectory() as folder:
        # The screenshot is drawn first, outside the count: it uploads the textures.
        draw = callgrind_instructions([program("battle_frame"), "--renderer", "offscreen", "--frames", str(frames),
                                       "--draw-only", "--screenshot", str(Path(folder) / "first.png")],
                                      "engine::Director::drawScene*") / (frames + 1)
    simulate = callgrind_instructions([program("battle_frame"), "--renderer", "offscreen", "--frames",
                                       str(frames)], "LateBattle::frame*") / (240 + frames)
    return [Row("exact", "late battle: drawing one frame (software, 1136x639)", f"{draw / 1e6:.1f} M instructions",
                "its simulation", f"{simulate / 1e6:.1f} M instructions", f"{draw / simulate:.1f}")]


def time_to_first_frame(command, env):
    start = time.monotonic()
    process = subprocess.Popen(command, cwd=ROOT, env=env, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE,
                               text=True)
    try:
        for line in process.stderr:
            if "first frame shown" in line:
                return (time.monotonic() - start) * 1000
        raise RuntimeError(f"{command[0]} ended before its first frame")
    finally:
        # The game asks before it quits; its saved state is a temporary folder's.
        process.kill()
        process.wait(timeout=10)


def part_startup(display, rounds):
    """From starting the game to its first title frame in a window, against an SDL program that
    only opens a window and shows one frame."""
    log("startup: the game's first title frame")
    ours, bare = [], []
    with tempfile.TemporaryDirectory() as data:
        for _ in range(rounds):
            ours.append(time_to_first_frame([str(BUILD / "host" / "zerb"), "--data-dir", data], display.env))
            bare.append(time_to_first_frame([program("first_frame")], display.env))
    ratio, spread = median_and_spread([o / b for o, b in zip(ours, bare)])
    return [Row("startup", "start to the first title frame (OpenGL window)", f"{statistics.median(ours):.0f} ms",
                "an empty SDL window's first frame", f"{statistics.median(bare):.0f} ms", f"{ratio:.1f}",
                f"{spread:.1f}")]


def part_soak():
    """Peak memory of a long battle: 30 minutes against 5."""
    if os.access(ROOT / "bench" / "soak", os.X_OK):
        log("soak: bench/soak")
        output = run([str(ROOT / "bench" / "soak")])
        return [Row("soak", "bench/soak", output.strip().replace("\n", "; "), "", "", "")]
    log("soak: battle_soak, 5 and 30 minutes of a late battle without drawing")
    peaks = {}
    for minutes in (5, 30):
        result = json_lines(run([program("battle_soak"), "--minutes", str(minutes)]))[0]
        peaks[minutes] = max(result["peak_rss_kb"], result["rss_at_end_kb"]) / 1024
    ratio = peaks[30] / peaks[5]
    return [Row("soak", "peak memory, 30-minute late battle", f"{peaks[30]:.1f} MB", "5-minute battle",
                f"{peaks[5]:.1f} MB", f"{ratio:.2f}", "", "flat (<= 1.05)", ratio <= 1.05)]


def part_server(rounds):
    """The ranking server against nginx and Redis, from the server's own benchmark (its
    tab-separated summary: case, players, requests/s, p50 and p99 ms, ratios to nginx and Redis)."""
    script = ROOT / "server" / "bench" / "run"
    if not os.access(script, os.X_OK):
        return [Row("server", "ranking server", "not measured", "server/bench/run", "not there yet", "")]
    log("server: server/bench/run (about ten minutes)")
    with tempfile.TemporaryDirectory() as folder:
        summary = Path(folder) / "server.tsv"
        try:
            run([str(script), "--rounds", str(rounds), "--summary", str(summary)])
        finally:
            # The server's benchmark configures the same build folder without the benchmarks;
            # they come back, so that later runs (and --no-build) find them.
            configure()
        lines = summary.read_text().splitlines()
    rows = []
    for line in lines[1:]:
        case, players, rps, p50, p99, to_nginx, to_redis = line.split("\t")
        rows.append(Row("server", f"{case}, {int(players):,} players", f"{float(rps):,.0f} req/s (p99 {p99} ms)",
                        "nginx / Redis", "same run", f"{to_nginx} / {to_redis}"))
    return rows


def part_web():
    """The web build against native, from the web build's own benchmark."""
    for candidate in ("web/bench/run", "web/bench.sh", "web/scripts/bench"):
        script = ROOT / candidate
        if os.access(script, os.X_OK):
            log(f"web: {candidate}")
            output = run([str(script)])
            rows = [Row("web", str(r.get("figure", r.get("name", "?"))), str(r.get("ours", r.get("value", ""))),
                        str(r.get("reference_name", "native")), str(r.get("reference", "")), str(r.get("ratio", "")))
                    for r in json_lines(output)]
            return rows or [Row("web", candidate, output.strip()[-200:], "", "", "")]
    return [Row("web", "web build against native", "not measured", "web build benchmark", "not there yet", "")]


# The table --------------------------------------------------------------------------------------

def print_table(rows):
    table = [HEADER] + [row.cells() for row in rows]
    widths = [max(len(line[i]) for line in table) for i in range(len(HEADER))]
    for n, line in enumerate(table):
        print("  ".join(cell.ljust(width) for cell, width in zip(line, widths)).rstrip())
        if n == 0:
            print("  ".join("-" * width for width in widths))


def machine():
    model = "unknown CPU"
    for line in Path("/proc/cpuinfo").read_text().splitlines():
        if line.startswith("model name"):
            model = line.split(":", 1)[1].strip()
            break
    memory = Path("/proc/meminfo").read_text().splitlines()[0].split()[1]
    return f"{os.cpu_count()} cores ({model}), {int(memory) // 1024 // 1024} GiB, {platform.platform()}"


BLOCK_BEGIN, BLOCK_END = "<!-- bench/run table -->", "<!-- end of bench/run table -->"
KEPT_PREFIX = "Kept from an earlier run"


def earlier_block(text):
    """The last table's run lines, each with the parts it speaks for, and its rows by part."""
    if BLOCK_BEGIN not in text or BLOCK_END not in text:
        return [], {}
    block = text[text.index(BLOCK_BEGIN) + len(BLOCK_BEGIN):text.index(BLOCK_END)]
    runs, rows = [], {}
    for line in block.splitlines():
        if line.startswith("Last run:"):
            command = re.search(r"`bench/run([^`]*)`", line)
            named = [word for word in (command.group(1).split() if command else []) if word in PARTS]
            runs.append((named or list(PARTS), line))
        elif line.startswith(KEPT_PREFIX):
            named = re.match(KEPT_PREFIX + r" \(([^)]*)\): (.*)", line)
            if named:
                runs.append((named.group(1).split(", "), named.group(2)))
        elif line.startswith("| ") and not line.startswith("| part |"):
            rows.setdefault(line.split(" | ")[0][2:], []).append(line)
    return runs, rows


def write_markdown(path, rows, parts, started, load_before, load_after, command):
    """Writes the table between its markers in `path`. Parts that were not run keep their rows
    from the last table, with the line saying when those were measured."""
    text = Path(path).read_text() if Path(path).exists() else ""
    earlier_runs, earlier_rows = earlier_block(text)
    lines = ["| " + " | ".join(HEADER) + " |", "|" + "---|" * len(HEADER)]
    kept = []
    for part in PARTS:
        if part in parts:
            lines += ["| " + " | ".join(cell.replace("|", "/") for cell in row.cells()) + " |"
                      for row in rows if row.part == part]
        elif part in earlier_rows:
            lines += earlier_rows[part]
            kept.append(part)
    info = [f"Last run: {started}, `{command}`, on {machine()}; load average {load_before} before "
            f"and {load_after} after."]
    for covered, line in earlier_runs:
        still = [part for part in covered if part in kept]
        if still:
            info.append(f"{KEPT_PREFIX} ({', '.join(still)}): {line}")
    block = BLOCK_BEGIN + "\n" + "\n\n".join(info) + "\n\n" + "\n".join(lines) + "\n" + BLOCK_END
    if BLOCK_BEGIN in text and BLOCK_END in text:
        text = text[:text.index(BLOCK_BEGIN)] + block + text[text.index(BLOCK_END) + len(BLOCK_END):]
    else:
        text = text + ("\n" if text else "") + block + "\n"
    Path(path).write_text(text)


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("parts", nargs="*", metavar="PART",
                        help="parts to run: " + ", ".join(PARTS) + " (default: all)")
    parser.add_argument("--rounds", type=int, default=5, help="interleaved rounds per figure (default 5)")
    parser.add_argument("--markdown", metavar="FILE", help="also write the table into FILE")
    parser.add_argument("--no-build", action="store_true", help="use the programs already in build-bench/")
    arguments = parser.parse_args()
    unknown = [part for part in arguments.parts if part not in PARTS]
    if unknown:
        parser.error(f"unknown part {', '.join(unknown)}; the parts are {', '.join(PARTS)}")
    parts = arguments.parts or PARTS
    rounds = max(arguments.rounds, 1)
    started = time.strftime("%Y-%m-%d %H:%M %Z")
    load_before = " ".join(f"{x:.1f}" for x in os.getloadavg())
    if not arguments.no_build:
        build(os.environ.get("ZERB_JOBS", "8"))
    rows = []
    with Display() as display:
        for part in PARTS:
            if part not in parts:
                continue
            try:
                if part == "draw":
                    rows += part_draw(display)
                elif part == "battle":
                    rows += part_battle(rounds)
                elif part == "frame":
                    rows += part_frame(display, rounds)
                elif part == "exact":
                    rows += part_exact()
                elif part == "startup":
                    rows += part_startup(display, rounds)
                elif part == "soak":
                    rows += part_soak()
                elif part == "server":
                    rows += part_server(rounds)
                elif part == "web":
                    rows += part_web()
            except (RuntimeError, subprocess.SubprocessError, OSError, ValueError, KeyError) as error:
                rows.append(Row(part, "failed", str(error)[:120], "", "", ""))
    load_after = " ".join(f"{x:.1f}" for x in os.getloadavg())
    print()
    print(f"{started}, {machine()}; load average {load_before} before, {load_after} after")
    print_table(rows)
    if arguments.markdown:
        command = "bench/run" + "".join(f" {p}" for p in arguments.parts) + \
            (f" --rounds {rounds}" if rounds != 5 else "")
        write_markdown(arguments.markdown, rows, parts, started, load_before, load_after, command)
    return 0


if __name__ == "__main__":
    sys.exit(main())
