#pragma once
// A small view of the channel's extra buttons: the privacy policy, more games and logout, and the
// support address. When it starts it asks for the channel record and shows each part only where
// the channel wants it (ysclBtn, moreGames, showLogout, showMail); it wires the buttons to the
// host operations.
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

namespace engine {
class Button;
class Text;
}  // namespace engine

namespace toyfront {

class ChannelObj;

class AdShowView final : public engine::Behaviour {
public:
    engine::Ref<engine::Button> ysclBtn;    // the privacy policy
    engine::Ref<engine::Button> moreBtn;    // more games
    engine::Ref<engine::Button> logoutBtn;  // the third button
    engine::Ref<engine::Text> mailText;

    void Start() override;
    // What the channel record does to the view.
    void ApplyChannel(const ChannelObj& channel);
    // "客服邮箱:" + mail in Chinese, "Email:" + mail otherwise.
    static std::string MailLine(const std::string& mail);
};

}  // namespace toyfront
