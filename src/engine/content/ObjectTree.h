#pragma once

#include "engine/content/LoadContext.h"

#include <functional>
#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>
#include <optional>
#include <string>
#include <typeindex>
#include <vector>

namespace Engine {

class SceneObject;

/// Work done on each instance of an object, compiled once from its JSON when the file loads.
using ObjectStep = std::function<void(SceneObject& object, InstanceContext& instance)>;

/// One object of a template or scene file, read and checked.
struct ObjectNode {
    std::string name;
    int parent = -1; ///< Index in ObjectTree::nodes; -1 for a root.
    std::vector<int> children;
    bool active = true;
    std::optional<int> layer;
    std::optional<glm::vec3> position;
    std::optional<glm::quat> rotation;
    std::optional<glm::vec3> scale;
    std::string templateName; ///< Non-empty: the object is an instance of this template.
    std::vector<ObjectStep> steps;
    std::vector<std::type_index> types; ///< Behaviour types its steps attach (for reference checks).
    std::vector<std::string> marks;     ///< Facts its readers recorded (LoadContext::Mark).
};

/// The objects of one file. A template has one root (node 0); a scene has any number of roots.
struct ObjectTree {
    std::vector<ObjectNode> nodes;
    std::vector<int> roots;
    bool scene = false; ///< Paths start at the roots, not at node 0.

    /// Reads an object and its children (recursively) under `parent`; returns its index.
    int Read(const JsonNode& node, int parent, LoadContext& context);
    /// Builds node `index` into `object` (already created), then its children.
    void Build(int index, SceneObject& object, InstanceContext& instance) const;
};

} // namespace Engine
