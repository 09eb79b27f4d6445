#pragma once

namespace Engine {

class ContentRegistry;

/// Registers the rendering parts of templates and scenes:
/// - the "renderer" section: {"shape": "box" | "sphere" | "cylinder" | "cone" | "capsule" | "plane" |
///   a mesh of the render world | "humanoid", "material": name, "size": [x, y, z], "center": [x, y, z],
///   "static": bool, "variant": character variant (humanoid, default "soldier"), "castShadow": bool};
/// - the behaviours "SceneCamera", "LineRenderer", "TrailRenderer", "ParticleSystem", "WorldBar",
///   "TextLabel" and "BlobShadow" with their public fields.
void RegisterRenderSections(ContentRegistry& registry);

} // namespace Engine
