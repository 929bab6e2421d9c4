#pragma once

#include "engine/base/Math.h"
#include "engine/ui/ImageView.h"

#include <string>
#include <string_view>

namespace engine {
class Node;
namespace ui {
class TextAtlas;
}
} // namespace engine

/// One gun, fort or skill as the upgrade screen shows it: its name and picture, the price of its next
/// level or the stars it waits for, the level bar, the equipped mark and the upgrade button. The rows of
/// the lists and the detail window show the same things at their own places, by the same rules.
class StrengthenItem : public engine::ui::ImageView {
public:
    /// The item kinds, which are also the page numbers of the screen.
    enum Kind : int { kGun = 1, kFort = 2, kAbility = 3 };
    static constexpr int kFortLimitId = 5;
    static constexpr int kLevelBarLength = 5;

    int type = kGun;
    /// The item's level in the profile; 0 while locked.
    int level = 0;
    int itemId = 0;
    engine::ui::TextAtlas* goldLabel = nullptr;
    engine::ui::TextAtlas* starLabel = nullptr;

    int getId() const { return itemId; }
    void setStatus(int newLevel) { level = newLevel; }

    /// Shows or hides every part by the item's level, kind and equipped state, then the price.
    void refreshIcons();
    /// Writes the price of the next level, when there is one to write.
    void refreshGold();
    /// The "equiped" mark is up (guns and forts).
    bool showsEquipped() const;
    void showEquipped(bool equipped);

    /// Whether the item sits in one of the profile's slots of its kind.
    bool isEquipped() const;
    /// The highest level of an item: guns and skills 5, the fort limit 76, forts 1.
    static int maxLevel(int type, int id);
    /// What upgrading from `level` costs, or -1 when there is no price (forts, locked, at the top).
    static int nextPrice(int type, int id, int level);

    /// A named part of the item (a direct child), or null.
    engine::Node* part(std::string_view name) const;

    /// Where the parts sit in the item's own space: the rows and the window differ.
    struct Places {
        const char* touchArea;
        engine::Vec2 touchAt;
        engine::Vec2 marksAt;
        const char* priceBackground;
        engine::Vec2 priceAt;
        engine::Vec2 priceAnchor;
        engine::Vec2 captionAt;
        engine::Vec2 goldAt;
        engine::Vec2 starAt;
        engine::Vec2 upButtonAt;
        engine::Vec2 maxLevelAt;
        float levelBarY;
        engine::Vec2 nameAt;
    };

protected:
    StrengthenItem() = default;
    /// Loads the background and adds every common part; false without the background.
    bool build(const std::string& background, const Places& places);

    virtual void buyBtnClick() = 0;
    /// The touch area over the picture: guns and forts are equipped or taken out of their slot.
    virtual void equipClick() = 0;

    /// A number in the price font, anchored middle-left.
    static engine::ui::TextAtlas* addNumber(engine::Node* parent, const std::string& name, const std::string& text,
                                            engine::Vec2 at, float scale = 1);
    /// The upgrade flash over the picture.
    void playUpgradeEffect(engine::Vec2 at);
    /// The equip ring over the picture, growing while it fades.
    void playEquipEffect(engine::Vec2 at);

    const char* priceBackgroundName = "wordbg2";

private:
    void addMarks(const Places& places);
    void addPriceParts(const Places& places);
    void addLevelBar(float y);
    void addName(engine::Vec2 at);
    void setShown(std::string_view name, bool shown);
};
