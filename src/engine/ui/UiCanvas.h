#pragma once

#include "engine/scene/Behaviour.h"
#include "engine/ui/UiEvents.h"

#include <functional>
#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <string_view>

namespace Engine {

class SceneObject;
class UiDrawList;
class UiElement;
struct UiDrawContext;

/// The root of one interface: the widgets below its object are laid out in a rectangle that
/// covers the window, drawn in tree order (children over parents, later siblings over earlier)
/// and hit by presses topmost first.
///
/// Scaling: the window's shorter side always measures `referenceShortSide` canvas units, so a
/// layout made for a 1080-unit-wide phone keeps its proportions in landscape and portrait windows
/// and at any phone aspect; anchors take up the rest of the longer side. Canvas units are the
/// local units of every widget. The canvas object is scaled so that the window is `worldHeight`
/// units high in interface world space, origin at the window's bottom-left: widgets' world
/// positions (SceneObject::Position) are in that space.
class UiCanvas : public Behaviour {
public:
    float referenceShortSide = 1080; ///< Canvas units along the window's shorter side. [Limit: > 0]
    float worldHeight = 10;          ///< Interface world units along the window's height. [Limit: > 0]
    int sortOrder = 0;               ///< Canvases with a higher order draw over and take presses first.

    /// The emitter that buttons raise their events through; attach it to the scene's world
    /// (UiEmitter::Attach). While it is not attached, buttons raise nothing.
    Engine::UiEmitter& Emitter() { return _emitter; }

    void OnEnable() override;
    void OnDisable() override;

    /// Lays every widget out for a window of `pixels`.
    void Layout(glm::vec2 pixels);
    /// Canvas units of the whole window after the last layout.
    glm::vec2 CanvasSize() const { return _canvasSize; }
    /// Window pixels per canvas unit.
    float ScaleFactor() const { return _scaleFactor; }
    /// Interface world space to window pixels, and back.
    glm::mat4 WorldToPixels() const;
    glm::vec2 WorldToPixel(const glm::vec3& world) const;
    glm::vec3 PixelToWorld(glm::vec2 pixel) const;

    /// The topmost widget that takes a press at `pixel`, or nullptr.
    UiElement* HitTest(glm::vec2 pixel) const;
    /// Draws every visible graphic.
    void Draw(UiDrawList& list, const UiDrawContext& context) const;
    /// Visits every visible widget (active with all its parents) in drawing order.
    void ForEachVisible(const std::function<void(UiElement&)>& visit) const;
    /// The first widget called `name` in drawing order, visible or not; nullptr when none.
    UiElement* Find(std::string_view name) const;
    /// The topmost visible widget called `name`; nullptr when none is visible.
    UiElement* FindVisible(std::string_view name) const;
    /// The window pixel at the centre of a widget's rectangle.
    glm::vec2 CentrePixel(const UiElement& element) const;

private:
    void LayoutChildren(SceneObject& object, glm::vec2 size, glm::vec2 pivot);

    Engine::UiEmitter _emitter;
    glm::vec2 _canvasSize{1920, 1080};
    glm::vec2 _pixels{1920, 1080};
    float _scaleFactor = 1;
};

} // namespace Engine
