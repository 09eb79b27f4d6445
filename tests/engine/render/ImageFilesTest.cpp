// Reading and writing the renderer's files: images, the font, material textures and screenshots.
#include "engine/json/ContentFaults.h"
#include "engine/render/Font.h"
#include "engine/render/Image.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"
#include "game/core/save/TemporaryFolder.h"

#include <fstream>
#include <gtest/gtest.h>

namespace Engine {
namespace {

// Drops the image and keeps only success or the error, so image loads can stand in one table with
// font loads and PNG writes.
Status StatusOf(const Result<Image>& image) {
    return image ? Status() : Status(image.Err());
}

TEST(ImageFilesTest, APngWrittenReadsBackPixelForPixel) {
    Tavrine::Test::TemporaryFolder folder;
    Image image = Image::Filled(3, 2, {10, 20, 30, 255});
    // The last pixel differs from the rest in every channel, alpha included, so mixed-up rows or a
    // lost alpha would show in the comparison.
    image.Set(2, 1, {200, 100, 0, 128});
    const std::filesystem::path file = folder.Path() / "shots" / "a.png";
    ASSERT_TRUE(Testing::Loaded(image.WritePng(file))) << "the folder is made";
    const Result<Image> read = Image::Load(file);
    ASSERT_TRUE(Testing::Loaded(read));
    // Width and height are checked on their own, because a 2 by 3 image has just as many bytes as
    // a 3 by 2 one.
    EXPECT_EQ(read->width, 3);
    EXPECT_EQ(read->height, 2);
    EXPECT_EQ(read->pixels, image.pixels);
}

TEST(ImageFilesTest, EachFileThatCannotBeUsedIsNamedWithWhatItShouldHaveBeen) {
    Tavrine::Test::TemporaryFolder folder;
    std::ofstream(folder.Path() / "text.png") << "not an image";
    // A directory that bears the file's name makes the PNG write fail even though its parent
    // folder is writable.
    std::filesystem::create_directories(folder.Path() / "folder.png");
    const std::filesystem::path missing = folder.Path() / "missing.png";
    const std::filesystem::path text = folder.Path() / "text.png";
    const std::filesystem::path taken = folder.Path() / "folder.png";
    // A real font cut short: its table directory promises more than the file holds.
    const std::filesystem::path cut = folder.Path() / "cut.ttf";
    std::ifstream whole(Font::DefaultFile(), std::ios::binary);
    std::string head(4000, '\0');
    whole.read(head.data(), std::streamsize(head.size()));
    // The unnamed stream closes at the end of this statement, so the shortened font is complete on
    // disk before it is loaded.
    std::ofstream(cut, std::ios::binary) << head;
    Font font;
    struct Case {
        std::filesystem::path file;
        Status status;
        const char* expected;
    };
    // The loads and the write run while this table is built, so all the files above must be in
    // place by now. The one Font object takes three failing loads in turn, and each must report
    // its own file.
    const Case cases[] = {
        {missing, StatusOf(Image::Load(missing)), "an image file (PNG, JPEG, ...)"},
        {text, StatusOf(Image::Load(text)), "an image file (PNG, JPEG, ...)"},
        {taken, Image::Filled(1, 1, {}).WritePng(taken), "a PNG file that can be written"},
        {missing, font.Load(missing), "a readable TrueType font file"},
        {text, font.Load(text), "a TrueType font file"},
        {cut, font.Load(cut), "a TrueType font file"},
    };
    for (const Case& c : cases) {
        // Err is read next, so a case that unexpectedly succeeded has to stop here.
        ASSERT_FALSE(c.status) << c.file;
        const Error& error = c.status.Err();
        EXPECT_EQ(error.file, c.file.string()) << error.Text();
        // The whole file is at fault, not a member within it, so the place stays empty.
        EXPECT_EQ(error.where, "") << error.Text();
        EXPECT_EQ(error.expected, c.expected) << error.Text();
        EXPECT_FALSE(error.found.empty()) << "why: " << error.Text();
    }
}

TEST(ImageFilesTest, AMaterialTextureThatCannotBeMadeIsRefusedAtItsMember) {
    Tavrine::Test::TemporaryFolder folder;
    std::ofstream(folder.Path() / "text.png") << "not an image";
    const std::filesystem::path file = folder.Path() / "materials.json";
    // The fault is reported at the member of the JSON file that names the texture, and the value
    // found is the text written there. A missing image and an unreadable one are described alike.
    const Testing::ContentFault cases[] = {
        {R"({"textures": {"t": {"generate": "waves", "from": "#ffffff", "to": "#000000"}}})",
         "/textures/t/generate", "a texture kind: noise, checker, planks or bricks", "\"waves\""},
        {R"({"textures": {"t": {"file": "missing.png"}}})", "/textures/t/file", "a readable image file (",
         "\"missing.png\""},
        {R"({"textures": {"t": {"file": "text.png"}}})", "/textures/t/file", "a readable image file (",
         "\"text.png\""},
    };
    Testing::ExpectFaults(cases, file.string(), [&](const char* text) {
        std::ofstream(file) << text;
        // A new library for each case, so nothing from an earlier load can affect the next.
        MaterialLibrary library;
        return library.Load(file);
    });
}

TEST(ImageFilesTest, AHeadlessScreenshotSaysThereIsNoFrameAndWritesNothing) {
    Tavrine::Test::TemporaryFolder folder;
    const std::filesystem::path file = folder.Path() / "shot.png";
    // The renderer is a temporary and is gone after this statement; the Status is held by value
    // and stays usable.
    const Status written = CreateNullRenderer()->Screenshot(file);
    ASSERT_FALSE(written);
    EXPECT_EQ(written.Err().where, "the frame");
    EXPECT_EQ(written.Err().expected, "a drawn image");
    EXPECT_NE(written.Err().found.find("headless"), std::string::npos) << written.Err().Text();
    // The refusal has to come before the file is opened, or an empty PNG would be left behind.
    EXPECT_FALSE(std::filesystem::exists(file));
}

} // namespace
} // namespace Engine
