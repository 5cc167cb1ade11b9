"""Step "music": ABC -> MIDI (abc2midi) -> audio (fluidsynth, General MIDI soundfont) -> one seamless loop -> MP3.

The piece is rendered twice in a row and the loop is cut from the second time through, so it starts
with the reverb tails of its own ending: played in a loop, it continues exactly as the music would.
The cut points sit on the zero crossing nearest before the bar line, so the file starts and ends at
silence level without any fade.
"""

import os

from assets.music import compose

from .audio import RATE, encode_mp3, level, read_wav, run
from .common import ASSETS, BUILD, write_text

SOUNDFONT = "/usr/share/sounds/sf2/FluidR3_GM.sf2"


def _loop(samples, loop_len):
    """One loop of exactly loop_len samples out of a piece rendered twice (second pass)."""
    start = loop_len
    best, best_score = start, None
    for delta in range(0, int(RATE * 0.06)):  # look up to 60 ms before the bar line
        a, b = start - delta, start - delta + loop_len
        if b + 1 >= len(samples):
            break
        score = max(abs(samples[a]), abs(samples[b - 1]))
        if best_score is None or score < best_score:
            best, best_score = a, score
    return samples[best : best + loop_len]


def build(log):
    os.makedirs(BUILD, exist_ok=True)
    for piece in compose.PIECES:
        name = piece["name"]
        write_text(os.path.join(ASSETS, "music", name + ".abc"), compose.abc(piece, 1))  # the readable score
        twice = os.path.join(BUILD, name + "_x2.abc")
        write_text(twice, compose.abc(piece, 2))
        midi = os.path.join(BUILD, name + ".mid")
        run(["abc2midi", twice, "-o", midi, "-quiet", "-silent"])
        rendered = os.path.join(BUILD, name + ".fluid.wav")
        run(["fluidsynth", "-ni", "-q", "-g", "0.5", "-r", str(RATE), "-o", "synth.cpu-cores=1", "-F", rendered, SOUNDFONT, midi])
        samples = read_wav(rendered)
        loop_len = int(round(compose.loop_seconds(piece) * RATE))
        loop = level(_loop(samples, loop_len), target_db=-12.0, peak_db=-1.0)
        encode_mp3(loop, "sound/%s.mp3" % name, 128)
        log("music: sound/%s.mp3 %.2f s, first/last sample %.4f / %.4f" % (name, len(loop) / RATE, loop[0], loop[-1]))
