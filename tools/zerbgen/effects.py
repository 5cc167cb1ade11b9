"""Step "effects": writes the particle emitter files."""

from assets.effects.effects import EFFECTS

from .common import write_plist


def build(log):
    for rel, settings in EFFECTS.items():
        write_plist(rel, settings)
    log("effects: %d emitter files" % len(EFFECTS))
