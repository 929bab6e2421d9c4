// A battle whose window is squeezed to a single pixel and stretched to 10,000 x 10,000 on the way:
// the fit, the drawing, the touches and the UI dump take every size, and the battle goes on to its end.
#include "HeadlessRunner.h"
#include "Input.h"
#include "Session.h"
#include "TempFolder.h"

#include "engine/render/Image.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <iterator>
#include <sstream>

namespace {

struct FrameSize {
    int width;
    int height;
};

// The basic bot wins 1-1 in well under this.
constexpr double kLongestBattle = 600;

constexpr FrameSize kSizes[] = {{1, 1}, {10000, 10000}, {1, 10000}, {10000, 1}, {640, 1136}};

/// At each whole second from 1 on, gives the frame the next size, draws it, taps its middle and
/// dumps what could be touched; the basic bot plays the battle meanwhile.
class Resizer final : public host::HeadlessPlayer {
public:
    void beforeFrame(driver::Session& session, double seconds) override
    {
        if (_next >= std::size(kSizes) || seconds + 1e-9 < static_cast<double>(_next + 1))
            return;
        const FrameSize size = kSizes[_next++];
        SCOPED_TRACE(std::to_string(size.width) + " x " + std::to_string(size.height));
        engine::Director* director = engine::Director::getInstance();
        director->setFrameSize(static_cast<float>(size.width), static_cast<float>(size.height));
        engine::Image frame(size.width, size.height);
        engine::renderScene(director->getRunningScene(), frame);
        EXPECT_EQ(frame.width(), size.width);
        const engine::Vec2 middle{static_cast<float>(size.width) / 2, static_cast<float>(size.height) / 2};
        driver::fingerAt(driver::FingerPhase::Down, middle);
        driver::fingerAt(driver::FingerPhase::Up, middle);
        const nlohmann::ordered_json dump = session.uiDumpNow();
        EXPECT_EQ(dump["frame"]["w"], size.width);
        EXPECT_EQ(dump["frame"]["h"], size.height);
        EXPECT_EQ(dump["cells"].size(), 96u);
        // A window of no size still maps to a point, and back.
        const engine::Size drawable{static_cast<float>(size.width), static_cast<float>(size.height)};
        for (const engine::Size window : {engine::Size{0, 0}, engine::Size{1, 1}, engine::Size{10000, 10000}}) {
            const engine::Vec2 point = driver::windowToFrame({0.5f, 0.5f}, window, drawable);
            EXPECT_TRUE(std::isfinite(point.x) && std::isfinite(point.y));
        }
    }

    bool wantsMore(const driver::Session& session, double seconds) const override
    {
        return _next < std::size(kSizes) || (!session.trace().ended() && seconds < kLongestBattle);
    }

private:
    std::size_t _next = 0;
};

TEST(FrameSizeTest, ABattleTakesAOnePixelAndAHugeFrameAndEnds)
{
    sim::TempFolder folder;
    driver::RunOptions options;
    options.headless = true;
    options.frames = 1;
    options.dt = 0.1;
    options.dataDir = (folder.path() / "data").string();
    options.packageDir = IRONHOLD_PACKAGE_DIR;
    options.scene = 1;
    options.stage = 1;
    options.bot = sim::BotKind::Basic;
    options.trace = (folder.path() / "trace.jsonl").string();
    Resizer resizer;
    std::ostringstream out;
    std::ostringstream err;
    const host::HeadlessOutcome run = host::playHeadless(options, "", &resizer, out, err);
    EXPECT_EQ(run.exitCode, 0) << err.str();
    EXPECT_EQ(run.leftAlive, 0);
    EXPECT_TRUE(run.missing.empty()) << out.str();
    std::ifstream trace(options.trace);
    const std::string lines{std::istreambuf_iterator<char>(trace), std::istreambuf_iterator<char>()};
    EXPECT_NE(lines.find("\"ev\":\"end\",\"won\":true"), std::string::npos) << "the battle was won";
}

} // namespace
