#pragma once

#include "engine/content/ContentRegistry.h"
#include "engine/core/Result.h"
#include "engine/json/JsonReader.h"
#include "engine/nav/NavBakeCache.h"
#include "engine/nav/NavBakeSettings.h"
#include "engine/physics/PhysicsSettings.h"
#include "engine/scene/Template.h"

#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <typeindex>
#include <vector>

namespace Engine {

class Scene;
class SceneManager;

/// The templates and scenes of the content folder, read and checked up front: every fault is
/// reported with its file, JSON path and what was expected, before anything is built.
///
/// content/physics.json     layer names, layer matrix, gravity (PhysicsSettings)
/// content/templates/*.json one template per file, named by the file's stem; the file is its root
///                          object: {"name", "active", "layer", "position", "rotation" (Euler
///                          degrees), "scale", "template" (an instance of another template),
///                          sections ("collider", "body", "joint", "agent", "nav", "renderer",
///                          "animator", ...), "behaviours": [{"type": ..., fields}], "children": [...]}
/// content/scenes/*.json    {"navigation": NavBakeSettings (optional), "objects": [objects]}; a
///                          scene's objects are written like a template's and may be "template"
///                          instances; its paths start with a root object's name.
class ContentLibrary {
public:
    ContentLibrary();
    ~ContentLibrary();
    ContentLibrary(const ContentLibrary&) = delete;
    ContentLibrary& operator=(const ContentLibrary&) = delete;

    /// Where behaviour and section readers are registered; fill it before loading.
    ContentRegistry& Registry() { return _registry; }
    const ContentRegistry& Registry() const { return _registry; }
    const PhysicsSettings& Physics() const { return _physics; }
    void SetPhysics(const PhysicsSettings& physics) { _physics = physics; }

    /// Reads physics.json, then every template and every scene under `contentDir`; stops at the
    /// first fault and names it.
    Status LoadFolder(const std::filesystem::path& contentDir);
    /// Adds one template or scene from text (file names are for messages only).
    Status AddTemplate(const std::string& name, std::string_view json);
    Status AddScene(const std::string& name, std::string_view json);

    bool HasTemplate(std::string_view name) const;
    /// The template, or nullptr.
    const Template* FindTemplate(std::string_view name) const;
    bool HasScene(std::string_view name) const;
    std::vector<std::string> TemplateNames() const;
    std::vector<std::string> SceneNames() const;

    /// Makes every scene loadable by name: a load builds its objects, wakes them and bakes its
    /// navigation mesh when it has walkable geometry (or opens the one it baked from the same
    /// geometry before). The library must outlive the manager's use.
    void RegisterScenes(SceneManager& scenes) const;
    /// What a registered scene does when it loads.
    void BuildScene(std::string_view name, Scene& scene) const;

    /// The checked objects of a template (compiled on first use); throws JsonException.
    const ObjectTree& CompiledTree(std::string_view name) const;
    /// True while the template is being read (a template met again then contains itself).
    bool IsCompiling(std::string_view name) const;
    /// True when some registered reader attaches behaviours of this type.
    bool IsAttachedType(std::type_index type) const;
    std::string TypeLabel(std::type_index type) const;

private:
    struct LoadedTemplate;
    struct LoadedScene;
    std::unique_ptr<LoadedTemplate> NewTemplate(const std::string& name,
                                                std::shared_ptr<const JsonDocument> document) const;
    void Compile(LoadedTemplate& loaded) const;
    void CompileScene(LoadedScene& loaded);

    ContentRegistry _registry;
    PhysicsSettings _physics;
    std::map<std::string, std::unique_ptr<LoadedTemplate>, std::less<>> _templates;
    std::map<std::string, std::unique_ptr<LoadedScene>, std::less<>> _scenes;
    mutable NavBakeCache _navBakes; ///< A level played again opens the mesh it baked the first time.
};

} // namespace Engine
