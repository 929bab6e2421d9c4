#pragma once

#include "BaseUI.h"

#include "engine/base/Vector.h"

namespace engine {
class Scene;
namespace ui {
class PageView;
class ScrollView;
} // namespace ui
} // namespace engine

class PopBottomView;
class StrengthenList;
class UpgradeWin;

/// The upgrade screen: three pages (guns, forts, skills), each a list of rows that buy levels and equip,
/// with one detail window at a time opened over a row; the gold and star counter and the equipment bar
/// sit on it. While it exists it is StrengThenView::getInstance() and UIGlobal::strengthenView.
class StrengThenView : public BaseUI {
public:
    static constexpr int kSceneTag = 4;
    static constexpr int kGunPage = 1;
    static constexpr int kFortPage = 2;
    static constexpr int kAbilityPage = 3;
    static constexpr int kPageCount = 3;
    static constexpr int kCounterZ = 2;
    static constexpr int kBarZ = 100;
    /// Rows are this far apart, centred across the list at kRowX.
    static constexpr float kRowStep = 226;
    static constexpr float kRowX = 312;
    /// Room above the first row and below the last.
    static constexpr float kListPad = 12;
    /// A sideways drag must go further than this to turn the page.
    static constexpr float kSwipeDistance = 150;

    /// A scene (tag 4) holding a new screen on `page`; leaving it reopens level selection of
    /// `returnSceneId` when that is 1 or more. Null when the screen cannot be built. Autoreleased.
    static engine::Scene* scene(int page, int returnSceneId);
    static StrengThenView* create(int page, int returnSceneId);
    /// The live screen, or null.
    static StrengThenView* getInstance();
    /// The live screen when it is the running screen, else null.
    static StrengThenView* current();
    /// Lets go of every window and replaces the running scene with the screen.
    static void open(int page, int returnSceneId);

    bool init() override;
    bool loadRes() override;
    void onEnter() override;

    int getType() const { return page; }
    int getComSecen() const { return returnSceneId; }
    /// Turns to the page (1 .. 3).
    void changeSelView(int page);
    /// From the equipment bar: takes the gun (kind 1) or fort (kind 2) out of its slot; 1 when it went.
    int removeGuns(int kind, int slot, int itemId);

    /// A row was tapped: its detail window opens, closing the one that was open.
    void clickList(StrengthenList* row);
    /// The detail window was tapped: it closes on the next frame.
    void clickUpgradeWin();
    void btTab(int tab);
    void pageViewCallBack();
    /// The equipment bar's back action: the main menu, with level selection of the return scene.
    void backBtnCallBack();
    /// Levels read again from the profile (stars may have unlocked items).
    void refresh();

    UpgradeWin* openWindow() const;
    const engine::Vector<StrengthenList*>& rowsOf(int page) const;
    /// The height of a page's list with its detail window, if one is open there.
    float contentHeight(int page) const;

    int page = kGunPage;
    int returnSceneId = 0;
    StrengthenList* selectedRow = nullptr;
    engine::ui::Widget* listContainer = nullptr;
    engine::ui::ScrollView* scrollView = nullptr;
    engine::ui::PageView* pageView = nullptr;
    PopBottomView* bottomView = nullptr;
    engine::Vector<StrengthenList*> gunRows;
    engine::Vector<StrengthenList*> fortRows;
    engine::Vector<StrengthenList*> abilityRows;

protected:
    StrengThenView();
    ~StrengThenView() override;

private:
    bool placeTabs();
    bool preparePages();
    void fillLists();
    void addRow(int page, int type, int level, int id);
    void listenForSwipes();
    void closeUpgradeWin();
    void setListPosition(int page);
    engine::ui::Widget* pageWidget(const char* prefix, int page) const;
    engine::ui::ScrollView* scrollOf(int page) const;

    /// A sideways drag turned the page: the touch opens no window when it ends.
    bool swiped = false;
    bool listening = false;
};
