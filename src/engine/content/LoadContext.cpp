/*
 * Resolves references between objects in two phases. While a file is read, LoadContext only
 * records paths and required marks, because the objects they name may come later in the file;
 * CheckPaths then tests them all against the finished ObjectTree, descending into the trees of
 * nested templates. When objects are built, InstanceContext looks up the same paths among live
 * SceneObjects, in steps queued until the objects exist. The recorded nodes point into the JSON
 * document, which must therefore live until CheckPaths has run.
 */
#include "engine/content/LoadContext.h"

#include "engine/content/ContentLibrary.h"
#include "engine/content/ObjectTree.h"
#include "engine/scene/SceneObject.h"

#include <algorithm>
#include <fmt/format.h>

namespace Engine {
namespace {

// Cuts at each slash: "a/b" gives "a" and "b". An empty path gives no parts, which Resolve treats
// as the template's root.
std::vector<std::string> Split(std::string_view path) {
    std::vector<std::string> parts;
    while (!path.empty()) {
        const std::size_t slash = path.find('/');
        parts.emplace_back(path.substr(0, slash));
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    }
    return parts;
}

// An index means something only within its own tree, and a path may cross from a file's tree into
// that of a nested template, so the two travel together.
struct Cursor {
    const ObjectTree* tree;
    int index;
};

/// The children of an object: its own, then those of the template it is an instance of.
std::vector<Cursor> ChildrenOf(const Cursor& at, const ContentLibrary& library) {
    std::vector<Cursor> children;
    const ObjectNode& node = at.tree->nodes[at.index];
    // The template's children are added first and the object's own after them. Both end up on one
    // level, so a path cannot tell them apart, and a name used in both makes a path through it
    // ambiguous.
    if (!node.templateName.empty()) {
        const ObjectTree& nested = library.CompiledTree(node.templateName);
        for (int child : nested.nodes[0].children)
            children.push_back({&nested, child});
    }
    for (int child : node.children)
        children.push_back({at.tree, child});
    return children;
}

std::vector<std::type_index> TypesOf(const Cursor& at, const ContentLibrary& library) {
    const ObjectNode& node = at.tree->nodes[at.index];
    std::vector<std::type_index> types = node.types;
    if (!node.templateName.empty()) {
        // Behaviours on the template's root count as the object's own. The recursion follows a
        // root that is itself an instance, so the chain of templates must end somewhere.
        const auto nested = TypesOf({&library.CompiledTree(node.templateName), 0}, library);
        types.insert(types.end(), nested.begin(), nested.end());
    }
    return types;
}

} // namespace

ObjectPath LoadContext::Path(const JsonNode& node, std::type_index type) {
    std::string path = node.String();
    // "." is another way to write the empty path, the template's root. In a scene it is refused
    // later by Resolve, as a scene has no single root.
    if (path == ".")
        path.clear();
    // Nothing is looked up yet: the returned path is unproven until CheckPaths has run. The node
    // is kept so that a failure can still point at the place in the file.
    _paths.push_back({node, path, type});
    return {path};
}

TemplateRef LoadContext::TemplateNamed(const JsonNode& node) const {
    const std::string name = node.Name();
    if (!_library.HasTemplate(name))
        node.Fail("the name of a template under content/templates");
    return {name};
}

int LoadContext::Layer(const JsonNode& node) const {
    if (!node.IsString())
        return node.Int(0, physicsLayerCount - 1);
    const std::string name = node.String();
    // A negative result means that no layer has this name. A number given directly is
    // range-checked above and needs no entry in physics.json.
    const int layer = _library.Physics().LayerByName(name);
    if (layer < 0)
        node.Fail("a layer number from 0 to 31 or a layer name of physics.json");
    return layer;
}

LayerMask LoadContext::Mask(const JsonNode& node) const {
    LayerMask mask = 0;
    // Bits are combined with OR, so naming a layer twice, or once by name and once by number,
    // changes nothing.
    for (std::size_t i = 0; i < node.Size(); ++i)
        mask |= LayerBit(Layer(node.At(i)));
    return mask;
}

void LoadContext::Mark(std::string mark) {
    // Without a current object, that is before BeginObject, the mark is dropped silently.
    if (_reading.tree)
        _reading.tree->nodes[std::size_t(_reading.index)].marks.push_back(std::move(mark));
}

void LoadContext::RequireMarked(const JsonNode& node, std::vector<ObjectPath> paths, std::string mark,
                                std::string expected) {
    // Only queued here, since the object that carries the mark may not have been read yet. An
    // empty `paths` will fail, as no object can then satisfy it.
    _marks.push_back({node, std::move(paths), std::move(mark), std::move(expected)});
}

std::string LoadContext::ObjectName() const {
    std::string name;
    // Climbs from the object to its root, putting each name in front: "c", then "b/c", then
    // "a/b/c". In a template the walk stops below the root, giving "b/c", and the root itself
    // gives an empty name. The results match the paths that Resolve accepts.
    for (int at = _reading.index; _reading.tree && at >= 0;) {
        const ObjectNode& node = _reading.tree->nodes[std::size_t(at)];
        if (node.parent < 0 && !_reading.tree->scene)
            break; // a template's paths start below its root
        name = name.empty() ? node.name : node.name + "/" + name;
        at = node.parent;
    }
    return name;
}

namespace {

/// The object at `path` in `tree`; fails at `node` when no single object is there.
Cursor Resolve(const ObjectTree& tree, const std::string& path, const JsonNode& node,
               const ContentLibrary& library) {
    const std::vector<std::string> parts = Split(path);
    // Node 0 is a template's root and the answer for an empty path. For a scene this is only a
    // starting value, because an empty path fails below.
    Cursor at{&tree, 0};
    std::vector<Cursor> level;
    if (tree.scene) {
        for (int root : tree.roots)
            level.push_back({&tree, root});
    } else {
        level = ChildrenOf(at, library);
    }
    if (parts.empty() && tree.scene)
        node.Fail("the path of an object of this scene (a root object's name first)");
    for (const std::string& part : parts) {
        std::optional<Cursor> found;
        for (const Cursor& c : level) {
            if (c.tree->nodes[c.index].name != part)
                continue;
            // The scan goes on after a match in order to find a second one. Siblings with equal
            // names are thus allowed as long as no path passes through them.
            if (found)
                node.Fail(fmt::format("a path that names one object (two objects are called \"{}\")", part));
            found = c;
        }
        if (!found)
            node.Fail(fmt::format("the path of an object of this {} (\"{}\" has no object \"{}\")",
                                  tree.scene ? "scene" : "template", path, part));
        at = *found;
        level = ChildrenOf(at, library);
    }
    return at;
}

bool IsMarked(const Cursor& at, const std::string& mark, const ContentLibrary& library) {
    // Checks the object's own marks, then those of the template root it is an instance of, and so
    // on down the chain, as TypesOf does for behaviours.
    const ObjectNode& node = at.tree->nodes[at.index];
    if (std::find(node.marks.begin(), node.marks.end(), mark) != node.marks.end())
        return true;
    return !node.templateName.empty() &&
           IsMarked({&library.CompiledTree(node.templateName), 0}, mark, library);
}

} // namespace

void LoadContext::CheckPaths(const ObjectTree& tree) const {
    for (const PendingPath& pending : _paths) {
        const Cursor at = Resolve(tree, pending.path, pending.node, _library);
        // Resolve has already proved that the object exists. The behaviour is checked only when a
        // type was recorded and the library counts it as an attached type.
        if (pending.type == typeid(void) || !_library.IsAttachedType(pending.type))
            continue;
        const auto types = TypesOf(at, _library);
        if (std::find(types.begin(), types.end(), pending.type) == types.end())
            pending.node.Fail(fmt::format("an object that carries a {} (\"{}\" has none)",
                                          _library.TypeLabel(pending.type), pending.path));
    }
    for (const PendingMark& pending : _marks) {
        const bool marked =
            std::any_of(pending.paths.begin(), pending.paths.end(), [&](const ObjectPath& path) {
                // One marked object is enough, and the search stops there. A path that leads
                // nowhere fails inside Resolve, with its own message instead of `expected`.
                return IsMarked(Resolve(tree, path.path, pending.node, _library), pending.mark, _library);
            });
        if (!marked)
            pending.node.Fail(pending.expected);
    }
}

SceneObject* InstanceContext::Find(const ObjectPath& path) const {
    // In a template, paths are relative to the root, and _roots is not consulted.
    if (_root)
        return path.path.empty() ? _root : _root->Find(path.path);
    // In a scene the first name selects the root object and the rest is searched below it: "a/b/c"
    // finds the root "a" and asks it for "b/c". The first root with that name decides, even if the
    // search below it finds nothing.
    const std::size_t slash = path.path.find('/');
    const std::string_view first = std::string_view(path.path).substr(0, slash);
    for (SceneObject* root : _roots)
        if (root->Name() == first)
            return slash == std::string::npos ? root
                                              : root->Find(std::string_view(path.path).substr(slash + 1));
    return nullptr;
}

const Template* InstanceContext::Get(const TemplateRef& ref) const {
    return _library.FindTemplate(ref.name);
}

void InstanceContext::RunLater() {
    // Goes by index and reads the size again on each pass, because a step may append to _later and
    // reallocate it. Moving the step out first keeps the running function from being moved
    // underneath itself.
    for (std::size_t i = 0; i < _later.size(); ++i) {
        auto step = std::move(_later[i]); // a step may queue more
        step();
    }
    _later.clear();
}

void InstanceContext::BuildTemplate(const std::string& name, SceneObject& object) {
    // A nested instance gets its own context, so that paths written in the template resolve from
    // `object` and not from the outer root.
    InstanceContext nested(_library, &object, {});
    _library.CompiledTree(name).Build(0, object, nested);
    // Must run before returning, because the queued steps refer to `nested`, which is a local. It
    // also means that the references inside the template are set before the outer context runs its
    // own steps.
    nested.RunLater();
}

} // namespace Engine
