/*
 * Builds one achievement row and pays its award. create fills in the cup id and state before
 * loadRes, which places the pictures around the row's centre and shows the claimed mark, the lock
 * or the claim button by state. A click leads through receBtnClick to claim, which goes by the
 * profile's present state rather than the row's stored one; only a paid claim saves the profile
 * and swaps the button for the mark.
 */
#include "AchieveItem.h"

#include "BaseUI.h"
#include "EnemyArt.h"
#include "Res.h"
#include "Sys.h"
#include "SysCup.h"
#include "UserData.h"

#include "engine/base/Create.h"
#include "engine/content/Animate.h"
#include "engine/content/Sprite.h"
#include "engine/platform/FileUtils.h"
#include "engine/ui/Button.h"
#include "engine/ui/TextAtlas.h"

#include <string>
#include <vector>

namespace {

using Frame = engine::ui::ImageSource;

} // namespace

AchieveItem* AchieveItem::create(int cupId, int cupState)
{
    auto* row = new AchieveItem();
    row->cupId = cupId;
    row->cupState = cupState;
    // loadRes places everything from the row's content size, so the background goes on first. The
    // first failure skips the rest.
    const bool made = row->init() && row->loadTexture({kBackground, Frame::Kind::Frame}) && row->loadRes();
    return engine::finishCreate(row, made);
}

float AchieveItem::enemyScale(int enemyId)
{
    if (enemyId >= 4 && enemyId <= 10)
        return 0.8f;
    if (enemyId == 11)
        return 0.7f;
    if (enemyId >= 12 && enemyId <= 14)
        return 0.5f;
    if (enemyId == 15)
        return 0.3f;
    if (enemyId >= 16 && enemyId <= 19)
        return 0.4f;
    return 1.0f;
}

// Kind 7 looks for res/enemy_7.plist with frames starting enemy_7_u_, then for the frame
// enemy_7.png. When neither gives a sprite an empty node comes back, so loadRes can place and
// scale the result without a test.
engine::Node* AchieveItem::createEnemyPicture(int enemyId)
{
    const std::string stem = "enemy_" + std::to_string(enemyId);
    // Kinds drawn as one picture have no sheet of moving frames; that is no missing file.
    const std::string sheet = "res/" + stem + ".plist";
    const Res::Frames frames = engine::FileUtils::getInstance()->isFileExist(sheet)
                                   ? Res::createFramesWithPList(sheet, stem + "_u_")
                                   : Res::Frames{};
    if (engine::Sprite* moving = Res::createSpriteWithFrames(frames)) {
        if (engine::Animate* animate = Res::createAnimateWithFrames(frames, nullptr, EnemyArt::kFrameDelay * 2, 0))
            moving->runAction(animate);
        return moving;
    }
    engine::Sprite* still = engine::Sprite::createWithSpriteFrameName(stem + ".png");
    return still ? static_cast<engine::Node*>(still) : engine::Node::create();
}

bool AchieveItem::loadRes()
{
    const SysCup* cup = Sys::getInstance()->getCupById(cupId);
    if (!cup)
        return false;
    const engine::Size size = getContentSize();
    const float w = size.width, h = size.height;

    engine::Node* enemy = createEnemyPicture(cup->type);
    enemy->setPosition(w / 2 - 50, h / 2);
    enemy->setScale(enemyScale(cup->type));
    addChild(enemy);
    if (engine::Sprite* target = EnemyArt::addFrame(this, "achnum_" + std::to_string(cup->kills) + ".png", {w / 2 - 160, h / 2 + 21}))
        target->setScale(0.7f);
    EnemyArt::addFrame(this, "achaward.png", {w / 2 - 213, h / 2 - 21});
    engine::Sprite* gold = EnemyArt::addFrame(this, "gold.png", {w / 2 - 176, h / 2 - 21});
    // The award text starts at the right edge of the gold picture: in a row 600 wide with a
    // picture 30 wide, 300 - 176 + 15 = 139. Without the picture it starts where its centre would
    // be.
    const float goldRight = w / 2 - 176 + (gold ? gold->getContentSize().width / 2 : 0);
    if (auto* award = engine::ui::TextAtlas::create(std::to_string(cup->award), "num/small_goldNum.png", {12, 20}, '0')) {
        award->setAnchorPoint({0, 0.5f});
        award->setPosition({goldRight, h / 2 - 21});
        addChild(award);
    }

    receMark = EnemyArt::addFrame(this, "achrece.png", {w / 2 + 195, h / 2});
    engine::Sprite* lock = EnemyArt::addFrame(this, "achlock.png", {w / 2 + 195, h / 2});
    receButton = engine::ui::Button::create({"achrece_btn_1.png", Frame::Kind::Frame}, {"achrece_btn_1.png", Frame::Kind::Frame});
    // receBtnClick uses both the mark and the button untested, so a row lacking either fails; the
    // lock may be missing.
    if (!receMark || !receButton)
        return false;
    receMark->setVisible(cupState == kClaimed);
    if (lock)
        lock->setVisible(cupState == kLocked);
    receButton->setPosition({w / 2 + 154, h / 2});
    receButton->setVisible(cupState == kReached);
    receButton->setTouchEnabled(cupState == kReached);
    addChild(receButton);
    BaseUI::bindButton(receButton, [this] { receBtnClick(); });
    return true;
}

bool AchieveItem::claim(int cupId)
{
    UserData* profile = UserData::getInstance();
    const SysCup* cup = Sys::getInstance()->getCupById(cupId);
    if (!cup)
        return false;
    const std::vector<int> states = profile->getCups();
    // Cup ids count from 1: cup 1 reads states[0], and id 0 wraps to a huge index that the range
    // test refuses.
    const auto index = static_cast<std::size_t>(cupId - 1);
    // setCup is the last test and comes before the gold, so a refused change pays nothing.
    if (index >= states.size() || states[index] != kReached || !profile->setCup(cupId))
        return false;
    profile->addGold(cup->award);
    return true;
}

void AchieveItem::receBtnClick()
{
    if (!claim(cupId))
        return;
    UserData::getInstance()->saveData();
    receButton->setVisible(false);
    receButton->setTouchEnabled(false);
    receMark->setVisible(true);
}
