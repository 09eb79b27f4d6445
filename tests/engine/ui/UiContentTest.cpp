/*
 * Loads the real content folder and checks that the sprites and layouts in it can be used. Icons
 * are judged by their pixels in the atlas, and frame sprites by whether they are sliced. Layouts
 * are built into the active scene, and one of them is then laid out in several window sizes, where
 * its controls must be reachable by a press.
 */
#include "UiTestSupport.h"
#include "engine/json/ContentFaults.h"
#include "engine/ui/UiSpriteAtlas.h"

#include <filesystem>

using Engine::Testing::UiFixture;

namespace {

/// How many pixels of a sprite are at least half opaque.
int OpaquePixels(const Engine::UiSpriteAtlas& atlas, const Engine::UiSprite& sprite) {
    // Texture coordinates run from 0 to 1 across the atlas, so multiplying by its side length
    // gives the sprite's first pixel.
    const glm::ivec2 low = glm::ivec2(sprite.uvMin * float(Engine::UiSpriteAtlas::kSize));
    int count = 0;
    for (int y = 0; y < int(sprite.size.y); ++y)
        for (int x = 0; x < int(sprite.size.x); ++x)
            count += atlas.Atlas().At(low.x + x, low.y + y).a >= 128;
    return count;
}

} // namespace

TEST(UiContent, EveryIconTheScreensNeedIsDrawn) {
    UiFixture f;
    ASSERT_TRUE(Engine::Testing::Loaded(f.ui.LoadContent(SLINGSHOT_CONTENT_DIR)));
    const char* icons[] = {"coin",     "door",  "stone", "arrow", "soldier", "archer",
                           "horseman", "bard",  "boss",  "mark",  "hand",    "advert",
                           "lock",     "heart", "sword", "star",  "gear",    "circle"};
    for (const char* name : icons) {
        const Engine::UiSprite* sprite = f.ui.Sprites().Find(name);
        // Assert rather than expect, because the sprite is dereferenced just below.
        ASSERT_NE(sprite, nullptr) << name;
        const int area = int(sprite->size.x * sprite->size.y);
        const int opaque = OpaquePixels(f.ui.Sprites(), *sprite);
        // The two bounds catch an icon that drew nothing and one that filled its whole rectangle.
        // A 64 by 64 sprite, for example, needs more than 256 and fewer than 4096 opaque pixels.
        EXPECT_GT(opaque, area / 16) << name << " is mostly empty";
        EXPECT_LT(opaque, area) << name << " has no transparent edge";
    }
    for (const char* frame : {"panel", "button", "bar_back", "bar_fill", "cell"}) {
        const Engine::UiSprite* sprite = f.ui.Sprites().Find(frame);
        ASSERT_NE(sprite, nullptr) << frame;
        EXPECT_TRUE(sprite->Sliced()) << frame << " stretches as a nine-slice frame";
    }
    // The atlas, for a look: build/.../Testing or the temporary folder.
    EXPECT_TRUE(
        Engine::Testing::Loaded(f.ui.Sprites().Atlas().WritePng(Engine::Testing::TestFile("atlas.png"))));
}

TEST(UiContent, EveryLayoutIsReadAndBuilds) {
    UiFixture f;
    ASSERT_TRUE(Engine::Testing::Loaded(f.ui.LoadContent(SLINGSHOT_CONTENT_DIR)));
    for (const char* name : {"Level", "AdsOverlay", "WidgetTest"}) {
        const Engine::UiLayout* layout = f.ui.FindLayout(name);
        ASSERT_NE(layout, nullptr) << name;
        EXPECT_EQ(Engine::UiLayoutLoader::Build(*layout, f.runtime.Scenes().Active()).Object().Name(),
                  layout->canvasName);
    }
    EXPECT_EQ(f.ui.FindLayout("sprites"), nullptr) << "the sprites are not a layout";
}

TEST(UiContent, TheWidgetTestScreenFitsLandscapeAndPortraitWindows) {
    for (const glm::vec2 window : {glm::vec2(1280, 720), glm::vec2(720, 1280), glm::vec2(1170, 2532)}) {
        // A new fixture for each window, so no canvas built for an earlier size remains in the
        // scene.
        UiFixture f(window);
        ASSERT_TRUE(Engine::Testing::Loaded(f.ui.LoadContent(SLINGSHOT_CONTENT_DIR)));
        Engine::UiLayoutLoader::Build(*f.ui.FindLayout("WidgetTest"), f.runtime.Scenes().Active());
        f.Frame();
        // Every control is on screen and is what a press at its centre reaches.
        for (const char* name : {"lobby.start", "lobby.settings", "upgrade.units", "upgrade.hp",
                                 "upgrade.damage", "spec_unit_btn"}) {
            const glm::vec2 centre = f.Centre(name);
            EXPECT_TRUE(centre.x > 0 && centre.y > 0 && centre.x < window.x && centre.y < window.y)
                << name << " at " << window.x << "x" << window.y;
            // Comparing the target's name also catches a control that is on screen but covered by
            // another widget. A press that reaches nothing gives "(none)", which the failure
            // message then shows.
            const Engine::UiElement* target = f.ui.PressTarget(centre);
            EXPECT_EQ(target ? target->Object().Name() : "(none)", name) << window.x << "x" << window.y;
        }
    }
}
