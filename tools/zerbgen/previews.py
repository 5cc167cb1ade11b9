"""Step "previews": mock screenshots under docs/images/, drawn from the generated Resources/ with the
game's own placement rules (arena depth order, header bars, lifts, list cells), cropped to 16:9."""

import math
import os
import plistlib
import random
import re

from PIL import Image, ImageDraw, ImageFont

from .common import REPO, RESOURCES, save_png
from .render import DESIGN_H, DESIGN_W, Canvas, Frames, draw_layout, find_node

OUT = os.path.join(REPO, "docs", "images")
VISIBLE_H = 639
ORIGIN_Y = (DESIGN_H - VISIBLE_H) / 2.0  # 106.5
UI = "image/zerb_white.fnt"
DISPLAY = "image/dayend.fnt"


def _frames():
    frames = Frames()
    for sheet in ("image/common-hd.plist", "tiled/bg-hd.plist", "image/battle-hd.plist", "image/robo-hd.plist", "image/zerb-hd.plist", "image/ball-hd.plist"):
        frames.add_sheet(sheet)
    return frames


def _tmx():
    with open(os.path.join(RESOURCES, "tiled/tile.tmx"), encoding="utf-8") as f:
        text = f.read()
    w = int(re.search(r'<map[^>]* width="(\d+)"', text).group(1))
    h = int(re.search(r'<map[^>]* height="(\d+)"', text).group(1))
    tile = int(re.search(r'tilewidth="(\d+)"', text).group(1))
    data = re.search(r'<data encoding="csv">(.*?)</data>', text, re.S).group(1)
    ids = [int(v) for v in re.findall(r"\d+", data)]
    return w, h, tile, [ids[r * w : (r + 1) * w] for r in range(h)]


def _draw_map(canvas, map_x, map_y):
    w, h, tile, rows = _tmx()
    sheet = Image.open(os.path.join(RESOURCES, "tiled/bg-hd.png")).convert("RGBA")
    columns = sheet.size[0] // tile
    layer = Image.new("RGBA", (w * tile, h * tile))
    for r, row in enumerate(rows):
        for c, gid in enumerate(row):
            index = gid - 1
            piece = sheet.crop((index % columns * tile, index // columns * tile, index % columns * tile + tile, index // columns * tile + tile))
            layer.paste(piece, (c * tile, r * tile))
    canvas.draw(layer, map_x, map_y, anchor=(0, 0))
    return w * tile, h * tile


BUG_KINDS = {  # kind: (colour, node scale)
    "normal": ((63, 63, 63), 0.6),
    "escape": ((63, 63, 63), 0.4),
    "power": ((208, 58, 58), 0.7),
    "speed": ((62, 62, 201), 0.6),
    "mother": ((85, 181, 85), 0.7),
    "child": ((85, 181, 85), 0.4),
    "shoot": ((208, 161, 49), 0.6),
    "boss": ((87, 63, 57), 1.0),
}

SECTORS = [(78.75, 101.25, 1, False), (56.25, 78.75, 2, False), (101.25, 123.75, 2, True), (33.75, 56.25, 3, False),
           (123.75, 146.25, 3, True), (11.25, 33.75, 4, False), (146.25, 168.75, 4, True), (168.75, 191.25, 5, True),
           (326.25, 348.75, 6, False), (191.25, 213.75, 6, True), (303.75, 326.25, 7, False), (213.75, 236.25, 7, True),
           (281.25, 303.75, 8, False), (236.25, 258.75, 8, True), (258.75, 281.25, 9, False)]


def _bug_direction(angle):
    for lo, hi, d, mirror in SECTORS:
        if lo <= angle < hi:
            return d, mirror
    return 5, False


def _draw_bug(canvas, x, y, kind, angle, frame, dead=False):
    colour, scale = BUG_KINDS[kind]
    d, mirror = _bug_direction(angle % 360)
    if dead:
        over, line = "zerb_mo%d_d_0002.png" % d, "zerb_mo%d_d_0001.png" % d
    else:
        over, line = "zerb_co%d_%04d.png" % (d, frame), "zerb_mo%d_%04d.png" % (d, frame)
    canvas.frame(over, x, y, scale=scale, color=colour, flip=mirror)
    canvas.frame(line, x, y, scale=scale, flip=mirror)


def _draw_block(canvas, x, y, kind):
    frames = canvas.frames
    canvas.frame("block_1_sdw.png", x, y, anchor=(0.5, 1))
    c = frames.get("block_center.png").size[0]
    if kind == 2:
        canvas.frame("block_center.png", x, y)
        canvas.frame("block_side.png", x - c / 2 + 1, y, anchor=(1, 0.5), flip=True)
        canvas.frame("block_side.png", x + c / 2 - 1, y, anchor=(0, 0.5))
    else:
        canvas.frame("block_side.png", x + 1, y, anchor=(1, 0.5), flip=True)
        canvas.frame("block_side.png", x - 1, y, anchor=(0, 0.5))


def _header(canvas, max_hp, hp, max_mp, mp, exp_percent, labels, combo=None):
    """The battle header as the game sets it up: bars stretched for the maxima, labels filled in."""
    over = {}
    for bar_tag, frame_tag, maximum, value in ((1, 213, max_hp, hp), (2, 2314, max_mp, mp)):
        bx, by, bar = find_node("image/Header_1.json", bar_tag)
        wb = canvas.frames.get(bar["frame"]).size[0]
        wf = canvas.frames.get(find_node("image/Header_1.json", frame_tag)[2]["frame"]).size[0]
        s1 = maximum / 150.0
        over[frame_tag] = {"scaleX": (wf - wb + wb * s1) / wf}
        over[bar_tag] = {"scaleX": s1, "x": bx - wb * 0.5 + s1 * wb * 0.5, "percent": value / maximum * 100}
    over[9] = {"percent": exp_percent}
    for tag, content in labels.items():
        over[tag] = {"text": content}
    if combo is None:
        over[3] = {"opacity": 0}
    else:
        over[(3, 1)] = {"text": str(combo), "scale": 1.7}
        over[(3, 2)] = {"text": "Score x%.1f" % ((combo - 1) / 10.0 + 1)}
    draw_layout(canvas, "image/Header_1.json", overrides=over)
    bomb_x, bomb_y, bomb = find_node("image/Header_1.json", 6)
    canvas.frame("button_poze.png", bomb_x - canvas.frames.get(bomb["normal"]).size[0], bomb_y)


def _sticks(canvas):
    for x, frame in ((150, "cont_move.png"), (DESIGN_W - 150, "cont_attack.png")):
        canvas.frame(frame, x, ORIGIN_Y + 150)
    canvas.frame("cont_btn.png", 150 + 28, ORIGIN_Y + 150 + 24)
    canvas.frame("cont_btn.png", DESIGN_W - 150 - 36, ORIGIN_Y + 150 + 22)


def battle_scene(canvas, combo=12):
    map_x, map_y = 0.0, ORIGIN_Y  # scrolled to the lower-left corner of the arena
    w, h = _draw_map(canvas, map_x, map_y)
    rng = random.Random(5)
    robot = (560.0, 300.0)  # in map coordinates
    items = [("coin.png", 0.5, 700, 200, None), ("coin_big.png", 0.7, 330, 420, None), ("hp_bg.png", 0.7, 820, 330, "life_item_2.png"),
             ("mp_bg.png", 0.4, 250, 170, "zone_item.png"), ("bomb.png", 0.7, 980, 250, None)]
    for frame, scale, x, y, child in items:  # battle batch: drawn first
        canvas.frame(frame, map_x + x, map_y + y, scale=scale)
        if child:
            size = canvas.frames.get(frame).size
            cy = 0.3 if child == "life_item_2.png" else -0.2
            cs = 1.3 if child == "zone_item.png" else 1.0
            canvas.frame(child, map_x + x, map_y + y + (cy * size[1] - size[1] / 2) * scale, anchor=(0.5, 0), scale=scale * cs)
    bugs = []
    for k in range(26):
        kind = rng.choice(["normal"] * 5 + ["speed", "power", "mother", "shoot", "child", "child"])
        x = rng.uniform(80, 1100)
        y = rng.uniform(140, 560)
        if abs(x - robot[0]) < 120 and abs(y - robot[1]) < 110:
            continue
        angle = (math_angle(robot[0] - x, robot[1] - y) + rng.uniform(-25, 25)) % 360
        bugs.append((y, x, kind, angle, rng.randint(1, 4), False))
    bugs.append((250.0, 760.0, "normal", 0, 1, True))
    bugs.append((200.0, 390.0, "speed", 0, 1, True))
    bugs.append((470.0, 180.0, "boss", 320, 2, False))
    for y, x, kind, angle, frame, dead in sorted(bugs, reverse=True):  # enemy batch: higher ones first
        _draw_bug(canvas, map_x + x, map_y + y, kind, angle, frame, dead)
    canvas.frame("ball.png", map_x + 330, map_y + 330, scale=0.1)  # a pebble on its way
    canvas.frame("ball.png", map_x + 360, map_y + 360, scale=0.1)
    # depth-sorted arena objects: blocks, robot and the rolling rocks (lower ones in front)
    objects = [(h / 4, "block", (w / 4, h / 4)), (robot[1], "robot", robot), (240.0, "rock", (720.0, 240.0)), (500.0, "rock2", (420.0, 500.0))]
    for _, kind, (x, y) in sorted(objects, key=lambda o: -o[0]):
        sx, sy = map_x + x, map_y + y
        if kind == "block":
            _draw_block(canvas, sx, sy, 2)
        elif kind == "robot":
            canvas.frame("robo_a_0004.png", sx, sy, scale=0.7)
            # the rock being raised floats beside the head, charging
            canvas.frame("ball_max_0003.png", sx + 32 * 1.0, sy + 14 + 14 + 200 * 0.045 * 4 + 20, scale=0.5)
            canvas.frame("ball.png", sx + 32, sy + 14 + 14 + 200 * 0.045 * 4 + 20, scale=0.5)
        else:
            scale = 0.5 if kind == "rock" else 0.3
            canvas.frame("ball_shadow.png", sx, sy - 100 * scale + 56 / 5 * scale, scale=scale)
            canvas.frame("ball_5_0003.png" if kind == "rock" else "ball_3_0002.png", sx, sy, scale=scale)
    # a score text rising from a fresh kill
    _system_text(canvas, "+24pt", map_x + 760, map_y + 290, 25)
    _header(canvas, 140, 112, 102, 61, 64, {4: "87", 5: "1,240", 7: "×2", 2317: "48,620"}, combo)
    _sticks(canvas)


def math_angle(dx, dy):
    return math.degrees(math.atan2(dy, dx)) % 360


def _system_text(canvas, content, x, y, size):
    font = ImageFont.truetype(os.path.join(RESOURCES, "fonts/HiraKakuProN-W6.ttf"), size)
    image = Image.new("RGBA", (200, 60))
    ImageDraw.Draw(image).text((100, 30), content, font=font, fill=(255, 255, 255, 255), anchor="mm", stroke_width=1, stroke_fill=(255, 255, 255, 255))
    canvas.draw(image, x, y)


def popup(canvas, message, positive, negative):
    canvas.dim((0, 0, 0, 200))
    over = {4: {"text": positive}, 5: {"text": negative}}
    hidden = [1]
    if not negative:
        hidden += [3, 5]
        over[2] = {"x": DESIGN_W / 2}
        over[4]["x"] = DESIGN_W / 2
    draw_layout(canvas, "image/PopUp_1.json", overrides=over, hidden=hidden)
    x, y, node = find_node("image/PopUp_1.json", 1)
    canvas.text(message, UI, x, y, anchor=tuple(node.get("anchor", [0.5, 0.5])))


def level_up(canvas, from_home=False):
    canvas.dim((0, 0, 0, 200))
    ranks = ["d", "f", "c", "e", "g", "e"]
    levels = [31, 7, 45, 12, 0, 18]
    need = {"g": 4, "f": 10, "e": 18, "d": 28, "c": 40, "b": 56, "a": 78}
    before = {"g": 0, "f": 4, "e": 10, "d": 18, "c": 28, "b": 40, "a": 56}
    over = {3: {"text": "残り 3"}}
    for i in range(6):
        r = ranks[i]
        over[11 + i] = {"frame": "status_%s.png" % r}
        over[17 + i] = {"percent": (levels[i] - before[r]) / (need[r] - before[r]) * 100}
        over[23 + i] = {"text": "%d/%d" % (levels[i] + (2 if i == 0 else 0), need[r])}
    over[41] = {"percent": (levels[0] + 2 - before["d"]) / (need["d"] - before["d"]) * 100}
    draw_layout(canvas, "image/LevelUp_1.json", overrides=over, hidden=[2] if from_home else [])


def home(canvas, with_ranking=True):
    canvas.frame("bg.png", DESIGN_W / 2, DESIGN_H / 2)
    over = {37: {"text": "12,480"}, 46: {"text": "48,620"}, 47: {"text": "64"}, 48: {"text": "312"}, 49: {"text": "2,905"}, 50: {"text": "14"}}
    for tag, letter in zip(range(10, 16), "dfceeg"):
        over[tag] = {"frame": "status_%s.png" % letter}
    draw_layout(canvas, "image/Home_1.json", overrides=over)
    if with_ranking:
        fx, fy, frame = find_node("image/Home_1.json", 61)
        fw, fh = frame["size"]
        names = ["むしむしハンター", "Rocky", "GバスターZ", "たろう", "ころころ岩", "Kenji", "なまえ", "beetle_king"]
        scores = [2418300, 1902560, 1250040, 998720, 870110, 640020, 512300, 401990]
        m = len(names)
        container_h = m * 65 + 75
        left = int(fx - 0.5 * fw)
        top = int(container_h - 64)
        view_x, view_y = fx - 0.5 * fw, fy - 0.49 * fh
        view_h = fh * 0.98
        offset = -(container_h - view_h)
        rows = [(k + 1, names[k], scores[k], False) for k in range(m)] + [(128, "あなた", 48620, True)]
        for k, (rank, name, score, mine) in enumerate(rows):
            ry = top - 32 - 65 * k + offset  # row's lower-left in the view
            if ry < 0 or ry + 60 > view_h:
                continue
            origin = (view_x + left, view_y + ry)
            over_row = {2: {"text": str(rank)}, 4: {"text": "{:,}".format(score)}}
            if mine:
                over_row[2]["color"] = [255, 127, 0]
            draw_layout(canvas, "image/RankingCell_1.json", offset=origin, overrides=over_row, hidden=[3])
            px, py, ph = find_node("image/RankingCell_1.json", 3)
            font = ImageFont.truetype(os.path.join(RESOURCES, "fonts/HiraKakuProN-W6.ttf"), 20)
            colour = (255, 127, 0, 255) if mine else (255, 255, 255, 255)
            image = Image.new("RGBA", (260, 28))
            ImageDraw.Draw(image).text((0, 0), name, font=font, fill=colour, stroke_width=1, stroke_fill=(255, 255, 255, 255) if not mine else colour)
            canvas.draw(image, origin[0] + px, origin[1] + py, anchor=(0, 1))


def shop(canvas):
    canvas.dim((100, 100, 100, 100))
    draw_layout(canvas, "image/Shop_1.json", overrides={3: {"text": "12,480"}})
    x2, y2, n2 = find_node("image/Shop_1.json", 2)
    x3, y3, n3 = find_node("image/Shop_1.json", 3)
    bx = x2 + 2 * n2["size"][0]
    canvas.frame("btn_yellow.png", bx, y3)
    canvas.text("かせぐ", UI, bx, y3)
    fx, fy, frame = find_node("image/Shop_1.json", 5)
    fw, fh = frame["size"]
    with open(os.path.join(RESOURCES, "data/shop.plist"), "rb") as f:
        items = plistlib.load(f)
    titles = ["ボム所持数Lv.2", "チャージ強化Lv.1", "連射速度Lv.3", "復活能力", "ダメージ半分", "2連射", "MP消費半分", "2方向同時発射", "リミッター解除1", "リミッター解除2"]
    levels = [1, 0, 2, 1, 0, 0, 0, 0, 0, 0]
    bomb_desc = ["ボムの最大所持数が2つになる。", "ボムの最大所持数が3つになる。", "ボムの最大所持数が4つになる。", "ボムの最大所持数が5つになる。"]
    n = len(items)
    container_h = fh
    view_x, view_y = fx - 0.5 * fw, fy - 0.48 * fh
    offset = -(container_h - 0.96 * fh)
    for i in range(1, n + 1):
        item = items[i - 1]
        level = levels[i - 1]
        sold = level >= len(item["price"])
        price = 0 if sold else item["price"][level]
        desc = item.get("desc", "")
        if i == 1:
            desc = bomb_desc[min(level, 3)]
        if i == 8:
            desc = "一度で2方向に岩を\n発射できるようになる。\nMP消費量は1ぱつぶんのまま"
        caption = "購入ずみ" if sold else ("未解放" if i == 10 else "購入")
        c = i if i % 2 else i - 1
        x = int(int(fx - 0.5 * fw) + 106 * c - 127.2)
        y = (-106 if i % 2 else -318) + int(container_h - 106)
        origin = (view_x + x, view_y + y + offset)
        over = {1: {"text": titles[i - 1]}, 2: {"text": desc}, 3: {"text": "{:,}".format(price)}, 5: {"text": caption}}
        if sold or i == 10:
            over[4] = {"color": [110, 110, 110]}
        draw_layout(canvas, "image/ShopCell_1.json", offset=origin, overrides=over)
        if i % 2:
            canvas.frame("border_shop_1.png", origin[0] + 106, origin[1])
        elif i != n:
            canvas.frame("border_shop_2.png", origin[0] + 212, origin[1] + 212)


def missions(canvas):
    canvas.dim((100, 100, 100, 100))
    draw_layout(canvas, "image/Mission_1.json")
    fx, fy, frame = find_node("image/Mission_1.json", 4)
    fw, fh = frame["size"]
    with open(os.path.join(RESOURCES, "data/mission.plist"), "rb") as f:
        entries = plistlib.load(f)
    n = len(entries)
    container_h = n * 60 + 10
    view_x, view_y = fx - 0.5 * fw, fy - 0.49 * fh
    view_h = 0.98 * fh
    offset = -(container_h - view_h)
    cleared = {0, 4, 8, 13, 19}
    for i, entry in enumerate(entries):
        ry = int(container_h - 30) - 40 - 60 * i + offset
        if ry < 0 or ry + 60 > view_h:
            continue
        origin = (view_x + int(fx) - 400, view_y + ry)
        over = {2595: {"text": entry["title"]}, 2: {"text": "{:,}".format(entry["award"])}, 3: {"opacity": 255 if i in cleared else 0}}
        draw_layout(canvas, "image/MissionCell_1.json", offset=origin, overrides=over)


def result(canvas):
    canvas.dim((100, 100, 100, 100))
    values = ["14", "48,620", "64", "1,240", "312"]
    over = {8 + k: {"text": v} for k, v in enumerate(values)}
    for k in range(5):
        over[13 + k] = {"opacity": 255 if k in (1, 3) else 0}
    x, y, ok = find_node("image/Result_1.json", 18)
    w = 210
    over[18] = {"x": x + w}
    over[19] = {"x": x + w}
    draw_layout(canvas, "image/Result_1.json", overrides=over, hidden=[20])
    canvas.frame("btn_start.png", x - w, y)
    canvas.text("ツイート", UI, x - w, y + 4)


def save(canvas, name):
    save_png(canvas.visible(VISIBLE_H), os.path.join(OUT, name))


def build(log):
    frames = _frames()

    def fresh():
        return Canvas(frames)

    c = fresh()
    c.frame("top.png", DESIGN_W / 2, DESIGN_H / 2)
    c.frame("title_call_keys.png", DESIGN_W / 2, DESIGN_H - 620)
    save(c, "title.png")

    c = fresh()
    battle_scene(c)
    save(c, "battle.png")
    c.text("STAGE 12", DISPLAY, DESIGN_W / 2, DESIGN_H / 2, scale=1.5, opacity=230)
    save(c, "stage.png")

    c = fresh()
    battle_scene(c, combo=None)
    popup(c, "- ポーズ -\n\nSTAGE 12", "つづける", "やめる")
    save(c, "popup.png")

    c = fresh()
    battle_scene(c, combo=None)
    c.frame("lvup.png", DESIGN_W / 2, VISIBLE_H * 0.8 + ORIGIN_Y)
    save(c, "levelup_banner.png")
    level_up(c)
    save(c, "levelup.png")

    c = fresh()
    home(c)
    save(c, "home.png")

    c = fresh()
    home(c)
    shop(c)
    save(c, "shop.png")

    c = fresh()
    home(c)
    missions(c)
    save(c, "missions.png")

    c = fresh()
    home(c, with_ranking=False)
    c.dim((100, 100, 100, 100))
    draw_layout(c, "image/Help_1.json", overrides={2: {"color": [110, 110, 110]}})
    save(c, "help.png")

    c = fresh()
    battle_scene(c, combo=None)
    result(c)
    save(c, "result.png")

    c = fresh()
    home(c)
    popup(c, "ミッションをクリアしました!\n\n+10コンボをたっせいする+\n\n100コインGET!!", "OK", "")
    save(c, "mission_popup.png")
    log("previews: docs/images/*.png")
