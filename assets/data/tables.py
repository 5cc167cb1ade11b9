"""The game's data tables, designed here and written to Resources/data/ (the reasoning is in DESIGN.md)."""

KINDS = ["normal", "escape", "speed", "power", "mother", "child", "shoot", "boss"]

# stage at which each kind first appears (one new kind every second stage, the boss last)
DEBUT = {"normal": 1, "escape": 3, "speed": 5, "power": 7, "mother": 9, "shoot": 11, "child": 13, "boss": 15}

STAGES = 40


def _stage(s):
    """Contents of stage s (1-based)."""
    init = {k: 0 for k in KINDS}
    per = {k: 0.0 for k in KINDS}
    freq = {k: 0 for k in KINDS}

    def on(kind):
        return s >= DEBUT[kind]

    def age(kind):
        return s - DEBUT[kind]

    # normal: the bulk of every stage, a little more and a little faster each time
    init["normal"] = min(4 + s // 2, 24)
    per["normal"] = round(max(1.0, 2.6 - 0.05 * s), 2)
    freq["normal"] = min(5 + s, 48)
    if on("escape"):  # a few runaways that must be hunted down
        init["escape"] = 1 + age("escape") // 12
        per["escape"] = 12.0
        freq["escape"] = min(age("escape") // 8, 3)
    if on("speed"):
        init["speed"] = 1 + age("speed") // 4
        per["speed"] = round(max(2.0, 5.0 - 0.08 * age("speed")), 2)
        freq["speed"] = min(2 + age("speed") // 2, 20)
    if on("power"):
        init["power"] = 1 + age("power") // 5
        per["power"] = round(max(3.0, 7.0 - 0.1 * age("power")), 2)
        freq["power"] = min(1 + age("power") // 3, 12)
    if on("mother"):
        init["mother"] = 1 + age("mother") // 8
        per["mother"] = round(max(5.0, 10.0 - 0.15 * age("mother")), 2)
        freq["mother"] = min(age("mother") // 5, 5)
    if on("shoot"):
        init["shoot"] = 1 + age("shoot") // 8
        per["shoot"] = round(max(5.0, 9.0 - 0.12 * age("shoot")), 2)
        freq["shoot"] = min(age("shoot") // 4, 6)
    if on("child"):  # loose swarms of little ones
        per["child"] = round(max(0.6, 1.2 - 0.02 * age("child")), 2)
        freq["child"] = min(4 + age("child") // 2, 18)
    if on("boss"):
        # a boss every fifth stage from 15 on, and from stage 30 a second one later in the stage
        if s % 5 == 0:
            init["boss"] = 1 + (1 if s >= 35 else 0)
        if s >= 30:
            per["boss"] = 20.0
            freq["boss"] = 0 if s % 5 else 1
    # breathers: every tenth stage is a rush of one kind, to vary the rhythm
    if s % 10 == 0:
        theme = {10: "mother", 20: "speed", 30: "power", 40: "shoot"}[s]
        init[theme] += 3 + s // 10
    second = {"number": 1}
    for kind in KINDS:
        second[kind + "Per"] = float(per[kind])
        second[kind + "Frequency"] = int(freq[kind]) if per[kind] > 0 else 0
    return {"init": {k: int(init[k]) for k in KINDS}, "second": second}


def wave_table():
    return [_stage(s) for s in range(1, STAGES + 1)]


MAX_LEVEL = 100


def experience_table():
    """level1 .. level101: 101 entries, so level 100 is the highest and experience stops there."""
    table = {}
    for level in range(1, MAX_LEVEL + 2):
        n = level - 1
        need = 250 + 90 * n + 3.2 * n * n
        table["level%d" % level] = {"next": int(round(need / 10.0)) * 10}
    return table


RANKS = ["g", "f", "e", "d", "c", "b", "a", "s"]

NEED_POINT = {"g": 4, "f": 10, "e": 18, "d": 28, "c": 40, "b": 56, "a": 78}

STATUS = {
    "hp": [50, 65, 85, 110, 140, 175, 215, 260],
    "mp": [50, 60, 72, 86, 102, 120, 140, 165],
    "power": [1.0, 1.3, 1.7, 2.2, 2.8, 3.5, 4.4, 5.5],
    "speed": [3.5, 3.8, 4.1, 4.4, 4.7, 5.0, 5.4, 5.8],
    "recover": [0.1, 0.12, 0.14, 0.17, 0.2, 0.24, 0.28, 0.33],
    "charge": [1.0, 0.9, 0.8, 0.7, 0.6, 0.5, 0.42, 0.35],
}


def status_table():
    out = {}
    for name, values in STATUS.items():
        cast = int if name in ("hp", "mp") else float
        out[name] = {rank: cast(v) for rank, v in zip(RANKS, values)}
    return out


SHOP = [
    {"price": [300, 800, 1800, 3500]},
    {"price": [1500, 5000], "desc": "岩のチャージの上限が\n1だんかい上がる。\n大きな岩でまとめてつぶせ!"},
    {"price": [400, 900, 1800, 3200, 6000], "desc": "岩をなげてから\nつぎになげられるまでの\n時間が0.1びょう短くなる。"},
    {"price": [2500], "desc": "HPが0になっても\n1バトルに1回だけ\nHPまんたんで復活する。"},
    {"price": [4000], "desc": "ロボットがうける\nダメージが\nいつでも半分になる。"},
    {"price": [6000], "desc": "岩をなげたすぐあとに\nもう1セット\n同じ岩がとんでいく。"},
    {"price": [2000], "desc": "岩をチャージするときの\nMPのへりが\n半分になる。"},
    {"price": [3000, 8000]},
    {"price": [12000], "desc": "岩のいりょくが1.5倍!\nロボットが\n赤くなる。"},
    {"price": [15000], "desc": "ロボットの\nいどうスピードが\n1.5倍になる。"},
]

MISSIONS = [
    ("バトルを10回あそぶ", 100),
    ("バトルを30回あそぶ", 300),
    ("バトルを50回あそぶ", 600),
    ("バトルを100回あそぶ", 1500),
    ("Gをあわせて100匹たおす", 100),
    ("Gをあわせて1,000匹たおす", 500),
    ("Gをあわせて10,000匹たおす", 3000),
    ("Gをあわせて50,000匹たおす", 10000),
    ("10コンボをたっせいする", 100),
    ("50コンボをたっせいする", 400),
    ("100コンボをたっせいする", 1000),
    ("300コンボをたっせいする", 3000),
    ("1,000コンボをたっせいする", 10000),
    ("HPのランクをFにする", 100),
    ("HPのランクをCにする", 800),
    ("HPのランクをSにする", 3000),
    ("MPのランクをFにする", 100),
    ("MPのランクをCにする", 800),
    ("MPのランクをSにする", 3000),
    ("パワーのランクをFにする", 100),
    ("パワーのランクをCにする", 800),
    ("パワーのランクをSにする", 3000),
    ("スピードのランクをFにする", 100),
    ("スピードのランクをCにする", 800),
    ("スピードのランクをSにする", 3000),
    ("チャージのランクをFにする", 100),
    ("チャージのランクをCにする", 800),
    ("チャージのランクをSにする", 3000),
    ("回復のランクをFにする", 100),
    ("回復のランクをCにする", 800),
    ("回復のランクをSにする", 3000),
    ("1回で10ステージクリアする", 300),
    ("1回で20ステージクリアする", 1000),
    ("1回で50ステージクリアする", 5000),
    ("1回で100ステージクリアする", 20000),
    ("ハイスコア10,000点をこえる", 200),
    ("ハイスコア100,000点をこえる", 1000),
    ("ハイスコア1,000,000点をこえる", 5000),
    ("ハイスコア10,000,000点をこえる", 20000),
]


def mission_table():
    return [{"title": title, "award": award} for title, award in MISSIONS]


def all_tables():
    return {
        "data/wave.plist": wave_table(),
        "data/experience.plist": experience_table(),
        "data/needPoint.plist": dict(NEED_POINT),
        "data/status.plist": status_table(),
        "data/shop.plist": SHOP,
        "data/mission.plist": mission_table(),
    }


def shown_texts():
    """Titles and descriptions the game shows from these tables."""
    texts = [t for t, _ in MISSIONS]
    texts += [item["desc"] for item in SHOP if "desc" in item]
    texts += ["%d" % award for _, award in MISSIONS]
    return texts
