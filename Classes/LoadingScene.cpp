#include "LoadingScene.h"

#include "engine/scene/Scene.h"

engine::Scene* LoadingScene::createScene()
{
    engine::Scene* scene = engine::Scene::create();
    LoadingScene* layer = create();
    if (!scene || !layer)
        return nullptr;
    scene->addChild(layer);
    return scene;
}

LoadingScene* LoadingScene::create()
{
    auto* layer = new LoadingScene();
    if (!layer->init()) {
        layer->release();
        return nullptr;
    }
    layer->autorelease();
    return layer;
}
