// The game in a web page. main() reads the saved progress in from the
// browser's storage, then runs the game one frame per browser frame.
//
// The page's test and its figures ask the game through the functions below
// (Module.ccall): how the frames went, where a button is, where the hero is.

#include <emscripten.h>

#include <cstdio>
#include <memory>
#include <string>
#include <variant>

#include "app/headless/scene_query.h"
#include "app/sdl/node_finder.h"
#include "app/web/browser_storage.h"
#include "app/web/web_game.h"
#include "engine/core/director.h"
#include "engine/core/scene.h"
#include "engine/platform/settings_store.h"
#include "game/actors/hero.h"
#include "game/battle/hello_world.h"
#include "game/shell/key_hints.h"

namespace {

std::unique_ptr<web::WebGame>& game() {
  static std::unique_ptr<web::WebGame> instance;
  return instance;
}

void browserFrame() {
  auto& running = game();
  if (!running) {
    if (!web::browserStorageReady()) return;
    // A browser cannot tell whether a keyboard is attached; a mouse, or any
    // pointer that hovers, is the sign of one. A touch-only phone shows no
    // key hints.
    showKeyHints = EM_ASM_INT({
                     return matchMedia("(any-hover: hover)").matches ||
                                    matchMedia("(any-pointer: fine)").matches
                                ? 1
                                : 0;
                   }) != 0;
    running = std::make_unique<web::WebGame>("/assets");
    if (!running->start()) {
      // Said on the console already; the page tells the player too.
      EM_ASM({
        if (Module.gameDidNotStart) Module.gameDidNotStart();
      });
      emscripten_cancel_main_loop();
      return;
    }
  }
  running->frame();
}

// The centre of `node` as fractions of the canvas from its top-left corner.
std::string canvasPlace(const engine::Node& node) {
  const engine::Vec2 centre = desktop::worldCentreOf(node);
  const engine::Size design = engine::Director::getInstance()->getVisibleSize();
  char line[64];
  std::snprintf(line, sizeof line, "%.4f %.4f", centre.x / design.width,
                1.0f - centre.y / design.height);
  return line;
}

}  // namespace

extern "C" {

/// The frames so far, the scene now, the hero's place in battle, the
/// completed saves and whether the screens show key hints (`keyHints`), as JSON.
EMSCRIPTEN_KEEPALIVE const char* web_state_json() {
  static std::string text;
  text = "{\"scene\":\"" + runner::runningSceneName() +
         "\",\"saves\":" + std::to_string(web::browserStorageSaves()) +
         ",\"keyHints\":" + (showKeyHints ? "true" : "false") +
         ",\"frames\":" + (game() ? game()->stats().json() : std::string("{}"));
  if (HelloWorld* battle = runner::runningBattle(); battle && battle->hero) {
    char hero[96];
    std::snprintf(hero, sizeof hero, ",\"hero\":{\"x\":%.2f,\"y\":%.2f}",
                  battle->hero->getPosition().x, battle->hero->getPosition().y);
    text += hero;
  }
  text += "}";
  return text.c_str();
}

/// Where the visible node named `name` sits on the canvas, as fractions of
/// its width and height from the top-left corner ("0.5 0.25"); "" when the
/// running scene shows none.
EMSCRIPTEN_KEEPALIVE const char* web_node_on_canvas(const char* name) {
  static std::string text;
  text.clear();
  engine::Scene* scene = engine::Director::getInstance()->getRunningScene();
  engine::Node* node = scene ? desktop::findVisibleNodeByName(*scene, name) : nullptr;
  if (node) text = canvasPlace(*node);
  return text.c_str();
}

/// The same for the visible node tagged `tag` (the attack button is 112).
EMSCRIPTEN_KEEPALIVE const char* web_tagged_node_on_canvas(int tag) {
  static std::string text;
  text.clear();
  engine::Scene* scene = engine::Director::getInstance()->getRunningScene();
  engine::Node* node = scene ? desktop::findVisibleNodeByTag(*scene, tag) : nullptr;
  if (node) text = canvasPlace(*node);
  return text.c_str();
}

/// Every entry of the settings store, one "key=value" a line, in key order.
EMSCRIPTEN_KEEPALIVE const char* web_stored_entries() {
  static std::string text;
  text.clear();
  for (const auto& [key, value] : engine::SettingsStore::getInstance().entries()) {
    text += key + "=";
    if (const auto* number = std::get_if<std::int32_t>(&value)) {
      text += std::to_string(*number);
    } else {
      text += std::get<bool>(value) ? "true" : "false";
    }
    text += "\n";
  }
  return text.c_str();
}

}  // extern "C"

int main() {
  web::mountBrowserStorage();
  // 0: the browser's own frame rate (requestAnimationFrame). The director
  // measures each frame's real time, so the game keeps its pace on a
  // 120 Hz screen too.
  emscripten_set_main_loop(browserFrame, 0, false);
  return 0;
}
