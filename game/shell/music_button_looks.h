#pragma once

namespace engine {
class Ref;
namespace ui {
class Button;
}
}  // namespace engine

/// The music on/off buttons of the title and of the HUD behave alike: these
/// are their two looks and their toggle.

/// Normal "yinyue1.png", pressed "yiniyue2.png", no disabled image.
void showMusicOnLook(engine::ui::Button& button);
/// Normal "yinyue3.png", pressed "yinyue4.png", no disabled image.
void showMusicOffLook(engine::ui::Button& button);

/// One press of a music button (`sender`, expected to be the button):
/// on → off: isBgMusic = 0, the click (it plays although the flag is now 0),
/// stop the music (its data stays loaded), the off look;
/// off → on: isBgMusic = 1, the music from the start, looping (no click),
/// the on look. A sender that is not a button only loses the look change.
void toggleMusic(engine::Ref* sender);
