#include "LoadingScene.h"

#include "engine/actions/ActionCreate.h"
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
    return engine::detail::finishCreate(layer, layer->init());
}
