#pragma once
// The start scene's start-up component (build index 0): opens the loading screen (StartPanel) and
// leaves for "MenuScene" when both ways on are open: the loading bar is full and the privacy
// consent is settled (TarnPrivacyPolicy on the same scene opens its gate through ConsentGiven()).
// A start scene without a consent screen waits for the bar alone.
#include "engine/core/Behaviour.h"

namespace toyfront {

class StartScene final : public engine::Behaviour {
public:
    static constexpr const char* kName = "StartScene";
    static constexpr const char* kMenuScene = "MenuScene";

    void Start() override;

    // The two gates; each opens once. With no StartScene live, the bar alone leads on.
    static void BarFull();
    static void ConsentGiven();

    bool barFull() const { return _barFull; }
    bool consentGiven() const { return _consentGiven; }

private:
    void GoOnIfOpen();
    bool _barFull = false;
    bool _consentGiven = false;
    bool _left = false;
};

}  // namespace toyfront
