#pragma once

#include "engine/scene/Behaviour.h"
#include "engine/scene/Ref.h"

#include <vector>

namespace Engine {
class UiGraphic;
struct UiMaterial;
} // namespace Engine

namespace Client {

/// The normal or grey look of one button: every image and text of the button and its children.
class UIButtonStyle : public Engine::Behaviour {
public:
    const Engine::UiMaterial* grayscaleMaterial = nullptr; ///< The grey look.
    std::vector<Engine::Ref<Engine::UiGraphic>> graphics;  ///< What the look applies to.
    bool autoFind = true; ///< Binding gathers `graphics` from the button and its children.

    /// Gathers `graphics` (when autoFind is set) and takes the interface's grey material.
    void Bind();
    /// Gives every graphic `material`; nullptr restores the default look.
    void SetMaterial(const Engine::UiMaterial* material);
    void SetGrayscaleState() { SetMaterial(grayscaleMaterial); }
    void SetDefaultState() { SetMaterial(nullptr); }
    /// The default look when `enabled`, the grey one otherwise.
    void SetDefaultOrGrayState(bool enabled) { enabled ? SetDefaultState() : SetGrayscaleState(); }
};

} // namespace Client
