/*
 * Turns an actor's angle, facing, kind and combo step into the animation names and frame counts
 * its sprite plays. An angle becomes a facing, the facing a variant digit, and the digit ends the
 * name, so a left facing shares its name with the opposite right one and differs only by the
 * mirror flag. Nothing here keeps state.
 */
#include "game/actors/actor_animation_names.h"

#include <algorithm>

DIR dirForAngle(float a) {
  if (a >= 67.5f && a < 112.5f) return UP;
  if (a >= 22.5f && a < 67.5f) return UP_RIGHT;
  if (a >= -22.5f && a < 22.5f) return RIGHT;
  if (a >= -67.5f && a < -22.5f) return DOWN_RIGHT;
  if (a >= -112.5f && a < -67.5f) return DOWN;
  if (a >= -157.5f && a < -112.5f) return DOWN_LEFT;
  // The ends of the circle meet here, hence the "or": 170 and -170 are both LEFT, while exactly
  // -157.5 was already taken by DOWN_LEFT.
  if (a >= 157.5f || a < -157.5f) return LEFT;
  if (a >= 112.5f && a < 157.5f) return UP_LEFT;
  // Only NaN gets here; keep the facing deterministic.
  return LEFT;
}

int variantForDir(DIR dir) {
  switch (dir) {
    case UP:
      return 1;
    case UP_RIGHT:
    case UP_LEFT:
      return 2;
    case RIGHT:
    case LEFT:
      return 3;
    case DOWN_RIGHT:
    case DOWN_LEFT:
      return 4;
    case DOWN:
      return 5;
  }
  return 1;
}

bool isMirroredDir(DIR dir) {
  return dir == DOWN_LEFT || dir == LEFT || dir == UP_LEFT;
}

std::string animationName(std::string_view spriteName, std::string_view action, DIR dir) {
  std::string name;
  name.reserve(spriteName.size() + action.size() + 2);
  name.append(spriteName).append("_").append(action);
  name.push_back(static_cast<char>('0' + variantForDir(dir)));
  return name;
}

std::string attackActionWord(int attackIndex) {
  // Clamping keeps the letter within a to e: step 0 gives "gonga", step 9 "gonge".
  const int step = std::clamp(attackIndex, 1, 5);
  std::string word = "gong";
  word.push_back(static_cast<char>('a' + (step - 1)));
  return word;
}

int walkFrameCount(std::string_view typeName, int kind) {
  if (typeName == "hero") return 10;
  if (typeName != "npc") return 0;
  switch (kind) {
    case 3:
      return 4;
    case 4:
      return 6;
    case 16:
      return 10;
    default:
      return 8;
  }
}

int attackFrameCount(std::string_view typeName, int kind, int attackIndex) {
  if (typeName == "hero") {
    switch (kind) {
      case 1:
        return 6;
      case 2:
        // Unclamped steps still agree with attackActionWord: 0 counts as step 1, 9 as step 5.
        return attackIndex <= 2 ? 5 : (attackIndex <= 4 ? 6 : 7);
      case 3:
        return 15;
      default:
        return 0;
    }
  }
  if (typeName == "npc") {
    if (kind == 2) return 14;
    if (kind == 12) return 16;
  }
  // GBaseSprite::playAttack takes 0 as "no attack" and starts no animation.
  return 0;
}

int dieFrameCount(int kind) {
  switch (kind) {
    case 8:
    case 10:
    case 12:
    case 14:
      return 6;
    case 9:
    case 16:
      return 7;
    case 15:
      return 10;
    default:
      return 8;
  }
}
