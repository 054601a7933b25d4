#pragma once

namespace engine {
class Node;
}
namespace engine::ui {
class TextAtlas;
}

/// Keeps a counter or a value whole and readable however long its text
/// grows: a text that would run past its room is drawn smaller, never cut
/// (TextAtlas::setMaxWidth). The room is measured once, from the layout as
/// built, in the label's parent's coordinates; the label grows to the right
/// of its left edge (anchor x 0). Nothing when the label and its neighbour
/// have different parents or there is no room.

/// Up to kLabelGapPoints short of the left edge of `next` (a button beside it).
void fitLabelBefore(engine::ui::TextAtlas& label, const engine::Node* next);
/// Up to kLabelGapPoints short of the right edge `right` (a card's inner edge).
void fitLabelBefore(engine::ui::TextAtlas& label, float right);

inline constexpr float kLabelGapPoints = 4;
