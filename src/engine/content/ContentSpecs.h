#pragma once

#include "engine/scene/Behaviour.h"

#include <nlohmann/json.hpp>
#include <string>

namespace Engine {

/// A renderer described by content (the "renderer" section): shape and material by name, and the
/// whole section for the renderer's own settings. The rendering layer reads it, or registers its
/// own "renderer" reader in the ContentRegistry to build its renderer directly.
class RendererSpec : public Behaviour {
public:
    std::string shape;    ///< Procedural shape name, e.g. "box", "humanoid".
    std::string material; ///< Material name.
    nlohmann::ordered_json section;
};

/// An animator described by content (the "animator" section): its controller by name and the
/// whole section. The animation layer reads it, or registers its own "animator" reader.
class AnimatorSpec : public Behaviour {
public:
    std::string controller; ///< Animator controller name.
    nlohmann::ordered_json section;
};

} // namespace Engine
