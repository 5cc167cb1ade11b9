"""Sound-effect recipes: each is a short synthesis (tones, sweeps, filtered noise) at 44.1 kHz mono.

Every random source has a fixed seed, so the same samples come out on every run.
"""

import numpy as np

RATE = 44100


def _t(duration):
    return np.arange(int(round(RATE * duration))) / RATE


def envelope(n, attack=0.005, release=0.05, hold=None):
    """Linear attack, then an exponential-ish decay reaching zero at the end."""
    env = np.ones(n)
    a = max(1, int(RATE * attack))
    env[:a] = np.linspace(0, 1, a)
    decay_from = a + (int(RATE * hold) if hold is not None else 0)
    if decay_from < n:
        env[decay_from:] = np.linspace(1, 0, n - decay_from) ** (1.5 if hold is not None else 2)
    r = max(1, int(RATE * release))
    env[-r:] *= np.linspace(1, 0, r)
    return env


def wave(freq, duration, shape="sine"):
    """A tone; freq may be an array (a glide)."""
    t = _t(duration)
    f = np.broadcast_to(np.asarray(freq, dtype=float), t.shape)
    phase = 2 * np.pi * np.cumsum(f) / RATE
    if shape == "sine":
        return np.sin(phase)
    if shape == "square":
        return np.sign(np.sin(phase)) * 0.6
    if shape == "triangle":
        return 2 / np.pi * np.arcsin(np.sin(phase))
    if shape == "saw":
        return 2 * ((phase / (2 * np.pi)) % 1.0) - 1
    raise ValueError(shape)


def glide(f0, f1, duration, curve=1.0):
    x = np.linspace(0, 1, int(round(RATE * duration))) ** curve
    return f0 * (f1 / f0) ** x


def noise(duration, seed):
    return np.random.default_rng(seed).uniform(-1, 1, int(round(RATE * duration)))


def lowpass(signal, cutoff):
    """One-pole low-pass; cutoff may vary over time (an array)."""
    cutoff = np.broadcast_to(np.asarray(cutoff, dtype=float), signal.shape)
    alpha = 1 - np.exp(-2 * np.pi * cutoff / RATE)
    out = np.empty_like(signal)
    y = 0.0
    for i in range(len(signal)):
        y += alpha[i] * (signal[i] - y)
        out[i] = y
    return out


def highpass(signal, cutoff):
    return signal - lowpass(signal, cutoff)


def bandpass(signal, low, high):
    return highpass(lowpass(signal, high), low)


def seq(*parts):
    """Parts one after the other: (start seconds, signal)."""
    end = max(int(RATE * s) + len(p) for s, p in parts)
    out = np.zeros(end)
    for start, part in parts:
        i = int(RATE * start)
        out[i : i + len(part)] += part
    return out


def note(freq, duration, shape="sine", attack=0.004, release=0.04, vibrato=0.0):
    f = freq
    if vibrato:
        f = freq * (1 + vibrato * np.sin(2 * np.pi * 6 * _t(duration)))
    s = wave(f, duration, shape)
    return s * envelope(len(s), attack, release)


def bell(freq, duration):
    """Bright chime: a few inharmonic partials that fade at different speeds."""
    t = _t(duration)
    out = np.zeros_like(t)
    for ratio, amp, decay in ((1, 1.0, 5), (2.0, 0.5, 8), (3.01, 0.25, 12), (4.2, 0.12, 18)):
        out += amp * np.sin(2 * np.pi * freq * ratio * t) * np.exp(-decay * t)
    out[: int(RATE * 0.003)] *= np.linspace(0, 1, int(RATE * 0.003))
    return out * envelope(len(t), 0.002, 0.05, hold=duration * 0.8)


def clank(freq, duration):
    """A loose metal part hitting the floor: strongly inharmonic partials that die fast."""
    t = _t(duration)
    out = np.zeros_like(t)
    for ratio, amp, decay in ((1, 1.0, 22), (2.76, 0.7, 30), (5.40, 0.45, 40), (8.93, 0.3, 55)):
        out += amp * np.sin(2 * np.pi * freq * ratio * t) * np.exp(-decay * t)
    out[: int(RATE * 0.001)] *= np.linspace(0, 1, int(RATE * 0.001))
    return out


def mtof(midi):
    return 440.0 * 2 ** ((midi - 69) / 12.0)


def start():  # the title's go: a rising whoosh that lands on a bright brass chord
    whoosh = lowpass(noise(0.32, 5), glide(300, 7000, 0.32, 1.5)) * 1.4
    whoosh *= np.linspace(0, 1, len(whoosh)) ** 2
    chord = [62, 66, 69, 74, 78]  # D major, apart from the C major of the full-charge chord
    stab = sum(note(mtof(m), 0.55, "saw", 0.01, 0.35, vibrato=0.003) for m in chord) * 0.25
    # the filter opens as the chord speaks, like a horn section swelling in
    stab = lowpass(stab, glide(900, 6000, len(stab) / RATE, 0.4))
    kick = wave(glide(160, 50, 0.12), 0.12) * envelope(int(RATE * 0.12), 0.001, 0.06)
    return seq((0, whoosh), (0.3, stab), (0.3, kick))


def zerb():  # menu tap: a round pop
    s = wave(glide(520, 880, 0.09, 0.5), 0.09, "sine")
    return s * envelope(len(s), 0.002, 0.03)


def zerb_2():  # a bug squashed: wet squish with a falling chirp
    n = lowpass(noise(0.22, 2), glide(5000, 600, 0.22)) * 1.8
    chirp = wave(glide(900, 180, 0.16, 0.7), 0.16, "triangle") * 0.6
    return seq((0, n * envelope(len(n), 0.002, 0.08)), (0.01, chirp * envelope(len(chirp), 0.002, 0.05)))


def egg_break1():  # the hit: a dry crack
    n = highpass(noise(0.12, 3), 1800) * 1.5
    click = wave(glide(2200, 700, 0.03), 0.03, "square") * 0.5
    return seq((0, n * envelope(len(n), 0.001, 0.06) ** 2), (0, click * envelope(len(click), 0.001, 0.01)))


def ball_brake():  # a rock breaks: crunch and rubble
    parts = []
    for k in range(5):
        n = lowpass(noise(0.18, 10 + k), 2600 - k * 300) * 1.6
        parts.append((k * 0.045, n * envelope(len(n), 0.002, 0.1)))
    thud = wave(glide(160, 60, 0.3), 0.3) * 0.9
    parts.append((0, thud * envelope(len(thud), 0.002, 0.15)))
    return seq(*parts)


def ball_roll():  # rolling rumble, played in a loop while a rock rolls
    length, fade = int(RATE * 1.2), int(RATE * 0.2)
    n = lowpass(noise((length + fade) / RATE, 20), 260) * 4.0
    n *= 0.75 + 0.25 * np.sin(2 * np.pi * 5 * np.arange(len(n)) / RATE)
    body = n[:length].copy()
    # the tail past the loop length is cross-faded into the start, so the loop has no seam
    body[:fade] = body[:fade] * np.linspace(0, 1, fade) + n[length : length + fade] * np.linspace(1, 0, fade)
    ramp = int(RATE * 0.004)
    body[:ramp] *= np.linspace(0, 1, ramp)
    body[-ramp:] *= np.linspace(1, 0, ramp)
    return body


def bomb():  # the bomb: a tight thump, then the blast ring whooshing outwards
    thump = wave(glide(190, 45, 0.22, 0.4), 0.22) * envelope(int(RATE * 0.22), 0.001, 0.1) * 1.5
    snap = highpass(noise(0.03, 30), 3000) * envelope(int(RATE * 0.03), 0.0005, 0.02)
    # the ring: a band of noise whose centre climbs as it spreads, swelling and fading out
    ring = noise(0.75, 33)
    ring = bandpass(ring, glide(250, 1200, 0.75), glide(900, 5000, 0.75)) * 2.5
    swell = np.sin(np.linspace(0, np.pi, len(ring))) ** 1.5
    return seq((0, thump), (0, snap), (0.04, ring * swell))


def baku():  # the robot blows apart: a cracking blast, a long rumble and metal parts clattering down
    crack = highpass(noise(0.09, 32), 2000) * envelope(int(RATE * 0.09), 0.0005, 0.06) * 1.2
    rumble = lowpass(noise(1.6, 31), glide(1200, 90, 1.6, 0.6)) * 2.2
    rumble *= envelope(len(rumble), 0.004, 0.5)
    boom = wave(glide(75, 26, 1.3, 0.5), 1.3) * envelope(int(RATE * 1.3), 0.003, 0.5) * 1.2
    parts = [(0, crack), (0, rumble), (0, boom)]
    rng = np.random.default_rng(34)
    for k in range(7):
        at = 0.18 + k * 0.14 + rng.uniform(0, 0.06)
        parts.append((at, clank(rng.uniform(700, 1900), 0.25) * (0.55 - k * 0.06)))
    return seq(*parts)


def charge():  # a charge step: a short rising zap
    s = wave(glide(400, 1200, 0.2, 0.8), 0.2, "square") * 0.6
    return lowpass(s, 4000) * envelope(len(s), 0.003, 0.06)


def charge_max():  # full charge: a shimmering power chord
    chord = [60, 67, 72, 76, 79]
    parts = [(0, note(mtof(m), 0.7, "saw", 0.01, 0.3, vibrato=0.004) * 0.35) for m in chord]
    up = wave(glide(600, 2400, 0.25), 0.25, "square") * 0.3
    parts.append((0, up * envelope(len(up), 0.003, 0.05)))
    return lowpass(seq(*parts), 5000)


def coin():  # the classic two-step coin
    return seq((0, note(mtof(83), 0.08, "square", 0.002, 0.01) * 0.7), (0.07, note(mtof(88), 0.3, "square", 0.002, 0.2) * 0.7))


def itemget():  # a refill: three bubbly upward "bloops", each a rising glide
    parts = []
    for k, (f0, f1) in enumerate(((330, 700), (440, 930), (587, 1245))):
        s = wave(glide(f0, f1, 0.085, 0.6), 0.085, "triangle")
        s *= 1 + 0.3 * np.sin(2 * np.pi * 45 * _t(0.085))  # a fast wobble makes it gurgle
        parts.append((k * 0.07, s * envelope(len(s), 0.003, 0.035)))
    return seq(*parts)


def lvup():  # level up fanfare
    melody = [(0, 67, 0.12), (0.12, 72, 0.12), (0.24, 76, 0.12), (0.36, 79, 0.5), (0.62, 76, 0.12), (0.74, 79, 0.6)]
    parts = []
    for start_s, m, d in melody:
        parts.append((start_s, note(mtof(m), d, "square", 0.005, d * 0.5, 0.005) * 0.5))
        parts.append((start_s, note(mtof(m - 12), d, "triangle", 0.005, d * 0.5) * 0.5))
    parts.append((0.74, bell(mtof(91), 0.8) * 0.4))
    return lowpass(seq(*parts), 6000)


def gemuoba():  # game over: a slow sad fall
    melody = [(0, 67, 0.3), (0.3, 66, 0.3), (0.6, 65, 0.3), (0.9, 64, 0.9)]
    parts = []
    for start_s, m, d in melody:
        parts.append((start_s, note(mtof(m), d, "triangle", 0.01, d * 0.6, 0.01) * 0.7))
        parts.append((start_s, note(mtof(m - 12), d, "sine", 0.01, d * 0.6) * 0.5))
    return seq(*parts)


def buy():  # purchase: register ka-ching
    clank = highpass(noise(0.05, 40), 3000) * envelope(int(RATE * 0.05), 0.001, 0.03)
    return seq((0, clank), (0.06, bell(mtof(96), 0.5) * 0.7), (0.06, bell(mtof(100), 0.5) * 0.5))


def highscore():  # a record stamped: a punchy hit with a sparkle
    thud = wave(glide(300, 90, 0.15), 0.15) * envelope(int(RATE * 0.15), 0.001, 0.08)
    return seq((0, thud), (0.03, bell(mtof(88), 0.5) * 0.6), (0.09, bell(mtof(95), 0.45) * 0.5))


def pi():  # the count-up tick
    return note(1760, 0.035, "square", 0.001, 0.015) * 0.5


def btn_ok():  # yes / OK: up-step
    return seq((0, note(mtof(76), 0.07, "triangle", 0.002, 0.02)), (0.06, note(mtof(83), 0.12, "triangle", 0.002, 0.08)))


def btn_ng():  # no / close: down-step
    return seq((0, note(mtof(74), 0.07, "triangle", 0.002, 0.02)), (0.06, note(mtof(67), 0.12, "triangle", 0.002, 0.08)))


def de_n():  # mission cleared: "de-n!" hit with a chord
    hit = wave(glide(220, 70, 0.4), 0.4) * envelope(int(RATE * 0.4), 0.002, 0.2)
    n = lowpass(noise(0.3, 50), 3000) * envelope(int(RATE * 0.3), 0.001, 0.15) * 0.7
    chord = [(0.02, note(mtof(m), 0.9, "saw", 0.005, 0.6) * 0.25) for m in (60, 64, 67, 72)]
    return seq((0, hit), (0, n), *chord)


SOUNDS = {
    "sound/start.mp3": start,
    "sound/zerb.mp3": zerb,
    "sound/zerb_2.mp3": zerb_2,
    "sound/egg-break1.mp3": egg_break1,
    "sound/ball_brake.mp3": ball_brake,
    "sound/ball_roll.mp3": ball_roll,
    "sound/bomb.mp3": bomb,
    "sound/baku.mp3": baku,
    "sound/charge.mp3": charge,
    "sound/charge_max.mp3": charge_max,
    "sound/coin.mp3": coin,
    "sound/itemget.mp3": itemget,
    "sound/lvup.mp3": lvup,
    "sound/gemuoba.mp3": gemuoba,
    "sound/buy.mp3": buy,
    "sound/highscore.mp3": highscore,
    "sound/pi.mp3": pi,
    "sound/btn_ok.mp3": btn_ok,
    "sound/btn_ng.mp3": btn_ng,
    "sound/de-n.mp3": de_n,
}
