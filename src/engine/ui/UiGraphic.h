#pragma once

#include "engine/scene/Behaviour.h"

#include <glm/mat4x4.hpp>
#include <glm/vec4.hpp>
#include <string>
#include <string_view>

namespace Engine {

class UiDrawList;
class UiElement;
class UiSpriteAtlas;

/// A look an interface graphic can be given instead of its own (the grey look of a button that
/// cannot be used). Materials live in UiWorld for the whole run.
struct UiMaterial {
    std::string name;
    bool grayscale = false; ///< Drawn in shades of grey.
    float brightness = 1;   ///< Multiplies the colour. [Limit: >= 0]
};

/// Text drawing for labels; the renderer's font stands behind it, and nothing draws headless.
class UiFont {
public:
    virtual ~UiFont() = default;
    /// Width of one line of `text` at line height `size`, in the same units.
    virtual float Measure(std::string_view text, float size) const = 0;
    /// Adds the glyphs of one line with its left end's middle at `middleLeft`, local units.
    virtual void AddLine(UiDrawList& list, std::string_view text, glm::vec2 middleLeft, float size) const = 0;
};

/// What graphics draw with.
struct UiDrawContext {
    const UiSpriteAtlas& atlas;
    const UiFont* font = nullptr; ///< nullptr: labels draw nothing.
    glm::mat4 worldToPixels{1};   ///< Interface world space to window pixels.
};

/// Something drawn in a widget's rectangle: an image or a label.
class UiGraphic : public Behaviour {
public:
    glm::vec4 color{1}; ///< Tint, rgba in [0, 1].

    /// Draws in the rectangle of `element` (the UiElement of the same object).
    virtual void Draw(UiDrawList& list, const UiDrawContext& context, const UiElement& element) const = 0;

    /// A material in place of the default look; nullptr restores the default look.
    void SetMaterial(const UiMaterial* material) { _material = material; }
    const UiMaterial* Material() const { return _material; }
    /// The colour after the material's brightness.
    glm::vec4 DrawColor() const;
    bool Grayscale() const { return _material && _material->grayscale; }
    /// Nothing of it would show: the canvas skips drawing it (its widget still takes presses).
    virtual bool Invisible() const { return color.a <= 0; }

protected:
    /// Points the list at this object's local space.
    void BeginDraw(UiDrawList& list, const UiDrawContext& context) const;

private:
    const UiMaterial* _material = nullptr;
};

} // namespace Engine
