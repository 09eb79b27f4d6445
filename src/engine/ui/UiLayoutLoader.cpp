#include "engine/ui/UiLayoutLoader.h"

#include "engine/render/ContentJson.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/UiButton.h"
#include "engine/ui/UiCanvas.h"
#include "engine/ui/UiElement.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiLabel.h"
#include "engine/ui/UiLayoutGroup.h"
#include "engine/ui/UiOverlay.h"
#include "engine/ui/UiWorld.h"

#include <glm/gtc/quaternion.hpp>
#include <map>
#include <vector>

namespace Engine {
namespace {

using nlohmann::json;
using namespace ContentJson;

struct AnchorPreset {
    const char* name;
    glm::vec2 min, max;
};

constexpr AnchorPreset kAnchors[] = {
    {"center", {0.5f, 0.5f}, {0.5f, 0.5f}},
    {"top", {0.5f, 1}, {0.5f, 1}},
    {"bottom", {0.5f, 0}, {0.5f, 0}},
    {"left", {0, 0.5f}, {0, 0.5f}},
    {"right", {1, 0.5f}, {1, 0.5f}},
    {"topLeft", {0, 1}, {0, 1}},
    {"topRight", {1, 1}, {1, 1}},
    {"bottomLeft", {0, 0}, {0, 0}},
    {"bottomRight", {1, 0}, {1, 0}},
    {"stretch", {0, 0}, {1, 1}},
    {"stretchTop", {0, 1}, {1, 1}},
    {"stretchBottom", {0, 0}, {1, 0}},
    {"stretchMiddle", {0, 0.5f}, {1, 0.5f}},
    {"stretchLeft", {0, 0}, {0, 1}},
    {"stretchRight", {1, 0}, {1, 1}},
    {"stretchCenter", {0.5f, 0}, {0.5f, 1}},
};

UiLabel::Align ReadAlign(const json& j, const std::string& path, const char* start, const char* end) {
    const std::string value = String(j, path);
    if (value == start)
        return UiLabel::Align::Start;
    if (value == end)
        return UiLabel::Align::End;
    if (value == "center" || value == "middle")
        return UiLabel::Align::Center;
    throw Error(path, std::string("must be \"") + start + "\", \"center\" or \"" + end + "\", not \"" +
                          value + "\"");
}

/// Builds one layout file's widgets; throws ContentJson::Error.
class Builder {
public:
    Builder(Scene& scene, const UiWorld& world, const json& templates)
        : _scene(scene), _world(world), _templates(templates) {}

    void Widget(const json& source, const std::string& path, SceneObject& parent) {
        const json j = Resolve(source, path);
        const std::string name = String(*Member(j, path, "name", true), path + "/name");
        SceneObject& object = _scene.CreateObject(name, &parent);
        UiElement& element = object.AddBehaviour<UiElement>();
        Rect(j, path, element, object);
        bool clickable = false;
        if (const json* image = Member(j, path, "image", false))
            Image(*image, path + "/image", object);
        if (const json* overlay = Member(j, path, "overlay", false)) {
            Overlay(*overlay, path + "/overlay", object, element);
            clickable = true;
        }
        if (const json* label = Member(j, path, "label", false))
            Label(*label, path + "/label", object);
        if (const json* button = Member(j, path, "button", false)) {
            Button(*button, path + "/button", object);
            clickable = true;
        }
        if (const json* layout = Member(j, path, "layout", false))
            Layout(*layout, path + "/layout", object);
        element.raycastTarget = Optional(j, path, "raycast", clickable, Boolean);
        if (const json* children = Member(j, path, "children", false)) {
            if (!children->is_array())
                throw Error(path + "/children", "must be a list of widgets");
            for (std::size_t i = 0; i < children->size(); ++i)
                Widget((*children)[i], path + "/children/" + std::to_string(i), object);
        }
        object.SetActive(Optional(j, path, "active", true, Boolean));
    }

    /// Holes name widgets that may come later in the file: set them once every widget exists.
    void ResolveHoles(SceneObject& root) {
        for (auto& [element, hole] : _holes) {
            SceneObject* found = nullptr;
            ForEach(root, [&](SceneObject& o) {
                if (!found && o.Name() == hole.first && o.GetBehaviour<UiElement>())
                    found = &o;
            });
            if (!found)
                throw Error(hole.second, "names no widget: \"" + hole.first + "\"");
            element->SetHole(found->GetBehaviour<UiElement>());
        }
    }

private:
    template <class F> static void ForEach(SceneObject& object, F&& visit) {
        for (SceneObject* child : object.Children()) {
            visit(*child);
            ForEach(*child, visit);
        }
    }

    /// The widget with its template's members under its own.
    json Resolve(const json& j, const std::string& path) const {
        const json* use = Member(j, path, "template", false);
        if (!use)
            return j;
        const std::string name = String(*use, path + "/template");
        const auto it = _templates.find(name);
        if (it == _templates.end())
            throw Error(path + "/template", "names no template: \"" + name + "\"");
        json merged = *it;
        for (auto member = j.begin(); member != j.end(); ++member)
            if (member.key() != "template")
                merged[member.key()] = member.value();
        return merged;
    }

    static void Rect(const json& j, const std::string& path, UiElement& element, SceneObject& object) {
        glm::vec2 pivot(0.5f);
        bool stretchX = false, stretchY = false;
        if (const json* anchor = Member(j, path, "anchor", false)) {
            const std::string name = String(*anchor, path + "/anchor");
            const AnchorPreset* preset = nullptr;
            for (const AnchorPreset& p : kAnchors)
                if (name == p.name)
                    preset = &p;
            if (!preset)
                throw Error(path + "/anchor", "is not an anchor name: \"" + name + "\"");
            element.anchorMin = preset->min;
            element.anchorMax = preset->max;
            stretchX = preset->min.x != preset->max.x;
            stretchY = preset->min.y != preset->max.y;
            pivot = {stretchX ? 0.5f : preset->min.x, stretchY ? 0.5f : preset->min.y};
        }
        element.anchorMin = Optional(j, path, "anchorMin", element.anchorMin, Vec2);
        element.anchorMax = Optional(j, path, "anchorMax", element.anchorMax, Vec2);
        element.pivot = Optional(j, path, "pivot", pivot, Vec2);
        element.anchoredPosition = Optional(j, path, "pos", glm::vec2(0), Vec2);
        element.sizeDelta =
            Optional(j, path, "size", glm::vec2(stretchX ? 0 : 100, stretchY ? 0 : 100), Vec2);
        if (const json* scale = Member(j, path, "scale", false))
            object.SetLocalScale(scale->is_number() ? glm::vec3(Number(*scale, path + "/scale"))
                                                    : glm::vec3(Vec2(*scale, path + "/scale"), 1));
        if (const json* rotation = Member(j, path, "rotation", false))
            object.SetLocalRotation(
                glm::angleAxis(glm::radians(Number(*rotation, path + "/rotation")), glm::vec3(0, 0, 1)));
    }

    void Graphic(const json& j, const std::string& path, UiGraphic& graphic) const {
        graphic.color = Optional(j, path, "color", glm::vec4(1), Color);
        if (const json* material = Member(j, path, "material", false)) {
            const std::string name = String(*material, path + "/material");
            const UiMaterial* found = _world.FindMaterial(name);
            if (!found)
                throw Error(path + "/material", "names no interface material: \"" + name + "\"");
            graphic.SetMaterial(found);
        }
    }

    void Image(const json& j, const std::string& path, SceneObject& object) const {
        UiImage& image = object.AddBehaviour<UiImage>();
        Graphic(j, path, image);
        image.sprite = Optional(j, path, "sprite", std::string(), String);
        if (!image.sprite.empty() && !_world.Sprites().Find(image.sprite))
            throw Error(path + "/sprite", "names no sprite: \"" + image.sprite + "\"");
        if (const json* fill = Member(j, path, "fill", false)) {
            const std::string kind = String(*fill, path + "/fill");
            if (kind == "horizontal")
                image.fill = UiImage::Fill::Horizontal;
            else if (kind == "vertical")
                image.fill = UiImage::Fill::Vertical;
            else if (kind == "radial")
                image.fill = UiImage::Fill::Radial;
            else
                throw Error(path + "/fill",
                            "must be \"horizontal\", \"vertical\" or \"radial\", not \"" + kind + "\"");
        }
        image.fillOrigin = Optional(j, path, "fillOrigin", 0, Integer);
        if (image.fillOrigin != 0 && image.fillOrigin != 1)
            throw Error(path + "/fillOrigin", "must be 0 or 1");
        const float amount = Optional(j, path, "fillAmount", 1.0f, Number);
        if (amount < 0 || amount > 1)
            throw Error(path + "/fillAmount", "must be between 0 and 1");
        image.SetFillAmount(amount);
        image.preserveAspect = Optional(j, path, "preserveAspect", false, Boolean);
        image.sliceScale = Optional(j, path, "sliceScale", 1.0f, Number);
        if (image.sliceScale <= 0)
            throw Error(path + "/sliceScale", "must be above 0");
    }

    void Label(const json& j, const std::string& path, SceneObject& object) const {
        UiLabel& label = object.AddBehaviour<UiLabel>();
        Graphic(j, path, label);
        label.text = Optional(j, path, "text", std::string(), String);
        label.fontSize = Optional(j, path, "size", label.fontSize, Number);
        if (label.fontSize <= 0)
            throw Error(path + "/size", "must be above 0");
        if (const json* align = Member(j, path, "align", false))
            label.horizontal = ReadAlign(*align, path + "/align", "left", "right");
        if (const json* align = Member(j, path, "valign", false))
            label.vertical = ReadAlign(*align, path + "/valign", "bottom", "top");
        label.outline = Optional(j, path, "outline", glm::vec4(0), Color);
        label.shrinkToFit = Optional(j, path, "shrink", true, Boolean);
    }

    static void Button(const json& j, const std::string& path, SceneObject& object) {
        UiButton& button = object.AddBehaviour<UiButton>();
        if (j.is_boolean())
            return;
        button.pressedScale = Optional(j, path, "pressedScale", button.pressedScale, Number);
        button.interactable = Optional(j, path, "interactable", true, Boolean);
    }

    void Overlay(const json& j, const std::string& path, SceneObject& object, UiElement& element) {
        UiOverlay& overlay = object.AddBehaviour<UiOverlay>();
        Graphic(j, path, overlay);
        overlay.holeSprite = Optional(j, path, "holeSprite", std::string(), String);
        if (!overlay.holeSprite.empty() && !_world.Sprites().Find(overlay.holeSprite))
            throw Error(path + "/holeSprite", "names no sprite: \"" + overlay.holeSprite + "\"");
        if (const json* hole = Member(j, path, "hole", false))
            _holes.push_back({&element, {String(*hole, path + "/hole"), path + "/hole"}});
    }

    static void Layout(const json& j, const std::string& path, SceneObject& object) {
        UiLayoutGroup& group = object.AddBehaviour<UiLayoutGroup>();
        const std::string direction = String(*Member(j, path, "direction", true), path + "/direction");
        if (direction != "row" && direction != "column")
            throw Error(path + "/direction", "must be \"row\" or \"column\", not \"" + direction + "\"");
        group.vertical = direction == "column";
        group.spacing = Optional(j, path, "spacing", 0.0f, Number);
    }

    Scene& _scene;
    const UiWorld& _world;
    const json& _templates;
    std::vector<std::pair<UiElement*, std::pair<std::string, std::string>>> _holes;
};

} // namespace

UiCanvas* UiLayoutLoader::Load(const std::filesystem::path& file, Scene& scene, const UiWorld& world,
                               std::string& error) {
    json root;
    if (!ContentJson::Load(file, root, error))
        return nullptr;
    SceneObject* canvasObject = nullptr;
    try {
        const json& canvasJson = *Member(root, "", "canvas", true);
        const std::string name = String(*Member(canvasJson, "/canvas", "name", true), "/canvas/name");
        const json empty = json::object();
        const json* templates = Member(root, "", "templates", false);
        if (templates && !templates->is_object())
            throw Error("/templates", "must be an object of named widgets");
        const json& widgets = *Member(root, "", "widgets", true);
        if (!widgets.is_array())
            throw Error("/widgets", "must be a list of widgets");

        canvasObject = &scene.CreateObject(name);
        canvasObject->SetActive(false);
        UiCanvas& canvas = canvasObject->AddBehaviour<UiCanvas>();
        canvas.referenceShortSide = Optional(canvasJson, "/canvas", "referenceShortSide", 1080.0f, Number);
        canvas.worldHeight = Optional(canvasJson, "/canvas", "worldHeight", 10.0f, Number);
        canvas.sortOrder = Optional(canvasJson, "/canvas", "sortOrder", 0, Integer);
        if (canvas.referenceShortSide <= 0 || canvas.worldHeight <= 0)
            throw Error("/canvas", "referenceShortSide and worldHeight must be above 0");
        Builder builder(scene, world, templates ? *templates : empty);
        for (std::size_t i = 0; i < widgets.size(); ++i)
            builder.Widget(widgets[i], "/widgets/" + std::to_string(i), *canvasObject);
        builder.ResolveHoles(*canvasObject);
        canvasObject->SetActive(true);
        return &canvas;
    } catch (const ContentJson::Error& e) {
        error = file.string() + ": " + e.what();
        if (canvasObject)
            scene.Manager().Destroy(*canvasObject);
        return nullptr;
    }
}

} // namespace Engine
