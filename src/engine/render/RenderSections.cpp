/*
 * Teaches a content registry to turn the JSON of rendering parts into behaviours on scene objects.
 * Work happens in two phases: a reader validates its node and copies what it needs into an
 * ObjectStep, and that step later adds the behaviour to an object without touching the JSON again.
 * Bad input is therefore reported while reading, and the steps hold no checks of their own. Where
 * a world is given, the names of materials, variants and effects are looked up in it through one
 * shared helper, so its content has to be loaded before files are read.
 */
#include "engine/render/RenderSections.h"

#include "engine/content/ContentRegistry.h"
#include "engine/json/JsonReader.h"
#include "engine/render/BlobShadow.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderWorld.h"
#include "engine/render/SceneCamera.h"
#include "engine/render/SkinnedCharacterRenderer.h"
#include "engine/render/TextLabel.h"
#include "engine/render/TrailRenderer.h"
#include "engine/render/WorldBar.h"
#include "engine/scene/SceneObject.h"

#include <fmt/format.h>
#include <optional>

namespace Engine {

namespace {

/// A name that must resolve in `world`'s content when there is a world to resolve it in: `member`
/// of `node` (or `fallback` when absent), failing with the object's path and what was expected.
template <class Known>
std::string ResolvedName(const JsonNode& node, std::string_view member, std::string fallback,
                         const LoadContext& context, const RenderWorld* world, Known&& known,
                         std::string_view expected) {
    // The optional tells an absent member from a bad one: it decides both which name is used and
    // which node is blamed below.
    const std::optional<JsonNode> value = node.Find(member);
    std::string name = value ? value->String() : std::move(fallback);
    // Without a world no name is checked. An empty name passes too, so a renderer that names no
    // material is accepted.
    if (world && !name.empty() && !known(*world, name)) {
        const std::string object = context.ObjectName();
        const std::string on = object.empty() ? "" : fmt::format(" (on the object \"{}\")", object);
        // A written name is blamed on its own value. If the member was absent, the fallback itself
        // failed to resolve and the enclosing node is blamed, for example a humanoid without
        // "variant" in a world that has no "soldier".
        if (value)
            value->Fail(fmt::format("{}{}", expected, on));
        node.Fail(fmt::format("a member \"{}\" naming {}{}", member, expected, on), "none");
    }
    return name;
}

// The shape picks the behaviour: "humanoid" gives a SkinnedCharacterRenderer, and any other name
// is handed to a MeshRenderer without being looked up here. The material is resolved first because
// both branches use it.
ObjectStep ReadRenderer(const JsonNode& node, LoadContext& context, const RenderWorld* world) {
    node.ExpectOnly({"shape", "material", "size", "center", "static", "variant", "castShadow"});
    const std::string shape = node["shape"].Name();
    const std::string material = ResolvedName(
        node, "material", "", context, world,
        [](const RenderWorld& w, const std::string& name) { return bool(w.Materials().Find(name)); },
        "the name of a material of render/materials.json");
    if (shape == "humanoid") {
        const std::string variant = ResolvedName(
            node, "variant", "soldier", context, world,
            [](const RenderWorld& w, const std::string& name) {
                return w.Characters().Find(name) != nullptr;
            },
            "the name of a character variant of render/characters.json");
        const bool castShadow = node.Bool("castShadow", true);
        // Captured by value, because the step outlives this call and its locals.
        return [=](SceneObject& object, InstanceContext&) {
            auto& body = object.AddBehaviour<SkinnedCharacterRenderer>(variant);
            body.castShadow = castShadow;
            body.materialName = material;
        };
    }
    const glm::vec3 size = node.Vec3("size", glm::vec3(1));
    // The negated test also refuses NaN, whose comparisons are false. The default of 1 passes, so
    // a failure means the file gave a size and node["size"] is there to blame; {1, 0, 2} fails on
    // its y.
    if (!(size.x > 0 && size.y > 0 && size.z > 0)) {
        node["size"].Fail("a size above 0 on every axis");
    }
    const glm::vec3 center = node.Vec3("center", glm::vec3(0));
    const bool isStatic = node.Bool("static", false);
    return [=](SceneObject& object, InstanceContext&) {
        auto& renderer = object.AddBehaviour<MeshRenderer>(shape, material, isStatic);
        renderer.size = size;
        renderer.center = center;
    };
}

// A linear search through a small table. A new shape needs an entry in the table and a mention in
// the failure message.
SpriteShape ReadShape(const JsonNode& node) {
    static const std::pair<std::string_view, SpriteShape> kShapes[] = {
        {"solid", SpriteShape::Solid}, {"soft", SpriteShape::SoftCircle}, {"circle", SpriteShape::Circle},
        {"star", SpriteShape::Star},   {"spark", SpriteShape::Spark},     {"ring", SpriteShape::Ring},
        {"smoke", SpriteShape::Smoke}, {"note", SpriteShape::Note}};
    const std::string name = node.Name();
    for (const auto& [known, shape] : kShapes)
        if (known == name)
            return shape;
    // No return follows, so the function relies on Fail not coming back.
    node.Fail("one of solid, soft, circle, star, spark, ring, smoke, note");
}

/// The look shared by lines and trails: widths and colours from their first point to their last.
struct RibbonLook {
    float startWidth, endWidth;
    glm::vec4 startColor, endColor;

    // Works for any type with these four fields. Has is asked first so that an absent member takes
    // its value from `defaults`, which is not held to the 0 to 100 bounds.
    template <class T> static RibbonLook Read(const JsonNode& entry, const T& defaults) {
        auto width = [&](const char* key, float fallback) {
            return entry.Has(key) ? entry[key].Float(0, 100) : fallback;
        };
        auto color = [&](const char* key, glm::vec4 fallback) {
            return entry.Has(key) ? entry[key].Color() : fallback;
        };
        // The order must match the field declarations; swapping the two widths or the two colours
        // would still compile and reverse the ribbon.
        return {width("startWidth", defaults.startWidth), width("endWidth", defaults.endWidth),
                color("startColor", defaults.startColor), color("endColor", defaults.endColor)};
    }
    template <class T> void Apply(T& target) const {
        target.startWidth = startWidth;
        target.endWidth = endWidth;
        target.startColor = startColor;
        target.endColor = endColor;
    }
};

ObjectStep ReadLineRenderer(const JsonNode& entry, LoadContext&) {
    entry.ExpectOnly({"type", "startWidth", "endWidth", "startColor", "endColor", "shape", "dotted"});
    // A default-built strip supplies the values of absent members, so changing LineStrip's
    // initialisers changes what existing files mean. `dotted` is the exception, with its own
    // default of false.
    const LineStrip defaults;
    const RibbonLook look = RibbonLook::Read(entry, defaults);
    const SpriteShape shape = entry.Has("shape") ? ReadShape(entry["shape"]) : defaults.shape;
    const bool dotted = entry.Bool("dotted", false);
    return [=](SceneObject& object, InstanceContext&) {
        // A reference into the behaviour just added, so the writes below land in its own strip.
        LineStrip& line = object.AddBehaviour<LineRenderer>().line;
        look.Apply(line);
        line.shape = shape;
        line.dotted = dotted;
    };
}

ObjectStep ReadTrailRenderer(const JsonNode& entry, LoadContext&) {
    entry.ExpectOnly(
        {"type", "time", "minVertexDistance", "startWidth", "endWidth", "startColor", "endColor"});
    const Trail defaults;
    const RibbonLook look = RibbonLook::Read(entry, defaults);
    // The bounds apply to a value from the file only; the Trail's own default is used as it is.
    const float time = entry.Has("time") ? entry["time"].Float(0.01f, 60) : defaults.time;
    const float minVertexDistance = entry.Has("minVertexDistance") ? entry["minVertexDistance"].Float(0, 100)
                                                                   : defaults.minVertexDistance;
    return [=](SceneObject& object, InstanceContext&) {
        Trail& trail = object.AddBehaviour<TrailRenderer>().trail;
        look.Apply(trail);
        trail.time = time;
        trail.minVertexDistance = minVertexDistance;
    };
}

} // namespace

void RegisterRenderSections(ContentRegistry& registry, const RenderWorld* world) {
    // The readers keep `world` as a raw pointer, so a non-null world must stay alive for as long
    // as the registry may read files.
    registry.RegisterSection(
        "renderer",
        [world](const JsonNode& node, LoadContext& context) { return ReadRenderer(node, context, world); },
        typeid(MeshRenderer));
    registry.Behaviour<SceneCamera>("SceneCamera")
        .Field("isMain", &SceneCamera::isMain)
        .Field("orthographic", &SceneCamera::orthographic)
        .Field("fieldOfView", &SceneCamera::fieldOfView)
        .Field("orthographicSize", &SceneCamera::orthographicSize)
        .Field("nearClip", &SceneCamera::nearClip)
        .Field("farClip", &SceneCamera::farClip);
    registry.Behaviour<BlobShadow>("BlobShadow")
        .Field("radius", &BlobShadow::radius)
        .Field("fadeHeight", &BlobShadow::fadeHeight);
    registry.Behaviour<WorldBar>("WorldBar").Field("fillAmount", &WorldBar::fillAmount);
    registry.Behaviour<TextLabel>("TextLabel")
        .Field("text", &TextLabel::text)
        .Field("size", &TextLabel::size)
        .Field("onScreen", &TextLabel::onScreen);
    // The behaviours from here on have a reader of their own instead of bound fields, because they
    // have ranges, nested data or names to check.
    registry.RegisterBehaviour("TrailRenderer", ReadTrailRenderer, typeid(TrailRenderer));
    registry.RegisterBehaviour("LineRenderer", ReadLineRenderer, typeid(LineRenderer));
    registry.RegisterBehaviour(
        "ParticleSystem",
        [world](const JsonNode& entry, LoadContext& context) -> ObjectStep {
            entry.ExpectOnly({"type", "effect", "playOnAwake"});
            const std::string effect = entry["effect"].Name();
            // Called for its check alone; the name that the step uses was read above.
            ResolvedName(
                entry, "effect", "", context, world,
                [](const RenderWorld& w, const std::string& name) {
                    return w.Effects().Find(name) != nullptr;
                },
                "the name of an effect of render/effects.json");
            const bool playOnAwake = entry.Bool("playOnAwake", false);
            return [=](SceneObject& object, InstanceContext&) {
                object.AddBehaviour<ParticleSystem>(effect, playOnAwake);
            };
        },
        typeid(ParticleSystem));
}

} // namespace Engine
