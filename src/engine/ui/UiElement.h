#pragma once

#include "engine/scene/Behaviour.h"
#include "engine/scene/Ref.h"

#include <functional>
#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>
#include <vector>

namespace Engine {

class UiCanvas;

/// The rectangle of one interface widget, laid out inside its parent's rectangle by anchors, and
/// the pointer notifications of the widget. The scene object's local position is kept equal to the
/// laid-out pivot point, so moving the object (SetPosition) moves the widget, and its scale and
/// rotation scale and turn what it draws. Local units are canvas units (see UiCanvas).
class UiElement : public Behaviour {
public:
    using Notification = std::function<void()>;

    glm::vec2 anchorMin{0.5f};     ///< Lower-left anchor, a fraction of the parent's rectangle. [Limit: 0..1]
    glm::vec2 anchorMax{0.5f};     ///< Upper-right anchor. [Limit: anchorMin..1]
    glm::vec2 pivot{0.5f};         ///< The point of the rectangle that sits at its position. [Limit: 0..1]
    glm::vec2 anchoredPosition{0}; ///< Canvas units from the anchors' reference point to the pivot.
    glm::vec2 sizeDelta{100};      ///< Size beyond the anchors' span, canvas units.
    bool raycastTarget = false;    ///< Presses can land on it (and are blocked by it).

    /// Lays the rectangle out in a parent of `parentSize` whose pivot is at `parentPivot`.
    void Layout(glm::vec2 parentSize, glm::vec2 parentPivot);
    /// Size after the last layout, canvas units.
    glm::vec2 Size() const { return _size; }
    /// Lower-left and upper-right corners in the object's local space (the pivot is the origin).
    glm::vec2 RectMin() const { return -pivot * _size; }
    glm::vec2 RectMax() const { return (1.0f - pivot) * _size; }
    /// Whether a point of the object's local space lies inside the rectangle.
    bool ContainsLocal(glm::vec2 local) const;

    /// The widget cuts a hole out of itself: presses inside `hole`'s rectangle pass through.
    void SetHole(UiElement* hole) { _hole = hole; }
    UiElement* Hole() const { return _hole.Get(); }
    /// Whether a press at `world` (interface world space) lands on this widget.
    bool AcceptsPress(const glm::vec3& world) const;

    /// Subscribes to presses and clicks (press and release on this widget); returns an id.
    int OnPointerDown(Notification notification);
    int OnPointerClick(Notification notification);
    /// Removes a subscription made by either of the two calls above.
    void Unsubscribe(int id);
    /// Whether anything reacts to presses here: a subscription or a behaviour that overrides Handles.
    bool HandlesPointer() const;
    /// Runs the notifications and tells the object's UiPointerHandler behaviours.
    void NotifyPointerDown();
    void NotifyPointerClick();
    /// The press that started on this widget ended (anywhere).
    void NotifyPointerUp();

private:
    struct Subscription {
        int id;
        bool click;
        Notification notification;
    };
    void Notify(bool click);

    glm::vec2 _size{100};
    glm::vec2 _writtenPosition{0};
    bool _laidOut = false;
    Ref<UiElement> _hole;
    std::vector<Subscription> _subscriptions;
    int _nextId = 1;
};

/// A behaviour that reacts to the presses of the UiElement on its object (buttons).
class UiPointerHandler : public Behaviour {
public:
    virtual void OnPointerDown() {}
    virtual void OnPointerClick() {}
    virtual void OnPointerUp() {}
};

} // namespace Engine
