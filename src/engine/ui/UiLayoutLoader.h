#pragma once

#include "engine/core/Result.h"

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace Engine {

class Scene;
class SceneObject;
class UiCanvas;
class UiWorld;

/// An interface layout read and checked from its file (JSON under content/ui/): every member,
/// anchor, sprite, material and hole is known, so building it cannot fail.
class UiLayout {
public:
    /// One widget: its name, what it attaches to its scene object, and its children.
    struct Widget {
        std::string name;
        std::string path; ///< Where it is written in the layout file (a JSON path).
        std::function<void(SceneObject&)> build;
        bool active = true;
        bool image = false;  ///< It carries an image.
        bool filled = false; ///< Its image fills (horizontal, vertical or radial).
        bool label = false;  ///< It carries a label.
        std::vector<Widget> children;
    };
    /// An overlay's hole: the widget named `hole` is cut out of the overlay `overlay`.
    struct Hole {
        std::string overlay;
        std::string hole;
    };

    std::string file;       ///< As named in messages.
    std::string canvasName; ///< The root object's name.
    float referenceShortSide = 1080;
    float worldHeight = 10;
    int sortOrder = 0;
    std::vector<Widget> widgets;
    std::vector<Hole> holes;

    /// True when some widget of the layout is called `name`.
    bool HasWidget(const std::string& name) const;
    /// The first widget called `name`, depth first, as the built canvas finds it; nullptr when none.
    const Widget* Find(std::string_view name) const;
    /// The first widget called `name` below `parent`, depth first; nullptr when none.
    static const Widget* FindBelow(const Widget& parent, std::string_view name);
};

/// Reads layouts and builds them: a root object carrying the UiCanvas, and a scene object per
/// widget with its UiElement and its image, label, button, overlay or row/column parts.
class UiLayoutLoader {
public:
    /// Reads and checks a layout; sprites and materials are looked up in `world`.
    static Result<UiLayout> Read(const std::filesystem::path& file, const UiWorld& world);
    /// Builds a checked layout in `scene`.
    static UiCanvas& Build(const UiLayout& layout, Scene& scene);
};

} // namespace Engine
