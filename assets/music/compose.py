"""The two music loops, written as chord charts and melodies and turned into multi-voice ABC.

battle ("bgm"): A minor, 150 bpm, driving octave bass, off-beat stabs, square lead, rock beat;
                32 bars = 51.2 s.
home ("menu_bgm"): C major, 96 bpm, flute tune over broken piano chords and a walking bass, soft
                brushes; 24 bars = 60 s.
Each bar is 8 eighth notes. `abc(piece, times)` repeats the whole piece, so the renderer can cut one
seamless loop out of the middle.
"""

NAMES = ["C", "^C", "D", "^D", "E", "F", "^F", "G", "^G", "A", "^A", "B"]


def note_name(midi):
    """ABC name of a MIDI note (60 = C, 72 = c, 48 = C,)."""
    octave, pitch = divmod(midi, 12)
    name = NAMES[pitch]
    if octave >= 6:
        return name.lower() + "'" * (octave - 6)
    return name + "," * (5 - octave)


# chord name: root (MIDI) and the chord's three tones (MIDI) for stabs and broken chords
CHORDS = {
    "Am": (45, [57, 60, 64]),
    "F": (41, [53, 57, 60]),
    "G": (43, [55, 59, 62]),
    "E": (40, [52, 56, 59]),
    "C": (48, [55, 60, 64]),
    "Dm": (50, [53, 57, 62]),
    "Em": (40, [55, 59, 64]),
    "G7": (43, [53, 59, 62]),
}


BATTLE = {
    "name": "bgm",
    "title": "Zerb - battle",
    "tempo": 150,
    "key": "Am",
    "lead_program": 80,  # square lead
    "chord_program": 29,  # overdriven guitar
    "bass_program": 38,  # synth bass
    "sections": [
        (
            ["Am", "F", "G", "E", "Am", "F", "G", "E"],
            ["e2ag e2dc", "A2cd c2AG", "B2dg f2ed", "^g2ba ^g4", "e2ag e2dc", "A2cf a2gf", "g2fe d2B^G", "B2^GB e4"],
        ),
        (
            ["Am", "F", "G", "E", "Am", "F", "G", "E"],
            ["a2e2 c'2ba", "a2fa c'4", "b2gb d'2c'b", "^g2e^g b4", "a2e2 c'2ba", "a2fa c'2d'c'", "b2ag f2ed", "e2^gb e'4"],
        ),
        (
            ["F", "G", "Am", "Am", "F", "G", "E", "E"],
            ["a2ag f2ed", "g2gf e2dB", "c2e2 a2g2", "e6 z2", "f2fe d2cA", "B2Bc d2ef", "^g2e^g b2a^g", "e4 ^G2B2"],
        ),
        (
            ["F", "G", "Am", "Am", "F", "G", "E", "E"],
            ["c'2c'b a2gf", "d'2d'c' b2ag", "e'2c'a e'2c'a", "e'6 z2", "c'2c'b a2ga", "b2bc' d'2e'f'", "e'2b^g e'2d'b", "^g4 b2e'2"],
        ),
    ],
    "style": "rock",
}

MENU = {
    "name": "menu_bgm",
    "title": "Zerb - home",
    "tempo": 96,
    "key": "C",
    "lead_program": 73,  # flute
    "chord_program": 0,  # piano
    "bass_program": 32,  # acoustic bass
    "sections": [
        (
            ["C", "Am", "F", "G", "C", "Am", "Dm", "G7"],
            ["e3d c2G2", "A3B c2e2", "f3e d2c2", "d6 z2", "e3d c2G2", "A3B c2e2", "f2e2 d2c2", "B,6 z2"],
        ),
        (
            ["F", "G", "Em", "Am", "F", "G", "Dm", "G7"],
            ["A3c f2e2", "d3c B2G2", "G3A B2e2", "c6 z2", "A3c f2a2", "g3f e2d2", "f2e2 d2c2", "d6 z2"],
        ),
        (
            ["C", "Am", "F", "G", "C", "Am", "Dm", "G7"],
            ["g3f e2c2", "a3g e2c2", "f3g a2f2", "g6 z2", "e3d c2G2", "A3B c2e2", "d2f2 e2d2", "c6 z2"],
        ),
    ],
    "style": "soft",
}

KICK, SNARE, HAT, OPEN_HAT, CRASH, RIDE, SIDE_STICK = "C,,", "D,,", "^F,,", "^A,,", "^C,", "^D,", "^C,,"


def _bass(chord, style):
    root, _ = CHORDS[chord]
    if style == "rock":  # driving octaves in eighths
        return "".join(note_name(root - 12) + note_name(root) for _ in range(4))
    # walking: root, fifth, octave, fifth in quarters
    return "".join(note_name(n) + "2" for n in (root - 12, root - 5, root, root - 5))


def _chords(chord, style):
    _, tones = CHORDS[chord]
    names = [note_name(n) for n in tones]
    stack = "[" + "".join(names) + "]"
    if style == "rock":  # off-beat stabs
        return "z%sz%s z%sz%s" % (stack, stack, stack, stack)
    low, mid, high = names
    return "%s%s%s%s %s%s%s%s" % (note_name(tones[0] - 12), low, mid, high, note_name(tones[2] + 12), high, mid, low)


def _drums(bar, last, style):
    if style == "rock":
        if last:
            return "[%s%s]%s[%s%s]%s %s%s[%s%s]%s" % (KICK, HAT, HAT, SNARE, HAT, HAT, SNARE, SNARE, SNARE, CRASH, SNARE)
        lead = "[%s%s]" % (KICK, CRASH) if bar == 0 else "[%s%s]" % (KICK, HAT)
        return "%s%s[%s%s]%s [%s%s][%s%s][%s%s]%s" % (lead, HAT, SNARE, HAT, HAT, KICK, HAT, KICK, HAT, SNARE, HAT, OPEN_HAT)
    return "[%s%s]%s%s%s [%s%s]%s%s%s" % (KICK, RIDE, RIDE, RIDE, RIDE, SIDE_STICK, RIDE, RIDE, RIDE, RIDE)


def abc(piece, times=1):
    """Multi-voice ABC of the piece, played `times` times in a row."""
    style = piece["style"]
    voices = {"lead": [], "chords": [], "bass": [], "drums": []}
    for _ in range(times):
        for chords, melody in piece["sections"]:
            for k, (chord, tune) in enumerate(zip(chords, melody)):
                voices["lead"].append(tune)
                voices["chords"].append(_chords(chord, style))
                voices["bass"].append(_bass(chord, style))
                voices["drums"].append(_drums(k, k == len(chords) - 1, style))
    lines = [
        "X:1",
        "T:%s" % piece["title"],
        "M:4/4",
        "L:1/8",
        "Q:1/4=%d" % piece["tempo"],
        "K:%s" % piece["key"],
    ]
    programs = {"lead": piece["lead_program"], "chords": piece["chord_program"], "bass": piece["bass_program"]}
    volumes = {"lead": 96, "chords": 70 if style == "rock" else 64, "bass": 100, "drums": 90 if style == "rock" else 60}
    for n, name in enumerate(["lead", "chords", "bass", "drums"], start=1):
        clef = " clef=bass" if name == "bass" else ""
        lines.append("V:%d name=%s%s" % (n, name, clef))
        if name == "drums":
            lines.append("%%MIDI channel 10")
        else:
            lines.append("%%%%MIDI program %d" % programs[name])
        lines.append("%%%%MIDI control 7 %d" % volumes[name])
        bars = voices[name]
        for i in range(0, len(bars), 4):
            lines.append("|".join(bars[i : i + 4]) + "|")
    return "\n".join(lines) + "\n"


def bar_count(piece):
    return sum(len(chords) for chords, _ in piece["sections"])


def loop_seconds(piece):
    return bar_count(piece) * 4 * 60.0 / piece["tempo"]


PIECES = [BATTLE, MENU]
