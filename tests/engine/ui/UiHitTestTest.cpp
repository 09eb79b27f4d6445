/*
 * Checks which widget a point hits, which one reacts to a press, and what events come out of it.
 * HitTest gives the topmost widget under the point, while PressTarget goes on from there to the
 * widget that handles the press. The event tests push pointer input, step a frame so the interface
 * turns it into events, then run an ECS pipeline whose EventLog records them. Most tests share one
 * layout, whose inactive widgets are switched on as needed.
 */
#include "UiTestSupport.h"
#include "ecs/PipelineReady.h"
#include "ecs/Systems.h"
#include "ecs/World.h"
#include "engine/input/InputEvent.h"
#include "engine/ui/UiDrawList.h"
#include "engine/ui/UiImage.h"

#include <vector>

using Engine::InputEvent;
using Engine::UiElement;
using Engine::Testing::UiFixture;

namespace {

// A panel with a button; a group whose inactive parent hides an active child; a hidden cover;
// a darkening overlay whose hole sits over the button, inactive until a test turns it on.
const char* kLayout = R"({
  "canvas": {"name": "HitTest"},
  "widgets": [
    {"name": "panel", "size": [800, 600], "raycast": true, "image": {},
     "children": [
       {"name": "play", "size": [200, 100], "button": true,
        "children": [{"name": "playIcon", "size": [50, 50], "raycast": true, "image": {}}]},
       {"name": "parentOff", "active": false, "size": [800, 600],
        "children": [{"name": "deep", "pos": [300, 200], "size": [150, 150], "button": true}]}
     ]},
    {"name": "cover", "anchor": "stretch", "active": false, "button": true},
    {"name": "overlay", "anchor": "stretch", "active": false,
     "overlay": {"hole": "clickArea", "color": "#000000b0"},
     "children": [{"name": "clickArea", "size": [220, 120]}]}
  ]
})";

// Turns a null result into "(none)", so that hits and misses compare as plain strings.
std::string NameOf(const UiElement* element) {
    return element ? element->Object().Name() : "(none)";
}

} // namespace

TEST(UiHitTest, TopmostActiveWidgetTakesThePressAndInactiveParentsHideTheirChildren) {
    UiFixture f;
    f.Load(kLayout);
    // The panel spans 400 by 300 either way from here and the button 100 by 50. So (300, 200) away
    // is still on the panel but clear of the button, and (50, 50) is outside both.
    const glm::vec2 centre(960, 540);
    const glm::vec2 deep = centre + glm::vec2(300, 200);
    const glm::vec2 panelOnly = centre + glm::vec2(-300, -200);
    const glm::vec2 outside(50, 50);

    struct Case {
        const char* what;
        const char* activate; ///< Widget switched on before the press, or nullptr.
        glm::vec2 at;
        const char* hit;    ///< The topmost widget hit.
        const char* target; ///< The widget that reacts.
    };
    const Case cases[] = {
        {"the button's icon is hit; the press goes up to the button", nullptr, centre, "playIcon", "play"},
        {"a panel without a handler blocks the press", nullptr, panelOnly, "panel", "(none)"},
        {"nothing outside", nullptr, outside, "(none)", "(none)"},
        {"an active child under an inactive parent is neither hit nor pressed", nullptr, deep, "panel",
         "(none)"},
        {"the child shows once its parent is active", "parentOff", deep, "deep", "deep"},
        {"a later sibling covers what is below it", "cover", centre, "cover", "cover"},
    };
    // All cases share one fixture, and a widget switched on stays on. "cover" therefore comes
    // last, since it would take the press in every case after it.
    for (const Case& c : cases) {
        if (c.activate)
            f.Widget(c.activate).Object().SetActive(true);
        f.Frame();
        EXPECT_EQ(NameOf(f.ui.HitTest(c.at)), c.hit) << c.what;
        EXPECT_EQ(NameOf(f.ui.PressTarget(c.at)), c.target) << c.what;
    }
}

TEST(UiHitTest, AnOverlayLetsPressesThroughOnlyAtItsHole) {
    UiFixture f;
    f.Load(kLayout);
    f.Widget("overlay").Object().SetActive(true);
    f.Frame();
    const glm::vec2 centre(960, 540);
    // The hole is 220 by 120 and the button 200 by 100 around the same centre, so the whole button
    // shows through. A point 200 to the right is past the hole's edge at 110 but still over the
    // panel.
    EXPECT_EQ(NameOf(f.ui.PressTarget(centre)), "play") << "inside the hole the button below is reached";
    EXPECT_EQ(NameOf(f.ui.HitTest(centre + glm::vec2(200, 0))), "overlay")
        << "the panel around the hole is covered";
    EXPECT_EQ(NameOf(f.ui.HitTest({20, 20})), "overlay");

    // The hole follows its widget: moved away, the button is covered.
    UiElement& hole = f.Widget("clickArea");
    // The offset is in world units, not layout pixels, and must carry the hole clear of the
    // centre.
    hole.Object().SetPosition(hole.Object().Position() + glm::vec3(3, 0, 0));
    f.Frame();
    EXPECT_EQ(NameOf(f.ui.HitTest(centre)), "overlay");
    // An inactive hole is no hole.
    hole.Object().SetPosition(hole.Object().Position() - glm::vec3(3, 0, 0));
    // The hole is back over the button by now, so only its inactive state can explain the covered
    // centre.
    hole.Object().SetActive(false);
    f.Frame();
    EXPECT_EQ(NameOf(f.ui.HitTest(centre)), "overlay");
}

namespace {

/// Collects the names of the UI events that reach the pipeline, as "down:NAME" and "click:NAME".
class EventLog : public Ecs::System {
public:
    explicit EventLog(std::vector<std::string>& log) : _log(log) {}
    void Run(Ecs::Systems& systems) override {
        Ecs::World& world = systems.GetWorld();
        // Downs are logged before clicks within one run, whatever order they were raised in. A run
        // without events adds nothing.
        for (const Ecs::Entity e : world.Filter<Ecs::Inc<Engine::UiPointerDownEvent>>())
            _log.push_back("down:" + world.Get<Engine::UiPointerDownEvent>(e).widgetName);
        for (const Ecs::Entity e : world.Filter<Ecs::Inc<Engine::UiClickEvent>>())
            _log.push_back("click:" + world.Get<Engine::UiClickEvent>(e).widgetName);
    }

private:
    std::vector<std::string>& _log;
};

struct EventFixture : UiFixture {
    Ecs::World world;
    Ecs::Systems systems{world};
    std::vector<std::string> log;
    // Members are initialized in the order they are declared, after the UiFixture base, so the
    // layout can be loaded here and the constructor body can already use the canvas. The scene
    // that holds it belongs to the base, which is destroyed last.
    Engine::UiCanvas& canvas = Load(kLayout);

    EventFixture() {
        systems.Add<EventLog>(log);
        canvas.Emitter().Attach(systems);
        // An ASSERT macro returns from the function it stands in, which a constructor does not
        // allow, hence EXPECT.
        EXPECT_TRUE(EcsTests::InitAllSteps(systems));
    }
    /// One frame with these input events, then the pipeline.
    void Step(std::initializer_list<InputEvent> events) {
        for (const InputEvent& e : events)
            input.Push(e);
        // The frame has to come before the pipeline: it raises the events that EventLog then
        // reads. The other way round, they would be logged one step late.
        Frame();
        systems.Run();
    }
};

} // namespace

TEST(UiEvents, PressRaisesPointerDownAndReleaseOverTheSameWidgetRaisesOneClick) {
    EventFixture f;
    int clicks = 0, downs = 0;
    f.Widget("play").OnPointerClick([&] { ++clicks; });
    f.Widget("play").OnPointerDown([&] { ++downs; });
    const glm::vec2 play = f.Centre("play");

    f.Step({InputEvent::PointerDown(play)});
    EXPECT_EQ(f.log, std::vector<std::string>{"down:play"});
    // A small drag that stays on the button must not cost the click.
    f.Step({InputEvent::PointerMove(play + glm::vec2(5, 0), {5, 0})});
    f.Step({InputEvent::PointerUp(play + glm::vec2(5, 0))});
    // An extra step without input, to show that the click is not reported again.
    f.Step({});
    EXPECT_EQ(f.log, (std::vector<std::string>{"down:play", "click:play"}));
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(downs, 1);
}

TEST(UiEvents, NoClickWhenThePressAndTheReleaseAreOnDifferentWidgets) {
    EventFixture f;
    const glm::vec2 play = f.Centre("play");
    const glm::vec2 panel = play + glm::vec2(-300, -200);

    f.Step({InputEvent::PointerDown(play)});
    f.Step({InputEvent::PointerUp(panel)});
    // The panel has no handler, so pressing it logs nothing, and releasing over the button
    // afterwards is no click either. The two logged downs come from the first and the last press.
    f.Step({InputEvent::PointerDown(panel)});
    f.Step({InputEvent::PointerUp(play)});
    // A button hidden while pressed gives no click either.
    f.Step({InputEvent::PointerDown(play)});
    f.Widget("play").Object().SetActive(false);
    f.Step({InputEvent::PointerUp(play)});
    EXPECT_EQ(f.log, (std::vector<std::string>{"down:play", "down:play"}));
    EXPECT_EQ(f.Widget("play").Object().LocalScale(), glm::vec3(1)) << "the pressed look is undone";
}

TEST(UiEvents, APressThatBeginsOnAWidgetTakingPressesBelongsToTheInterfaceUntilItsRelease) {
    EventFixture f;
    const glm::vec2 play = f.Centre("play");
    struct Case {
        const char* what;
        glm::vec2 at;
        bool taken;
    };
    // The middle case sets this apart from HitTest: the panel blocks what is below it, yet a press
    // on it is not taken. It also shows that the taken press before it leaves nothing behind.
    const Case cases[] = {{"on the button", play, true},
                          {"on a panel without a handler", play + glm::vec2(-300, -200), false},
                          {"outside every widget", {50, 50}, false}};
    for (const Case& c : cases) {
        f.Step({InputEvent::PointerDown(c.at)});
        EXPECT_EQ(f.ui.PressTakenByInterface(), c.taken) << c.what << ": the press";
        f.Step({InputEvent::PointerMove({50, 50}, c.at - glm::vec2(50, 50))});
        EXPECT_EQ(f.ui.PressTakenByInterface(), c.taken) << c.what << ": the hold, wherever it goes";
        f.Step({InputEvent::PointerUp({50, 50})});
        // The answer still holds in the frame of the release, so code that runs after the
        // interface can tell whose release it was.
        EXPECT_EQ(f.ui.PressTakenByInterface(), c.taken) << c.what << ": the release";
    }
}

TEST(UiEvents, UnsubscribedNotificationsAreNotCalled) {
    EventFixture f;
    int clicks = 0;
    UiElement& play = f.Widget("play");
    const int id = play.OnPointerClick([&] { ++clicks; });
    const glm::vec2 at = f.Centre("play");
    f.Step({InputEvent::PointerDown(at)});
    f.Step({InputEvent::PointerUp(at)});
    // Only the callback goes away. The second press still sends its events to the pipeline, so the
    // log has two clicks while the counter stays at 1.
    play.Unsubscribe(id);
    f.Step({InputEvent::PointerDown(at)});
    f.Step({InputEvent::PointerUp(at)});
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(f.log, (std::vector<std::string>{"down:play", "click:play", "down:play", "click:play"}));
}

TEST(UiHitTest, AClearImageIsNotDrawnButStillTakesPresses) {
    UiFixture f;
    f.Load(R"({"canvas": {"name": "Clear"}, "widgets": [
      {"name": "tapArea", "size": [400, 200], "button": true, "image": {"color": "#ffffff00"}}]})");
    Engine::UiCanvas& canvas = *Engine::UiWorld::CanvasOf(f.Widget("tapArea"));
    // A new list on each call, so the count covers this one drawing and no earlier one.
    auto drawn = [&] {
        Engine::UiDrawList list;
        canvas.Draw(list, {f.ui.Sprites(), nullptr, canvas.WorldToPixels()});
        return list.TriangleCount();
    };
    EXPECT_EQ(drawn(), 0u) << "a fully transparent image costs no fill";
    EXPECT_EQ(NameOf(f.ui.PressTarget({960, 540})), "tapArea");

    // The colour is changed on the behaviour itself, and the next Draw has to pick it up without a
    // frame in between.
    f.Widget("tapArea").Object().GetBehaviour<Engine::UiImage>()->color.a = 0.5f;
    EXPECT_GT(drawn(), 0u);
}
