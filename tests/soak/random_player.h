#pragma once

#include <cstdint>
#include <random>
#include <string>

#include "app/headless/headless_runner.h"

class HelloWorld;

namespace soak {

/// Plays the game through the headless runner with seeded random input,
/// one frame at a time, so that any failure replays from its seed.
///
/// The player starts a battle from the title, walks the joystick in random
/// directions for random times (let go by a lift or, now and then, a
/// cancel), presses the attack button and, with mana full, the skill.
/// As a monkey it also presses any button on the screen (so it goes through
/// every panel and map change), touches anywhere with other fingers,
/// releases the Back key, credits coins from a host thread, and sends the
/// app to the background and back, at random moments.
class RandomPlayer {
 public:
  struct Settings {
    std::uint32_t seed = 1;
    bool monkey = false;
    /// The runner's automatic player chooses the battle's input (the run
    /// has RunnerOptions::autoplay); this one only runs the frames.
    bool automaticPlayer = false;
  };

  RandomPlayer(runner::HeadlessRunner& runner, Settings settings);

  /// Chooses this frame's input, then runs one frame.
  void step();

  /// Coins credited through the host so far that the battle running now has
  /// had applied (the monkey's coin rule needs them).
  std::int64_t creditsIntoThisBattle() const { return creditsIntoBattle_; }
  /// The battle scene the last frame ran, or null.
  const HelloWorld* battle() const { return battle_; }
  /// Counts the battle scenes met so far: a new one may come at the address
  /// of the one before.
  int battleNumber() const { return battleNumber_; }
  /// What the player did in the last frames, for a failure's message.
  const std::string& recent() const { return recent_; }

 private:
  void play(HelloWorld& battle);
  void monkeyAround();
  void pressSomeButton();
  void line(const std::string& text);
  bool chance(double perSecond);

  runner::HeadlessRunner& runner_;
  Settings settings_;
  std::mt19937 random_;
  // The joystick's finger: down for `stickFrames_` more frames.
  int stickFrames_ = 0;
  // Fingers on a button or elsewhere, lifted after their frames run out.
  int attackFrames_ = 0;
  int skillFrames_ = 0;
  int strayFrames_ = 0;
  std::string attackAt_;  // where the button fingers went down
  std::string skillAt_;
  int pressFrames_ = 0;  // a finger on a button the monkey chose
  std::string pressAt_;
  int backgroundFrames_ = 0;
  std::int64_t pendingCredit_ = 0;
  std::int64_t creditsIntoBattle_ = 0;
  const HelloWorld* battle_ = nullptr;
  int battleNumber_ = 0;
  std::string recent_;
};

}  // namespace soak
