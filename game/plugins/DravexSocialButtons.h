#pragma once
// Three buttons to the outside: the publisher's privacy page (by the identifier's first 10
// characters in NetworkSettings::privacyPages) and Facebook and VK share pages carrying this
// game's store page. Values in the share links are percent-encoded, so a title with spaces or an
// ampersand still makes one well-formed address.
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

namespace engine {
class Button;
}

namespace toyfront {

class DravexSocialButtons final : public engine::Behaviour {
public:
    std::string ios_identifier;
    std::string title;
    std::string description;
    engine::Ref<engine::Button> facebookButton;
    engine::Ref<engine::Button> vkButton;
    engine::Ref<engine::Button> privacyButton;
    static inline DravexSocialButtons* instance = nullptr;  // never set: no one looks it up
    std::string bundle;
    std::string privacyButtonURL;  // unused: the page comes from the table
    std::string IOS_URL_CONSTANT_PART;
    std::string ANDROID_URL_CONSTANT_PART;

    // Takes the share texts and store bases from NetworkSettings.
    void Awake() override;
    // Reads the identifier and wires the three buttons.
    void Start() override;

    std::string GetPrivacyURL() const;
    std::string GetFacebookURL() const;
    std::string GetVkURL() const;
    // The store page of this game.
    std::string StorePage() const;
    // A click on button opens url (through the store-and-https gate) with the button sound.
    static void SetUpButton(engine::Button* button, std::string url);
};

}  // namespace toyfront
