// A damaged "user.xml" must never crash, leak or hang the profile: what can be read is kept, the
// damaged file is moved aside byte for byte, and what the profile then saves reads back unchanged.
//
// The data tables come from the package built next to this program (the package_data target).
#include "Sys.h"
#include "UserData.h"

#include "engine/base/AutoreleasePool.h"
#include "engine/base/Log.h"
#include "engine/base/ProcessState.h"
#include "engine/base/Ref.h"
#include "engine/platform/FileUtils.h"
#include "engine/scene/Director.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

namespace fs = std::filesystem;

namespace {

fs::path& scratchRoot()
{
    static fs::path root;
    return root;
}

fs::path writableDir() { return scratchRoot() / "writable"; }

/// Copies the tables the profile reads (guns, forts, skills, achievements) into a small package.
void copyTables(const fs::path& from, const fs::path& to)
{
    fs::create_directories(to);
    int copied = 0;
    for (const fs::directory_entry& entry : fs::directory_iterator(from)) {
        const std::string name = entry.path().filename().string();
        for (const char* prefix : {"gun_", "fort_", "skill_", "achieve"})
            if (name.rfind(prefix, 0) == 0 && entry.path().extension() == ".xml") {
                fs::copy_file(entry.path(), to / name);
                ++copied;
            }
    }
    if (copied == 0) {
        std::fprintf(stderr, "fuzz_profile: no data tables in %s; build the package_data target first\n",
                     from.c_str());
        std::abort();
    }
}

/// The scratch package with the shipped tables, made once.
void makeScratch()
{
    std::error_code ec;
    const fs::path built = fs::canonical("/proc/self/exe", ec).parent_path().parent_path() / "package" / "data";
    std::string pattern = (fs::temp_directory_path() / "fuzz-profile-XXXXXX").string();
    if (ec || !mkdtemp(pattern.data()))
        std::abort();
    scratchRoot() = pattern;
    std::atexit([] { fs::remove_all(scratchRoot()); });
    copyTables(built, scratchRoot() / "package" / "data");
    fs::create_directories(writableDir());
}

/// A fresh process on the scratch package, as the game starts.
void startProcess()
{
    engine::resetProcess();
    engine::FileUtils::getInstance()->setPackageRoot((scratchRoot() / "package").string() + "/");
    engine::FileUtils::getInstance()->setWritablePath(writableDir().string());
}

std::string readFile(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

/// What the menus, shop and battle read right after loading, summed so none of it is optimised away.
long long readEverything(UserData& user)
{
    long long sum = 0;
    for (long long n : {user.getGold(), user.getStars(), user.getNextSceneId(), user.isGetNewGun(),
                        user.isGetNewFort(), user.getLucky(), int(user.getGunsEquips().size()),
                        int(user.getFortsEquips().size())})
        sum += n;
    for (int scene = 0; scene <= 11; ++scene)
        for (long long n : {user.getMapCnt(scene), user.getNextMapId(scene), user.getStarsBySceneId(scene),
                            int(user.isSceneClear(scene)), user.getMapStar(scene, 1), user.getMapStar(scene, 8)})
            sum += n;
    for (int id = 0; id <= 31; ++id)
        for (long long n : {user.getPropsCnt(id), user.getGunLevel(id), user.getAbilitysById(id),
                            user.getKillById(id), user.getTrackedCup(id), int(user.getCupThresholds(id).size())})
            sum += n;
    for (const std::vector<int>& list : {user.getGuns(), user.getForts(), user.getCups()})
        sum += static_cast<long long>(list.size());
    return sum;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    engine::setLogSink([](std::string_view) {});
    makeScratch();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    fs::remove_all(writableDir());
    fs::create_directories(writableDir());
    const fs::path file = writableDir() / UserData::kFileName;
    std::ofstream(file, std::ios::binary) << input;
    startProcess();
    const std::size_t before = engine::Ref::liveCount();
    {
        UserData* user = UserData::getInstance();
        (void)readEverything(*user);
        // A damaged file is kept as it was, and a fresh one written in its place.
        const fs::path aside = file.string() + ".damaged-1";
        const bool damaged = fs::exists(aside);
        if (damaged && readFile(aside) != input)
            std::abort();
        if (!user->saveData())
            std::abort();
        const engine::ValueMap saved = user->toValueMap();
        startProcess();
        UserData* again = UserData::getInstance();
        if (again->toValueMap() != saved || fs::exists(aside) != damaged || fs::exists(file.string() + ".damaged-2"))
            std::abort();
        engine::resetProcess();
    }
    if (engine::Ref::liveCount() != before)
        std::abort();
    return 0;
}
