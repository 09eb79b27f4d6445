/*
 * Checks the popup that shows the slingshot's coming items, its tints and its reload bar. SetUp
 * builds the widgets, a slingshot entity with a queue, and a popup entity. Each test then changes
 * components through Queue, Reload or the cursor, runs the system once and reads the images. No
 * frames are run, because the results depend on component values and not on elapsed time.
 */
#include "game/systems/ui/UiSlingshotQueuePopupSystem.h"

#include "ecs/Systems.h"
#include "ecs/World.h"
#include "engine/Runtime.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiWorld.h"
#include "game/components/Game.h"
#include "game/components/Slingshot.h"
#include "game/components/Ui.h"
#include "game/views/SlingshotQueuePopup.h"
#include "game/views/SlingshotView.h"

#include <cmath>
#include <gtest/gtest.h>
#include <map>
#include <string>
#include <vector>

namespace Client {
namespace {

using namespace Components;

/// A queue popup built from named widgets as the layout makes them, and one slingshot entity.
class UiSlingshotQueuePopupSystemTest : public ::testing::Test {
protected:
    void SetUp() override {
        Engine::UiWorld::Install(runtime).AddMaterial({"grayscale", true, 1});
        Engine::SceneObject& root = runtime.Scenes().CreateObject("game.queue");
        for (const char* name :
             {"queue.slot0", "queue.slot1", "queue.slot2", "queue.barFill", "queue.tint1", "queue.tint2"})
            images[name] = &runtime.Scenes().CreateObject(name, &root).AddBehaviour<Engine::UiImage>();
        // Starts hidden, so the tests can see that it is the system that shows it.
        root.SetActive(false);
        popup = &root.AddBehaviour<SlingshotQueuePopup>();
        // Bind comes after the widgets are made, since they are not handed to the popup in any
        // other way.
        popup->Bind();
        view = &runtime.Scenes().CreateObject("Slingshot").AddBehaviour<SlingshotView>();
        view->cooldownDuration = 2;
        // Queue entries hold pointers into items, so the vector must not grow once SetUp is done;
        // a reallocation would leave them dangling.
        for (const char* sprite : {"queue_stone", "queue_arrow", "queue_knight"}) {
            PlayerLockItemConfig item;
            item.slingshotQueueSprite = sprite;
            items.push_back(item);
        }
        slingshot = world.NewEntity();
        world.Get<Slingshot>(slingshot).Init(view);
        world.Get<SlingshotQueue>(slingshot);
        popupEntity = world.NewEntity();
        world.Get<UiSlingshotQueuePopup>(popupEntity).Init(popup);
        // Nothing is injected: the popup and the slingshot's view reach the system through the
        // components set above.
        systems.Add<UiSlingshotQueuePopupSystem>();
        ASSERT_TRUE(systems.Init().empty());
    }
    // Replaces the whole queue but leaves the cursor alone. The list's size before each Add is the
    // index of the new entry, so the one at specialAt gets popupColorState 1; the default -1
    // matches none.
    void Queue(std::vector<int> itemIndices, int specialAt = -1) {
        SlingshotQueue& queue = world.Get<SlingshotQueue>(slingshot);
        queue._list.clear();
        for (int i : itemIndices)
            queue.Add({&items[std::size_t(i)], false, nullptr, int(queue._list.size()) == specialAt ? 1 : 0});
    }
    // A positive timer starts or resets the reload; zero removes it, which is the charged state.
    // The check lets a case ask for charged when no reload is present.
    void Reload(float timer) {
        if (timer > 0)
            world.Get<SlingshotReload>(slingshot).Init(timer);
        else if (world.Has<SlingshotReload>(slingshot))
            world.Del<SlingshotReload>(slingshot);
    }
    std::vector<std::string> Slots() {
        return {images["queue.slot0"]->sprite, images["queue.slot1"]->sprite, images["queue.slot2"]->sprite};
    }
    Engine::UiImage& Image(const char* name) { return *images[name]; }

    Engine::Runtime runtime;
    std::map<std::string, Engine::UiImage*> images;
    SlingshotQueuePopup* popup = nullptr;
    SlingshotView* view = nullptr;
    std::vector<PlayerLockItemConfig> items;
    Ecs::World world;
    Ecs::Systems systems{world};
    Ecs::Entity slingshot;
    Ecs::Entity popupEntity;
};

TEST_F(UiSlingshotQueuePopupSystemTest, TheSlotsShowTheNextThreeItemsRoundTheQueue) {
    struct Case {
        std::vector<int> queue;
        int queueId;
        std::vector<std::string> slots;
    };
    // Slot i shows the item at (queueId + i) modulo the queue's length. For a queue of two at 5
    // that gives 1, 0, 1: arrow, stone, arrow. A queue shorter than three repeats its items.
    const std::vector<Case> cases = {
        {{0, 1, 2}, 0, {"queue_stone", "queue_arrow", "queue_knight"}},
        {{0, 1, 2}, 2, {"queue_knight", "queue_stone", "queue_arrow"}},
        {{0, 1}, 1, {"queue_arrow", "queue_stone", "queue_arrow"}},
        {{0, 1}, 5, {"queue_arrow", "queue_stone", "queue_arrow"}}, // a cursor past the end of the queue
        {{2}, 0, {"queue_knight", "queue_knight", "queue_knight"}},
        {{}, 0, {"", "", ""}}, // nothing to show, nothing read
    };
    for (const Case& c : cases) {
        Queue(c.queue);
        world.Get<Slingshot>(slingshot).queueId = c.queueId;
        // The popup remembers the cursor it last drew. The last two cases both use 0, so the
        // memory is reset to a value no case uses, and the changed queue is drawn.
        world.Get<UiSlingshotQueuePopup>(popupEntity).cachedQueueId = -1;
        systems.Run();
        EXPECT_EQ(Slots(), c.slots) << "queue of " << c.queue.size() << " at " << c.queueId;
    }
    EXPECT_TRUE(popup->Object().ActiveSelf());
}

TEST_F(UiSlingshotQueuePopupSystemTest, TheSpecialUnitSwapsTheTintsAndAnOrdinaryItemSwapsThemBack) {
    const glm::vec4 white{1, 1, 1, 1};
    // The colours are compared with ==, so these must be the exact values the system sets.
    const glm::vec4 orange{1, 190 / 255.0f, 63 / 255.0f, 1};
    Queue({0, 1}, 1);
    // The return to the first entry matters: it shows that the tints are set again for an ordinary
    // item and do not stay swapped.
    const std::vector<std::pair<int, bool>> steps = {{0, false}, {1, true}, {0, false}};
    for (auto [queueId, special] : steps) {
        world.Get<Slingshot>(slingshot).queueId = queueId;
        systems.Run();
        EXPECT_EQ(Image("queue.tint1").color, special ? orange : white) << queueId;
        EXPECT_EQ(Image("queue.tint2").color, special ? white : orange) << queueId;
    }
}

TEST_F(UiSlingshotQueuePopupSystemTest, WhileReloadingTheFirstIconIsGreyAndTheBarFills) {
    Queue({0, 1});
    struct Case {
        float duration;
        float timer; ///< 0: charged
        bool grey;
        float fill;
    };
    // While reloading the bar is one minus timer over duration: at 1.5 of 2 it is 1 - 0.75 = 0.25.
    // The icon's grey follows the reload alone, so it stays grey even where a duration of zero or
    // less gives a full bar.
    const std::vector<Case> cases = {
        {2, 0, false, 1}, {2, 2, true, 0}, {2, 1.5f, true, 0.25f},
        {2, 0, false, 1}, {0, 1, true, 1}, // no cooldown is a charged bar, not a division by zero
        {-1, 1, true, 1},                  // nor a negative one
    };
    for (const Case& c : cases) {
        // Changed on the shared view between runs, so the system has to read the duration afresh.
        view->cooldownDuration = c.duration;
        Reload(c.timer);
        systems.Run();
        EXPECT_EQ(Image("queue.slot0").Grayscale(), c.grey) << c.duration << " " << c.timer;
        EXPECT_FALSE(Image("queue.slot1").Grayscale());
        EXPECT_FALSE(std::isnan(Image("queue.barFill").fillAmount));
        EXPECT_FLOAT_EQ(Image("queue.barFill").fillAmount, c.fill) << c.duration << " " << c.timer;
    }
}

TEST_F(UiSlingshotQueuePopupSystemTest, AnEndedLevelHidesThePopupAndDropsItsEntity) {
    Queue({0});
    // Shows the popup first, so that the hiding below is a real change.
    systems.Run();
    // Get adds the component when it is absent; here it marks the popup's entity for removal on
    // the next run.
    world.Get<Diactivate>(popupEntity);
    systems.Run();
    EXPECT_FALSE(popup->Object().ActiveSelf());
    EXPECT_FALSE(world.IsAlive(popupEntity));
}

TEST_F(UiSlingshotQueuePopupSystemTest, WithoutASlingshotThePopupIsShownButLeftAlone) {
    // The popup's own entity stays, so showing it does not depend on a slingshot, while filling
    // the slots does.
    world.DelEntity(slingshot);
    systems.Run();
    EXPECT_TRUE(popup->Object().ActiveSelf());
    EXPECT_EQ(Slots(), (std::vector<std::string>{"", "", ""}));
}

} // namespace
} // namespace Client
