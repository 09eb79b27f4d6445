#pragma once

namespace Engine {

class ContentRegistry;
class RenderWorld;

/// Registers the rendering parts of templates and scenes:
/// - the "renderer" section: {"shape": "box" | "sphere" | "cylinder" | "cone" | "capsule" | "plane" |
///   a mesh of the render world | "humanoid", "material": name, "size": [x, y, z], "center": [x, y, z],
///   "static": bool, "variant": character variant (humanoid, default "soldier"), "castShadow": bool};
/// - the behaviours "SceneCamera", "LineRenderer", "TrailRenderer", "ParticleSystem", "WorldBar",
///   "TextLabel" and "BlobShadow" with their public fields.
/// With `world`, the materials, character variants and effects that the files name must be in its
/// content (loaded before), and a file naming another is refused with the object's path.
void RegisterRenderSections(ContentRegistry& registry, const RenderWorld* world = nullptr);

} // namespace Engine
