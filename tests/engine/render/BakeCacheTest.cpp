/*
 * Checks a cache that keeps one file per name and returns its bytes only for the key they were
 * stored under. The first tests work on raw bytes: replacement under a new key, damaged files, and
 * a folder that cannot be made. The later ones load a font and a sprite atlas both with and
 * without a cache, and require equal results. A cache problem may cost a warning and a new bake,
 * but never a wrong result.
 */
#include "engine/render/BakeCache.h"

#include "engine/core/Log.h"
#include "engine/render/Font.h"
#include "engine/ui/UiSpriteAtlas.h"
#include "game/core/save/TemporaryFolder.h"

#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <string>
#include <vector>

namespace {

using Engine::BakeCache;

/// The warnings logged while it lives.
class LoggedWarnings {
public:
    LoggedWarnings() {
        // The callback captures this, so the id is kept for the destructor to remove it; a
        // listener that outlived the object would write into freed memory. For the same reason the
        // object must not be copied or moved.
        _id = Engine::Log::AddListener([this](Engine::LogLevel level, std::string_view text) {
            if (level == Engine::LogLevel::Warning)
                lines.emplace_back(text);
        });
    }
    ~LoggedWarnings() { Engine::Log::RemoveListener(_id); }
    std::vector<std::string> lines;

private:
    int _id = 0;
};

std::string ReadBytes(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    // A file that cannot be opened gives an empty string here, not an error.
    return {std::istreambuf_iterator<char>(in), {}};
}

void WriteBytes(const std::filesystem::path& file, const std::string& bytes) {
    // The stream is a temporary, so it is flushed and closed at the end of the statement, before a
    // caller reads the file again.
    std::ofstream(file, std::ios::binary | std::ios::trunc) << bytes;
}

TEST(BakeCacheTest, KeepsBytesUnderTheirKeyAndReplacesThemWhole) {
    Tavrine::Test::TemporaryFolder folder;
    const BakeCache cache(folder.Path() / "cache");
    EXPECT_FALSE(cache.Find("atlas", 7));
    // The explicit length of 4 keeps the zero byte and what follows it; built from the literal
    // alone, the string would end after "a".
    const std::string bytes("a\0b\xff", 4);
    cache.Store("atlas", 7, bytes);
    EXPECT_EQ(cache.Find("atlas", 7), bytes);
    EXPECT_FALSE(cache.Find("atlas", 8)) << "bytes made from other sources";
    cache.Store("atlas", 8, "other");
    EXPECT_EQ(cache.Find("atlas", 8), "other");
    EXPECT_FALSE(cache.Find("atlas", 7));
    // Counts the directory entries: keys 7 and 8 were both stored under "atlas", yet one file
    // remains. A leftover temporary file would make it 2.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.Path() / "cache"), {}), 1)
        << "one file per name, nothing left aside";
    EXPECT_FALSE(BakeCache().Find("atlas", 7)) << "a cache without a folder keeps nothing";
}

TEST(BakeCacheTest, ABrokenFileIsIgnoredWithOneWarningAndReplaced) {
    struct Case {
        const char* name;
        std::string (*damage)(std::string);
    };
    // Each function takes the whole stored file and returns what replaces it. "a flipped byte"
    // uses the comma operator to change the lowest bit of the last byte and then return the
    // string, so the length stays right and only the content is wrong.
    const Case cases[] = {
        {"empty", [](std::string) { return std::string(); }},
        {"cut short", [](std::string b) { return b.substr(0, b.size() - 3); }},
        {"header only", [](std::string b) { return b.substr(0, 32); }},
        {"a flipped byte", [](std::string b) { return b.back() ^= 1, b; }},
        {"longer", [](std::string b) { return b + "x"; }},
        {"another magic", [](std::string b) { return b.replace(0, 2, "XX"); }},
    };
    for (const Case& c : cases) {
        Tavrine::Test::TemporaryFolder folder;
        const BakeCache cache(folder.Path());
        cache.Store("font", 3, "the baked atlas");
        WriteBytes(cache.File("font"), c.damage(ReadBytes(cache.File("font"))));
        // Created after the store and the damage, so the single warning counted below can come
        // only from Find.
        LoggedWarnings warnings;
        EXPECT_FALSE(cache.Find("font", 3)) << c.name;
        ASSERT_EQ(warnings.lines.size(), 1u) << c.name;
        EXPECT_NE(warnings.lines[0].find(cache.File("font").string()), std::string::npos)
            << warnings.lines[0];
        cache.Store("font", 3, "baked again");
        EXPECT_EQ(cache.Find("font", 3), "baked again") << c.name;
    }
}

TEST(BakeCacheTest, AStoreThatCannotBeWrittenIsSaidAndTheWorkStillCounts) {
    Tavrine::Test::TemporaryFolder folder;
    // A plain file in the folder's place makes creating the directory fail whatever rights the
    // test runs with.
    WriteBytes(folder.Path() / "taken", "a file where the cache folder should be");
    const BakeCache cache(folder.Path() / "taken");
    LoggedWarnings warnings;
    cache.Store("font", 1, "bytes");
    // Counted before Find is called, so the one warning belongs to Store.
    EXPECT_EQ(warnings.lines.size(), 1u);
    EXPECT_FALSE(cache.Find("font", 1));
}

TEST(BakeCacheTest, AFontFromTheCacheIsTheFontBaked) {
    const std::filesystem::path file = Engine::Font::DefaultFile();
    ASSERT_FALSE(file.empty());
    Tavrine::Test::TemporaryFolder folder;
    const BakeCache cache(folder.Path());
    Engine::Font baked, cached, uncached;
    // ASSERT_TRUE returns from the lambda only, so after a failed load the test still runs on to
    // the next line.
    const auto load = [&file](Engine::Font& font, const BakeCache& from) {
        const Engine::Status loaded = font.Load(file, from);
        ASSERT_TRUE(loaded.Ok()) << loaded.Err().Text();
    };
    load(baked, cache);
    // Proves that the first load stored its bake. Without that, the second load would bake again
    // and the comparison would say nothing about the cache.
    ASSERT_TRUE(std::filesystem::exists(cache.File("font")));
    load(cached, cache);
    // The empty braces make a cache without a folder, so this font is baked afresh and serves as
    // the reference.
    load(uncached, {});
    EXPECT_EQ(cached.Atlas().pixels, uncached.Atlas().pixels);
    EXPECT_EQ(cached.Atlas().width, uncached.Atlas().width);
    for (const char* text : {"Level 12", "W", "ijk ,.!"})
        EXPECT_EQ(cached.Measure(text, 20), uncached.Measure(text, 20)) << text;
    Engine::EffectBatch fromCache, fromBake;
    cached.Layout(fromCache, "Win!", {0, 0, 0}, 32, Engine::TextAnchor::MiddleCenter, {1, 1, 1, 1});
    uncached.Layout(fromBake, "Win!", {0, 0, 0}, 32, Engine::TextAnchor::MiddleCenter, {1, 1, 1, 1});
    // The sizes must agree first, because memcmp below reads the length of fromBake from both
    // buffers.
    ASSERT_EQ(fromCache.Vertices().size(), fromBake.Vertices().size());
    EXPECT_EQ(0, std::memcmp(fromCache.Vertices().data(), fromBake.Vertices().data(),
                             fromBake.Vertices().size() * sizeof(fromBake.Vertices()[0])));
}

// A sprite file whose shapes change is drawn again, not taken from the atlas kept before.
TEST(BakeCacheTest, ASpriteAtlasFromTheCacheIsTheAtlasDrawnFromTheSameFile) {
    Tavrine::Test::TemporaryFolder folder;
    const BakeCache cache(folder.Path() / "cache");
    const std::filesystem::path file = folder.Path() / "sprites.json";
    auto sprites = [&](const char* color) {
        WriteBytes(file, std::string(R"({"sprites": [{"name": "dot", "size": [16, 16], "shapes": [)"
                                     R"({"shape": "circle", "centre": [8, 8], "radius": 6, "color": ")") +
                             color + R"("}]}]})");
    };
    auto load = [&](const BakeCache& with) {
        Engine::UiSpriteAtlas atlas;
        EXPECT_TRUE(atlas.LoadFile(file, with).Ok());
        return atlas.Atlas().pixels;
    };
    for (const char* color : {"#ff0000", "#00ff00"}) {
        sprites(color);
        // Drawn without a cache, as the reference. In the second round the cache still holds the
        // red atlas from the same path, so a key that ignored the file's content would return red
        // pixels where green are expected.
        const std::vector<std::uint8_t> drawn = load({});
        EXPECT_EQ(load(cache), drawn) << color << ": stored";
        EXPECT_EQ(load(cache), drawn) << color << ": taken from the cache";
    }
}

} // namespace
