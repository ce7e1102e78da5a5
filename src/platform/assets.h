#pragma once
// References to assets by name: pictures, sounds, animation controllers, templates.
#include <string>

namespace engine {

// An asset reference is just its name under assets/; empty means none.
template <class Tag>
struct AssetRef {
  std::string name;
  explicit operator bool() const { return !name.empty(); }
  bool operator==(const AssetRef&) const = default;
};

struct SpriteTag {};
struct AudioClipTag {};
struct PrefabTag {};
using Sprite = AssetRef<SpriteTag>;
using AudioClip = AssetRef<AudioClipTag>;
// A template object stored as assets/prefabs/NAME.json.
using Prefab = AssetRef<PrefabTag>;

// What kind of file an asset name stands for, for checks and messages.
template <class Tag>
struct AssetKind {
  static constexpr const char* name = "asset";
};
template <>
struct AssetKind<SpriteTag> {
  static constexpr const char* name = "sprite";
};
template <>
struct AssetKind<AudioClipTag> {
  static constexpr const char* name = "clip";
};
template <>
struct AssetKind<PrefabTag> {
  static constexpr const char* name = "template";
};

}  // namespace engine
