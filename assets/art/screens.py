"""Full pictures composed from the other drawings: the title, the home background and the five help pages."""

import random

from PIL import Image, ImageChops, ImageDraw, ImageFont

from zerbgen.common import DEJAVU_BOLD, IPA_GOTHIC, rasterize
from zerbgen.svg import OUTLINE, Svg, darken, ellipse, f, lighten, path, rect

from .ui import logo_svg, panel_svg

KIND_COLOURS = [(63, 63, 63), (208, 58, 58), (62, 62, 201), (85, 181, 85), (208, 161, 49), (87, 63, 57)]
INK = (42, 31, 51, 255)


def _font(size):
    return ImageFont.truetype(IPA_GOTHIC, size)


def bug_picture(images, direction, frame, colour, mirror=False, dead=False):
    """An outline picture over its tinted overlay, as the game draws a bug."""
    if dead:
        mo, co = images["zerb_mo%d_d_0001.png" % direction], images["zerb_mo%d_d_0002.png" % direction]
    else:
        mo, co = images["zerb_mo%d_%04d.png" % (direction, frame)], images["zerb_co%d_%04d.png" % (direction, frame)]
    tinted = ImageChops.multiply(co, Image.new("RGBA", co.size, colour + (255,)))
    out = Image.new("RGBA", co.size)
    out.alpha_composite(tinted)
    out.alpha_composite(mo)
    return out.transpose(Image.FLIP_LEFT_RIGHT) if mirror else out


def scaled(image, scale):
    w, h = image.size
    return image.resize((max(1, int(w * scale)), max(1, int(h * scale))), Image.LANCZOS)


def paste_center(canvas, image, x, y):
    canvas.alpha_composite(image, (int(x - image.size[0] / 2), int(y - image.size[1] / 2)))


class Board:
    """A picture being composed, addressed in design points whatever its density (pixels per point)."""

    def __init__(self, image, density):
        self.image = image
        self.density = density
        self.draw = ImageDraw.Draw(image)

    def paste(self, picture, x, y):
        """picture (already at this density) centred on the point (x, y)."""
        paste_center(self.image, picture, x * self.density, y * self.density)

    def _at(self, xy):
        return (xy[0] * self.density, xy[1] * self.density)

    def outlined_text(self, xy, content, size, fill=(255, 255, 255, 255), stroke=INK, width=4, anchor="mm", spacing=8, latin=False):
        d = self.density
        font = ImageFont.truetype(DEJAVU_BOLD, size * d) if latin else _font(size * d)
        self.draw.multiline_text(self._at(xy), content, font=font, fill=fill, stroke_width=width * d, stroke_fill=stroke, anchor=anchor, align="center", spacing=spacing * d)

    def body(self, xy, content, size=24, fill=INK, anchor="mm"):
        d = self.density
        self.draw.multiline_text(self._at(xy), content, font=_font(size * d), fill=fill, anchor=anchor, align="center", spacing=8 * d)

    def big_number(self, xy, content, size, fill, width):
        d = self.density
        self.draw.text(self._at(xy), content, font=ImageFont.truetype(DEJAVU_BOLD, size * d), fill=fill, stroke_width=width * d, stroke_fill=INK, anchor="mm")


def _soft_shape(w, h, density, shape, fill):
    """A filled ellipse or pill of w x h points at the given density."""
    image = Image.new("RGBA", (w * density, h * density))
    box = (0, 0, w * density - 1, h * density - 1)
    if shape == "ellipse":
        ImageDraw.Draw(image).ellipse((0, 0, w * density, h * density), fill=fill)
    else:
        ImageDraw.Draw(image).rounded_rectangle(box, radius=(h // 2 - 1) * density, fill=fill)
    return image


def _sky_and_field(w, h, horizon):
    svg = Svg(w, h)
    sky = svg.linear([(0, "#6ec6ff", 1), (1, "#d9f3ff", 1)])
    svg.add(rect(0, 0, w, horizon + 40, 0, 'fill="%s"' % sky))
    rng = random.Random(3)
    for _ in range(7):
        cx, cy = rng.uniform(0, w), rng.uniform(40, horizon - 60)
        for k in range(4):
            svg.add(ellipse(cx + k * 38 - 60, cy + (k % 2) * 10, 52, 30, 'fill="#ffffff" fill-opacity="0.85"'))
    svg.add(path("M0 %s Q%s %s %s %s T%s %s L%s %s L0 %s Z" % (f(horizon), f(w * 0.2), f(horizon - 70), f(w * 0.45), f(horizon - 10), f(w), f(horizon - 30), f(w), f(h), f(h)), 'fill="#6fb24f"'))
    field = svg.linear([(0, "#9ad86c", 1), (1, "#5fa244", 1)])
    svg.add(rect(0, horizon, w, h - horizon, 0, 'fill="%s"' % field))
    for _ in range(90):
        x, y = rng.uniform(0, w), rng.uniform(horizon + 10, h)
        svg.add(path("M%s %s l-4 -10 M%s %s l0 -12 M%s %s l5 -9" % (f(x), f(y), f(x + 3), f(y), f(x + 6), f(y)), 'fill="none" stroke="%s" stroke-width="2.5" stroke-linecap="round" stroke-opacity="0.5"' % darken("#7cc25a", 0.35)))
    return svg


def title_picture(images, density, words=lambda text: text):
    w, h = 1136, 852
    svg = _sky_and_field(w, h, 420)
    # the arena's rampart in the distance
    svg.add(rect(0, 392, w, 34, 0, 'fill="%s" stroke="%s" stroke-width="4"' % (lighten("#b7a792", 0.15), OUTLINE)))
    svg.add(rect(0, 426, w, 30, 0, 'fill="%s" stroke="%s" stroke-width="4"' % (darken("#b7a792", 0.15), OUTLINE)))
    for x in range(20, w, 90):
        svg.add(path("M%d 426 l0 30" % x, 'stroke="%s" stroke-width="3" stroke-opacity="0.5"' % OUTLINE))
    svg.add(rect(0, 456, w, 14, 0, 'fill="#000000" fill-opacity="0.18"'))
    board = Board(rasterize(str(svg), w * density, h * density), density)
    rng = random.Random(11)
    # the swarm pours in from the right, heading for the robot
    swarm = []
    for _ in range(34):
        x = rng.uniform(560, 1130)
        y = rng.uniform(480, 800)
        swarm.append((y, x))
    for y, x in sorted(swarm):
        colour = rng.choice(KIND_COLOURS)
        direction = rng.choice((4, 5, 5, 6))
        frame = rng.randint(1, 4)
        size = 0.55 + (y - 480) / 320 * 0.6
        bug = scaled(bug_picture(images, direction, frame, colour, mirror=True), size)
        board.paste(bug, x, y)
    boss = scaled(bug_picture(images, 5, 2, KIND_COLOURS[5], mirror=True), 1.9)
    board.paste(boss, 930, 560)
    # The logo, the subtitle and the call to tap keep to y 190 .. 660, the band a 21:9 phone
    # shows of the picture (182.6 .. 669.4); taller screens show more sky and grass around them.
    # the robot, rock raised
    board.paste(_soft_shape(230, 52, density, "ellipse", (0, 0, 0, 70)), 250, 702)
    board.paste(scaled(images["robo_a_0003.png"], 1.6), 250, 564)
    board.paste(scaled(images["ball_max_0002.png"], 0.7), 355, 433)
    board.paste(scaled(images["ball.png"], 0.68), 355, 433)
    board.paste(rasterize(logo_svg(600, 197, 158), 600 * density, 197 * density), 568, 290)
    board.outlined_text((610, 410), words("G くじょ大作戦!"), 40, fill=(255, 242, 122, 255), width=6)
    return board.image


# The call to start, drawn by the game over the title at (568, 620) of the picture: a phone taps,
# a desktop presses a key or clicks. Frame name -> (words, pill width in points).
TITLE_CALLS = {
    "title_call_tap.png": ("TAP TO START", 400),
    "title_call_keys.png": ("PRESS ANY KEY OR CLICK", 640),
}
TITLE_CALL_H = 66


def title_call(words, width, density):
    board = Board(_soft_shape(width, TITLE_CALL_H, density, "pill", (26, 16, 32, 150)), density)
    board.outlined_text((width / 2, TITLE_CALL_H / 2), words, 38 if width < 500 else 34, width=6, latin=True)
    return board.image


def home_background(density):
    w, h = 1136, 852
    svg = _sky_and_field(w, h, 520)
    return rasterize(str(svg), w * density, h * density)


HELP_TITLES = [
    "あそびかた 1/5  そうさ",
    "あそびかた 2/5  アイテム",
    "あそびかた 3/5  コンボ",
    "あそびかた 4/5  レベルアップ",
    "あそびかた 5/5  ショップとミッション",
]

HELP_W, HELP_H = 900, 520

# The first page shows the controls of the device in the player's hands: the touch sticks
# ("help_1.png"), the keyboard and mouse, or a gamepad. Frame suffix -> the three captions under
# the movement, the charge and the launch.
HELP_CONTROLS = {
    "": (
        "ひだりのスティックで\nロボットがいどう",
        "ながおしで岩がチャージ!\nMPをつかって岩が大きくなる",
        "はなすと岩を発射!\nGをまとめてつぶそう",
    ),
    "_keys": (
        "W A S D キーで\nロボットがいどう",
        "やじるしキーか マウスのボタンを\nおしつづけて 岩をチャージ!",
        "はなすと岩を発射!\nマウスは ねらったほうへ",
    ),
    "_pad": (
        "ひだりスティックで\nロボットがいどう",
        "みぎスティックを たおしつづけて\n岩をチャージ!",
        "もどすと岩を発射!\nBボタンでポーズ",
    ),
}


def help_page_names():
    """Every help page's frame name: the five pages, and the first page's other devices."""
    names = ["help_%d.png" % page for page in range(1, 6)]
    return names + ["help_1%s.png" % suffix for suffix in HELP_CONTROLS if suffix]


def help_page(images, page, density, controls="", words=lambda text: text):
    board = Board(rasterize(panel_svg(HELP_W, HELP_H, tone="#2f66c8"), HELP_W * density, HELP_H * density), density)
    board.outlined_text((HELP_W / 2, 38), words(HELP_TITLES[page - 1]), 30, width=4)

    def body(xy, text, size):
        board.body(xy, words(text), size)

    def outlined_text(xy, text, size, **style):
        board.outlined_text(xy, words(text), size, **style)

    if page == 1:
        move_text, charge_text, launch_text = HELP_CONTROLS[controls]
        if controls == "_keys":
            board.paste(scaled(images["hint_keys_move.png"], 1.15), 150, 300)
            board.paste(scaled(images["hint_keys_attack.png"], 1.15), 750, 300)
        elif controls == "_pad":
            board.paste(scaled(images["hint_pad_move.png"], 1.6), 150, 300)
            board.paste(scaled(images["hint_pad_attack.png"], 1.6), 750, 300)
            board.paste(scaled(images["hint_pad_pause.png"], 0.9), 750 + 80, 300 + 60)
        else:
            board.paste(scaled(images["cont_move.png"], 0.8), 150, 300)
            board.paste(scaled(images["cont_btn.png"], 0.8), 150 + 30, 300 - 18)
            board.paste(scaled(images["cont_attack.png"], 0.8), 750, 300)
            board.paste(scaled(images["cont_btn.png"], 0.8), 750 - 30, 300 - 10)
        body((150, 430), move_text, 22)
        board.paste(scaled(images["robo_a_0001.png"], 1.0), 450, 300)
        board.paste(scaled(images["ball_charge_0005.png"], 0.42), 450 + 40, 300 - 62)
        board.paste(scaled(images["ball.png"], 0.32), 450 + 40, 300 - 62)
        body((450, 430), charge_text, 22 if controls != "_keys" else 20)
        body((750, 430), launch_text, 22)
        body((HELP_W / 2, 118), "Gをたおしてスコアをかせごう! ロボットのHPがなくなるとおわり", 22)
    elif page == 2:
        items = [
            ("coin.png", None, "コイン", "ショップで\nつかえる"),
            ("coin_big.png", None, "大きなコイン", "コインが\nたくさん!"),
            ("hp_bg.png", "life_item_2.png", "HPかいふく", "HPがもどる"),
            ("mp_bg.png", "zone_item.png", "MPかいふく", "MPがもどる"),
            ("bomb.png", None, "ボム", "ボタンをおして\nまわりを一掃!"),
        ]
        for k, (pic, icon, name, text) in enumerate(items):
            x = 100 + k * 175
            board.paste(scaled(images[pic], 1.0), x, 230)
            if icon:
                board.paste(scaled(images[icon], 0.9), x, 205)
            outlined_text((x, 320), name, 24, width=4)
            body((x, 385), text, 20)
        body((HELP_W / 2, 120), "たおしたGがアイテムをおとすことがあるよ。ロボットでふんでひろおう!", 21)
        body((HELP_W / 2, 460), "HPとMPのかいふくアイテムは しばらくすると きえてしまうので ちゅうい!", 20)
    elif page == 3:
        for k in range(5):
            bug = scaled(bug_picture(images, 5, 1 + k % 4, KIND_COLOURS[k % 6], dead=k < 3), 0.9)
            board.paste(bug, 120 + k * 80, 260)
        board.paste(scaled(images["ball_5_0003.png"], 0.45), 520, 262)
        badge = images["combo_badge.png"]
        board.paste(badge, 700, 200)
        board.big_number((700, 290), "12", 96, (255, 226, 90, 255), 7)
        outlined_text((700, 370), "Score x2.1", 28, width=4, latin=True)
        body((HELP_W / 2, 120), "2びょういないに つぎのGをたおすと コンボがつながる!", 23)
        body((HELP_W / 2, 440), "コンボが10ふえるごとに スコアが1ばいずつアップ!\nいっきにたくさんつぶして ハイスコアをねらおう", 21)
    elif page == 4:
        board.paste(scaled(images["lvup.png"], 0.55), 200, 190)
        body((200, 300), "Gをたおすと けいけんちがたまり\nレベルアップで ポイントがもらえる", 20)
        ranks = "gfedcbas"
        for k, letter in enumerate(ranks):
            board.paste(scaled(images["status_%s.png" % letter], 0.92), 462 + k * 52, 180)
        body((644, 250), "ポイントをわりふると ランクがあがる!\nG からはじまって S がさいこう", 20)
        names = ["HP", "MP", "パワー", "スピード", "回復", "チャージ"]
        for k, name in enumerate(names):
            x = 470 + (k % 3) * 150
            y = 330 + (k // 3) * 62
            outlined_text((x, y), name, 22, width=3)
            board.paste(scaled(images["btn_plus.png"], 0.6), x + 68, y)
        body((HELP_W / 2, 462), "+ボタンでわりふって 「決定」で強化! つよくなって先のステージへ", 21)
    else:
        board.paste(scaled(images["icon_coin.png"], 1.6), 130, 220)
        board.paste(scaled(images["btn_shop.png"], 1.1), 260, 220)
        body((200, 320), "あつめたコインで\nショップのアイテムを買おう", 21)
        perks = ["ボム所持数", "チャージ強化", "連射速度", "復活能力", "2方向同時発射"]
        for k, perk in enumerate(perks):
            outlined_text((560, 150 + k * 44), perk, 24, width=3, fill=(255, 242, 122, 255))
        board.paste(scaled(images["btn_mission.png"], 1.1), 200, 420)
        body((480, 420), "ミッションをクリアすると コインがもらえる!\nホームの旗のボタンで かくにんしよう", 21)
    return board.image


def pictures(images, density, translations=None):
    """The composed pictures at density pixels per point, from drawings of the same density. With
    `translations` (a table of Japanese text → translation) their words are in that language."""

    def translate(text):
        if translations is None or text in translations:
            return translations[text] if translations else text
        if any(ord(c) >= 0x3000 for c in text):
            raise RuntimeError("no translation for the picture text %r" % text)
        return text

    pics = {"top.png": title_picture(images, density, translate), "bg.png": home_background(density)}
    for name, (words, width) in TITLE_CALLS.items():
        pics[name] = title_call(words, width, density)
    for page in range(1, 6):
        pics["help_%d.png" % page] = help_page(images, page, density, words=translate)
    for suffix in HELP_CONTROLS:
        if suffix:
            pics["help_1%s.png" % suffix] = help_page(images, 1, density, suffix, translate)
    return pics


def pictures_with_words():
    """The composed pictures that carry words, which each language has again."""
    return ["top.png"] + help_page_names()
