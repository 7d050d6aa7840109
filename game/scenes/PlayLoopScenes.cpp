/*
 * Builds the object trees of four scenes around the battle and registers a builder for each of
 * them with the scene manager. A builder creates an object that carries the scene's start-up
 * component. The start scene also gets the consent dialog, and the menu scene gets the promotion
 * opener and the advert mask. Dialog and mask share two helpers: one makes a canvas root, the
 * other a child that fills its parent. Everything visible hangs under that child, so it can be
 * switched off while the components on the root stay active.
 */
#include "game/scenes/PlayLoopScenes.h"

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneManager.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/hostshell/TarnADMask.h"
#include "game/hostshell/TarnOperateFunction.h"
#include "game/hostshell/TarnPrivacyPolicy.h"
#include "game/panels/LoadHomeScene.h"
#include "game/panels/LoadScene.h"
#include "game/panels/MenuLayout.h"
#include "game/panels/MenuScene.h"
#include "game/panels/PanelTemplates.h"
#include "game/panels/StartScene.h"

namespace toyfront {

using engine::Color;
using engine::GameObject;
using engine::Vector2;
using L = MenuLayout;

namespace {

// Anchoring to opposite corners of the parent with no extra size and no offset makes the rectangle
// equal to the parent's, whatever the screen size.
GameObject* Stretched(const char* name, engine::Transform* parent) {
    GameObject* go = GameObject::Create(name);
    go->transform()->SetParent(parent, false);
    auto* rt = engine::RectTransform::Require(go);
    rt->setAnchorMin({0, 0});
    rt->setAnchorMax({1, 1});
    rt->setSizeDelta({0, 0});
    rt->setAnchoredPosition({0, 0});
    return go;
}

// The reference is the size in which the caller's positions and sizes are written: 1024 x 576 for
// the consent dialog, 1280 x 720 for the advert mask. Nothing visible is put on this root.
GameObject* OverlayCanvas(const char* name, int sortingOrder, Vector2 reference) {
    GameObject* root = GameObject::Create(name);
    root->AddComponent<engine::Canvas>()->setSortingOrder(sortingOrder);
    auto* scaler = root->AddComponent<engine::CanvasScaler>();
    scaler->setUiScaleMode(engine::CanvasScaler::ScaleMode::ScaleWithScreenSize);
    scaler->setReferenceResolution(reference);
    scaler->setScreenMatchMode(engine::CanvasScaler::ScreenMatchMode::Expand);
    return root;
}

// The consent dialog on the 1024 x 576 reference the consent screen fits its scaler to.
void BuildConsent() {
    GameObject* root = OverlayCanvas("TarnPrivacyPolicy", PlayLoopScenes::kConsentSortingOrder, {1024, 576});
    auto* pp = root->AddComponent<TarnPrivacyPolicy>();
    // The scaler is the one OverlayCanvas has just put on the root, so the canvas must be made
    // first.
    pp->scaler = root->GetComponent<engine::CanvasScaler>();
    // Captures nothing: consent is passed on through a static call, so the action holds no pointer
    // into this scene.
    pp->openAction = [] { StartScene::ConsentGiven(); };

    GameObject* view = Stretched("View", root->transform());
    auto* shade = view->AddComponent<engine::Image>();
    // Black at 65 percent opacity over the whole view; the window is a child of the view.
    shade->setColor(Color(0, 0, 0, 0.65f));
    pp->view = view;

    engine::Transform* box =
        PanelTemplates::AddBox(view->transform(), "Window", Vector2(0, 0), Vector2(760, 440), L::kWindow, 24)
            ->transform();
    PanelTemplates::AddLabel(box, "Title", Vector2(0, 178), Vector2(700, 56), "用户协议与隐私政策",
                             "Terms and privacy policy", 32, L::kGold);
    engine::Text* body = PanelTemplates::AddLabel(
        box, "Body", Vector2(0, 50), Vector2(680, 180),
        "欢迎来到玩具前线！我们会在本设备上保存你的游戏进度与设置。广告与视频奖励由宿主应用提供。"
        "请阅读隐私政策，点击“同意”即表示你接受其中的条款。",
        "Welcome to Toyfront! The game keeps your progress and settings on this device; adverts and "
        "video rewards come from the host application. Please read the privacy policy; choosing "
        "\"Agree\" means you accept its terms.",
        22);
    body->setAlignment(engine::TextAnchor::UpperLeft);

    // The three handlers copy this Ref instead of the raw pointer and test it at the click, so a
    // click that finds no component does nothing.
    engine::Ref<TarnPrivacyPolicy> ref(pp);
    engine::Button* read = L::AddTextButton(box, "PolicyBtn", Vector2(0, -70), Vector2(320, 54),
                                            L::kPanelBlue, "阅读隐私政策", "Read the privacy policy", 22);
    read->onClick += [ref] {
        if (TarnPrivacyPolicy* p = ref.get()) p->showPP();
    };
    // The two answers mirror each other at x -150 and 150; at a width of 240 that leaves a gap of
    // 60 between them.
    engine::Button* decline = L::AddTextButton(box, "DeclineBtn", Vector2(-150, -160), Vector2(240, 70),
                                               L::kRed, "不同意并退出", "Decline and quit", 24);
    decline->onClick += [ref] {
        if (TarnPrivacyPolicy* p = ref.get()) p->onExit();
    };
    engine::Button* agree = L::AddTextButton(box, "AgreeBtn", Vector2(150, -160), Vector2(240, 70), L::kGreen,
                                             "同意", "Agree", 28);
    agree->onClick += [ref] {
        if (TarnPrivacyPolicy* p = ref.get()) p->onEnter();
    };
    // The dialog starts hidden. Switching off the view rather than the root leaves the object that
    // carries the component active.
    view->SetActive(false);
}

// The cover the host shell shows under its adverts; "abMask" takes it away.
void BuildAdvertMask() {
    // One below the consent dialog, so 499: the dialog would cover the mask if both were up.
    GameObject* root = OverlayCanvas("TarnADMask", PlayLoopScenes::kConsentSortingOrder - 1, {1280, 720});
    GameObject* view = Stretched("View", root->transform());
    view->AddComponent<engine::Image>()->setColor(Color(0, 0, 0, 0.7f));
    PanelTemplates::AddLabel(view->transform(), "Label", Vector2(0, 0), Vector2(600, 60), "广告加载中…",
                             "Loading the advert…", 30);
    // The component sits on the root and is handed the view, so hiding the view does not switch
    // off the component itself.
    root->AddComponent<TarnADMask>()->View = view;
}

}  // namespace

// Stores the builders' addresses and builds nothing yet. The names come from the scene components'
// own constants, and index 2 is left free for the battle scene.
void PlayLoopScenes::Register() {
    engine::SceneManager::RegisterScene(StartScene::kName, kStartIndex, &BuildStart);
    engine::SceneManager::RegisterScene(MenuScene::kName, kMenuIndex, &BuildMenu);
    engine::SceneManager::RegisterScene(LoadScene::kName, kLoadIndex, &BuildLoad);
    engine::SceneManager::RegisterScene(LoadHomeScene::kName, kLoadHomeIndex, &BuildLoadHome);
}

void PlayLoopScenes::BuildStart() {
    GameObject::Create("StartScene")->AddComponent<StartScene>();
    BuildConsent();
}

// The promotion opener shares the object of the menu component, while the mask brings a canvas
// root of its own.
void PlayLoopScenes::BuildMenu() {
    GameObject* scene = GameObject::Create("MenuScene");
    scene->AddComponent<MenuScene>();
    // The promotions the host may offer on the menu; their panels come with a later build, and
    // until then an offer does nothing.
    scene->AddComponent<TarnOperateFunction>();
    BuildAdvertMask();
}

void PlayLoopScenes::BuildLoad() {
    GameObject::Create("LoadScene")->AddComponent<LoadScene>();
}

void PlayLoopScenes::BuildLoadHome() {
    GameObject::Create("LoadHomeScene")->AddComponent<LoadHomeScene>();
}

}  // namespace toyfront
