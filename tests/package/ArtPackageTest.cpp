// The built package holds every picture, sheet, frame, sequence and font the game names, and the
// engine can load each one.

#include "engine/base/AutoreleasePool.h"
#include "engine/base/ProcessState.h"
#include "engine/content/BitmapFont.h"
#include "engine/content/SpriteFrameCache.h"
#include "engine/content/TextureCache.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/MissingAssets.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

// One line of assets.txt. The kind decides how the name is read: a path for files, sheets, fonts
// and character maps, a name inside a sheet for frames, and a name prefix for sequences.
struct Entry {
    std::string kind;
    std::string name;
    std::vector<std::string> args;
};

// Splits each line at white space into kind, name and any further words. A line with fewer than
// two words is skipped, so blank lines are allowed. A file that can't be opened gives an empty
// list, which SetUp turns into a failure.
std::vector<Entry> readAssetList()
{
    std::ifstream in(std::string(IRONHOLD_TEST_DIR) + "/assets.txt");
    std::vector<Entry> entries;
    std::string line;
    while (std::getline(in, line)) {
        std::istringstream words(line);
        Entry e;
        if (!(words >> e.kind >> e.name))
            continue;
        for (std::string arg; words >> arg;)
            e.args.push_back(arg);
        entries.push_back(e);
    }
    return entries;
}

// Puts each name on its own indented line, so a failed check can list every fault at once. An
// empty list gives an empty string.
std::string joined(const std::vector<std::string>& names)
{
    std::string out;
    for (const std::string& n : names)
        out += "\n  " + n;
    return out;
}

class ArtPackage : public testing::Test {
protected:
    void SetUp() override
    {
        engine::resetProcess();
        auto* files = engine::FileUtils::getInstance();
        files->setPackageRoot(std::string(IRONHOLD_PACKAGE_DIR) + "/");
        // The game looks for files under UI/ too.
        files->addSearchPath("UI/");
        entries = readAssetList();
        // Most tests here gather faults while walking the list and would pass with nothing to
        // walk, so an empty list has to fail first.
        ASSERT_GT(entries.size(), 0u) << "assets.txt is empty or missing";
    }
    void TearDown() override { engine::resetProcess(); }


    // The pointers lead into entries and stay good only while that vector is unchanged; it is
    // filled in SetUp and left alone after that.
    std::vector<const Entry*> ofKind(const std::string& kind) const
    {
        std::vector<const Entry*> out;
        for (const Entry& e : entries)
            if (e.kind == kind)
                out.push_back(&e);
        return out;
    }

    /// Loads every sheet of the list; the names of those that gave no frame.
    std::vector<std::string> loadAllSheets() const
    {
        // Goes on after a sheet that fails, so one run names all of them.
        std::vector<std::string> failed;
        for (const Entry* e : ofKind("sheet"))
            if (!engine::SpriteFrameCache::getInstance()->addSpriteFramesWithFile(e->name))
                failed.push_back(e->name);
        return failed;
    }

    std::vector<Entry> entries;
};

// Frames and sequences are left out because they are names inside sheets, not files; the tests
// below look them up in the loaded sheets.
TEST_F(ArtPackage, EveryNamedFileExists)
{
    std::vector<std::string> missing;
    for (const Entry& e : entries)
        if (e.kind != "frame" && e.kind != "sequence" && !engine::FileUtils::getInstance()->isFileExist(e.name))
            missing.push_back(e.kind + " " + e.name);
    EXPECT_TRUE(missing.empty()) << "missing from the package:" << joined(missing);
}

TEST_F(ArtPackage, EveryImageDecodes)
{
    std::vector<std::string> bad;
    // Only these two kinds name an image directly. The pictures behind sheets are reached by
    // loading the sheets.
    for (const Entry& e : entries)
        if ((e.kind == "file" || e.kind == "charmap") && !engine::TextureCache::getInstance()->addImage(e.name))
            bad.push_back(e.name);
    EXPECT_TRUE(bad.empty()) << "images that do not load:" << joined(bad);
}

TEST_F(ArtPackage, EverySheetLoadsWithoutMisses)
{
    std::vector<std::string> failed = loadAllSheets();
    EXPECT_TRUE(failed.empty()) << "sheets without frames:" << joined(failed);
    // Read after the loading, so a miss noted on the way fails the test even if every sheet gave
    // frames.
    EXPECT_EQ(engine::MissingAssets::report(), "missing assets: none");
}

TEST_F(ArtPackage, EveryFrameIsInALoadedSheet)
{
    // The list of failed sheets is not needed here: the frames of such a sheet turn up as missing
    // below.
    loadAllSheets();
    std::vector<std::string> missing;
    for (const Entry* e : ofKind("frame"))
        if (!engine::SpriteFrameCache::getInstance()->findSpriteFrame(e->name))
            missing.push_back(e->name);
    EXPECT_TRUE(missing.empty()) << "frames in no sheet:" << joined(missing);
}

TEST_F(ArtPackage, EveryTextureFitsAPhone)
{
    // 2048 is the texture size every phone GPU takes.
    loadAllSheets();
    std::vector<std::string> big;
    for (const Entry& e : entries) {
        // Stays null for other kinds and for anything that does not load, and those are passed
        // over; other tests report them. A sheet's texture is reached through its frames, so one
        // that is too large is listed once for each listed frame on it. A side of exactly 2048
        // still passes.
        engine::Texture2D* texture = nullptr;
        if (e.kind == "file" || e.kind == "charmap")
            texture = engine::TextureCache::getInstance()->addImage(e.name);
        else if (e.kind == "frame")
            if (engine::SpriteFrame* f = engine::SpriteFrameCache::getInstance()->findSpriteFrame(e.name))
                texture = f->getTexture();
        if (texture && (texture->getPixelsWide() > 2048 || texture->getPixelsHigh() > 2048))
            big.push_back(e.name + " (" + std::to_string(texture->getPixelsWide()) + " x " +
                          std::to_string(texture->getPixelsHigh()) + ")");
    }
    EXPECT_TRUE(big.empty()) << "textures over 2048:" << joined(big);
}

TEST_F(ArtPackage, EverySequenceHasFramesOfOneSize)
{
    loadAllSheets();
    auto* cache = engine::SpriteFrameCache::getInstance();
    std::vector<std::string> faults;
    for (const Entry* e : ofKind("sequence")) {
        // A sequence is stored as a prefix, and its frames are numbered from 1: prefix "x_" gives
        // "x_1.png", "x_2.png" and so on.
        auto frameName = [&](int n) { return e->name + std::to_string(n) + ".png"; };
        engine::SpriteFrame* first = cache->findSpriteFrame(frameName(1));
        int count = 0;
        // Walks until a number has no frame. With frames 1 to 3, count reaches 3 and the lookup of
        // 4 ends the loop. If the first is missing the body never runs and count stays 0.
        for (engine::SpriteFrame* f = first; f; f = cache->findSpriteFrame(frameName(count + 1))) {
            ++count;
            // One size for all frames, or the sprite jumps while it plays.
            if (f->getOriginalSize().width != first->getOriginalSize().width ||
                f->getOriginalSize().height != first->getOriginalSize().height)
                faults.push_back(frameName(count) + " differs in size from the first frame");
        }
        // One frame shows no movement, so a sequence needs at least two.
        if (count < 2)
            faults.push_back(e->name + " has " + std::to_string(count) + " frame(s)");
    }
    EXPECT_TRUE(faults.empty()) << joined(faults);
}

// Names a map that must reach past '9', the last character asked of the others. The path has to
// equal the name in assets.txt, or the need is not applied.
struct GlyphNeed {
    const char* path;
    char last; ///< the highest character the game prints with this map
};

TEST_F(ArtPackage, CharacterMapsHaveTheirGlyphSizeAndEnoughGlyphs)
{
    // Gold amounts print ':' as the group separator, after '9'.
    const GlyphNeed needs[] = {{"num/gold_num.png", ':'}};
    std::vector<std::string> faults;
    for (const Entry* e : ofKind("charmap")) {
        // The three words are cell width, cell height and the map's first character. Their number
        // is checked before they are indexed.
        ASSERT_EQ(e->args.size(), 3u) << e->name;
        const int w = std::stoi(e->args[0]), h = std::stoi(e->args[1]);
        const char first = e->args[2][0];
        char last = '9';
        for (const GlyphNeed& need : needs)
            if (e->name == need.path)
                last = need.last;
        engine::Texture2D* texture = engine::TextureCache::getInstance()->addImage(e->name);
        if (!texture) {
            faults.push_back(e->name + " does not load");
            continue;
        }
        // Whole cells across times whole cells down. Leftover pixels are dropped by the division,
        // so the next check reports them separately.
        const int glyphs = (texture->getPixelsWide() / w) * (texture->getPixelsHigh() / h);
        if (texture->getPixelsWide() % w != 0 || texture->getPixelsHigh() % h != 0)
            faults.push_back(e->name + " is not cut into " + e->args[0] + " x " + e->args[1] + " cells");
        // Glyphs follow character codes without gaps, so the need is a simple difference: from '0'
        // (48) to ':' (58) takes 11 glyphs, and to '9' (57) it takes 10.
        if (glyphs < last - first + 1)
            faults.push_back(e->name + " has " + std::to_string(glyphs) + " glyphs, needs up to '" + last + "'");
    }
    EXPECT_TRUE(faults.empty()) << joined(faults);
}

TEST_F(ArtPackage, BitmapFontsHaveEveryDigit)
{
    for (const Entry* e : ofKind("font")) {
        engine::BitmapFont* font = engine::BitmapFont::getOrLoad(e->name);
        // Stops the test here, because the loop below uses the font.
        ASSERT_NE(font, nullptr) << e->name;
        for (char32_t c = U'0'; c <= U'9'; ++c)
            EXPECT_NE(font->findGlyph(c), nullptr) << e->name << " lacks '" << char(c) << "'";
    }
}

// Each achievement's kill count picks a caption picture by number: a table with 100 kills needs
// the frame achnum_100.png. Adding a table with a new count therefore means adding its picture.
TEST_F(ArtPackage, EveryAchievementKillTargetHasItsCaption)
{
    loadAllSheets();
    std::vector<std::string> missing;
    // Numbers without a table are skipped, so this count makes sure that at least one table was
    // really checked.
    int tables = 0;
    for (int id = 1; id <= 51; ++id) {
        // The shipped tables, read where they are kept, so this holds whichever parts were built.
        std::string table = std::string(IRONHOLD_SOURCE_DIR) + "/assets/data/achieve" + std::to_string(id) + ".xml";
        if (!engine::FileUtils::getInstance()->isFileExist(table))
            continue;
        ++tables;
        int kills = engine::valueAt(engine::FileUtils::getInstance()->getValueMapFromFile(table), "kills").asInt();
        std::string frame = "achnum_" + std::to_string(kills) + ".png";
        if (!engine::SpriteFrameCache::getInstance()->findSpriteFrame(frame))
            missing.push_back(frame + " (" + table + ")");
    }
    EXPECT_GT(tables, 0) << "no achievement tables found";
    EXPECT_TRUE(missing.empty()) << joined(missing);
}

#ifdef ARTGEN_COMMAND
// Reads the file unchanged, white space included. A file that can't be opened gives no bytes.
std::vector<char> bytesOf(const std::filesystem::path& file)
{
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Draws all the art again into an empty folder and compares it with the package. It uses no engine
// state, so it does without the fixture.
TEST(ArtGenerator, DrawsTheSameBytesEveryRun)
{
    std::string pattern = (std::filesystem::temp_directory_path() / "ironhold-art-XXXXXX").string();
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    const std::filesystem::path fresh(pattern);
    // The variable before the command applies to that command alone. It turns off leak detection,
    // so that leaks reported at exit do not give a failing exit code in a sanitizer build.
    std::string command = std::string("ASAN_OPTIONS=detect_leaks=0 ") + ARTGEN_COMMAND + " --out " + fresh.string();
    ASSERT_EQ(std::system(command.c_str()), 0) << command;
    std::vector<std::string> differ;
    int compared = 0;
    // Walks the new files only, so the package may also hold files the generator does not draw.
    for (const auto& entry : std::filesystem::recursive_directory_iterator(fresh)) {
        if (!entry.is_regular_file())
            continue;
        // The path below the new folder is also the path below the package, which pairs the two
        // files. One that the package lacks reads as empty and so differs from any drawing with
        // content.
        std::filesystem::path relative = std::filesystem::relative(entry.path(), fresh);
        ++compared;
        if (bytesOf(entry.path()) != bytesOf(std::filesystem::path(IRONHOLD_PACKAGE_DIR) / relative))
            differ.push_back(relative.string());
    }
    std::filesystem::remove_all(fresh);
    EXPECT_GT(compared, 0);
    EXPECT_TRUE(differ.empty()) << "files that came out different:" << joined(differ);
}
#endif

} // namespace
