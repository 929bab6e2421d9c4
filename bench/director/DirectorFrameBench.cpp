// One director frame of a busy scene: every node turns for ever, paces back and forth and has a timer.
#include "engine/actions/Actions.h"
#include "engine/base/ProcessState.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"

#include <benchmark/benchmark.h>

namespace {

using namespace engine;

// Each node's timer holds timerRuns by reference, so the caller's counter must outlive the scene.
void busyScene(int nodes, long& timerRuns)
{
    engine::resetProcess();
    Director* director = Director::getInstance();
    Scene* scene = Scene::create();
    for (int i = 0; i < nodes; ++i) {
        Node* node = Node::create();
        node->setContentSize({20, 20});
        // A grid of 64 nodes to a row, 10 apart: node 130 is in column 2 of row 2, at (20, 20).
        node->setPosition(static_cast<float>(i % 64) * 10, static_cast<float>(i / 64) * 10);
        node->runAction(RepeatForever::create(RotateBy::create(1.0f, 360)));
        // The two moves cancel out, so a node is back at its place after each second, however many
        // frames are run.
        node->runAction(RepeatForever::create(
            Sequence::create(MoveBy::create(0.5f, {10, 0}), MoveBy::create(0.5f, {-10, 0}))));
        node->schedule([&timerRuns](float) { ++timerRuns; }, "tick", 0.1f);
        scene->addChild(node);
    }
    director->runWithScene(scene);
    // One zero-length tick outside the timed loop, so the work of the first tick is not measured.
    director->tick(0);
}

void BM_DirectorFrame(benchmark::State& state)
{
    long timerRuns = 0;
    busyScene(static_cast<int>(state.range(0)), timerRuns);
    Director* director = Director::getInstance();
    for (auto _ : state)
        director->tick(1.0f / 60);
    // At 0.1 s a timer is due every sixth frame, so 5000 nodes should give about 833 runs per
    // frame.
    state.counters["timer_runs_per_frame"] =
        benchmark::Counter(static_cast<double>(timerRuns) / static_cast<double>(state.iterations()));
    engine::resetProcess();
}

BENCHMARK(BM_DirectorFrame)->Arg(5000)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
