"""Every fixed text the game code shows through a bitmap font, with its placeholders.

The font generator puts each character of these (plus the data tables' titles and descriptions, the
layouts' captions, digits, ASCII and common punctuation) into the fonts.
"""

# texts of the UI font "image/zerb_white.fnt"
UI_TEXTS = [
    # pop-up messages and captions
    "- ポーズ -\n\nSTAGE %d",
    "つづける",
    "やめる",
    "ほんとうによろしいですか?",
    "はい",
    "いいえ",
    "OK",
    "一度クリアしたことのあるステージは\nスキップボタンをおすことで\nすぐに次のステージをはじめることができます。\nちゅうい:Gが100体いじょういるときはつかえません",
    "レベルアップするとポイントがもらえます。\nステータスにポイントをわりふることで\nすきな能力を強化できます。\n+ボタンでわりふろう!",
    "確定してよろしいですか?",
    "強化しました",
    "ミッションをクリアしました!\n\n+%s+\n\n%sコインGET!!",
    "購入しますか?",
    "購入しました",
    "コインがたりません",
    # level-up layer
    "残り %d",
    "MAX",
    "%d/%d",
    # result and shop
    "ツイート",
    "かせぐ",
    "購入",
    "購入ずみ",
    "未解放",
    # home: the ranking frame when the ranking cannot be loaded
    "オフライン",
    # shop titles and fixed descriptions
    "ボム所持数Lv.1",
    "ボム所持数Lv.2",
    "ボム所持数Lv.3",
    "ボム所持数Lv.4",
    "チャージ強化Lv.1",
    "チャージ強化Lv.2",
    "連射速度Lv.1",
    "連射速度Lv.2",
    "連射速度Lv.3",
    "連射速度Lv.4",
    "連射速度Lv.5",
    "復活能力",
    "ダメージ半分",
    "2連射",
    "MP消費半分",
    "2方向同時発射",
    "3方向同時発射",
    "リミッター解除1",
    "リミッター解除2",
    "ボムの最大所持数が2つになる。",
    "ボムの最大所持数が3つになる。",
    "ボムの最大所持数が4つになる。",
    "ボムの最大所持数が5つになる。",
    "一度で2方向に岩を\n発射できるようになる。\nMP消費量は1ぱつぶんのまま",
    "一度で3方向に岩を\n発射できるようになる。\nMP消費量は1ぱつぶんのまま",
    # settings pop-up and its buttons on the home screen and the pause pop-up
    "せってい",
    "おんがく",
    "こうかおん",
    "がめんのゆれ",
    "ON",
    "OFF",
    "%d%%",
    # header
    "×%d",
    "Score x%.1f",
    # shown through the system font or by the phone today; kept here so a bitmap label could show them too
    "あなた",
    "名無しさん",
    "Gが...Gがッ！！！",
    "Gが増加しています！そろそろ駆除しませんか？",
]

# texts of the display font "image/dayend.fnt"
DISPLAY_TEXTS = [
    "STAGE %d",
    "×%d",
    "%d",
    "0123456789,",
]

# characters both fonts hold whatever the texts: printable ASCII, and the marks numbers and names use
ASCII = "".join(chr(c) for c in range(32, 127))
EXTRA = "×・"
JAPANESE_PUNCTUATION = "、。「」『』（）！？：・ー〜…♪★☆"


def ui_characters(more_texts):
    chars = set(ASCII + EXTRA + JAPANESE_PUNCTUATION)
    for text in UI_TEXTS + list(more_texts):
        chars.update(text)
    chars.discard("\n")
    return chars


def display_characters(more_texts):
    chars = set(ASCII + EXTRA)
    for text in DISPLAY_TEXTS + list(more_texts):
        chars.update(text)
    chars.discard("\n")
    return chars
