/*
 * Holds the way to the menu shut until both the loading bar and the consent have reported, in
 * either order. BarFull and ConsentGiven each set a flag on the live scene object and call
 * GoOnIfOpen, which hands over to StartPanel::GoMain.
 */
#include "game/panels/StartScene.h"

#include "engine/core/Object.h"
#include "engine/core/Time.h"
#include "game/hostshell/TarnPrivacyPolicy.h"
#include "game/panels/StartPanel.h"
#include "game/panels/UIManager.h"

namespace toyfront {

void StartScene::Start() {
    engine::Time::setTimeScale(1);
    // Without a consent screen in the scene there is nothing to wait for but the bar.
    if (!engine::Object::FindObjectOfType<TarnPrivacyPolicy>()) _consentGiven = true;
    UIManager::Instance().ShowPanel<StartPanel>();
}

void StartScene::BarFull() {
    StartScene* scene = engine::Object::FindObjectOfType<StartScene>();
    if (!scene) {
        if (StartPanel* panel = UIManager::Instance().GetPanel<StartPanel>()) panel->GoMain();
        return;
    }
    scene->_barFull = true;
    scene->GoOnIfOpen();
}

void StartScene::ConsentGiven() {
    if (StartScene* scene = engine::Object::FindObjectOfType<StartScene>()) {
        scene->_consentGiven = true;
        scene->GoOnIfOpen();
    }
}

// _left is set before GoMain, so a repeated report from either gate cannot load the menu twice.
void StartScene::GoOnIfOpen() {
    if (_left || !_barFull || !_consentGiven) return;
    _left = true;
    if (StartPanel* panel = UIManager::Instance().GetPanel<StartPanel>()) panel->GoMain();
}

}  // namespace toyfront
