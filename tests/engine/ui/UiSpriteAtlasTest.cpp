/*
 * Feeds `UiSpriteAtlas::LoadFile` sprite files with one fault each and checks that the refusal
 * names the file, the sprite's place and the value found. `Sprite` and `TenLargestSprites` build
 * the JSON text, and `ExpectFaults` runs the cases through a lambda that writes the file and loads
 * it into a new atlas.
 */
#include "engine/ui/UiSpriteAtlas.h"

#include "engine/json/ContentFaults.h"
#include "game/core/save/TemporaryFolder.h"

#include <fstream>
#include <gtest/gtest.h>
#include <string>

namespace Engine {
namespace {

std::string Sprite(const std::string& name, int width, int height) {
    return "{\"name\": \"" + name + "\", \"size\": [" + std::to_string(width) + ", " +
           std::to_string(height) + "], \"shapes\": []}";
}

/// Nine sprites of the largest size fill the atlas (three rows of three), so the tenth has no room.
std::string TenLargestSprites() {
    // The names differ, so that the tenth is refused for want of room and not as a duplicate.
    std::string list;
    for (int i = 0; i < 10; ++i)
        list += (i ? ", " : "") + Sprite("big" + std::to_string(i), 512, 512);
    return "{\"sprites\": [" + list + "]}";
}

TEST(UiSpriteAtlasTest, ASpriteWithoutRoomIsRefusedAtItsPlaceInTheFile) {
    Tavrine::Test::TemporaryFolder folder;
    const std::filesystem::path file = folder.Path() / "sprites.json";
    std::ofstream(folder.Path() / "text.png") << "not an image";
    // These strings are named locals because `cases` is built from pointers into them and they
    // must outlive it.
    const std::string twice = "{\"sprites\": [" + Sprite("a", 4, 4) + ", " + Sprite("a", 4, 4) + "]}";
    // The atlas already holds the name `white` before it loads anything, so a single one in the
    // file is a duplicate.
    const std::string white = "{\"sprites\": [" + Sprite("white", 4, 4) + "]}";
    const std::string wide = "{\"sprites\": [" + Sprite("wide", 513, 4) + "]}";
    const std::string empty = "{\"sprites\": [" + Sprite("dot", 4, 0) + "]}";
    const std::string full = TenLargestSprites();
    const Testing::ContentFault cases[] = {
        {twice.c_str(), "/sprites/1", "a sprite name used once", "\"a\""},
        {white.c_str(), "/sprites/0", "a sprite name used once", "\"white\""},
        {wide.c_str(), "/sprites/0", "a sprite of 1 to 512 pixels on each side", "\"wide\", 513x4"},
        {empty.c_str(), "/sprites/0", "a sprite of 1 to 512 pixels on each side", "\"dot\", 4x0"},
        {full.c_str(), "/sprites/9", "a sprite that fits the interface atlas",
         "\"big9\", with the atlas full"},
        {R"({"sprites": [{"name": "p", "png": "missing.png"}]})", "/sprites/0/png", "a readable image file (",
         "\"missing.png\""},
        {R"({"sprites": [{"name": "p", "png": "text.png"}]})", "/sprites/0/png", "a readable image file (",
         "\"text.png\""},
    };
    Testing::ExpectFaults(cases, file.string(), [&](const char* text) {
        // The temporary stream closes at the end of this statement, so the text is written before
        // the atlas reads it. A new atlas keeps the names and used space of one case out of the
        // next.
        std::ofstream(file) << text;
        UiSpriteAtlas atlas;
        return atlas.LoadFile(file);
    });
}

} // namespace
} // namespace Engine
