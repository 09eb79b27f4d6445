#include "engine/render/RenderSections.h"

#include "engine/content/ContentRegistry.h"
#include "engine/json/JsonReader.h"
#include "engine/render/BlobShadow.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/SceneCamera.h"
#include "engine/render/SkinnedCharacterRenderer.h"
#include "engine/render/TextLabel.h"
#include "engine/render/TrailRenderer.h"
#include "engine/render/WorldBar.h"
#include "engine/scene/SceneObject.h"

namespace Engine {

namespace {

ObjectStep ReadRenderer(const JsonNode& node, LoadContext&) {
    node.ExpectOnly({"shape", "material", "size", "center", "static", "variant", "castShadow"});
    const std::string shape = node["shape"].Name();
    const std::string material = node.String("material", "");
    if (shape == "humanoid") {
        const std::string variant = node.String("variant", "soldier");
        const bool castShadow = node.Bool("castShadow", true);
        return [=](SceneObject& object, InstanceContext&) {
            auto& body = object.AddBehaviour<SkinnedCharacterRenderer>(variant);
            body.castShadow = castShadow;
            body.materialName = material;
        };
    }
    const glm::vec3 size = node.Vec3("size", glm::vec3(1));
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

} // namespace

void RegisterRenderSections(ContentRegistry& registry) {
    registry.RegisterSection("renderer", ReadRenderer, typeid(MeshRenderer));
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
    registry.Behaviour<TrailRenderer>("TrailRenderer");
    registry.Behaviour<LineRenderer>("LineRenderer");
    registry.RegisterBehaviour(
        "ParticleSystem",
        [](const JsonNode& entry, LoadContext&) -> ObjectStep {
            entry.ExpectOnly({"type", "effect", "playOnAwake"});
            const std::string effect = entry["effect"].Name();
            const bool playOnAwake = entry.Bool("playOnAwake", false);
            return [=](SceneObject& object, InstanceContext&) {
                object.AddBehaviour<ParticleSystem>(effect, playOnAwake);
            };
        },
        typeid(ParticleSystem));
}

} // namespace Engine
