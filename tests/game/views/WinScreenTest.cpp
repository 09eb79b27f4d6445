/*
 * Checks that the win screen's progress bar shows the same amount in three images and one
 * percentage label, whether set at once or run over time by a routine. The fixture creates the
 * named widgets before it binds the screen to them, and the tests then read the widgets directly.
 */
#include "game/views/WinScreen.h"

#include "engine/Runtime.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiLabel.h"

#include <gtest/gtest.h>

namespace Client {
namespace {

class WinScreenTest : public ::testing::Test {
protected:
    void SetUp() override {
        Engine::SceneObject& root = runtime.Scenes().CreateObject("win");
        for (const char* name : {"win.unitImage", "win.unitImageBg", "win.bar"})
            images.push_back(&runtime.Scenes().CreateObject(name, &root).AddBehaviour<Engine::UiImage>());
        percent = &runtime.Scenes().CreateObject("win.barPercent", &root).AddBehaviour<Engine::UiLabel>();
        screen = &root.AddBehaviour<WinScreen>();
        screen->Bind();
    }

    void Frames(int count) {
        for (int i = 0; i < count; ++i)
            runtime.Frame(1.0f / 60, 1.0f / 60, false);
    }

    Engine::Runtime runtime;
    // Kept in creation order, so index 2 is the bar itself.
    std::vector<Engine::UiImage*> images;
    Engine::UiLabel* percent = nullptr;
    WinScreen* screen = nullptr;
};

TEST_F(WinScreenTest, TheBarFillsEveryImageAndWritesItsPercentageOnlyWhenItChanges) {
    screen->SetProgressBarAmount(0.504f);
    EXPECT_EQ(percent->text, "50%");
    EXPECT_TRUE(screen->TextCache().needApplyChanges());
    percent->SetText("untouched");
    // 50.4 and 49.6 both round to 50, so the label keeps its marker text while the fill still
    // moves to 0.496.
    screen->SetProgressBarAmount(0.496f); // the same percentage
    EXPECT_EQ(percent->text, "untouched");
    for (const Engine::UiImage* image : images)
        EXPECT_FLOAT_EQ(image->fillAmount, 0.496f);
    screen->SetProgressBarAmount(1.7f); // clamped, as a broken save's experience may ask
    EXPECT_EQ(percent->text, "100%");
    EXPECT_FLOAT_EQ(images[2]->fillAmount, 1.0f);
}

TEST_F(WinScreenTest, TheBarRunsFromStartToEndInOneAndAHalfSecondsAndStopsExactlyAtTheEnd) {
    screen->StartRoutine(screen->BarProcess(0.4f, 0.9f));
    Frames(45); // 0.75 s: half way, give or take the frame the routine began in
    EXPECT_NEAR(images[2]->fillAmount, 0.4f + 0.5f * 0.5f, 0.5f / 90);
    // 45 and 46 make 91 frames, one more than the 90 of 1.5 s, so the routine has finished and is
    // gone.
    Frames(46);
    EXPECT_FLOAT_EQ(images[2]->fillAmount, 0.9f);
    EXPECT_EQ(percent->text, "90%");
    EXPECT_EQ(screen->RoutineCount(), 0u);
}

} // namespace
} // namespace Client
