/*
 * Turns a JSON interface layout into a tree of widgets and later into scene objects. Read checks
 * names and values up front and stores a build closure per widget; Build runs the closures, parent
 * before children, and links overlay holes once the objects exist. Reader gathers widget names and
 * hole references across its recursion, so CheckHoles has to run after the last widget is read.
 * The closures hold raw UiMaterial pointers, so the materials must outlive the layout.
 */
#include "engine/ui/UiLayoutLoader.h"

#include "engine/json/JsonReader.h"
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

#include <algorithm>
#include <fmt/format.h>
#include <glm/gtc/quaternion.hpp>
#include <optional>
#include <vector>

namespace Engine {
namespace {

// Corners as fractions of the parent's rectangle, y upward. An axis on which min and max differ is
// stretched, which Rect uses to choose the default pivot and size.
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

// The two end words depend on the axis, left/right or bottom/top, while center and middle are
// accepted on both.
UiLabel::Align ReadAlign(const JsonNode& node, const char* start, const char* end) {
    const std::string value = node.String();
    if (value == start)
        return UiLabel::Align::Start;
    if (value == end)
        return UiLabel::Align::End;
    if (value != "center" && value != "middle")
        node.Fail(fmt::format("one of {}, center, {}", start, end));
    return UiLabel::Align::Center;
}

/// The members of a widget: its own, then those of the template it names.
class WidgetMembers {
public:
    // Only the widget's own `template` key is skipped. A template is one level deep: a `template`
    // key in the template itself is not followed, though widgets among its children may name one.
    WidgetMembers(const JsonNode& own, std::optional<JsonNode> base) : _own(own) {
        _own.Skip("template");
        if (base)
            _base.emplace(*base);
    }
    std::optional<JsonNode> Find(std::string_view key) {
        // The template is searched even when the widget has the member itself, so that an
        // overridden member still counts as looked up when Done checks the template.
        std::optional<JsonNode> inherited = _base ? _base->Find(key) : std::nullopt;
        std::optional<JsonNode> own = _own.Find(key);
        // An own member replaces the inherited one whole, with no merging: an own `label` object
        // hides the size and colour of the template's label, and own `children` replace the
        // template's children.
        return own ? own : inherited;
    }
    JsonNode operator[](std::string_view key) {
        if (auto found = Find(key))
            return *found;
        return _own[key];
    }
    // Leaves `out` untouched when neither object has the key, so callers set the default before
    // the call.
    template <class V> void Read(std::string_view key, V& out) {
        if (auto member = Find(key))
            out = JsonValue<V>(*member);
    }
    void Done() const {
        _own.Done();
        if (_base)
            _base->Done();
    }

private:
    // Another member type stops the build: the assertion depends on V, so it is evaluated only
    // when that branch is instantiated. Add a branch here to read a new type.
    template <class V> static V JsonValue(const JsonNode& node) {
        if constexpr (std::is_same_v<V, bool>)
            return node.Bool();
        else if constexpr (std::is_same_v<V, glm::vec2>)
            return node.Vec2();
        else
            static_assert(sizeof(V) == 0, "no reader for this member type");
    }

    JsonObject _own;
    std::optional<JsonObject> _base;
};

using Step = std::function<void(SceneObject&)>;

/// Reads one layout file's widgets into build steps; throws JsonException.
class Reader {
public:
    Reader(const UiWorld& world, std::optional<JsonNode> templates, UiLayout& layout)
        : _world(world), _templates(std::move(templates)), _layout(layout) {}

    // Reads one widget and, by recursion, its children. The parts are turned into steps as they
    // are met, and the steps later run in that same order. Done comes after the last lookup
    // because it closes the widget's set of members.
    UiLayout::Widget Widget(const JsonNode& node) {
        WidgetMembers j(node, Template(node));
        UiLayout::Widget widget;
        widget.name = j["name"].Name();
        widget.path = node.Path();
        _names.push_back(widget.name);
        // Rect adds the UiElement that the build closure fetches without a null check, so this
        // step must be present for every widget.
        std::vector<Step> steps{Rect(j)};
        bool clickable = false;
        if (auto image = j.Find("image")) {
            steps.push_back(Image(*image));
            widget.image = true;
            // Image has already failed on an unknown fill name, so the presence of the key is
            // enough here.
            widget.filled = image->Has("fill");
        }
        if (auto overlay = j.Find("overlay")) {
            steps.push_back(Overlay(*overlay, widget.name));
            clickable = true;
        }
        if (auto label = j.Find("label")) {
            steps.push_back(Label(*label));
            widget.label = true;
        }
        if (auto button = j.Find("button")) {
            steps.push_back(Button(*button));
            clickable = true;
        }
        if (auto layout = j.Find("layout"))
            steps.push_back(Layout(*layout));
        // Overlays and buttons take presses unless told otherwise, other widgets do not. A
        // `raycast` member overrides this either way, so an image alone can be made to block
        // presses.
        bool raycast = clickable;
        j.Read("raycast", raycast);
        bool active = true;
        j.Read("active", active);
        if (auto children = j.Find("children"))
            for (std::size_t i = 0; i < children->Size(); ++i)
                widget.children.push_back(Widget(children->At(i)));
        j.Done();
        widget.active = active;
        // The steps and the flag are captured by value, and the steps hold parsed values rather
        // than JSON nodes or the Reader, so the closure can run after both are gone.
        widget.build = [steps, raycast](SceneObject& object) {
            for (const Step& step : steps)
                step(object);
            object.GetBehaviour<UiElement>()->raycastTarget = raycast;
        };
        return widget;
    }

    /// Every hole names a widget of the layout.
    void CheckHoles() const {
        // Names are compared only once the whole layout is read, so a hole may name a widget
        // written after its overlay.
        for (const auto& [hole, node] : _holeNodes)
            if (std::find(_names.begin(), _names.end(), hole) == _names.end())
                node.Fail("the name of a widget of this layout");
    }

private:
    // Gives back the raw node of the template, which is read afresh for each widget that uses it.
    // An unknown name fails at the place of use, also when the file has no templates at all.
    std::optional<JsonNode> Template(const JsonNode& node) const {
        auto use = node.Find("template");
        if (!use)
            return std::nullopt;
        std::optional<JsonNode> found = _templates ? _templates->Find(use->Name()) : std::nullopt;
        if (!found)
            use->Fail("the name of a widget under \"templates\"");
        return found;
    }

    // Explicit anchorMin, anchorMax, pivot and size are read after the preset and so override it
    // one by one. The stretch flags come from the preset alone: writing anchorMin and anchorMax
    // apart by hand still leaves the default size at 100 and the pivot at 0.5.
    static Step Rect(WidgetMembers& j) {
        glm::vec2 anchorMin(0.5f), anchorMax(0.5f), pivot(0.5f);
        bool stretchX = false, stretchY = false;
        if (auto anchor = j.Find("anchor")) {
            const std::string name = anchor->String();
            const AnchorPreset* preset = nullptr;
            for (const AnchorPreset& p : kAnchors)
                if (name == p.name)
                    preset = &p;
            if (!preset) {
                std::string names;
                for (const AnchorPreset& p : kAnchors)
                    names += (names.empty() ? "" : ", ") + std::string(p.name);
                anchor->Fail("one of " + names);
            }
            anchorMin = preset->min;
            anchorMax = preset->max;
            stretchX = preset->min.x != preset->max.x;
            stretchY = preset->min.y != preset->max.y;
            // A fixed axis puts the pivot on the anchor, a stretched one in the middle: topLeft
            // gives {0, 1}, stretchTop gives {0.5, 1}.
            pivot = {stretchX ? 0.5f : preset->min.x, stretchY ? 0.5f : preset->min.y};
        }
        j.Read("anchorMin", anchorMin);
        j.Read("anchorMax", anchorMax);
        j.Read("pivot", pivot);
        glm::vec2 position(0);
        j.Read("pos", position);
        // A stretched axis defaults to no extra size, a fixed one to 100 units: stretchTop starts
        // from {0, 100}.
        glm::vec2 size(stretchX ? 0 : 100, stretchY ? 0 : 100);
        j.Read("size", size);
        std::optional<glm::vec3> scale;
        // One number scales x, y and z alike; a pair scales x and y and leaves z at 1.
        if (auto s = j.Find("scale"))
            scale = s->IsNumber() ? glm::vec3(s->Float()) : glm::vec3(s->Vec2(), 1);
        std::optional<float> rotation;
        if (auto r = j.Find("rotation"))
            rotation = r->Float();
        return [=](SceneObject& object) {
            UiElement& element = object.AddBehaviour<UiElement>();
            element.anchorMin = anchorMin;
            element.anchorMax = anchorMax;
            element.pivot = pivot;
            element.anchoredPosition = position;
            element.sizeDelta = size;
            // Scale and rotation are optional so that a layout without them leaves the new
            // object's transform alone. The angle is written in degrees and turns around z.
            if (scale)
                object.SetLocalScale(*scale);
            if (rotation)
                object.SetLocalRotation(glm::angleAxis(glm::radians(*rotation), glm::vec3(0, 0, 1)));
        };
    }

    // The colour and material that images, labels and overlays have in common, parsed once and
    // applied when the widget is built. The material is borrowed from the world; null keeps the
    // one the graphic already has.
    struct GraphicLook {
        glm::vec4 color{1};
        const UiMaterial* material = nullptr;
        void Apply(UiGraphic& graphic) const {
            graphic.color = color;
            if (material)
                graphic.SetMaterial(material);
        }
    };
    // Reads from the caller's JsonObject and leaves Done to the caller, which still has members of
    // its own to look up.
    GraphicLook Graphic(JsonObject& j) const {
        GraphicLook look;
        j.Read("color", look.color);
        if (auto material = j.Find("material")) {
            look.material = _world.FindMaterial(material->String());
            if (!look.material)
                material->Fail("the name of an interface material");
        }
        return look;
    }

    // A missing key and an empty string both give an empty name and skip the atlas lookup. Other
    // names must exist in the atlas now, so that building need not check them.
    std::string Sprite(JsonObject& j, const char* key) const {
        std::string name;
        if (auto sprite = j.Find(key)) {
            name = sprite->String();
            if (!name.empty() && !_world.Sprites().Find(name))
                sprite->Fail("the name of a sprite of ui/sprites.json");
        }
        return name;
    }

    Step Image(const JsonNode& node) const {
        JsonObject j(node);
        const GraphicLook look = Graphic(j);
        const std::string sprite = Sprite(j, "sprite");
        UiImage::Fill fill = UiImage::Fill::None;
        // Fill::None has no word in the file: leaving `fill` out is the way to show the whole
        // image.
        if (auto kind = j.Find("fill")) {
            const std::string name = kind->String();
            if (name == "horizontal")
                fill = UiImage::Fill::Horizontal;
            else if (name == "vertical")
                fill = UiImage::Fill::Vertical;
            else if (name == "radial")
                fill = UiImage::Fill::Radial;
            else
                kind->Fail("one of horizontal, vertical, radial");
        }
        const int fillOrigin = j.Find("fillOrigin") ? j["fillOrigin"].Int(0, 1) : 0;
        const float amount = j.Find("fillAmount") ? j["fillAmount"].Float(0, 1) : 1.0f;
        bool preserveAspect = false;
        j.Read("preserveAspect", preserveAspect);
        float sliceScale = 1;
        if (auto slice = j.Find("sliceScale")) {
            sliceScale = slice->Float();
            // Zero is refused too, as UiImage requires a scale above 0.
            if (sliceScale <= 0)
                slice->Fail("a scale above 0");
        }
        j.Done();
        return [=](SceneObject& object) {
            UiImage& image = object.AddBehaviour<UiImage>();
            look.Apply(image);
            image.sprite = sprite;
            image.fill = fill;
            image.fillOrigin = fillOrigin;
            image.SetFillAmount(amount);
            image.preserveAspect = preserveAspect;
            image.sliceScale = sliceScale;
        };
    }

    Step Label(const JsonNode& node) const {
        JsonObject j(node);
        const GraphicLook look = Graphic(j);
        std::string text;
        j.Read("text", text);
        // Size and alignment stay optional so that absent members keep the defaults of UiLabel,
        // such as a size of 40. The outline, shrink and wrap defaults below are repeated from that
        // class instead, so a change there has to be made here as well.
        std::optional<float> fontSize;
        if (auto size = j.Find("size")) {
            fontSize = size->Float();
            if (*fontSize <= 0)
                size->Fail("a size above 0");
        }
        std::optional<UiLabel::Align> horizontal, vertical;
        if (auto align = j.Find("align"))
            horizontal = ReadAlign(*align, "left", "right");
        if (auto align = j.Find("valign"))
            vertical = ReadAlign(*align, "bottom", "top");
        glm::vec4 outline(0);
        j.Read("outline", outline);
        bool shrink = true;
        j.Read("shrink", shrink);
        bool wrap = false;
        j.Read("wrap", wrap);
        j.Done();
        return [=](SceneObject& object) {
            UiLabel& label = object.AddBehaviour<UiLabel>();
            look.Apply(label);
            label.text = text;
            if (fontSize)
                label.fontSize = *fontSize;
            if (horizontal)
                label.horizontal = *horizontal;
            if (vertical)
                label.vertical = *vertical;
            label.outline = outline;
            label.shrinkToFit = shrink;
            label.wrap = wrap;
        };
    }

    // Accepts plain `true` for a button with default settings, or an object. `false` fails rather
    // than meaning no button, so a widget cannot use it to drop the button of its template.
    static Step Button(const JsonNode& node) {
        std::optional<float> pressedScale;
        bool interactable = true;
        if (!node.IsObject()) {
            if (!node.Bool())
                node.Fail("true or a button object");
        } else {
            JsonObject j(node);
            if (auto scale = j.Find("pressedScale"))
                pressedScale = scale->Float();
            j.Read("interactable", interactable);
            j.Done();
        }
        return [=](SceneObject& object) {
            UiButton& button = object.AddBehaviour<UiButton>();
            if (pressedScale)
                button.pressedScale = *pressedScale;
            button.interactable = interactable;
        };
    }

    Step Overlay(const JsonNode& node, const std::string& widget) {
        JsonObject j(node);
        const GraphicLook look = Graphic(j);
        const std::string holeSprite = Sprite(j, "holeSprite");
        // The pair of names goes to the layout for Build. The node is kept beside the name so that
        // CheckHoles can fail at the place where the hole is written.
        if (auto hole = j.Find("hole")) {
            _layout.holes.push_back({widget, hole->Name()});
            _holeNodes.emplace_back(hole->Name(), *hole);
        }
        j.Done();
        return [=](SceneObject& object) {
            UiOverlay& overlay = object.AddBehaviour<UiOverlay>();
            look.Apply(overlay);
            overlay.holeSprite = holeSprite;
        };
    }

    static Step Layout(const JsonNode& node) {
        JsonObject j(node);
        const JsonNode direction = j["direction"];
        if (direction.String() != "row" && direction.String() != "column")
            direction.Fail("row or column");
        const bool vertical = direction.String() == "column";
        float spacing = 0;
        j.Read("spacing", spacing);
        j.Done();
        return [=](SceneObject& object) {
            UiLayoutGroup& group = object.AddBehaviour<UiLayoutGroup>();
            group.vertical = vertical;
            group.spacing = spacing;
        };
    }

    const UiWorld& _world;
    std::optional<JsonNode> _templates;
    UiLayout& _layout;
    std::vector<std::string> _names;
    std::vector<std::pair<std::string, JsonNode>> _holeNodes;
};

// Creates the object under its parent, attaches its parts, then builds the children in file order.
// The active flag is set last, once the whole subtree exists.
SceneObject& BuildWidget(const UiLayout::Widget& widget, Scene& scene, SceneObject& parent) {
    SceneObject& object = scene.CreateObject(widget.name, &parent);
    widget.build(object);
    for (const UiLayout::Widget& child : widget.children)
        BuildWidget(child, scene, object);
    object.SetActive(widget.active);
    return object;
}

// Visits a child before its own descendants and before its next sibling; the starting object is
// not visited. The functor is passed down by reference, so state it holds is shared by the whole
// walk.
template <class F> void ForEachObject(SceneObject& object, F&& visit) {
    for (SceneObject* child : object.Children()) {
        visit(*child);
        ForEachObject(*child, visit);
    }
}

SceneObject* FindWidget(SceneObject& root, const std::string& name) {
    SceneObject* found = nullptr;
    ForEachObject(root, [&](SceneObject& o) {
        // The walk does not stop early, so `!found` is what keeps the first match. Objects without
        // a UiElement are passed over, which lets callers use the element of the result directly.
        if (!found && o.Name() == name && o.GetBehaviour<UiElement>())
            found = &o;
    });
    return found;
}

// Checks a widget, then everything below it, then its next sibling. The pointer leads into the
// given vectors, so it is good only while they are neither changed nor destroyed.
const UiLayout::Widget* FindIn(const std::vector<UiLayout::Widget>& widgets, std::string_view name) {
    for (const UiLayout::Widget& widget : widgets) {
        if (widget.name == name)
            return &widget;
        if (const UiLayout::Widget* found = FindIn(widget.children, name))
            return found;
    }
    return nullptr;
}

} // namespace

bool UiLayout::HasWidget(const std::string& name) const {
    return Find(name) != nullptr;
}

const UiLayout::Widget* UiLayout::Find(std::string_view name) const {
    return FindIn(widgets, name);
}

// The parent is not a candidate, even when it has the wanted name itself.
const UiLayout::Widget* UiLayout::FindBelow(const Widget& parent, std::string_view name) {
    return FindIn(parent.children, name);
}

// The reading throws JsonException from many depths; running it inside ReadJson is what lets the
// caller get a Result instead.
Result<UiLayout> UiLayoutLoader::Read(const std::filesystem::path& file, const UiWorld& world) {
    return ReadJson([&] {
        auto document = JsonDocument::Load(file, file.string());
        JsonObject root{JsonNode(*document)};
        UiLayout layout;
        layout.file = document->file;
        JsonObject canvas(root["canvas"]);
        layout.canvasName = canvas["name"].Name();
        if (auto n = canvas.Find("referenceShortSide"))
            layout.referenceShortSide = n->Float(1, 1e5f);
        if (auto n = canvas.Find("worldHeight"))
            layout.worldHeight = n->Float(1e-3f, 1e5f);
        canvas.Read("sortOrder", layout.sortOrder);
        canvas.Done();
        // The reader keeps a reference to `layout` and adds holes to it while the loop below fills
        // in the widgets.
        Reader reader(world, root.Find("templates"), layout);
        const JsonNode widgets = root["widgets"];
        for (std::size_t i = 0; i < widgets.NonEmptySize(); ++i)
            layout.widgets.push_back(reader.Widget(widgets.At(i)));
        reader.CheckHoles();
        root.Done();
        return layout;
    });
}

UiCanvas& UiLayoutLoader::Build(const UiLayout& layout, Scene& scene) {
    SceneObject& root = scene.CreateObject(layout.canvasName);
    // The root stays inactive until the widgets and holes are in place, so the canvas is not live
    // while half built.
    root.SetActive(false);
    UiCanvas& canvas = root.AddBehaviour<UiCanvas>();
    canvas.referenceShortSide = layout.referenceShortSide;
    canvas.worldHeight = layout.worldHeight;
    canvas.sortOrder = layout.sortOrder;
    for (const UiLayout::Widget& widget : layout.widgets)
        BuildWidget(widget, scene, root);
    // The hole's widget is used without a null check because CheckHoles has proved that its name
    // exists; a layout put together by hand must keep that rule. Both names resolve to the first
    // match depth first, so they should be unique for a pair to link as written.
    for (const UiLayout::Hole& hole : layout.holes)
        if (SceneObject* overlay = FindWidget(root, hole.overlay))
            overlay->GetBehaviour<UiElement>()->SetHole(
                FindWidget(root, hole.hole)->GetBehaviour<UiElement>());
    root.SetActive(true);
    return canvas;
}

} // namespace Engine
