/*
 * Gathers the sprite names the shipped configuration uses and looks each one up in the interface
 * atlas, so a misspelt or removed sprite fails here by name.
 */
#include "engine/json/ContentFaults.h"
#include "engine/ui/UiSpriteAtlas.h"
#include "game/core/config/ConfigLoader.h"

#include <gtest/gtest.h>
#include <vector>

namespace Client {
namespace {

TEST(ConfigSpritesTest, EverySpriteTheConfigurationNamesIsInTheInterfaceAtlas) {
    auto loaded = ConfigLoader::Load(SLINGSHOT_CONTENT_DIR);
    ASSERT_TRUE(Engine::Testing::Loaded(loaded));
    const Config& config = *loaded;
    Engine::UiSpriteAtlas atlas;
    // Both loads are asserted, because the lookups mean nothing without the configuration and the
    // atlas.
    ASSERT_TRUE(Engine::Testing::Loaded(
        atlas.LoadFile(std::filesystem::path(SLINGSHOT_CONTENT_DIR) / "ui" / "sprites.json")));

    std::vector<std::string> names{config.levelGroupConfig.cellBossIcon,
                                   config.levelGroupConfig.cellMarkIcon};
    for (const auto& group : config.levelGroupConfig.groups)
        names.insert(names.end(), group.sprites.begin(), group.sprites.end());
    // An empty name is not skipped, so a lock item has to give all three of its sprites.
    for (const auto& item : config.playerExperience.lockItems)
        names.insert(names.end(), {item->sprite, item->spriteBackground, item->slingshotQueueSprite});
    for (const auto& entry : config.specialUnitButtonConfig.list)
        for (const auto& item : entry.availableItems)
            names.push_back(item->slingshotQueueSprite);
    // EXPECT keeps going after a failure, so one run lists all the missing names.
    for (const std::string& name : names)
        EXPECT_NE(atlas.Find(name), nullptr) << "\"" << name << "\"";
}

} // namespace
} // namespace Client
