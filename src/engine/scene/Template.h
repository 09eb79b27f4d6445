#pragma once

#include <functional>
#include <string>

namespace Engine {

class SceneObject;

/// A template (prefab): a named recipe that builds a tree of scene objects under a root.
/// Instantiate it through SceneManager::Instantiate; the content loader makes templates from files.
class Template {
public:
    using Build = std::function<void(SceneObject& root)>;

    Template(std::string name, Build build) : _name(std::move(name)), _build(std::move(build)) {}

    const std::string& Name() const { return _name; }
    void BuildInto(SceneObject& root) const { _build(root); }

private:
    std::string _name;
    Build _build;
};

} // namespace Engine
