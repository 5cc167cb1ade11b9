"""The game in English: every text the player sees, by the Japanese text it replaces.

The game is written in Japanese; with English chosen it shows these texts instead (the step "texts"
writes them to Resources/text/en.json). Keys are the texts exactly as the code, the layouts and the
data tables write them, "{}" placeholders included; a translation keeps the same placeholders in
the same order. Line breaks ("\\n") are part of the text: the boxes are as wide as for Japanese.
"""

# pop-ups, captions and messages the game code writes
CODE = {
    "- ポーズ -\n\nSTAGE {}": "- PAUSED -\n\nSTAGE {}",
    "つづける": "Resume",
    "やめる": "Quit",
    "ほんとうによろしいですか?": "Are you sure?",
    "はい": "Yes",
    "いいえ": "No",
    "一度クリアしたことのあるステージは\nスキップボタンをおすことで\nすぐに次のステージをはじめることができます。\nちゅうい:Gが100体いじょういるときはつかえません":
        "Stages you have cleared before\ncan be skipped with the SKIP button\nto start the next one right away.\nNot while 100 or more bugs are out!",
    "レベルアップするとポイントがもらえます。\nステータスにポイントをわりふることで\nすきな能力を強化できます。\n+ボタンでわりふろう!":
        "Every level-up earns you points.\nSpend them on your status\nto power up what you like.\nTap the + buttons to spend them!",
    "確定してよろしいですか?": "Lock in these points?",
    "強化しました": "Powered up!",
    "ミッションをクリアしました!\n\n+{}+\n\n{}コインGET!!": "Mission complete!\n\n+{}+\n\n{} coins GET!!",
    "購入しますか?": "Buy this?",
    "購入しました": "It's yours!",
    "コインがたりません": "Not enough coins",
    "残り {}": "Left {}",
    "ツイート": "Share",
    "かせぐ": "Earn",
    "購入": "Buy",
    "購入ずみ": "Owned",
    "未解放": "Locked",
    "この たんまつには\nしんこうを のこせません。\nアプリを とじると\nきろくが きえます。":
        "This device cannot\nkeep your progress.\nClosing the game\nerases your records.",
    # the settings pop-up
    "せってい": "Settings",
    "おんがく": "Music",
    "こうかおん": "Sounds",
    "がめんのゆれ": "Screen shake",
    # the ranking
    "あなた": "You",
    "名無しさん": "Nameless",
    "オフライン": "Offline",
    # reminders while the game is away
    "Gが...Gがッ！！！": "The bugs... the BUGS!!!",
    "Gが増加しています！そろそろ駆除しませんか？": "The bugs are multiplying! Time to crush a few?",
}

# the shop's item titles by level and its fixed descriptions (the game code writes them)
SHOP = {
    "ボム所持数Lv.1": "Bomb Bag Lv.1",
    "ボム所持数Lv.2": "Bomb Bag Lv.2",
    "ボム所持数Lv.3": "Bomb Bag Lv.3",
    "ボム所持数Lv.4": "Bomb Bag Lv.4",
    "チャージ強化Lv.1": "Super Charge Lv.1",
    "チャージ強化Lv.2": "Super Charge Lv.2",
    "連射速度Lv.1": "Rapid Fire Lv.1",
    "連射速度Lv.2": "Rapid Fire Lv.2",
    "連射速度Lv.3": "Rapid Fire Lv.3",
    "連射速度Lv.4": "Rapid Fire Lv.4",
    "連射速度Lv.5": "Rapid Fire Lv.5",
    "復活能力": "Second Life",
    "ダメージ半分": "Half Damage",
    "2連射": "Double Throw",
    "MP消費半分": "Half MP Cost",
    "2方向同時発射": "2-Way Throw",
    "3方向同時発射": "3-Way Throw",
    "リミッター解除1": "Limit Break 1",
    "リミッター解除2": "Limit Break 2",
    "ボムの最大所持数が2つになる。": "Carry up to 2 bombs.",
    "ボムの最大所持数が3つになる。": "Carry up to 3 bombs.",
    "ボムの最大所持数が4つになる。": "Carry up to 4 bombs.",
    "ボムの最大所持数が5つになる。": "Carry up to 5 bombs.",
    "一度で2方向に岩を\n発射できるようになる。\nMP消費量は1ぱつぶんのまま": "Throw rocks two ways\nat once, for the MP\nof a single throw.",
    "一度で3方向に岩を\n発射できるようになる。\nMP消費量は1ぱつぶんのまま": "Throw rocks three ways\nat once, for the MP\nof a single throw.",
}

# captions of the layouts
LAYOUTS = {
    "リザルト": "Results",
    "クリアしたステージ": "Stages cleared",
    "スコア": "Score",
    "さいだいコンボ": "Best combo",
    "かくとくコイン": "Coins earned",
    "たおしたGの数": "Bugs crushed",
    "ステータス強化": "Power Up",
    "パワー": "Power",
    "スピード": "Speed",
    "回復": "Regen",
    "チャージ": "Charge",
    "残り 0": "Left 0",
    "決定": "Done",
    "ハイスコア": "High score",
    "さいだい撃破数": "Most crushed",
    "るいけい撃破数": "Total crushed",
    "さいこうステージ": "Best stage",
    "ランキング": "Ranking",
    "バトルスタート!": "Battle Start!",
    "きろく": "Records",
    "ショップ": "Shop",
    "ミッション": "Missions",
    "強化": "Boost",
    "ヘルプ": "Help",
    "アイテム": "Item",
    "せつめい": "About",
}

# mission titles and the shop's descriptions in the data tables
DATA = {
    "バトルを10回あそぶ": "Play 10 battles",
    "バトルを30回あそぶ": "Play 30 battles",
    "バトルを50回あそぶ": "Play 50 battles",
    "バトルを100回あそぶ": "Play 100 battles",
    "Gをあわせて100匹たおす": "Crush 100 bugs in all",
    "Gをあわせて1,000匹たおす": "Crush 1,000 bugs in all",
    "Gをあわせて10,000匹たおす": "Crush 10,000 bugs in all",
    "Gをあわせて50,000匹たおす": "Crush 50,000 bugs in all",
    "10コンボをたっせいする": "Hit a 10 combo",
    "50コンボをたっせいする": "Hit a 50 combo",
    "100コンボをたっせいする": "Hit a 100 combo",
    "300コンボをたっせいする": "Hit a 300 combo",
    "1,000コンボをたっせいする": "Hit a 1,000 combo",
    "HPのランクをFにする": "Raise HP to rank F",
    "HPのランクをCにする": "Raise HP to rank C",
    "HPのランクをSにする": "Raise HP to rank S",
    "MPのランクをFにする": "Raise MP to rank F",
    "MPのランクをCにする": "Raise MP to rank C",
    "MPのランクをSにする": "Raise MP to rank S",
    "パワーのランクをFにする": "Raise Power to rank F",
    "パワーのランクをCにする": "Raise Power to rank C",
    "パワーのランクをSにする": "Raise Power to rank S",
    "スピードのランクをFにする": "Raise Speed to rank F",
    "スピードのランクをCにする": "Raise Speed to rank C",
    "スピードのランクをSにする": "Raise Speed to rank S",
    "チャージのランクをFにする": "Raise Charge to rank F",
    "チャージのランクをCにする": "Raise Charge to rank C",
    "チャージのランクをSにする": "Raise Charge to rank S",
    "回復のランクをFにする": "Raise Regen to rank F",
    "回復のランクをCにする": "Raise Regen to rank C",
    "回復のランクをSにする": "Raise Regen to rank S",
    "1回で10ステージクリアする": "Clear 10 stages in one go",
    "1回で20ステージクリアする": "Clear 20 stages in one go",
    "1回で50ステージクリアする": "Clear 50 stages in one go",
    "1回で100ステージクリアする": "Clear 100 stages in one go",
    "ハイスコア10,000点をこえる": "Score over 10,000 points",
    "ハイスコア100,000点をこえる": "Score over 100,000 points",
    "ハイスコア1,000,000点をこえる": "Score over 1,000,000 points",
    "ハイスコア10,000,000点をこえる": "Score over 10,000,000 points",
    "岩のチャージの上限が\n1だんかい上がる。\n大きな岩でまとめてつぶせ!": "Charge rocks one\nstep bigger. Squash\nbugs by the bunch!",
    "岩をなげてから\nつぎになげられるまでの\n時間が0.1びょう短くなる。": "The wait between\nthrows gets 0.1\nseconds shorter.",
    "HPが0になっても\n1バトルに1回だけ\nHPまんたんで復活する。": "Once a battle, bounce\nback with full HP\nwhen your HP hits 0.",
    "ロボットがうける\nダメージが\nいつでも半分になる。": "Your robot always\ntakes half\nthe damage.",
    "岩をなげたすぐあとに\nもう1セット\n同じ岩がとんでいく。": "Right after a throw,\na second set of the\nsame rocks flies out.",
    "岩をチャージするときの\nMPのへりが\n半分になる。": "Charging rocks\ncosts only half\nas much MP.",
    "岩のいりょくが1.5倍!\nロボットが\n赤くなる。": "Rocks hit 1.5x\nharder, and your\nrobot turns red!",
    "ロボットの\nいどうスピードが\n1.5倍になる。": "Your robot\nmoves 1.5x\nfaster.",
}

# words drawn into pictures: the title and the help pages (assets/art/screens.py)
PICTURES = {
    "G くじょ大作戦!": "Big Bug Blitz!",
    "あそびかた 1/5  そうさ": "How to play 1/5  Controls",
    "あそびかた 2/5  アイテム": "How to play 2/5  Items",
    "あそびかた 3/5  コンボ": "How to play 3/5  Combos",
    "あそびかた 4/5  レベルアップ": "How to play 4/5  Level-ups",
    "あそびかた 5/5  ショップとミッション": "How to play 5/5  Shop and missions",
    "ひだりのスティックで\nロボットがいどう": "The left stick\nmoves the robot",
    "ながおしで岩がチャージ!\nMPをつかって岩が大きくなる": "Hold to charge a rock!\nIt grows as it uses MP",
    "はなすと岩を発射!\nGをまとめてつぶそう": "Let go to launch it!\nSquash bugs in bunches",
    "W A S D キーで\nロボットがいどう": "W A S D keys\nmove the robot",
    "やじるしキーか マウスのボタンを\nおしつづけて 岩をチャージ!": "Hold an arrow key or a mouse\nbutton to charge a rock!",
    "はなすと岩を発射!\nマウスは ねらったほうへ": "Let go to launch it!\nThe mouse aims it",
    "ひだりスティックで\nロボットがいどう": "The left stick\nmoves the robot",
    "みぎスティックを たおしつづけて\n岩をチャージ!": "Hold the right stick over\nto charge a rock!",
    "もどすと岩を発射!\nBボタンでポーズ": "Let it go to launch!\nB pauses the game",
    "Gをたおしてスコアをかせごう! ロボットのHPがなくなるとおわり": "Crush bugs to score! It's over when your robot runs out of HP",
    "コイン": "Coin",
    "ショップで\nつかえる": "Spend them\nin the shop",
    "大きなコイン": "Big coin",
    "コインが\nたくさん!": "Lots of\ncoins!",
    "HPかいふく": "HP refill",
    "HPがもどる": "Restores HP",
    "MPかいふく": "MP refill",
    "MPがもどる": "Restores MP",
    "ボム": "Bomb",
    "ボタンをおして\nまわりを一掃!": "Press to blast\nthe area clean!",
    "たおしたGがアイテムをおとすことがあるよ。ロボットでふんでひろおう!": "Crushed bugs sometimes drop items. Walk over them to pick them up!",
    "HPとMPのかいふくアイテムは しばらくすると きえてしまうので ちゅうい!": "Careful: HP and MP refills vanish after a while!",
    "2びょういないに つぎのGをたおすと コンボがつながる!": "Crush the next bug within 2 seconds to keep the combo going!",
    "コンボが10ふえるごとに スコアが1ばいずつアップ!\nいっきにたくさんつぶして ハイスコアをねらおう": "Every 10 combos add 1 to the score multiplier!\nSquash lots at once and go for a high score",
    "Gをたおすと けいけんちがたまり\nレベルアップで ポイントがもらえる": "Crushing bugs earns experience,\nand level-ups give you points",
    "ポイントをわりふると ランクがあがる!\nG からはじまって S がさいこう": "Spend points to raise ranks!\nThey start at G and top out at S",
    "パワー": "Power",
    "スピード": "Speed",
    "回復": "Regen",
    "チャージ": "Charge",
    "+ボタンでわりふって 「決定」で強化! つよくなって先のステージへ": "Spend with the + buttons, then \"Done\" powers you up. Get strong, go far!",
    "あつめたコインで\nショップのアイテムを買おう": "Spend your coins on\nitems in the shop",
    "ボム所持数": "Bomb Bag",
    "チャージ強化": "Super Charge",
    "連射速度": "Rapid Fire",
    "復活能力": "Second Life",
    "2方向同時発射": "2-Way Throw",
    "ミッションをクリアすると コインがもらえる!\nホームの旗のボタンで かくにんしよう": "Clear missions to earn coins!\nCheck them with the flag button at home",
}

# the host's own questions, notes and name prompt (host/desktop/HostTexts.h)
HOST = {
    "Zerbをおわりますか?": "Quit Zerb?",
    "Zerbをたのしんでもらえていますか?\nよかったら レビューで かんそうを おしえてね。\nかきおわったら「レビューした」をえらんでね。":
        "Do you enjoy Zerb? Tell others what you think of it in a review.\nChoose \"Review done\" once you have written one.",
    "レビューした": "Review done",
    "あとで": "Not now",
    "Zerbでハイスコア{}点! 1回のバトルでGを{}匹たおしたよ! #Zerb": "Zerb: high score {}, {} bugs crushed in one battle! #Zerb",
    "クリップボードにコピーしたよ。シェアしてね!\n\n{}": "Copied to the clipboard, ready to share:\n\n{}",
    "クリップボードがつかえません。\nこのテキストをシェアしてね:\n\n{}": "The clipboard is not available. Share this text:\n\n{}",
    "コインはバトルでかせげるよ。\nGをたおして おとしたコインをひろったり、\nミッションをクリアしたりしよう。\nお金で買うものはありません。":
        "Coins are earned by playing: crush bugs,\npick up the coins they drop and finish missions.\nThere is nothing to buy with money.",
    "ワールドランキングにのせる なまえ:": "Your name for the world ranking:",
    "Enter: とうろく    Esc: ログイン名をつかう": "Enter: register    Esc: use your login name",
}


def english():
    """Every translation, by the text it replaces."""
    table = {}
    for part in (CODE, SHOP, LAYOUTS, DATA, HOST):
        table.update(part)
    return table
