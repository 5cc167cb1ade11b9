"""Step "sounds": renders every sound-effect recipe, levels them alike and encodes them as MP3."""

from concurrent.futures import ThreadPoolExecutor

from assets.sound.recipes import SOUNDS

from .audio import encode_mp3, level


def _make(item):
    rel, recipe = item
    samples = level(recipe(), target_db=-14.0, peak_db=-1.0)
    encode_mp3(samples, rel, 96, ["highpass", "30"])
    return rel, len(samples) / 44100.0


def build(log):
    with ThreadPoolExecutor(max_workers=8) as pool:
        done = list(pool.map(_make, sorted(SOUNDS.items())))
    log("sounds: %s" % ", ".join("%s %.2fs" % (rel.split("/")[-1], seconds) for rel, seconds in done))
