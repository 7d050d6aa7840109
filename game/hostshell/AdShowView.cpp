/*
 * Wires the buttons on start, then asks for the channel record, whose answer reaches ApplyChannel
 * and sets what is visible.
 */
#include "game/hostshell/AdShowView.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/hostshell/AdShow.h"
#include "game/hostshell/ClientIdeSystem.h"

namespace toyfront {

std::string AdShowView::MailLine(const std::string& mail) {
    return AdShow::AdFanYi("客服邮箱:", "Email:") + mail;
}

// Buttons are optional: an unset one is skipped here and in ApplyChannel.
void AdShowView::Start() {
    if (engine::Button* b = ysclBtn.get()) b->onClick += [] { AdShow::AdYscl(); };
    if (engine::Button* b = moreBtn.get()) b->onClick += [] { AdShow::AdMore(); };
    if (engine::Button* b = logoutBtn.get()) b->onClick += [] { AdShow::AdLogout(); };
    engine::Ref<AdShowView> self(this);
    // The answer may come after the view is gone, so the callback holds a Ref and tests it.
    ClientIdeSystem::Control("onChannelInfo", ChannelCallback([self](const ChannelObj& channel) {
                                 if (AdShowView* v = self.get()) v->ApplyChannel(channel);
                             }));
}

void AdShowView::ApplyChannel(const ChannelObj& channel) {
    if (engine::Button* b = ysclBtn.get()) b->gameObject()->SetActive(channel.ysclBtn());
    if (engine::Button* b = moreBtn.get()) b->gameObject()->SetActive(channel.moreGames());
    if (engine::Button* b = logoutBtn.get()) b->gameObject()->SetActive(channel.showLogout());
    if (engine::Text* t = mailText.get()) {
        t->gameObject()->SetActive(channel.showMail());
        // Set even when the line is hidden; the label follows the language at the time the record
        // arrives.
        t->setText(MailLine(channel.mail()));
    }
}

}  // namespace toyfront
