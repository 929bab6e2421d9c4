#include "KindsFixture.h"

#include "EnemyTypes.h"
#include "Enemys.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <typeinfo>

namespace kinds_test {
namespace {

std::string className(const Enemy& enemy)
{
    int status = 0;
    std::unique_ptr<char, void (*)(void*)> name(abi::__cxa_demangle(typeid(enemy).name(), nullptr, nullptr, &status),
                                                std::free);
    return status == 0 ? name.get() : typeid(enemy).name();
}

using TableTest = KindsTest;

// The enemy table is the one list of wave ids: the factory makes each id as the class of its row, with
// the picture of its row, and no id outside it.
TEST_F(TableTest, EveryIdIsMadeAsTheClassAndPictureOfItsRow)
{
    struct Expected {
        int id;
        const char* className;
        int picture;
    };
#define IRONHOLD_EXPECTED_ENEMY(id, Class, name, kind, picture) Expected{id, #Class, picture},
    const Expected rows[] = {IRONHOLD_ENEMY_TYPES(IRONHOLD_EXPECTED_ENEMY)};
#undef IRONHOLD_EXPECTED_ENEMY
    for (const Expected& row : rows) {
        SCOPED_TRACE(row.id);
        engine::RefPtr<Enemy> enemy = make(row.id);
        ASSERT_NE(enemy, nullptr);
        EXPECT_EQ(className(*enemy), row.className);
        EXPECT_EQ(enemy->id, row.id);
        EXPECT_EQ(enemy->resId, row.picture);
    }
    for (int id = -1; id <= 50; ++id) {
        if (!EnemyTypes::find(id)) {
            EXPECT_EQ(Enemys::create(id), nullptr) << id;
        }
    }
}

} // namespace
} // namespace kinds_test
