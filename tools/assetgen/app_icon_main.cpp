// Draws the icons of the installable page from the figure descriptions.
//
//   appicon --source <assets folder> --out <folder>
//
// Writes icon-192.png and icon-512.png into the folder (made if missing).
#include <filesystem>
#include <iostream>
#include <string>
#include <vector>

#include "engine/resources/png_codec.h"
#include "tools/assetgen/app_icon.h"
#include "tools/assetgen/figures.h"
#include "tools/assetgen/output_files.h"

int main(int argc, char** argv) {
  std::string source, out;
  // Options come in pairs. An unknown one empties source, and a missing or extra word fails the
  // argc test, so all such calls end at the usage line with exit code 2; later failures return 1.
  for (int i = 1; i + 1 < argc; i += 2) {
    const std::string arg = argv[i];
    if (arg == "--source") {
      source = argv[i + 1];
    } else if (arg == "--out") {
      out = argv[i + 1];
    } else {
      source.clear();
      break;
    }
  }
  if (source.empty() || out.empty() || argc != 5) {
    std::cerr << "usage: appicon --source DIR --out DIR\n";
    return 2;
  }
  const std::string figuresFile = source + "/art/figures.json";
  std::string text;
  std::vector<assetgen::FigureSpec> figures;
  if (!assetgen::readTextFile(figuresFile, text) ||
      !assetgen::readFigures(text, figuresFile, figures)) {
    return 1;
  }
  // paintAppIcon leaves a missing hero out without complaint, so this test is what keeps icons
  // with an empty hill from being written.
  if (!assetgen::findFigure(figures, "hero1")) {
    std::cerr << "appicon: " << figuresFile << " describes no hero1\n";
    return 1;
  }
  // Each icon is painted and written in turn, so a failure at 512 leaves icon-192.png behind.
  for (const int size : {192, 512}) {
    const std::string name = "icon-" + std::to_string(size) + ".png";
    auto png = engine::encodePng(assetgen::paintAppIcon(figures, size));
    if (!png || !assetgen::writeAssetFile(out, name, *png)) {
      std::cerr << "appicon: cannot write " << out << "/" << name << "\n";
      return 1;
    }
  }
  return 0;
}
