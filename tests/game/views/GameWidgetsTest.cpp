// The table of widgets the game binds is the one the layout check uses: a layout made from the table
// alone lets the canvas bind everything, and a layout that lacks any widget of the table, or its part,
// is refused naming it.
#include "game/views/GameWidgets.h"

#include "engine/Runtime.h"
#include "engine/core/Log.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/UiLayoutLoader.h"
#include "engine/ui/UiWorld.h"
#include "game/core/save/TemporaryFolder.h"
#include "game/views/CanvasView.h"

#include <filesystem>
#include <fmt/format.h>
#include <fstream>
#include <functional>
#include <gtest/gtest.h>
#include <map>
#include <set>
#include <string>

namespace Client {
namespace {

namespace fs = std::filesystem;

/// What a synthesised layout leaves out: every widget called `name`, or only its part.
struct Omit {
    std::string name;
    bool partOnly = false;
};

/// A level cell as the group popup reads it: two faces and an icon.
constexpr const char* kCell =
    R"({"name": "cell", "children": [{"name": "special", "image": {}}, {"name": "default", "image": {}},
                                    {"name": "icon", "image": {}}]})";

std::string WidgetJson(const std::string& name, WidgetPart part, const std::string& children,
                       const Omit& omit) {
    if (omit.name == name && !omit.partOnly)
        return "";
    std::string parts;
    if (omit.name != name)
        switch (part) {
        case WidgetPart::Image:
            parts = R"(, "image": {})";
            break;
        case WidgetPart::FilledImageWithin:
            parts = R"(, "image": {"fill": "horizontal"})";
            break;
        case WidgetPart::Label:
        case WidgetPart::LabelWithin:
            parts = R"(, "label": {})";
            break;
        case WidgetPart::Cells:
            return fmt::format(R"({{"name": "{}", "children": [{}]}})", name, kCell);
        case WidgetPart::Any:
            break;
        }
    return fmt::format(R"({{"name": "{}"{}, "children": [{}]}})", name, parts, children);
}

std::string NeedsJson(std::span<const WidgetNeed> needs, const Omit& omit) {
    std::string json;
    for (const WidgetNeed& need : needs) {
        const std::string widget =
            WidgetJson(std::string(need.name), need.part, NeedsJson(need.below, omit), omit);
        if (!widget.empty())
            json += (json.empty() ? "" : ", ") + widget;
    }
    return json;
}

/// A layout holding exactly the widgets of the table for `view`'s names, less what `omit` names.
std::string LayoutJson(const CanvasView& view, const Omit& omit) {
    std::string widgets;
    auto add = [&](const std::string& widget) {
        if (!widget.empty())
            widgets += (widgets.empty() ? "" : ", ") + widget;
    };
    for (const CanvasWidget& bound : CanvasWidgets())
        add(WidgetJson(view.*bound.name, bound.part, NeedsJson(bound.below, omit), omit));
    for (const CanvasWidgetList& list : CanvasWidgetLists())
        for (const std::string& name : view.*list.names)
            add(WidgetJson(name, list.part, "", omit));
    add(NeedsJson(InterfaceWidgets(), omit));
    return fmt::format(R"({{"canvas": {{"name": "Synth"}}, "widgets": [{}]}})", widgets);
}

/// Every name of the table with whether it must carry a part, once each.
std::map<std::string, bool> TableNames(const CanvasView& view) {
    std::map<std::string, bool> names;
    std::function<void(std::span<const WidgetNeed>)> walk = [&](std::span<const WidgetNeed> needs) {
        for (const WidgetNeed& need : needs) {
            names[std::string(need.name)] |= need.part != WidgetPart::Any;
            walk(need.below);
        }
    };
    for (const CanvasWidget& bound : CanvasWidgets()) {
        names[view.*bound.name] |= bound.part != WidgetPart::Any;
        walk(bound.below);
    }
    for (const CanvasWidgetList& list : CanvasWidgetLists())
        for (const std::string& name : view.*list.names)
            names[name] |= list.part != WidgetPart::Any;
    walk(InterfaceWidgets());
    return names;
}

class GameWidgetsTest : public ::testing::Test {
protected:
    void SetUp() override {
        fs::create_directories(folder.Path() / "ui");
        std::ofstream(folder.Path() / "ui" / "sprites.json") << R"({"sprites": []})"; // the layout draws none
        // The names a scene gives, each after its member.
        for (const CanvasWidget& bound : CanvasWidgets())
            if (!bound.key.empty())
                names.*bound.name = std::string(bound.key);
        for (const CanvasWidgetList& list : CanvasWidgetLists())
            names.*list.names = {std::string(list.key) + "0", std::string(list.key) + "1"};
        names.layout = "Synth";
    }

    /// The check's verdict on the layout without `omit`.
    Engine::Status Check(const Omit& omit) {
        const fs::path file = folder.Path() / "ui" / "Synth.json";
        std::ofstream(file, std::ios::trunc) << LayoutJson(names, omit);
        Engine::UiWorld world;
        auto layout = Engine::UiLayoutLoader::Read(file, world);
        if (!layout)
            return layout.Err();
        return CheckCanvasBindings(names, *layout, "Level.json", "/objects/0/behaviours/0");
    }

    /// The error lines of a canvas bound to the layout without `omit`, as the game binds it.
    std::vector<std::string> BindingErrors(const Omit& omit) {
        std::ofstream(folder.Path() / "ui" / "Synth.json", std::ios::trunc) << LayoutJson(names, omit);
        Engine::Runtime runtime;
        EXPECT_TRUE(Engine::UiWorld::Install(runtime).LoadContent(folder.Path()));
        Engine::SceneObject& object = runtime.Scenes().CreateObject("Canvas");
        object.SetActive(false);
        CanvasView& view = object.AddBehaviour<CanvasView>();
        view.layout = names.layout;
        for (const CanvasWidget& bound : CanvasWidgets())
            view.*bound.name = names.*bound.name;
        for (const CanvasWidgetList& list : CanvasWidgetLists())
            view.*list.names = names.*list.names;
        Engine::LogCapture log;
        Engine::Log::SetConsoleEnabled(false); // the lines are the finding
        object.SetActive(true);
        Engine::Log::SetConsoleEnabled(true);
        EXPECT_NE(view.Canvas(), nullptr) << "the canvas woke and built its layout";
        std::vector<std::string> errors;
        for (const auto& entry : log.Entries())
            if (entry.level == Engine::LogLevel::Error)
                errors.push_back(entry.text);
        return errors;
    }

    Tavrine::Test::TemporaryFolder folder;
    CanvasView names;
};

TEST_F(GameWidgetsTest, ALayoutOfTheTableAloneLetsTheCanvasAndItsViewsBindEverything) {
    EXPECT_TRUE(Check({})) << Check({}).Err().Text();
    EXPECT_EQ(BindingErrors({}), std::vector<std::string>{});
}

TEST_F(GameWidgetsTest, EveryWidgetOfTheTableIsRefusedWhenMissingAndBoundByTheCanvas) {
    // The names that systems only listen for are not bound when the canvas wakes.
    std::set<std::string> listenedFor;
    for (const WidgetNeed& need : InterfaceWidgets())
        listenedFor.insert(std::string(need.name));
    for (const auto& [name, hasPart] : TableNames(names)) {
        const Engine::Status missing = Check({name});
        ASSERT_FALSE(missing) << name;
        EXPECT_NE(missing.Err().Text().find("\"" + name + "\""), std::string::npos) << missing.Err().Text();
        if (!listenedFor.contains(name)) {
            EXPECT_FALSE(BindingErrors({name}).empty()) << name << " is in the table but nothing binds it";
        }
        if (!hasPart)
            continue;
        const Engine::Status bare = Check({name, true});
        ASSERT_FALSE(bare) << name << " without its part";
        EXPECT_NE(bare.Err().expected.find("on the widget \"" + name + "\""), std::string::npos)
            << bare.Err().Text();
    }
}

TEST_F(GameWidgetsTest, ANameTheSceneGivesIsTheScenesFaultAndOneTheCodeGivesTheLayouts) {
    const Engine::Status sceneNamed = Check({"winScreen"});
    ASSERT_FALSE(sceneNamed);
    EXPECT_EQ(sceneNamed.Err().file, "Level.json");
    EXPECT_EQ(sceneNamed.Err().where, "/objects/0/behaviours/0/winScreen");
    EXPECT_EQ(sceneNamed.Err().found, "\"winScreen\"");
    const Engine::Status listed = Check({"coinLabels1"});
    ASSERT_FALSE(listed);
    EXPECT_EQ(listed.Err().where, "/objects/0/behaviours/0/coinLabels/1");

    const Engine::Status codeNamed = Check({"win.next"});
    ASSERT_FALSE(codeNamed);
    EXPECT_NE(codeNamed.Err().file.find("Synth.json"), std::string::npos) << codeNamed.Err().Text();
    EXPECT_EQ(codeNamed.Err().expected,
              "a widget \"win.next\" below \"winScreen\", which the win screen (WinScreen) binds");
    EXPECT_EQ(codeNamed.Err().found, "none");
}

} // namespace
} // namespace Client
