#include "Session.h"

#include "BattleTrace.h"

#include "engine/base/ProcessState.h"
#include "engine/scene/Director.h"

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace driver {
namespace {

namespace fs = std::filesystem;

/// A session with a trace and no stage, on a frame of a given size.
class SessionTraceTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        engine::resetProcess();
        std::string pattern = (fs::temp_directory_path() / "ironhold-session-XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        dir = pattern;
        engine::Director::getInstance()->setDesignResolutionSize(640, 1136, engine::ResolutionPolicy::NoBorder);
    }
    void TearDown() override
    {
        engine::resetProcess();
        std::error_code ec;
        fs::remove_all(dir, ec);
    }

    /// The skill line the session writes for a skill fired at `design`.
    nlohmann::json skillLine(engine::Vec2 design)
    {
        RunOptions options;
        options.trace = (dir / "trace.jsonl").string();
        std::string error;
        {
            Session session(options);
            EXPECT_TRUE(session.start(error)) << error;
            BattleTrace::skill(2, design.x, design.y);
            EXPECT_EQ(session.finish(error), 0) << error;
        }
        std::ifstream in(options.trace);
        std::string line;
        std::getline(in, line);
        return nlohmann::json::parse(line);
    }

    fs::path dir;
};

TEST_F(SessionTraceTest, ASkillIsWrittenInThePixelsOfTheScreenshot)
{
    struct Case {
        engine::Size frame;
        engine::Vec2 pixel;
    };
    // Half the design, the design itself, and a square frame that crops the top and bottom.
    const Case cases[] = {{{320, 568}, {160, 100}}, {{640, 1136}, {600, 20}}, {{1136, 1136}, {100, 1000}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.frame.width << " x " << c.frame.height);
        engine::Director* director = engine::Director::getInstance();
        director->setFrameSize(c.frame.width, c.frame.height);
        // Where a script's touch at that pixel lands.
        const nlohmann::json line = skillLine(director->convertFrameToDesign(c.pixel));
        EXPECT_EQ(line["ev"], "skill");
        EXPECT_EQ(line["id"], 2);
        EXPECT_EQ(line["x"], static_cast<int>(c.pixel.x));
        EXPECT_EQ(line["y"], static_cast<int>(c.pixel.y));
    }
}

} // namespace
} // namespace driver
