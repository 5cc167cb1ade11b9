"""The screen layouts, laid out for the 1136 x 852 design screen (y grows upwards).

A 16:9 phone shows only y 106.5 .. 745.5 of the design screen, and the screens that lift their layout
keep its reference node 100 points above the visible bottom; so everything that matters sits in
y 211 .. 741 and no layout needs a lift. The battle header is never lifted: it stays in y 106 .. 745.
"""

UI = "image/zerb_white.fnt"
DISPLAY = "image/dayend.fnt"
COMMON = "image/common-hd.plist"
BATTLE = "image/battle-hd.plist"


def _node(kind, tag, x, y, extra, children=None, name=None, **keys):
    node = {"type": kind}
    if tag is not None:
        node["tag"] = tag
    if name:
        node["name"] = name
    node["x"] = x
    node["y"] = y
    node.update(extra)
    for key, value in keys.items():
        if value is not None:
            node[key] = value
    if children:
        node["children"] = children
    return node


def group(x, y, children, tag=None, size=None, anchor=None, name=None, visible=None):
    return _node("node", tag, x, y, {}, children, name, size=size, anchor=anchor, visible=visible)


def sprite(frame, x, y, tag=None, scale=None, name=None, **keys):
    return _node("sprite", tag, x, y, {"frame": frame}, None, name, scale=scale, **keys)


def pressed_name(frame):
    """Every layout button has a darker picture for while it is held down."""
    return frame[: -len(".png")] + "_on.png"


def button(frame, x, y, tag=None, name=None, **keys):
    return _node("button", tag, x, y, {"normal": frame, "pressed": pressed_name(frame)}, None, name, **keys)


def text(content, x, y, font=UI, tag=None, scale=None, align="center", anchor=None, name=None, **keys):
    return _node("text", tag, x, y, {"font": font, "text": content, "align": align}, None, name, scale=scale, anchor=anchor, **keys)


def bar(frame, x, y, tag=None, percent=100, anchor=None, name=None, **keys):
    return _node("loadingbar", tag, x, y, {"frame": frame, "percent": percent, "direction": "left"}, None, name, anchor=anchor, **keys)


def layout(sheets, children, size=(1136, 852)):
    return {"sheets": sheets, "root": {"type": "node", "size": list(size), "children": children}}


def header():
    c = []
    # health, mana and experience, top left; the frames keep their left edge when the bars grow
    c.append(sprite("icon_heart.png", 32, 722, scale=0.55))
    c.append(sprite("hud_bar_frame.png", 56, 722, tag=213, anchor=[0, 0.5], name="hp frame"))
    c.append(bar("hud_hp_bar.png", 56 + 7 + 105, 722, tag=1, name="hp bar"))
    c.append(sprite("icon_bolt.png", 32, 688, scale=0.5))
    c.append(sprite("hud_bar_frame.png", 56, 688, tag=2314, anchor=[0, 0.5], name="mp frame"))
    c.append(bar("hud_mp_bar.png", 56 + 7 + 105, 688, tag=2, name="mp bar"))
    c.append(text("EXP", 30, 655, scale=0.6))
    c.append(sprite("hud_exp_frame.png", 56, 655, anchor=[0, 0.5]))
    c.append(bar("exp_bar_1.png", 56 + 7 + 120, 655, tag=9, percent=0, name="experience bar"))
    # bugs alive and coins of this battle
    c.append(sprite("icon_bug.png", 480, 722, scale=0.8))
    c.append(text("0", 504, 722, tag=4, anchor=[0, 0.5], align="left", name="enemy count"))
    c.append(sprite("icon_coin.png", 480, 688, scale=0.62))
    c.append(text("0", 504, 688, tag=5, anchor=[0, 0.5], align="left", name="coins"))
    # score
    c.append(text("SCORE", 760, 733, scale=0.6))
    c.append(text("0", 760, 700, font=DISPLAY, tag=2317, scale=0.7, name="score"))
    # bomb button (the pause button is placed left of it by the game), bomb stock, stage skip
    c.append(button("btn_bomb.png", 1070, 682, tag=6, name="bomb button"))
    c.append(text("×1", 1100, 648, font=DISPLAY, tag=7, scale=0.5, name="bomb stock"))
    c.append(button("btn_skip.png", 1000, 574, tag=2541, name="skip wave"))
    # combo display: count (tag 1) and multiplier (tag 2); the game fades it in and out. The count
    # hangs from under the badge, so that its pop grows away from it, over the multiplier, which is
    # drawn over it; all three keep above the right stick. On a screen wider than 16:9 the band is too
    # short for that, and the game moves the display beside the stick.
    combo = group(
        1000,
        436,
        [
            sprite("combo_badge.png", 0, 76, scale=0.7),
            text("0", 0, 50, font=DISPLAY, tag=1, scale=1.4, anchor=[0.5, 1], name="combo count"),
            text("Score x1.0", 0, -60, tag=2, scale=0.8, name="multiplier"),
        ],
        tag=3,
        name="combo display",
    )
    c.append(combo)
    return layout([BATTLE], c)


def popup():
    c = [
        sprite("popup_panel.png", 568, 426),
        group(568, 486, [], tag=1, anchor=[0.5, 0.5], name="message placeholder"),
        button("btn_ok.png", 448, 300, tag=2, name="positive"),
        button("btn_ng.png", 688, 300, tag=3, name="negative"),
        text("はい", 448, 304, tag=4, name="positive caption"),
        text("いいえ", 688, 304, tag=5, name="negative caption"),
    ]
    return layout([COMMON], c)


def help_overlay():
    c = [
        sprite("help_1.png", 568, 476, tag=1, name="page"),
        button("btn_prev.png", 62, 476, tag=2, name="previous"),
        button("btn_next.png", 1074, 476, tag=3, name="next"),
        button("btn_close.png", 1010, 700, tag=4, name="close"),
    ]
    return layout([COMMON], c)


RESULT_ROWS = ["クリアしたステージ", "スコア", "さいだいコンボ", "かくとくコイン", "たおしたGの数"]


def result():
    c = [sprite("panel_large.png", 568, 476, tag=1, name="panel"), text("リザルト", 568, 706, scale=1.2)]
    for k, caption in enumerate(RESULT_ROWS):
        y = 630 - 58 * k
        c.append(sprite("row_mission.png", 568, y, scaleX=0.92))
        c.append(text(caption, 226, y, anchor=[0, 0.5], align="left", scale=0.95))
        c.append(text("0", 790, y, font=DISPLAY, tag=8 + k, anchor=[1, 0.5], scale=0.6, name="value"))
        c.append(sprite("mark_new.png", 876, y, tag=13 + k, name="record mark"))
    c.append(button("btn_ok.png", 568, 300, tag=18, name="ok"))
    c.append(text("OK", 568, 304, tag=19, name="ok caption"))
    c.append(button("btn_skip_result.png", 568, 300, tag=20, name="skip"))
    return layout([COMMON], c)


STATUS_NAMES = ["HP", "MP", "パワー", "スピード", "回復", "チャージ"]


def level_up():
    c = [
        sprite("panel_large.png", 568, 476, tag=1, name="panel"),
        text("ステータス強化", 300, 706, scale=1.1),
        group(0, 0, [text("LEVEL UP!", 820, 706, font=DISPLAY, scale=0.62)], tag=2, name="level-up heading"),
    ]
    for i, name in enumerate(STATUS_NAMES):
        y = 636 - 62 * i
        c.append(text(name, 172, y, anchor=[0, 0.5], align="left"))
        c.append(sprite("status_g.png", 330, y, tag=11 + i, name="rank"))
        c.append(sprite("lv_bar_frame.png", 530, y))
        c.append(bar("lv_bar_pending.png", 530, y, tag=41 + i, percent=0, name="pending A"))
        c.append(bar("lv_bar_saved.png", 530, y, tag=17 + i, percent=0, name="saved"))
        c.append(bar("lv_bar_next.png", 530, y, tag=47 + i, percent=0, name="pending B"))
        c.append(text("0/4", 735, y, tag=23 + i, name="level"))
        c.append(button("btn_minus.png", 815, y, tag=29 + i, name="minus"))
        c.append(button("btn_plus.png", 885, y, tag=35 + i, name="plus"))
    c.append(text("残り 0", 330, 258, tag=3, scale=1.1, name="remaining"))
    c.append(button("btn_ok.png", 690, 258, tag=4, name="confirm"))
    c.append(text("決定", 690, 262))
    return layout([COMMON], c)


RANK_CAPTIONS = [(10, "HP"), (11, "MP"), (12, "パワー"), (13, "スピード"), (14, "チャージ"), (15, "回復")]
RECORD_CAPTIONS = ["ハイスコア", "さいだいコンボ", "さいだい撃破数", "るいけい撃破数", "さいこうステージ"]


def home():
    c = [group(568, 476, [], tag=0, size=[1136, 520], anchor=[0.5, 0.5], name="lift reference")]
    # ranking board, left
    c.append(sprite("panel_dark.png", 206, 470))
    c.append(text("ランキング", 206, 680, scale=1.0))
    c.append(group(206, 460, [], tag=61, size=[380, 400], anchor=[0.5, 0.5], name="ranking frame"))
    # the robot and its ranks, centre
    c.append(sprite("logo_small.png", 574, 706, scale=0.5))
    c.append(sprite("robo_n_0001.png", 574, 572, tag=1, scale=1.05, name="robot"))
    for k, (tag, caption) in enumerate(RANK_CAPTIONS):
        x = 484 + 90 * (k % 3)
        y = 430 - 85 * (k // 3)
        c.append(text(caption, x, y + 37, scale=0.66))
        c.append(sprite("status_g.png", x, y, tag=tag, name="rank"))
    c.append(button("btn_battle.png", 574, 262, tag=30, name="start"))
    c.append(text("バトルスタート!", 574, 266, scale=1.15))
    # coins, records and the menu buttons, right
    c.append(sprite("coin_pill.png", 940, 705))
    c.append(sprite("icon_coin_small.png", 838, 705))
    c.append(text("0", 1050, 705, tag=37, anchor=[1, 0.5], align="right", name="coins"))
    c.append(sprite("panel_records.png", 936, 535))
    c.append(text("きろく", 936, 634, scale=0.95))
    for k, caption in enumerate(RECORD_CAPTIONS):
        y = 596 - 36 * k
        c.append(text(caption, 774, y, anchor=[0, 0.5], align="left", scale=0.72))
        c.append(text("0", 1098, y, tag=46 + k, anchor=[1, 0.5], align="right", scale=0.8, name="record"))
    for k, (tag, frame, caption) in enumerate(
        [(31, "btn_shop.png", "ショップ"), (32, "btn_mission.png", "ミッション"), (80, "btn_levelup.png", "強化"), (70, "btn_help.png", "ヘルプ")]
    ):
        x = 800 + 90 * k
        c.append(button(frame, x, 348, tag=tag, name=caption))
        c.append(text(caption, x, 292, scale=0.68))
    return layout([COMMON], c)


def shop():
    c = [
        sprite("panel_shop.png", 568, 476, tag=1, name="panel"),
        text("ショップ", 200, 706, scale=1.2),
        sprite("coin_pill.png", 560, 706),
        sprite("icon_coin_small.png", 464, 706),
        text("0", 670, 706, tag=3, anchor=[1, 0.5], align="right", name="coins"),
        # the game puts its earn button at this node's x + twice its width
        group(690, 706, [], tag=2, size=[95, 44], name="earn button anchor"),
        button("btn_close.png", 1080, 706, tag=4, name="close"),
        group(568, 436, [], tag=5, size=[1092, 440], anchor=[0.5, 0.5], name="list frame"),
    ]
    return layout([COMMON], c)


# width of a shop card's description, in points
SHOP_TEXT_WIDTH = 188


def shop_cell():
    c = [
        sprite("shop_cell_bg.png", 106, 106),
        # the item's picture, a badge at the left end of the title band; the shop picks its frame
        sprite("shop_item_1.png", 38, 176, tag=6, scale=0.8, name="icon"),
        text("アイテム", 128, 178, tag=1, scale=0.62, name="title"),
        # descriptions wrap to the card's width; four lines fill the room between the title band and the price
        text("せつめい", 106, 118.5, tag=2, scale=0.6, width=SHOP_TEXT_WIDTH / 0.6, name="description"),
        sprite("icon_coin_small.png", 66, 68, scale=0.6),
        text("0", 84, 68, tag=3, anchor=[0, 0.5], align="left", scale=0.8, name="price"),
        button("btn_buy.png", 106, 30, tag=4, scale=0.9, name="buy"),
        text("購入", 106, 33, tag=5, scale=0.76, name="caption"),
    ]
    return layout([COMMON], c, size=(212, 212))


def mission():
    c = [
        sprite("panel_large.png", 568, 476, tag=1, name="panel"),
        text("ミッション", 568, 706, scale=1.2),
        button("btn_close.png", 985, 706, tag=3, name="close"),
        group(568, 446, [], tag=4, size=[1136, 440], anchor=[0.5, 0.5], name="list frame"),
    ]
    return layout([COMMON], c)


def mission_cell():
    c = [
        sprite("row_mission.png", 400, 30),
        text("ミッション", 30, 30, tag=2595, anchor=[0, 0.5], align="left", scale=0.85, name="title"),
        sprite("mark_clear.png", 590, 30, tag=3, name="cleared mark"),
        sprite("icon_coin_small.png", 668, 30, scale=0.6),
        text("0", 770, 30, tag=2, anchor=[1, 0.5], align="right", scale=0.85, name="award"),
    ]
    return layout([COMMON], c, size=(800, 60))


def ranking_cell():
    c = [
        sprite("row_rank.png", 180, 30),
        text("1", 34, 30, font=DISPLAY, tag=2, scale=0.42, name="rank"),
        group(66, 42, [], tag=3, anchor=[0, 1], name="name placeholder"),
        text("0", 348, 28, tag=4, anchor=[1, 0.5], align="right", scale=0.8, name="score"),
    ]
    return layout([COMMON], c, size=(360, 60))


LAYOUTS = {
    "image/Header_1.json": header,
    "image/PopUp_1.json": popup,
    "image/Help_1.json": help_overlay,
    "image/Result_1.json": result,
    "image/LevelUp_1.json": level_up,
    "image/Home_1.json": home,
    "image/Shop_1.json": shop,
    "image/ShopCell_1.json": shop_cell,
    "image/Mission_1.json": mission,
    "image/MissionCell_1.json": mission_cell,
    "image/RankingCell_1.json": ranking_cell,
}


def all_layouts():
    return {rel: build() for rel, build in LAYOUTS.items()}


def button_frames(documents):
    """Normal pictures of every layout button."""
    found = set()

    def walk(node):
        if node.get("type") == "button":
            found.add(node["normal"])
        for child in node.get("children", []):
            walk(child)

    for doc in documents.values():
        walk(doc["root"])
    return found


def texts_by_font(documents):
    """{font path: [texts]} of every text node."""
    found = {}

    def walk(node):
        if node.get("type") == "text":
            found.setdefault(node["font"], []).append(node.get("text", ""))
        for child in node.get("children", []):
            walk(child)

    for doc in documents.values():
        walk(doc["root"])
    return found
