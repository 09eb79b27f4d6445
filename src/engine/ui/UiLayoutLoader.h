#pragma once

#include <filesystem>
#include <string>

namespace Engine {

class Scene;
class UiCanvas;
class UiWorld;

/// Builds an interface from a layout file (JSON under content/ui/): a root object carrying the
/// UiCanvas, and a scene object per widget with its UiElement and its image, label, button,
/// overlay or row/column parts. Materials are looked up in `world`.
class UiLayoutLoader {
public:
    /// Builds the layout in `scene`; nullptr with a message naming the file and the JSON path of
    /// the fault (nothing is left in the scene then).
    static UiCanvas* Load(const std::filesystem::path& file, Scene& scene, const UiWorld& world,
                          std::string& error);
};

} // namespace Engine
