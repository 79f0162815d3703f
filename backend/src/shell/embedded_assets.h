#pragma once
// The built interface, compiled into the executable at build time.

#include <span>
#include <string_view>

namespace mathloom {

struct EmbeddedAsset {
  std::string_view path;   // relative to the interface root: "index.html", "assets/index.js"
  std::string_view bytes;
};

std::span<const EmbeddedAsset> embeddedAssets();

}  // namespace mathloom
