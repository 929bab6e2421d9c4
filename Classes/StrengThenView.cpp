/*
 * Builds the upgrade screen and keeps its lists, tabs and single detail window in step with the
 * page shown. init loads the layout, then loadRes places the tabs, sizes the pages, fills them
 * with rows from the profile and asks for the first page. Tabs and sideways drags only ask the
 * page view to scroll; its event leads to pageViewCallBack, which updates page, listContainer and
 * scrollView for the other methods. Opening or closing a detail window lays the list out again
 * through setListPosition. A star event makes refresh read the gun and fort levels again.
 */
#include "StrengThenView.h"

#include "GameEvent.h"
#include "MainView.h"
#include "PopBottomView.h"
#include "PopGoldView.h"
#include "PublicPopWin.h"
#include "SoundMgr.h"
#include "StrengthenList.h"
#include "UIGlobal.h"
#include "UpgradeWin.h"
#include "UserData.h"

#include "engine/audio/AudioEngine.h"
#include "engine/base/Create.h"
#include "engine/events/EventDispatcher.h"
#include "engine/events/EventListener.h"
#include "engine/events/Touch.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/PageView.h"
#include "engine/ui/ScrollView.h"

#include <algorithm>
#include <string>
#include <vector>

namespace {

constexpr float kTabBackgroundRise = 60;
constexpr float kTabButtonRise = 55;
// Skills are listed wall and fort limit first.
constexpr int kAbilityOrder[] = {4, 5, 1, 2, 3};

std::string numbered(const char* prefix, int n) { return prefix + std::to_string(n); }

engine::Vec2 visibleOrigin() { return engine::Director::getInstance()->getVisibleOrigin(); }

} // namespace

engine::Scene* StrengThenView::scene(int page, int returnSceneId)
{
    StrengThenView* view = create(page, returnSceneId);
    engine::Scene* scene = view ? engine::Scene::create() : nullptr;
    if (!scene)
        return nullptr;
    // current() recognises the running screen by this tag and by the view being a direct child of
    // the scene, so both must be kept.
    scene->setTag(kSceneTag);
    scene->addChild(view);
    return scene;
}

StrengThenView* StrengThenView::create(int page, int returnSceneId)
{
    auto* view = new StrengThenView();
    // Set before init(), because loadRes reads page to choose the list and the first scroll.
    // Out-of-range pages are pulled in: 0 becomes 1 and 7 becomes 3.
    view->page = std::clamp(page, kGunPage, kAbilityPage);
    view->returnSceneId = returnSceneId;
    return engine::finishCreate(view, view->init());
}

StrengThenView::StrengThenView() { UIGlobal::strengthenView = this; }

StrengThenView::~StrengThenView()
{
    // A new screen is constructed while the old one may still be alive, as in open(), and takes
    // over the pointer. The old one must then leave it alone, or the new screen would be lost to
    // getInstance().
    if (UIGlobal::strengthenView == this)
        UIGlobal::strengthenView = nullptr;
}

StrengThenView* StrengThenView::getInstance() { return UIGlobal::strengthenView; }

StrengThenView* StrengThenView::current()
{
    StrengThenView* view = getInstance();
    const engine::Scene* running = engine::Director::getInstance()->getRunningScene();
    // A screen is registered from its constructor on, before its scene runs, so the pointer alone
    // doesn't show that it is the one on display.
    return view && running && running->getTag() == kSceneTag && view->getParent() == running ? view : nullptr;
}

void StrengThenView::open(int page, int returnSceneId)
{
    // Windows are let go before the new scene is built, so they are gone even when building fails
    // and the running scene stays.
    PublicPopWin::clearOpenWins();
    if (engine::Scene* next = scene(page, returnSceneId))
        engine::Director::getInstance()->replaceScene(next);
}

bool StrengThenView::init()
{
    if (!BaseUI::init() || !initWidget("StrengthenView", 0, 5))
        return false;
    return loadRes();
}

bool StrengThenView::loadRes()
{
    // The counter may be absent without harm, whereas a missing bottom bar, tab or page makes the
    // whole build fail.
    if (PopGoldView* counter = PopGoldView::create())
        addChild(counter, kCounterZ);
    bottomView = PopBottomView::create([this] { backBtnCallBack(); }, true);
    if (!bottomView)
        return false;
    rootWidget->addChild(bottomView, kBarZ);
    if (!placeTabs() || !preparePages())
        return false;
    fillLists();
    // Set here as well as in pageViewCallBack, so that both pointers are valid before the page
    // view has reported its first turn.
    listContainer = pageWidget("tagView", page);
    scrollView = scrollOf(page);
    // The scroll waits for a scheduler tick instead of running while the screen is still being
    // built. Page numbers start at 1 and page view indices at 0, hence the subtraction.
    scheduleOnce([this](float) { pageView->scrollToPage(page - 1); }, "firstPage", 0);
    listenForSwipes();
    return true;
}

void StrengThenView::onEnter()
{
    BaseUI::onEnter();
    // A node can enter more than once; the flag keeps a second entry from registering the star
    // listener again, which would run refresh twice for each event.
    if (listening)
        return;
    listening = true;
    listenForEvent(GameEvent::DC_Star, [this] { refresh(); });
}

bool StrengThenView::placeTabs()
{
    auto* net = dynamic_cast<engine::ui::ImageView*>(getWidgetByName("net_bg"));
    auto* scroll = dynamic_cast<engine::ui::ImageView*>(getWidgetByName("scrollbg"));
    auto* left = getWidgetByName("pagebtn_left");
    auto* right = getWidgetByName("pagebtn_right");
    if (!net || !scroll || !left || !right)
        return false;
    net->loadTexture({"strengthen/netbg.png", engine::ui::ImageSource::Kind::File});
    scroll->loadTexture({"strengthen/scrollbg.png", engine::ui::ImageSource::Kind::File});
    left->setVisible(false);
    right->setVisible(false);
    // The tab pieces are shifted by the visible origin and then raised by a fixed amount. With an
    // origin of 40, a background moves by -40 + 60 = 20 and a button by -40 + 55 = 15.
    const float oy = visibleOrigin().y;
    for (int tab = 1; tab <= kPageCount; ++tab) {
        for (int kind = 1; kind <= 2; ++kind) {
            auto* background = dynamic_cast<engine::ui::ImageView*>(
                getWidgetByName("lable_bg" + std::to_string(tab) + "_" + std::to_string(kind)));
            if (!background)
                return false;
            background->loadTexture({numbered("lablebg_", kind) + ".png", engine::ui::ImageSource::Kind::Frame});
            background->setPositionY(background->getPositionY() - oy + kTabBackgroundRise);
        }
        auto* button = dynamic_cast<engine::ui::Button*>(getWidgetByName(numbered("lable_btn_", tab)));
        if (!button)
            return false;
        const std::string image = "lable_btn" + std::to_string(tab) + "_1.png";
        button->loadTextures({image, engine::ui::ImageSource::Kind::Frame}, {}, {});
        button->setTag(tab);
        button->setPositionY(button->getPositionY() - oy + kTabButtonRise);
        // The tab number is captured by value, since the loop variable is gone by the time the
        // button is pressed.
        bindButton(button, [this, tab] { btTab(tab); }, true, 1.0f);
    }
    return true;
}

bool StrengThenView::preparePages()
{
    pageView = dynamic_cast<engine::ui::PageView*>(getWidgetByName("page_view"));
    if (!pageView)
        return false;
    const float oy = visibleOrigin().y;
    pageView->setPositionY(pageView->getPositionY() - oy);
    // Pages turn by the swipe rule below and by the tabs, not by the page view's own dragging.
    pageView->setTouchEnabled(false);
    pageView->addEventListener([this](engine::Ref*, engine::ui::PageView::EventType) { pageViewCallBack(); });
    for (int n = 1; n <= kPageCount; ++n) {
        engine::ui::ScrollView* scroll = scrollOf(n);
        if (!scroll || !pageWidget("tagView", n))
            return false;
        const engine::Size size = scroll->getContentSize();
        // The list loses twice the origin in height and moves up by the same amount. With an
        // origin of 40, a height of 800 becomes 720 and the list moves up by 80.
        scroll->setContentSize({size.width, size.height - 2 * oy});
        scroll->setPositionY(scroll->getPositionY() + 2 * oy);
    }
    return true;
}

engine::ui::Widget* StrengThenView::pageWidget(const char* prefix, int n) const
{
    return getWidgetByName(numbered(prefix, n));
}

engine::ui::ScrollView* StrengThenView::scrollOf(int n) const
{
    return dynamic_cast<engine::ui::ScrollView*>(pageWidget("ScrollView_", n));
}

void StrengThenView::fillLists()
{
    UserData* profile = UserData::getInstance();
    const std::vector<int> guns = profile->getGuns();
    // The profile's lists are ordered by id, with ids counted from 1, so the entry at index 0 is
    // the level of item 1.
    for (std::size_t i = 0; i < guns.size(); ++i)
        addRow(kGunPage, StrengthenItem::kGun, guns[i], static_cast<int>(i) + 1);
    const std::vector<int> forts = profile->getForts();
    for (std::size_t i = 0; i < forts.size(); ++i)
        addRow(kFortPage, StrengthenItem::kFort, forts[i], static_cast<int>(i) + 1);
    for (int id : kAbilityOrder)
        addRow(kAbilityPage, StrengthenItem::kAbility, profile->getAbilitysById(id), id);
    // Laid out only once all rows are in, because each row's place depends on the total height of
    // its list.
    for (int n = 1; n <= kPageCount; ++n)
        setListPosition(n);
}

void StrengThenView::addRow(int n, int type, int level, int id)
{
    StrengthenList* row = StrengthenList::create(type, level, id);
    engine::ui::Widget* container = pageWidget("tagView", n);
    if (!row || !container)
        return;
    engine::Vector<StrengthenList*>& rows = n == kGunPage ? gunRows : n == kFortPage ? fortRows : abilityRows;
    rows.pushBack(row);
    // Tags count from 1 in display order and are not item ids: the first skill row has tag 1 but
    // item id 4.
    row->setTag(static_cast<int>(rows.size()));
    row->setTouchEnabled(true);
    row->addTouchEventListener([this, row](engine::Ref*, engine::ui::Widget::TouchEventType type) {
        if (type == engine::ui::Widget::TouchEventType::Ended)
            clickList(row);
    });
    container->addChild(row);
}

const engine::Vector<StrengthenList*>& StrengThenView::rowsOf(int n) const
{
    switch (n) {
    case kGunPage: return gunRows;
    case kFortPage: return fortRows;
    default: return abilityRows;
    }
}

// The window is looked up by name in the page containers instead of being remembered, so no
// pointer is left behind when it is removed. The callers rely on there being at most one.
UpgradeWin* StrengThenView::openWindow() const
{
    for (int n = 1; n <= kPageCount; ++n)
        if (engine::ui::Widget* container = pageWidget("tagView", n))
            if (auto* window = dynamic_cast<UpgradeWin*>(container->getChildByName(UpgradeWin::kName)))
                return window;
    return nullptr;
}

float StrengThenView::contentHeight(int n) const
{
    const engine::Vector<StrengthenList*>& rows = rowsOf(n);
    // Five rows without a window give 226 * 5 + 24 = 1154. An open window takes the place of one
    // row, so only the difference counts: a 500 high window over a 210 high row adds 290, making
    // 1444.
    float height = kRowStep * static_cast<float>(rows.size()) + 2 * kListPad;
    const UpgradeWin* window = openWindow();
    if (window && window->getParent() == pageWidget("tagView", n) && !rows.empty())
        height += window->getContentSize().height - rows.at(0)->getContentSize().height;
    return height;
}

void StrengThenView::setListPosition(int n)
{
    engine::ui::ScrollView* scroll = scrollOf(n);
    engine::ui::Widget* container = pageWidget("tagView", n);
    const engine::Vector<StrengthenList*>& rows = rowsOf(n);
    if (!scroll || !container)
        return;
    const float height = contentHeight(n);
    const engine::Size size = scroll->getContentSize();
    scroll->setInnerContainerSize({size.width, height});
    // Read back instead of reusing height, so that the rows hang from the size the scroll view
    // really took.
    const float inner = scroll->getInnerContainerSize().height;
    container->setContentSize({size.width, inner});
    // A window open on another page must not push the rows of this one apart.
    UpgradeWin* window = openWindow();
    if (window && window->getParent() != container)
        window = nullptr;
    // Rows hang from the top of the list; those after the open window make room for it.
    float top = inner - kListPad;
    for (StrengthenList* row : rows) {
        const float rowHeight = row->getContentSize().height;
        const float slot = kRowStep - rowHeight;
        // The row is centred in its step whatever its height: the two halves add up to 113, so the
        // first centre lies 12 + 113 = 125 below the top and the next one 226 further down.
        row->setPosition(kRowX, top - slot / 2 - rowHeight / 2);
        top -= kRowStep;
        if (window && row == selectedRow) {
            const float extra = window->getContentSize().height - rowHeight;
            // Lowering the centre by half the extra height lines the window's top edge up with the
            // row's, so it grows downwards only. The rows below then move down by the full extra
            // height.
            window->setPosition(kRowX, row->getPositionY() - extra / 2);
            top -= extra;
        }
    }
}

void StrengThenView::clickList(StrengthenList* row)
{
    // A drag that turned the page also ends as a touch on the row under the finger; this keeps it
    // from opening a window.
    if (swiped)
        return;
    // The old window goes first, which keeps the number of open windows at one. If the new one
    // can't be created, the list has already been laid out without a window.
    closeUpgradeWin();
    selectedRow = row;
    UpgradeWin* window = UpgradeWin::create(row->type, row->level, row->itemId, row);
    if (!window || !listContainer)
        return;
    window->setTouchEnabled(true);
    window->addTouchEventListener([this](engine::Ref*, engine::ui::Widget::TouchEventType type) {
        if (type == engine::ui::Widget::TouchEventType::Ended)
            clickUpgradeWin();
    });
    // Placed above the rows, whose order is 0, and then laid out again, since the window has no
    // position until setListPosition gives it one beside selectedRow.
    listContainer->addChild(window, 1);
    setListPosition(page);
}

void StrengThenView::clickUpgradeWin()
{
    // The call comes from the window's own touch handler, so removing it right here could destroy
    // it while it is still handling the event.
    scheduleOnce([this](float) { closeUpgradeWin(); }, "closeUpgradeWin", 0);
}

void StrengThenView::closeUpgradeWin()
{
    UpgradeWin* window = openWindow();
    if (!window)
        return;
    // Read before the removal, which may destroy the window. The item type doubles as the page
    // number, so the two sets of constants must keep the same values.
    const int n = window->type;
    window->removeFromParent();
    engine::AudioEngine::getInstance()->stopAllEffects();
    setListPosition(n);
}

void StrengThenView::btTab(int tab)
{
    pageView->scrollToPage(tab - 1);
}

void StrengThenView::changeSelView(int n)
{
    pageView->scrollToPage(n - 1);
}

void StrengThenView::pageViewCallBack()
{
    // Closed before page changes, so no window stays behind in a list that is about to be hidden.
    closeUpgradeWin();
    page = pageView->getCurrentPageIndex() + 1;
    for (int tab = 1; tab <= kPageCount; ++tab) {
        const bool selected = tab == page;
        if (engine::ui::Widget* on = getWidgetByName("lable_bg" + std::to_string(tab) + "_1"))
            on->setVisible(selected);
        if (engine::ui::Widget* off = getWidgetByName("lable_bg" + std::to_string(tab) + "_2"))
            off->setVisible(!selected);
        if (engine::ui::Widget* button = pageWidget("lable_btn_", tab)) {
            // The selected tab takes no touches, so pressing it can't ask for the page already
            // shown.
            button->setTouchEnabled(!selected);
            button->setBright(!selected);
        }
        if (engine::ui::Widget* list = pageWidget("tagView", tab))
            list->setVisible(selected);
    }
    listContainer = pageWidget("tagView", page);
    scrollView = scrollOf(page);
}

void StrengThenView::listenForSwipes()
{
    for (int n = 1; n <= kPageCount; ++n) {
        engine::ui::Widget* mask = pageWidget("mask", n);
        if (!mask)
            continue;
        auto* listener = engine::EventListenerTouchOneByOne::create();
        listener->onTouchBegan = [this, mask, n](engine::Touch* touch, engine::Event*) {
            // Each page has its own mask and listener; the page test leaves a touch to the
            // listener of the page being shown.
            if (n != page || !contains(mask, touch->getLocation()))
                return false;
            swiped = false;
            return true;
        };
        listener->onTouchMoved = [this](engine::Touch* touch, engine::Event*) {
            if (swiped)
                return;
            const float dx = touch->getLocation().x - touch->getStartLocation().x;
            // Exactly 150 either way doesn't count yet. Once past it, swiped is set, and the test
            // above ignores the rest of the drag, so one touch turns at most one page.
            if (dx <= kSwipeDistance && dx >= -kSwipeDistance)
                return;
            swiped = true;
            // Keeps the list from scrolling up and down under the same finger; the release handler
            // switches touch back on.
            if (scrollView)
                scrollView->setTouchEnabled(false);
            // Page numbers are one ahead of indices, so page - 2 is the previous page and page the
            // next. From page 2, a drag to the right goes to index 0, the guns, and one to the
            // left to index 2, the skills.
            pageView->scrollToPage(dx > 0 ? page - 2 : page);
        };
        auto release = [this](engine::Touch*, engine::Event*) {
            if (engine::ui::ScrollView* scroll = scrollOf(page))
                scroll->setTouchEnabled(true);
            // The row under the finger hears the end after this listener.
            scheduleOnce([this](float) { swiped = false; }, "swipeDone", 0);
        };
        listener->onTouchEnded = release;
        // A cancelled touch needs the same release, or the list would stay locked and swiped would
        // go on blocking taps.
        listener->onTouchCancelled = release;
        engine::Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, mask);
    }
}

int StrengThenView::removeGuns(int kind, int slot, int itemId)
{
    UserData* profile = UserData::getInstance();
    const std::vector<int> slots = kind == StrengthenItem::kFort ? profile->getFortsEquips() : profile->getGunsEquips();
    const auto index = static_cast<std::size_t>(slot - 1);
    // The slot must still hold the given item, otherwise nothing is changed and 0 is returned.
    // Slot 0 turns into a huge index, but the first test stops it before the vector is read.
    if (slot < 1 || index >= slots.size() || slots[index] != itemId)
        return 0;
    for (StrengthenList* row : rowsOf(kind == StrengthenItem::kFort ? kFortPage : kGunPage)) {
        if (row->itemId != itemId || !row->takeOut(slot))
            continue;
        // The row has already given the item up; an open window on the same item must be told
        // separately to stop showing it as equipped.
        if (UpgradeWin* window = openWindow(); window && window->type == kind && window->itemId == itemId)
            window->showEquipped(false);
        return 1;
    }
    return 0;
}

void StrengThenView::backBtnCallBack()
{
    PublicPopWin::clearOpenWins();
    engine::Scene* menu = MainView::scene(false, 0);
    // Without a menu to go to, this screen stays, although its windows have been let go.
    if (!menu)
        return;
    engine::Director::getInstance()->replaceScene(menu);
    // Asked for only after the menu has been handed to the director; a return id of 0 leads to the
    // plain menu.
    if (returnSceneId >= 1)
        PublicPopWin::showSelectView(returnSceneId, {});
}

void StrengThenView::refresh()
{
    UserData* profile = UserData::getInstance();
    const std::vector<int> guns = profile->getGuns();
    const std::vector<int> forts = profile->getForts();
    // Ids count from 1, so id 3 reads element 2. An id beyond the list counts as level 0.
    auto levelOf = [](const std::vector<int>& levels, int id) {
        const auto index = static_cast<std::size_t>(id - 1);
        return id >= 1 && index < levels.size() ? levels[index] : 0;
    };
    for (StrengthenList* row : gunRows) {
        row->setStatus(levelOf(guns, row->itemId));
        row->refreshIcons();
    }
    for (StrengthenList* row : fortRows) {
        row->setStatus(levelOf(forts, row->itemId));
        row->refreshIcons();
    }
    // Skill rows are not read again here, so a skill's window is left alone too; a gun or fort
    // window gets its new level before it redraws.
    if (UpgradeWin* window = openWindow(); window && window->type != StrengthenItem::kAbility) {
        window->setStatus(levelOf(window->type == StrengthenItem::kGun ? guns : forts, window->itemId));
        window->refreshUI();
    }
}
