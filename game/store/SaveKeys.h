#pragma once

#include "game/store/SaveKey.h"

#include <array>
#include <variant>

/// Every value the game remembers between runs, in one place. The key texts are the names under
/// which an installed game finds its data: never change one. Use the constants, never the texts:
///     SaveKeys::coinBalance.add(coins);
///     if (SaveKeys::helpFinished.read() != 0) { ... }
///     UserDefaults::getIntValue(SaveKeys::playerLevel.key, SaveKeys::playerLevel.defaultValue);
namespace SaveKeys {

// Player and first-run flags ---------------------------------------------------------------

/// The user id given by the ranking server; "0", or a text not starting with a digit, means
/// not registered. It is the player's credential: never log it in full.
inline constexpr TextKey userId{"vunefvwefvbiwurhviuhriuhreuhvruhrufh", "0"};
/// 1 once the help overlay shown before the first battle has been finished.
inline constexpr IntKey helpFinished{"iucgierufviushiuvhdfnjkvdui", 0};
/// 1 once the notice about the stage-skip button has been acknowledged.
inline constexpr IntKey stageSkipNoticeSeen{"cugieuviuerycvhiufdh", 0};
/// 1 once the level-up explanation has been acknowledged.
inline constexpr IntKey levelUpExplanationSeen{"vetuywciowebdoiwebfckjwrhnio", 0};
/// 1 once the host application reports that the player has reviewed the game.
inline constexpr IntKey reviewDone{"ciujfviurhviudsrvghn", 0};
/// How often the home screen has been opened.
inline constexpr IntKey homeVisitCount{"cgyuergrfiuvsrdhbvidsfhbivkjsfjkuhkn", 0};

// Coins and records ------------------------------------------------------------------------

inline constexpr IntKey coinBalance{"vhoesgksdmrgvjsdklrgnlsk", 0};
/// Best score of one battle (also uploaded to the ranking).
inline constexpr IntKey highScore{"gvhnrotlkhndgioblknsnkl", 0};
inline constexpr IntKey bestCombo{"hviolrnbiolsknervilk", 0};
inline constexpr IntKey bestKillCount{"violrntfbilkgfijol", 0};
/// Grows by a battle's kills only when that battle sets a new best kill count.
inline constexpr IntKey killTally{"ghtejknruhkjenrg", 0};
/// Best number of stages cleared in one battle; stages up to it may be skipped.
inline constexpr IntKey bestStagesCleared{"hiovknedfihnvfhukj", 0};
inline constexpr IntKey bestCoinsInBattle{"viurktlgbrstiuhgergh", 0};
/// Battles finished (result screens shown).
inline constexpr IntKey battlesFinished{"vgkrjsgvjhbsedjifheshirofjerbhfj", 0};

// Level and experience ---------------------------------------------------------------------

inline constexpr IntKey playerLevel{"vcoifsvjsdfovjiosgjviojoij", 1};
/// Experience gathered towards the next level.
inline constexpr IntKey experience{"cesiorhvasioncneifun", 0};
inline constexpr IntKey unspentStatusPoints{"ceiojvboeiwj", 0};

// Statuses: points spent (level), rank letter "g" to "s", and the battle value of the rank --

inline constexpr IntKey hpLevel{"cnewisrfhweuirhnio", 0};
inline constexpr TextKey hpRank{"cneoirghvwoeirhvipjn", "g"};
/// Maximum health.
inline constexpr IntKey hpValue{"ceruybviwejnvo", 50};

inline constexpr IntKey mpLevel{"cneisfunvsodinvisnfvmdv", 0};
inline constexpr TextKey mpRank{"clmkdsfnvkjsdfnvmf", "g"};
/// Maximum mana.
inline constexpr IntKey mpValue{"vdgiruhbdioj", 50};

inline constexpr IntKey powerLevel{"cbefovhweirjgepworj", 0};
inline constexpr TextKey powerRank{"cpoekvpoerjgowejgpojn", "g"};
/// Rock base strength.
inline constexpr FloatKey powerValue{"vgirtudhbiortfjb", 1.0f};

inline constexpr IntKey speedLevel{"voufghgirutdh", 0};
inline constexpr TextKey speedRank{"triuhgowieslfdm", "g"};
/// Move speed in points per 1/60 s.
inline constexpr FloatKey speedValue{"goityhboirtfhji", 3.5f};

inline constexpr IntKey recoverLevel{"coiesrjpofm", 0};
inline constexpr TextKey recoverRank{"virthgoritjinlk", "g"};
/// Mana regained per frame.
inline constexpr FloatKey recoverValue{"voeirthboiertjj", 0.1f};

inline constexpr IntKey chargeLevel{"ciuehrogilwemr", 0};
inline constexpr TextKey chargeRank{"coiuesrjpogejwsfivljml", "g"};
/// Seconds of holding per charge step.
inline constexpr FloatKey chargeValue{"vgiurethgoiertjgioj", 1.0f};

/// By status index: 0 hp, 1 mp, 2 power, 3 speed, 4 recover, 5 charge.
inline constexpr std::array<const IntKey*, 6> statusLevels{&hpLevel,    &mpLevel,      &powerLevel,
                                                           &speedLevel, &recoverLevel, &chargeLevel};
inline constexpr std::array<const TextKey*, 6> statusRanks{&hpRank,    &mpRank,      &powerRank,
                                                           &speedRank, &recoverRank, &chargeRank};

// Shop upgrades: the level bought, 0 when never bought -------------------------------------

/// Item 1, levels 0 to 4: bomb capacity and starting bombs = level + 1.
inline constexpr IntKey bombCapacityLevel{"ondfkjvoiernkvohnrj", 0};
/// Item 2, levels 0 to 2: highest charge step = level + 5.
inline constexpr IntKey chargeUpgradeLevel{"vuobrjdvcieurjnvdkjbnklm", 0};
/// Item 3, levels 0 to 5: recast time 1.0 - 0.1 x level seconds.
inline constexpr IntKey rapidFireLevel{"vcwrtudfbinvmefvbjnkml", 0};
/// Item 4, 0 or 1: one revival per battle.
inline constexpr IntKey revivalBought{"vrtfdbivjknrcfm", 0};
/// Item 5, 0 or 1: damage to the robot halved.
inline constexpr IntKey halfDamageBought{"hbtohjbiyjhiyjhiyjhiyjhiyhi", 0};
/// Item 6, 0 or 1: a second volley after each launch.
inline constexpr IntKey doubleShotBought{"cygfiuwehjlasmdlc", 0};
/// Item 7, 0 or 1: mana per launch 0.1 instead of 0.2.
inline constexpr IntKey halfManaCostBought{"vonvoieriovwrjiovhwroihw", 0};
/// Item 8, levels 0 to 2: 1 two-way, 2 three-way launch.
inline constexpr IntKey multiWayLevel{"fcgeuyifuertfuyrwtwuyrtqasderftgyhjuk", 0};
/// Item 9, 0 or 1: rock strength x 1.5 and the robot drawn red.
inline constexpr IntKey limiterRelease1Bought{"ukjrenfihusbdcoweihnhoiu", 0};
/// Item 10, 0 or 1: move speed x 1.5.
inline constexpr IntKey limiterRelease2Bought{"oiernfgoiwjnoigj3opringqoeajgmmr", 0};

/// By shop item number minus one: shopItemLevels[0] is item 1 (bomb capacity).
inline constexpr std::array<const IntKey*, 10> shopItemLevels{
    &bombCapacityLevel, &chargeUpgradeLevel, &rapidFireLevel, &revivalBought,         &halfDamageBought,
    &doubleShotBought,  &halfManaCostBought, &multiWayLevel,  &limiterRelease1Bought, &limiterRelease2Bought};

// Missions ---------------------------------------------------------------------------------

/// The index of each cleared mission as a decimal text.
inline constexpr TextArrayKey clearedMissions{"iochvnkrsvoerviosehiuefhuijkn"};

// All keys, for tools that show the whole saved state ---------------------------------------

using AnyKey = std::variant<const IntKey*, const FloatKey*, const TextKey*, const TextArrayKey*>;

struct NamedKey {
    const char* name;
    AnyKey key;
};

inline constexpr std::array<NamedKey, 46> all{{
    {"userId", &userId},
    {"helpFinished", &helpFinished},
    {"stageSkipNoticeSeen", &stageSkipNoticeSeen},
    {"levelUpExplanationSeen", &levelUpExplanationSeen},
    {"reviewDone", &reviewDone},
    {"homeVisitCount", &homeVisitCount},
    {"coinBalance", &coinBalance},
    {"highScore", &highScore},
    {"bestCombo", &bestCombo},
    {"bestKillCount", &bestKillCount},
    {"killTally", &killTally},
    {"bestStagesCleared", &bestStagesCleared},
    {"bestCoinsInBattle", &bestCoinsInBattle},
    {"battlesFinished", &battlesFinished},
    {"playerLevel", &playerLevel},
    {"experience", &experience},
    {"unspentStatusPoints", &unspentStatusPoints},
    {"hpLevel", &hpLevel},
    {"hpRank", &hpRank},
    {"hpValue", &hpValue},
    {"mpLevel", &mpLevel},
    {"mpRank", &mpRank},
    {"mpValue", &mpValue},
    {"powerLevel", &powerLevel},
    {"powerRank", &powerRank},
    {"powerValue", &powerValue},
    {"speedLevel", &speedLevel},
    {"speedRank", &speedRank},
    {"speedValue", &speedValue},
    {"recoverLevel", &recoverLevel},
    {"recoverRank", &recoverRank},
    {"recoverValue", &recoverValue},
    {"chargeLevel", &chargeLevel},
    {"chargeRank", &chargeRank},
    {"chargeValue", &chargeValue},
    {"bombCapacityLevel", &bombCapacityLevel},
    {"chargeUpgradeLevel", &chargeUpgradeLevel},
    {"rapidFireLevel", &rapidFireLevel},
    {"revivalBought", &revivalBought},
    {"halfDamageBought", &halfDamageBought},
    {"doubleShotBought", &doubleShotBought},
    {"halfManaCostBought", &halfManaCostBought},
    {"multiWayLevel", &multiWayLevel},
    {"limiterRelease1Bought", &limiterRelease1Bought},
    {"limiterRelease2Bought", &limiterRelease2Bought},
    {"clearedMissions", &clearedMissions},
}};

} // namespace SaveKeys
