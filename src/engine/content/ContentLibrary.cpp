/*
 * Turns JSON documents into checked object trees once, then builds live objects from those trees
 * as often as asked. Loading runs in passes: physics settings, registration of each template,
 * compilation of the templates, and finally the scenes. Templates compile on demand through
 * CompiledTree, so one may instance another whatever the file order. Building never reads JSON
 * again: a Template's callback and BuildScene both walk a stored tree with an InstanceContext and
 * then run its queued work. Registry readers must be in place before loading, and the library must
 * outlive the templates and scene callbacks, which hold its address.
 */
#include "engine/content/ContentLibrary.h"

#include "engine/core/Log.h"
#include "engine/nav/NavGeometry.h"
#include "engine/nav/NavMesh.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"

#include <algorithm>
#include <fmt/format.h>

namespace Engine {
namespace {

/// The .json files under `folder`, sorted, with the names shown in messages.
std::vector<std::pair<std::filesystem::path, std::string>> JsonFiles(const std::filesystem::path& folder,
                                                                     const std::filesystem::path& shownFrom) {
    std::vector<std::pair<std::filesystem::path, std::string>> files;
    std::error_code ec;
    // A content folder without this subfolder is valid and simply yields no files.
    if (!std::filesystem::is_directory(folder, ec))
        return files;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder, ec))
        if (entry.is_regular_file() && entry.path().extension() == ".json")
            files.emplace_back(entry.path(),
                               std::filesystem::relative(entry.path(), shownFrom).generic_string());
    // Directory iteration has no fixed order; sorting makes the load order, and so the first fault
    // reported, the same on each run.
    std::sort(files.begin(), files.end());
    return files;
}

} // namespace

// A template's source and compiled form. The callback inside `built` keeps a reference to this
// struct, so it must stay at one heap address; the map therefore holds it by unique_ptr.
struct ContentLibrary::LoadedTemplate {
    std::shared_ptr<const JsonDocument> document;
    ObjectTree tree;
    std::unique_ptr<Template> built;
    bool compiled = false;
    bool compiling = false;
};

struct ContentLibrary::LoadedScene {
    std::shared_ptr<const JsonDocument> document;
    ObjectTree tree;
    std::optional<NavBakeSettings> navigation;
};

// Defined here, like the destructor, because the maps' unique_ptrs need LoadedTemplate and
// LoadedScene as complete types.
ContentLibrary::ContentLibrary() = default;

std::unique_ptr<ContentLibrary::LoadedTemplate>
ContentLibrary::NewTemplate(const std::string& name, std::shared_ptr<const JsonDocument> document) const {
    auto loaded = std::make_unique<LoadedTemplate>();
    loaded->document = std::move(document);
    // Refers to the heap object, not to the local pointer, so it stays valid after `loaded` is
    // returned. The tree is still empty now; the callback reads it only when an instance is built.
    LoadedTemplate& ref = *loaded;
    loaded->built = std::make_unique<Template>(name, [this, &ref](SceneObject& root) {
        InstanceContext instance(*this, &root, {});
        ref.tree.Build(0, root, instance);
        instance.RunLater();
    });
    return loaded;
}
ContentLibrary::~ContentLibrary() = default;

Status ContentLibrary::LoadFolder(const std::filesystem::path& contentDir) {
    // Files are named from the content folder's parent in messages: "content/templates/X.json".
    std::error_code ec;
    // Made absolute first because a bare "content" has no parent path. Run from /game, it gives
    // /game, and files show as "content/templates/X.json".
    const std::filesystem::path shownFrom = std::filesystem::weakly_canonical(contentDir, ec).parent_path();
    return ReadJson([&] {
        const std::filesystem::path physics = contentDir / "physics.json";
        if (std::filesystem::exists(physics))
            _physics = PhysicsSettings::FromJson(JsonNode(*JsonDocument::Load(
                physics, std::filesystem::relative(physics, shownFrom).generic_string())));
        // Folders are searched recursively but names are bare stems, so a/Door.json and
        // b/Door.json clash; this map lets the error name both files.
        std::map<std::string, std::string, std::less<>> shownOf;
        for (const auto& [file, shown] : JsonFiles(contentDir / "templates", shownFrom)) {
            const std::string name = file.stem().string();
            if (auto it = shownOf.find(name); it != shownOf.end())
                throw JsonException({shown, "", "a template name used once",
                                     fmt::format("\"{}\", also {}", name, it->second)});
            shownOf[name] = shown;
            _templates[name] = NewTemplate(name, JsonDocument::Load(file, shown));
        }
        // Starts only after all names are registered, so a template can refer to one from a later
        // file. Those already compiled on demand are skipped.
        for (auto& [name, loaded] : _templates)
            Compile(*loaded);
        for (const auto& [file, shown] : JsonFiles(contentDir / "scenes", shownFrom)) {
            auto loaded = std::make_unique<LoadedScene>();
            loaded->document = JsonDocument::Load(file, shown);
            CompileScene(*loaded);
            _scenes[file.stem().string()] = std::move(loaded);
        }
    });
}

Status ContentLibrary::AddTemplate(const std::string& name, std::string_view json) {
    return ReadJson([&] {
        if (HasTemplate(name))
            throw JsonException({name + ".json", "", "a template name used once", "\"" + name + "\""});
        // Entered in the map before compiling, so that lookups by name during the read find this
        // template and IsCompiling can expose a self-reference.
        auto [it, added] =
            _templates.emplace(name, NewTemplate(name, JsonDocument::Parse(json, name + ".json")));
        try {
            Compile(*it->second);
        } catch (...) {
            // Without this, a faulty template would keep its name taken and a corrected one would
            // be refused.
            _templates.erase(it);
            throw;
        }
    });
}

Status ContentLibrary::AddScene(const std::string& name, std::string_view json) {
    return ReadJson([&] {
        auto loaded = std::make_unique<LoadedScene>();
        loaded->document = JsonDocument::Parse(json, name + ".json");
        // Compiled before it is stored: a fault leaves a scene already held under this name
        // untouched, while success replaces it.
        CompileScene(*loaded);
        _scenes[name] = std::move(loaded);
    });
}

// Const because CompiledTree calls it on demand; it changes only the entry, not the map.
void ContentLibrary::Compile(LoadedTemplate& loaded) const {
    if (loaded.compiled)
        return;
    loaded.compiling = true;
    // Drops nodes left by an attempt that failed, since the template callback builds node 0 as the
    // root.
    loaded.tree = {};
    LoadContext context(*this, loaded.document->file);
    JsonNode root(*loaded.document);
    if (!root.IsObject())
        root.Fail("an object: the template's root object");
    try {
        loaded.tree.Read(root, -1, context);
        context.CheckPaths(loaded.tree);
    } catch (...) {
        loaded.compiling = false;
        throw;
    }
    loaded.compiling = false;
    loaded.compiled = true;
}

void ContentLibrary::CompileScene(LoadedScene& loaded) {
    LoadContext context(*this, loaded.document->file);
    JsonNode root(*loaded.document);
    root.ExpectOnly({"navigation", "objects"});
    // Set before the objects are read. Unlike a template, a scene tree may have several roots,
    // each read with parent -1.
    loaded.tree.scene = true;
    if (auto navigation = root.Find("navigation"))
        loaded.navigation = NavBakeSettings::FromJson(*navigation);
    const JsonNode objects = root["objects"];
    for (std::size_t i = 0; i < objects.Size(); ++i)
        loaded.tree.Read(objects.At(i), -1, context);
    context.CheckPaths(loaded.tree);
}

const ObjectTree& ContentLibrary::CompiledTree(std::string_view name) const {
    auto it = _templates.find(name);
    if (it == _templates.end())
        throw JsonException({std::string(name), "", "a loaded template", ""});
    Compile(*it->second);
    return it->second->tree;
}

bool ContentLibrary::IsCompiling(std::string_view name) const {
    auto it = _templates.find(name);
    return it != _templates.end() && it->second->compiling;
}

bool ContentLibrary::HasTemplate(std::string_view name) const {
    return _templates.find(name) != _templates.end();
}

// Answers nullptr for a registered but uncompiled template too, where HasTemplate is already true;
// it never triggers compilation.
const Template* ContentLibrary::FindTemplate(std::string_view name) const {
    auto it = _templates.find(name);
    return it == _templates.end() || !it->second->compiled ? nullptr : it->second->built.get();
}

bool ContentLibrary::HasScene(std::string_view name) const {
    return _scenes.find(name) != _scenes.end();
}

std::vector<std::string> ContentLibrary::TemplateNames() const {
    std::vector<std::string> names;
    for (const auto& [name, loaded] : _templates)
        names.push_back(name);
    return names;
}

std::vector<std::string> ContentLibrary::SceneNames() const {
    std::vector<std::string> names;
    for (const auto& [name, loaded] : _scenes)
        names.push_back(name);
    return names;
}

void ContentLibrary::RegisterScenes(SceneManager& scenes) const {
    // The callback owns a copy of the name and looks the scene up at each load, so a scene
    // replaced through AddScene is picked up without registering again.
    for (const auto& [name, loaded] : _scenes)
        scenes.Register(name, [this, name = name](Scene& scene) { BuildScene(name, scene); });
}

void ContentLibrary::BuildScene(std::string_view name, Scene& scene) const {
    auto it = _scenes.find(name);
    if (it == _scenes.end()) {
        Log::Error("Content: there is no scene \"{}\"", name);
        return;
    }
    const LoadedScene& loaded = *it->second;
    PhysicsWorld::Of(scene);
    // Everything is built asleep, references are filled, then the roots wake in file order.
    InstanceContext instance(*this, nullptr, {});
    std::vector<std::pair<SceneObject*, bool>> roots;
    for (int index : loaded.tree.roots) {
        SceneObject& root = scene.CreateObject(loaded.tree.nodes[index].name);
        root.SetActive(false);
        instance.AddRoot(root);
        // Remembers the state the file asks for, as the root itself is held inactive until
        // everything is linked.
        roots.emplace_back(&root, loaded.tree.nodes[index].active);
        loaded.tree.Build(index, root, instance);
    }
    // Runs once all roots exist, so queued work can reach objects in any of them.
    instance.RunLater();
    for (auto& [root, active] : roots)
        root->SetActive(active);
    bool walkable = false;
    scene.ForEachObject([&](SceneObject& o) { walkable = walkable || o.GetBehaviour<NavGeometry>(); });
    // Either condition is enough: geometry without a "navigation" section bakes with default
    // settings, and a section without geometry still bakes. With neither, no bake is run.
    if (walkable || loaded.navigation)
        NavMesh::Of(scene).Bake(loaded.navigation.value_or(NavBakeSettings{}), &_navBakes);
}

bool ContentLibrary::IsAttachedType(std::type_index type) const {
    return _registry.NameOfType(type) != nullptr;
}

std::string ContentLibrary::TypeLabel(std::type_index type) const {
    const std::string* name = _registry.NameOfType(type);
    return name ? "\"" + *name + "\"" : "behaviour";
}

} // namespace Engine
