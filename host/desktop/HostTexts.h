#pragma once

#include <array>

/// The texts the host itself shows the player (its questions, notes and name prompt), as written
/// in the game's own language; they are shown through `engine::tr` and `engine::trFormat`, so a
/// player who chose another language reads them in it. Each "{}" is filled in where it is shown.
namespace HostTexts {

constexpr const char* QUIT_QUESTION = "Zerbをおわりますか?";
constexpr const char* YES = "はい";
constexpr const char* NO = "いいえ";

constexpr const char* REVIEW_QUESTION = "Zerbをたのしんでもらえていますか?\n"
                                        "よかったら レビューで かんそうを おしえてね。\n"
                                        "かきおわったら「レビューした」をえらんでね。";
constexpr const char* REVIEW_DONE = "レビューした";
constexpr const char* REVIEW_LATER = "あとで";

/// The high score, then the most bugs crushed in one battle.
constexpr const char* SHARE_TEXT = "Zerbでハイスコア{}点! 1回のバトルでGを{}匹たおしたよ! #Zerb";
/// The text that was copied.
constexpr const char* COPIED_TO_CLIPBOARD = "クリップボードにコピーしたよ。シェアしてね!\n\n{}";
/// The text to share.
constexpr const char* NO_CLIPBOARD = "クリップボードがつかえません。\nこのテキストをシェアしてね:\n\n{}";

constexpr const char* SHOP_NOTE = "コインはバトルでかせげるよ。\n"
                                  "Gをたおして おとしたコインをひろったり、\n"
                                  "ミッションをクリアしたりしよう。\n"
                                  "お金で買うものはありません。";

constexpr const char* NAME_QUESTION = "ワールドランキングにのせる なまえ:";
constexpr const char* NAME_KEYS = "Enter: とうろく    Esc: ログイン名をつかう";

/// Every text above, for the checks that each one has its translations and its glyphs.
inline constexpr std::array ALL = {
    QUIT_QUESTION,       YES,          NO,        REVIEW_QUESTION, REVIEW_DONE, REVIEW_LATER, SHARE_TEXT,
    COPIED_TO_CLIPBOARD, NO_CLIPBOARD, SHOP_NOTE, NAME_QUESTION,   NAME_KEYS};

} // namespace HostTexts
