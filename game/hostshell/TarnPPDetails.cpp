#include "game/hostshell/TarnPPDetails.h"

#include "engine/core/GameObject.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "game/hostshell/ClientIdeSystem.h"

namespace toyfront {

void TarnPPDetails::show() {
    // The view may be gone by the time the answer comes (a later frame): hold it by reference.
    engine::Ref<TarnPPDetails> self(this);
    ClientIdeSystem::Control("YinSiZhengCeVal", TextCallback([self](const std::string& text) {
                                 if (TarnPPDetails* d = self.get()) d->ShowText(text);
                             }));
}

void TarnPPDetails::ShowText(const std::string& text) {
    if (text != "-1")
        if (engine::Text* t = contetText.get()) t->setText(text);
    if (engine::GameObject* v = View.get()) v->SetActive(true);
    if (engine::ScrollRect* s = scrollView.get()) s->setVerticalNormalizedPosition(1);
}

void TarnPPDetails::hide() {
    if (engine::GameObject* v = View.get()) v->SetActive(false);
}

}  // namespace toyfront
