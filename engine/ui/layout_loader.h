#pragma once

#include <string>
#include <string_view>

#include "engine/base/ref.h"
#include "engine/resources/layout_reader.h"
#include "engine/ui/widget.h"

namespace engine::ui {

/// Builds the widget tree of the layout file `file` (".ExportJson", an asset
/// name; schema in docs/ui-layout.md): the layout's sprite sheets go into the
/// sprite-frame cache first, then every widget becomes a node (Panel →
/// Layout, Button, ImageView, TextAtlas) with its name, position, size,
/// anchor, scale, visibility, z-order, tag, touch setting and pictures.
/// Null, with one line on stderr, when the file is missing or does not read;
/// a sheet or picture that cannot be loaded is said on stderr and shows
/// nothing, the rest of the layout is built.
///
/// Each file is read and parsed once for the asset tree in use (the file
/// utilities' search paths), with its sheets: a layout loaded again reads
/// nothing from the disk.
RefPtr<Widget> loadLayout(const std::string& file);
/// Reads and parses `file` as loadLayout does, to be kept for a later
/// loadLayout (a loading screen's work); false when it does not read.
bool preloadLayout(const std::string& file);
/// The same from data already read.
RefPtr<Widget> buildLayout(const LayoutData& data);

/// The first widget named `name` in `root`'s subtree, root included, depth
/// first in child order (what the editor calls seekWidgetByName); null when
/// there is none, for an empty name or a null root. Non-owning.
Widget* findWidget(Node* root, std::string_view name);
inline Widget* findWidget(const RefPtr<Widget>& root, std::string_view name) {
  return findWidget(root.get(), name);
}
/// findWidget, cast to T: null when the widget is missing or of another kind.
template <class T>
T* findWidgetAs(Node* root, std::string_view name) {
  return dynamic_cast<T*>(findWidget(root, name));
}
template <class T>
T* findWidgetAs(const RefPtr<Widget>& root, std::string_view name) {
  return findWidgetAs<T>(root.get(), name);
}
/// The name the editor's runtime gives the lookup.
inline Widget* seekWidgetByName(Node* root, std::string_view name) {
  return findWidget(root, name);
}

}  // namespace engine::ui
