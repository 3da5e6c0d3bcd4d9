// Every path of the game folder the program knows, spelled as the project
// tree spells them (CP932, backslash separated, relative to the game
// folder); ResolveGamePath maps them onto the file system. The companion
// editing tool shares the tree: its files are listed too, though the player
// neither reads nor writes them.
#pragma once

namespace qm::paths {

inline constexpr char kData[] = "data\\";
inline constexpr char kDefault[] = "default\\";
inline constexpr char kOldStageVersions[] = "data\\stg4\\old_ver\\";
inline constexpr char kWork[] = "data\\work\\";
inline constexpr char kEditorSheetSize[] = "e_data\\SheetSize.dat";
inline constexpr char kEditorConfig[] = "e_data\\EditConfig.dat";
inline constexpr char kProjectOption[] = "data\\PrjOption.dat";
inline constexpr char kDefaultProjectOption[] = "default\\PrjOption.dat";
inline constexpr char kCommonPalette[] = "data\\CommonPalette.cplt4";
inline constexpr char kDefaultCommonPalette[] = "default\\CommonPalette.cplt4";
inline constexpr char kGlobalValueInfo[] = "data\\GValInfo.dat";
inline constexpr char kDefaultGlobalValueInfo[] = "default\\GValInfo.dat";
inline constexpr char kStageTemplate[] = "data\\stg4\\Default.stg4_***";
inline constexpr char kDefaultStageTemplate[] = "default\\stg4\\Default.stg4_***";
inline constexpr char kWorldMap[] = "data\\WorldMap.dat";
inline constexpr char kDefaultWorldMap[] = "default\\WorldMap.dat";
inline constexpr char kAnimeSetDatabase[] = "data\\database\\AnimeSet.dat";
inline constexpr char kDefaultAnimeSetDatabase[] = "default\\database\\AnimeSet.dat";
inline constexpr char kAnimeDatabase[] = "data\\database\\Anime.dat";
inline constexpr char kDefaultAnimeDatabase[] = "default\\database\\Anime.dat";
inline constexpr char kCharaExceptionDatabase[] = "data\\database\\Bmp_CharaExc.dat";
inline constexpr char kDefaultCharaExceptionDatabase[] = "default\\database\\Bmp_CharaExc.dat";
inline constexpr char kSwordTypeDatabase[] = "data\\database\\SwordType.dat";
inline constexpr char kDefaultSwordTypeDatabase[] = "default\\database\\SwordType.dat";
inline constexpr char kEffectDatabase[] = "data\\database\\Effect.dat";
inline constexpr char kDefaultEffectDatabase[] = "default\\database\\Effect.dat";
inline constexpr char kCharaEffectDatabase[] = "data\\database\\CharaEffect.dat";
inline constexpr char kDefaultCharaEffectDatabase[] = "default\\database\\CharaEffect.dat";
inline constexpr char kScreenEffectDatabase[] = "data\\database\\ScrEffect.dat";
inline constexpr char kDefaultScreenEffectDatabase[] = "default\\database\\ScrEffect.dat";
inline constexpr char kPictureDatabase[] = "data\\database\\Picture.dat";
inline constexpr char kDefaultPictureDatabase[] = "default\\database\\Picture.dat";
inline constexpr char kSoundDatabase[] = "data\\database\\Sound.dat";
inline constexpr char kDefaultSoundDatabase[] = "default\\database\\Sound.dat";
inline constexpr char kBgmDatabase[] = "data\\database\\Bgm.dat";
inline constexpr char kDefaultBgmDatabase[] = "default\\database\\Bgm.dat";
inline constexpr char kProjectSettings[] = "data\\System.dat";
inline constexpr char kDefaultProjectSettings[] = "default\\System.dat";
// Challenge stage names continue it with the challenge number: "c01-1.stg4".
inline constexpr char kChallengeStagePrefix[] = "data\\stg4\\c";
inline constexpr char kStoryUserFolder[] = "user_data\\story\\";
inline constexpr char kChallengeUserFolder[] = "user_data\\challenge\\";
inline constexpr char kFreeUserFolder[] = "user_data\\free\\";
// Story save files continue it with their slot.
inline constexpr char kStorySavePrefix[] = "user_data\\story\\Story";
inline constexpr char kChallengeRecords[] = "user_data\\challenge\\Challenge.dat";
inline constexpr char kOptions[] = "user_data\\Option.dat";
inline constexpr char kUserData[] = "user_data\\";
inline constexpr char kKeyConfig[] = "user_data\\KeyConfig.dat";
inline constexpr char kBootChoices[] = "user_data\\Boot.dat";
inline constexpr char kWindowPlacement[] = "user_data\\Window.dat";

}  // namespace qm::paths

namespace qm::extensions {

inline constexpr char kCommonPalette[] = "cplt4";
inline constexpr char kStage[] = "stg4";
// Written by the editing tool only.
inline constexpr char kStagePalette[] = "plt4";
inline constexpr char kRanking[] = "rkg";

}  // namespace qm::extensions
