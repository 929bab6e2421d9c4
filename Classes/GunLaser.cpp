/*
 * Keeps a beam as lasting child nodes of the gun instead of launching bullets. The first real shot
 * builds glow, strip and probes; each real shot then rescales the strip and hurts what the probes
 * touch on the board. The demo builds a shorter picture once and hurts nobody. Both builders keep
 * their moving node in the same strip member.
 */
#include "GunLaser.h"

#include "AppDelegate.h"
#include "Enemy.h"
#include "Fort.h"
#include "MapBoard.h"

#include "engine/actions/Actions.h"
#include "engine/base/Create.h"
#include "engine/content/ClippingNode.h"
#include "engine/content/DrawNode.h"

#include <array>
#include <utility>
#include <vector>

namespace {

constexpr const char* kGlowFrame = "gun_7_fire.png";
constexpr const char* kSegmentFrame = "gun_bullet_7.png";
constexpr const char* kSparkPrefix = "bullet_1_hit_";
// Lower edges of four segments, 604 apart. At scale 1 a scroll of 1000 lifts the lowest from -904
// to 96, so over a gun shorter than 96 the beam's end would show.
constexpr std::array<float, 4> kSegmentHeights{-904, -300, 304, 908};
constexpr float kGlowBeat = 0.08f;
constexpr float kGlowLow = 0.8f;
constexpr float kScrollSeconds = 0.2f;
constexpr float kScroll = 1000;
constexpr float kDemoScroll = 200;
constexpr float kStripLeftOfCentre = 2;
constexpr float kProbeWidth = 60;
constexpr float kBoardHeight = AppDelegate::kDesignSize.height;
constexpr int kSparks = 2;
constexpr Fort::BurstSpread kBeamSparkSpread{-10, 10, 3};
const engine::Color4B kStencilColour{255, 255, 255, 255};

engine::Sprite* segment()
{
    engine::Sprite* piece = engine::Sprite::createWithSpriteFrameName(kSegmentFrame);
    if (piece)
        piece->setAnchorPoint({0.5f, 0.0f});
    return piece;
}

/// Up by `distance` over 0.2 s, then straight back, for ever.
engine::Action* scrolling(float distance)
{
    // The second move takes no time and undoes the first, so the strip starts each round at the
    // same height and never drifts away.
    return engine::RepeatForever::create(engine::Sequence::create(
        engine::MoveBy::create(kScrollSeconds, {0, distance}), engine::MoveBy::create(0, {0, -distance})));
}

/// A clipping node showing `content` through the rectangle with corners `from` and `to`.
engine::ClippingNode* clipped(engine::Node* content, engine::Vec2 from, engine::Vec2 to, bool inverted)
{
    engine::DrawNode* stencil = engine::DrawNode::create();
    stencil->drawSolidRect(from, to, kStencilColour);
    engine::ClippingNode* clip = engine::ClippingNode::create(stencil);
    // Inverted, the content shows everywhere except inside the rectangle.
    clip->setInverted(inverted);
    clip->addChild(content);
    return clip;
}

} // namespace

GunLaser* GunLaser::create()
{
    auto* gun = new GunLaser();
    return engine::finishCreate(gun, gun->initGun());
}

GunLaser::GunLaser() : Gun(kId) {}

void GunLaser::fire(float)
{
    playFireVoiceByCountdown();
    if (!built)
        buildBeam();
    // The strip exists only after buildBeam, so this must follow it. The strip takes the current
    // scale on each shot, while the glow keeps the one it was built with.
    strip->setScale(getBulletScale(1.1f));
    hurtAlongBeam();
}

void GunLaser::addGlow(int z, float scale)
{
    engine::Sprite* glow = engine::Sprite::createWithSpriteFrameName(kGlowFrame);
    if (!glow)
        return;
    glow->setAnchorPoint({0.5f, 0.5f});
    glow->setPosition(width() / 2, height());
    addChild(glow, z);
    // With a scale of 1.3 the glow swings between 1.04 and 1.3, one full pulse taking 0.16 s.
    glow->runAction(engine::RepeatForever::create(engine::Sequence::create(
        engine::ScaleTo::create(kGlowBeat, kGlowLow * scale), engine::ScaleTo::create(kGlowBeat, scale))));
}

void GunLaser::buildBeam()
{
    built = true;
    const float w = width();
    const float h = height();
    addGlow(1, getBulletScale(1.3f));

    strip = engine::Node::create();
    for (float y : kSegmentHeights) {
        if (engine::Sprite* piece = segment()) {
            piece->setPosition(0, y);
            strip->addChild(piece);
        }
    }
    strip->setPosition(w / 2 - kStripLeftOfCentre, 0);
    // Only the strip scrolls. The clipping node around it stands still on the gun, so the hidden
    // area does not travel with the segments.
    strip->runAction(scrolling(kScroll));
    // Hidden over the gun, seen above it.
    addChild(clipped(strip.get(), {-5, -300}, {155, h}, true));

    engine::Sprite* column = engine::Sprite::create();
    column->setContentSize({kProbeWidth, kBoardHeight - h});
    column->setAnchorPoint({0.5f, 0.0f});
    column->setPosition(w / 2, h);
    addChild(column);
    // An x of 30 in a column 60 wide lies on the gun's centre line. The 38 probes stand 0, 26, 52
    // up to 962 above the muzzle; as the step equals kProbeRadius, their circles overlap without
    // gaps.
    for (int i = 0; i < kProbeCount; ++i) {
        engine::Node* probe = engine::Node::create();
        probe->setPosition(kProbeWidth / 2, kProbeStep * static_cast<float>(i));
        column->addChild(probe);
        probes.pushBack(probe);
    }
}

void GunLaser::hurtAlongBeam()
{
    MapBoard* board = MapBoard::getInstance();
    if (!board)
        return;
    std::vector<engine::Vec2> points;
    // Worked out anew for each shot, because the probes turn with the gun.
    points.reserve(probes.size());
    for (engine::Node* probe : probes)
        points.push_back(board->convertToBoardSpace(probe->convertToWorldSpace({0, 0})));
    // Marked first: a death may change the board's list.
    std::vector<std::pair<engine::RefPtr<Enemy>, engine::Vec2>> marked;
    for (Enemy* enemy : board->enemies) {
        if (enemy->isGone())
            continue;
        // Probes run from the muzzle upwards. Stopping at the first touch gives an enemy one mark,
        // so it is hurt once per shot however many probes reach it.
        for (engine::Vec2 point : points) {
            if (enemy->detectCollision(point, kProbeRadius)) {
                marked.emplace_back(enemy, point);
                break;
            }
        }
    }
    // The RefPtr in each pair keeps an enemy alive through both loops, even if a death takes it
    // off the board. The sparks use the copied point, not the enemy.
    const int atk = getAtk();
    for (auto& [enemy, point] : marked)
        enemy->hurt(atk);
    for (auto& [enemy, point] : marked)
        Fort::showHitBurst(kSparkPrefix, point, kSparks, kBeamSparkSpread);
}

void GunLaser::demoFire(float)
{
    playFireVoiceByCountdown();
    // Later demo shots only sound; the scrolling picture is already running.
    if (demoBuilt)
        return;
    demoBuilt = true;
    buildDemoBeam();
}

void GunLaser::buildDemoBeam()
{
    const float w = width();
    const float h = height();
    addGlow(3, 1.0f);
    strip = engine::Node::create();
    // The lower edge moves from -300 to -100, below the window's bottom at 145, so the jump back
    // never shows it.
    if (engine::Sprite* piece = segment()) {
        piece->setPosition(w / 2 - kStripLeftOfCentre, -300);
        strip->addChild(piece);
    }
    strip->runAction(scrolling(kDemoScroll));
    // A short beam shows above the gun.
    addChild(clipped(strip.get(), {-20, 145}, {155, h + 150}, false), 2);
}
