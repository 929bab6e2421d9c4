// Damaged ".fnt" files must never crash the font reader nor the labels drawn with it: it refuses
// them or builds a font whose glyphs name pages it has, and a label of any text lays out and draws
// inside its framebuffer whatever the glyph numbers said.
#include "engine/base/AutoreleasePool.h"
#include "engine/base/Log.h"
#include "engine/base/ProcessState.h"
#include "engine/base/Ref.h"
#include "engine/base/RefPtr.h"
#include "engine/content/BitmapFont.h"
#include "engine/content/LabelBMFont.h"
#include "engine/content/TextureCache.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/MissingAssets.h"
#include "engine/render/Image.h"
#include "engine/render/Renderer.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <tuple>

namespace {

constexpr int kTargetWidth = 64;
constexpr int kTargetHeight = 32;

std::filesystem::path& packageRoot()
{
    static std::filesystem::path root;
    return root;
}

/// Two small pages next to the font, so inputs naming them reach the glyph drawing.
void writePackage()
{
    std::string pattern = (std::filesystem::temp_directory_path() / "fuzz-bmfont-XXXXXX").string();
    if (!mkdtemp(pattern.data()))
        std::abort();
    packageRoot() = pattern;
    std::atexit([] { std::filesystem::remove_all(packageRoot()); });
    for (const auto& [name, w, h] : {std::tuple{"p.png", 32, 16}, std::tuple{"q.png", 8, 8}}) {
        engine::Image page(w, h);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                page.set(x, y, engine::premultiply(std::uint8_t(8 * x), std::uint8_t(16 * y), 200,
                                                   std::uint8_t(x % 3 == 0 ? 0 : 255)));
        if (!page.saveToPNG((packageRoot() / name).string()))
            std::abort();
    }
}

/// Digits, letters, a kerning pair, a line break, characters of several UTF-8 lengths, and the
/// input's own first bytes (broken sequences included).
std::string labelText(std::string_view input)
{
    return "0123 AB\nxyz \xC3\xA9\xE2\x82\xAC\xF0\x9F\x99\x82\n" + std::string(input.substr(0, 24));
}

void drawLabel(engine::LabelBMFont* label, std::string_view input)
{
    engine::Image target(kTargetWidth, kTargetHeight);
    engine::Renderer renderer(target);
    const engine::TextHAlignment alignments[] = {
        engine::TextHAlignment::Left, engine::TextHAlignment::Center, engine::TextHAlignment::Right};
    label->setPosition(kTargetWidth / 2.0f, kTargetHeight / 2.0f);
    for (engine::TextHAlignment alignment : alignments) {
        label->setAlignment(alignment);
        renderer.render(label, {1, 0, 0, -1, 0, float(kTargetHeight)});
    }
    label->setScale(1.75f);
    label->setString(labelText(input.substr(input.size() / 2)));
    renderer.render(label, {1, 0, 0, -1, 0, float(kTargetHeight)});
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    engine::setLogSink([](std::string_view) {});
    writePackage();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    std::ofstream(packageRoot() / "f.fnt", std::ios::binary | std::ios::trunc) << text;
    engine::FileUtils::getInstance()->setPackageRoot(packageRoot().string() + "/");
    std::size_t before = engine::Ref::liveCount();
    {
        engine::RefPtr<engine::LabelBMFont> label(engine::LabelBMFont::create(labelText(text), "f.fnt"));
        engine::BitmapFont* font = engine::BitmapFont::getOrLoad("f.fnt");
        if ((label == nullptr) != (font == nullptr))
            std::abort();
        if (font) {
            for (char32_t code = 0; code < 128; ++code)
                if (const engine::BitmapFont::Glyph* glyph = font->findGlyph(code))
                    if (!font->getPage(glyph->page))
                        std::abort();
            drawLabel(label.get(), text);
        }
        label = nullptr;
        engine::resetProcess();
    }
    if (engine::Ref::liveCount() != before)
        std::abort();
    return 0;
}
