#pragma once

#include "engine/json/JsonReader.h"
#include "engine/physics/PhysicsTypes.h"

#include <functional>
#include <string>
#include <typeindex>
#include <vector>

namespace Engine {

class ContentLibrary;
class SceneObject;
class Template;
struct ObjectTree;

/// Another object of the same file, by its path of names: from the template's root ("" is the root
/// itself), or in a scene from its root objects (the first name is a root object).
struct ObjectPath {
    std::string path;
};

/// A template by name, found when an object is built.
struct TemplateRef {
    std::string name;
};

/// What a content file is being read with: the library (templates, physics layers), and the
/// checks that can only run once the whole file has been read (references by path).
class LoadContext {
public:
    LoadContext(const ContentLibrary& library, const std::string& file) : _library(library), _file(file) {}

    const ContentLibrary& Library() const { return _library; }
    const std::string& File() const { return _file; }

    /// A string naming an object of this file. When `type` is given, that object must carry a
    /// behaviour of that type. Checked once the file has been read.
    ObjectPath Path(const JsonNode& node, std::type_index type = typeid(void));
    /// A string naming a template of the library.
    TemplateRef TemplateNamed(const JsonNode& node) const;
    /// A layer number or a layer name from physics.json.
    int Layer(const JsonNode& node) const;
    /// An array of layer names or numbers.
    LayerMask Mask(const JsonNode& node) const;

    /// The object whose members are being read: index `index` of `tree`.
    void BeginObject(ObjectTree& tree, int index) { _reading = {&tree, index}; }
    /// The names from the file's root to the object being read, joined by "/" ("" outside an object).
    std::string ObjectName() const;
    /// Marks the object being read with a fact that readers of other objects may require (see
    /// RequireMarked), such as "an active wave point".
    void Mark(std::string mark);
    /// Once the file has been read, at least one of `paths` must name an object marked `mark`;
    /// otherwise the file fails at `node` with `expected`.
    void RequireMarked(const JsonNode& node, std::vector<ObjectPath> paths, std::string mark,
                       std::string expected);

    /// Checks the recorded paths, and the marks they must carry, against the file's objects; throws
    /// at the first one that fails.
    void CheckPaths(const ObjectTree& tree) const;

private:
    struct PendingPath {
        JsonNode node;
        std::string path;
        std::type_index type;
    };
    struct PendingMark {
        JsonNode node;
        std::vector<ObjectPath> paths;
        std::string mark;
        std::string expected;
    };
    struct Reading {
        ObjectTree* tree = nullptr;
        int index = -1;
    };
    const ContentLibrary& _library;
    std::string _file;
    std::vector<PendingPath> _paths;
    std::vector<PendingMark> _marks;
    Reading _reading;
};

/// One instantiation in progress: the objects built so far and the work left for when all of
/// them exist (references between objects).
class InstanceContext {
public:
    InstanceContext(const ContentLibrary& library, SceneObject* root, std::vector<SceneObject*> roots)
        : _library(library), _root(root), _roots(std::move(roots)) {}

    /// The object at `path`, or nullptr (paths are checked at load; an object may since be gone).
    SceneObject* Find(const ObjectPath& path) const;
    /// The template, or nullptr when the library no longer has it.
    const Template* Get(const TemplateRef& ref) const;
    /// Runs `step` once every object of the instance has been built.
    void Later(std::function<void()> step) { _later.push_back(std::move(step)); }
    void RunLater();

    void AddRoot(SceneObject& root) { _roots.push_back(&root); }
    /// Builds the named template's objects into `object` (a nested template instance).
    void BuildTemplate(const std::string& name, SceneObject& object);

private:
    const ContentLibrary& _library;
    SceneObject* _root;               ///< A template's root; nullptr for a scene.
    std::vector<SceneObject*> _roots; ///< A scene's root objects.
    std::vector<std::function<void()>> _later;
};

} // namespace Engine
