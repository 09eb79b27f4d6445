/*
 * Turns the JSON of an object and its children into a flat list of nodes, then builds scene
 * objects from those nodes. Read checks the JSON and stores the work of its sections and
 * behaviours as steps; Build replays fields and steps on an object without going back to the JSON.
 * Nodes refer to each other by index, since the list can move as it grows.
 */
#include "engine/content/ObjectTree.h"

#include "engine/content/ContentLibrary.h"
#include "engine/content/ContentRegistry.h"
#include "engine/scene/Euler.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"

#include <fmt/format.h>

namespace Engine {
namespace {

// Read handles these keys itself; a key missing here would be looked up as a section. The error
// text in Read repeats the list, so the two change together.
constexpr std::string_view objectKeys[] = {"name",  "active",   "layer",      "position", "rotation",
                                           "scale", "template", "behaviours", "children"};

bool IsObjectKey(std::string_view key) {
    for (std::string_view k : objectKeys)
        if (k == key)
            return true;
    return false;
}

} // namespace

int ObjectTree::Read(const JsonNode& node, int parent, LoadContext& context) {
    const ContentRegistry& registry = context.Library().Registry();
    // The slot is taken before the children are read. In an empty tree, a root with children A and
    // B, where A has a child C, gives root 0, A 1, C 2, B 3.
    const int index = static_cast<int>(nodes.size());
    nodes.emplace_back();
    {
        // Must not outlive this block: reading children appends to nodes and can move them, so
        // later code uses nodes[index].
        ObjectNode& n = nodes.back();
        n.parent = parent;
        if (auto name = node.Find("name"))
            n.name = name->Name();
        if (auto t = node.Find("template")) {
            n.templateName = context.TemplateNamed(*t).name;
            if (context.Library().IsCompiling(n.templateName))
                t->Fail(fmt::format("a template that does not contain itself (\"{}\" is inside its own tree)",
                                    n.templateName));
            context.Library().CompiledTree(n.templateName); // read it first: its objects can be referred to
        }
        if (n.name.empty())
            n.name = !n.templateName.empty() ? n.templateName : "Object";
        n.active = node.Bool("active", true);
        if (auto layer = node.Find("layer"))
            n.layer = context.Layer(*layer);
        if (auto p = node.Find("position"))
            n.position = p->Vec3();
        if (auto r = node.Find("rotation"))
            n.rotation = FromEuler(r->Vec3());
        // One number scales all axes alike: 2 becomes (2, 2, 2).
        if (auto s = node.Find("scale"))
            n.scale = s->IsArray() ? s->Vec3() : glm::vec3(s->Float());
    }
    if (parent >= 0)
        nodes[parent].children.push_back(index);
    else
        roots.push_back(index);

    context.BeginObject(*this, index);
    node.ForEachMember([&](const std::string& key, const JsonNode& value) {
        if (IsObjectKey(key))
            return;
        const ContentRegistry::Entry* section = registry.Section(key);
        if (!section)
            value.Fail(
                fmt::format("an object member (name, active, layer, position, rotation, scale, template, "
                            "behaviours, children) or a section ({})",
                            registry.SectionNames()),
                "the unknown member \"" + key + "\"");
        // Each step is pushed together with its type, so entry i of types belongs to entry i of
        // steps.
        ObjectStep step = section->read(value, context);
        nodes[index].steps.push_back(std::move(step));
        nodes[index].types.push_back(section->attaches);
    });
    if (auto behaviours = node.Find("behaviours")) {
        for (std::size_t i = 0; i < behaviours->Size(); ++i) {
            const JsonNode entry = behaviours->At(i);
            const JsonNode typeNode = entry["type"];
            const std::string type = typeNode.String();
            const ContentRegistry::Entry* reader = registry.BehaviourType(type);
            if (!reader)
                typeNode.Fail(fmt::format("a registered behaviour type ({})", registry.BehaviourNames()));
            ObjectStep step = reader->read(entry, context);
            nodes[index].steps.push_back(std::move(step));
            nodes[index].types.push_back(reader->attaches);
        }
    }
    // Children come last: each nested Read calls BeginObject for its own node, so this object's
    // sections and behaviours have to be read before that.
    if (auto children = node.Find("children"))
        for (std::size_t i = 0; i < children->Size(); ++i)
            Read(children->At(i), index, context);
    return index;
}

void ObjectTree::Build(int index, SceneObject& object, InstanceContext& instance) const {
    const ObjectNode& n = nodes[index];
    if (!n.active)
        object.SetActive(false);
    // The template goes first, so that the fields and steps of this node apply on top of it. A
    // field left out of the JSON makes no call.
    if (!n.templateName.empty())
        instance.BuildTemplate(n.templateName, object);
    if (n.layer)
        object.SetLayer(*n.layer);
    if (n.position)
        object.SetLocalPosition(*n.position);
    if (n.rotation)
        object.SetLocalRotation(*n.rotation);
    if (n.scale)
        object.SetLocalScale(*n.scale);
    for (const ObjectStep& step : n.steps)
        step(object, instance);
    for (int child : n.children) {
        SceneObject& c = object.GetScene().CreateObject(nodes[child].name, &object);
        Build(child, c, instance);
    }
}

} // namespace Engine
