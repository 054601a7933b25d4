#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "game/battle/battle_constants.h"

// Every asset name the game loads: the atlases each map preloads, the frames and
// animations (with their frame counts) that the actors, the HUD and the panels take
// from them, the layouts with the widgets the panels look up, the sounds, and the
// shape of the collision data. Plain data for the game's code, the asset generator and
// the asset check, so that the three agree on one list.
namespace assetManifest {

/// Frames per second of every frame animation: 0.1 s a frame.
inline constexpr float kFrameSeconds = 0.1f;
/// Die animations run slower.
inline constexpr float kDieFrameSeconds = 0.15f;

/// Facing variants of an actor animation: 1 up, 2 up-right, 3 right, 4 down-right,
/// 5 down (the left facings are the right ones mirrored).
inline constexpr int kFacingVariants = 5;
/// Steps of the hero's normal-attack combo (letters a … e).
inline constexpr int kComboSteps = ::kComboSteps;
/// Facings of the collision polygons (0 up, clockwise to 7 up-left).
inline constexpr int kCollisionFacings = 8;

inline constexpr int kHeroKinds = 3;
inline constexpr int kEnemyKinds = 16;
inline constexpr int kMapCount = 3;

/// The twelve atlases (base paths without ".pvr.ccz" / ".plist") the loading screen
/// loads for `mapNumber` 1 to 3, in load order; empty for any other number.
const std::vector<std::string_view>& mapAtlases(int mapNumber);
/// The pictures the battle draws from outside the atlases (the field's
/// tileset, the HUD's counter font, the coin drops' number font): the loading
/// screen decodes them beside the atlases, so that neither building the
/// battle nor its first coin drop decodes a picture on the main thread.
std::vector<std::string_view> battleScenePictures();
/// Every atlas of the game: the battle atlases of all maps, the title sheet and the
/// loading animation, each once.
std::vector<std::string_view> allAtlases();

inline constexpr std::string_view kTitleSheet = "ui/fengmian/fengmian";
inline constexpr std::string_view kLoadingSheet = "ui/fengmian/loadAnimation";
inline constexpr std::string_view kBattleUiSheet = "ui/fightUI";

/// Frame counts of the actor animations.
inline constexpr int kStandFrames = 10;
inline constexpr int kHitFrames = 6;
int walkFrameCount(bool hero, int kind);
int dieFrameCount(int enemyKind);
/// Normal-attack frames of hero `kind` at combo `step` (1 … 5).
int heroAttackFrameCount(int kind, int step);
/// Strike frames of enemy kinds 2 and 12; 0 for the others.
int enemyAttackFrameCount(int kind);
/// Skill animations: "hero1_ji1" 17, "hero2_ji1" 17, "hero3_ji1" 7, "hero3_ji2" 4.
int skillFrameCount(int heroKind, int skill);
inline constexpr int kHero2LandingFrames = 4;  ///< "hero2_guang2"
inline constexpr int kCoinFrames = 4;          ///< "yinbi", "jinbi"

/// "%s_%d.png": frame `number` (from 1) of animation `animation`.
std::string frameName(std::string_view animation, int number);

/// The enemy kinds some map spawns and so loads an atlas for.
const std::vector<int>& loadedEnemyKinds();

/// An animation whose frames must be in `atlas` (frames "name_1.png" … "name_N.png").
struct AnimationRequirement {
  std::string name;
  int frameCount = 0;
  std::string atlas;
};
/// A single frame that must be in `atlas`.
struct FrameRequirement {
  std::string name;
  std::string atlas;
};

/// Every animation the game plays, with its frame count and the atlas that holds it.
std::vector<AnimationRequirement> animations();
/// Every single frame the game shows directly, with the atlas that holds it.
std::vector<FrameRequirement> singleFrames();

enum class WidgetKind { kPanel, kButton, kImageView, kTextAtlas };
std::string_view widgetKindName(WidgetKind kind);

struct WidgetRequirement {
  std::string_view name;
  WidgetKind kind = WidgetKind::kButton;
};
struct LayoutRequirement {
  std::string_view file;
  bool modalRoot = true;  ///< panels swallow touches; the title and the HUD do not
  std::vector<WidgetRequirement> widgets;
};
/// The tag of each panel's way out, its close, cancel or resume button: the
/// desktop's Escape presses the front-most one. Every panel (modal) layout
/// has exactly one, a Button.
inline constexpr int kBackOutButtonTag = 150;

/// The nine layouts and the widgets the code looks up in each.
const std::vector<LayoutRequirement>& layouts();

inline constexpr std::string_view kTitleLayout = "ui/fengmian/fengmian_1.ExportJson";
inline constexpr std::string_view kHudLayout = "ui/JINBIL~1/jinbilan2_1.ExportJson";

/// The panels' frame pictures ("panel_large.png" …) draw an inner border line
/// this far inside their edges (points, as the pictures' pixels): a panel's
/// buttons and labels lie inside that line, kPanelContentMarginPoints clear of it.
inline constexpr std::string_view kPanelFramePictures[] = {"panel_large.png", "panel_medium.png",
                                                           "panel_small.png"};
inline constexpr float kPanelFrameSideInsetPoints = 16;
inline constexpr float kPanelFrameTopInsetPoints = 16;
inline constexpr float kPanelFrameBottomInsetPoints = 18;  ///< the frame's shadow lies below
inline constexpr float kPanelFrameCornerRadiusPoints = 18;
inline constexpr float kPanelContentMarginPoints = 6;
/// The cards on a panel ("hero_card.png"): whatever lies on a card keeps this
/// far inside its picture's edges, clear of its rim.
inline constexpr std::string_view kPanelCardPictures[] = {"hero_card.png"};
inline constexpr float kPanelCardInsetPoints = 8;
/// A layout without a frame (the title, the HUD) keeps its widgets this far
/// inside the design area.
inline constexpr float kScreenContentMarginPoints = 4;

/// The number font of the coin drops' labels ("x120"): glyphs 32 × 33 from '0' to 'x'.
inline constexpr std::string_view kNumberFont = "ui/shuzi02.png";
inline constexpr int kNumberGlyphWidth = 32;
inline constexpr int kNumberGlyphHeight = 33;
inline constexpr char kNumberFirstChar = '0';
/// The font of the layouts' numeric labels (coin counters, prices): the same
/// glyphs from '-' on, so that a negative count shows its sign.
inline constexpr std::string_view kCounterFont = "ui/shuzi03.png";
inline constexpr char kCounterFirstChar = '-';
/// The caption font of the panels' texts: glyphs 18 × 30, printable ASCII from ' '.
inline constexpr std::string_view kCaptionFont = "ui/font_caption.png";
inline constexpr int kCaptionGlyphWidth = 18;
inline constexpr int kCaptionGlyphHeight = 30;
inline constexpr char kCaptionFirstChar = ' ';

inline constexpr std::string_view kTileMap = "map/map01.tmx";
/// The picture of the tile map's one tileset.
inline constexpr std::string_view kFieldTileset = "map/field_tiles.png";
inline constexpr std::string_view kTileLayer = "1";
inline constexpr int kFieldWidthPoints = static_cast<int>(kFieldWidth);
inline constexpr int kFieldHeightPoints = static_cast<int>(kFieldHeight);

inline constexpr std::string_view kMusic = "music/yinyue.mp3";
/// Every sound file the game plays (WAV or MP3 as the name says).
std::vector<std::string> sounds();

inline constexpr std::string_view kHeroCollision = "hero/hero_collision.json";
inline constexpr std::string_view kEnemyCollision = "npc/npc_collision.json";
/// Enemy kinds that strike back and so have "attackType" polygons.
inline constexpr int kStrikingEnemyKinds[] = {2, 12};
/// Hero kind whose entry holds the skill bullets' "bulletPoint" list, and how many it
/// holds at least.
inline constexpr int kBulletHeroKind = 2;
inline constexpr int kMinBulletPoints = 5;
/// Points of every collision polygon.
inline constexpr int kPolygonPoints = 4;

}  // namespace assetManifest
