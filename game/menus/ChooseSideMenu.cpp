/*
 * Numbers the side elements by their position in the list and gives each its flag and name, once
 * at Start; a later tap on an element relies on that number.
 */
#include "game/menus/ChooseSideMenu.h"

#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/menus/ChooseSideUIElement.h"
#include "game/menus/MenuWidgets.h"
#include "game/panels/Language.h"
#include "game/panels/LanguageManager.h"
#include "game/profile/PlayerData.h"

namespace toyfront {

void ChooseSideMenu::SetStartInfo() {
    PlayerData* pd = PlayerData::instance;
    const bool chinese = LanguageManager::mLanguage == Language::Chinese;
    for (std::size_t i = 0; i < elements.size(); ++i) {
        ChooseSideUIElement* e = elements[i].get();
        if (!e) continue;
        e->id = static_cast<int>(i);
        MenuWidgets::ShowFlag(e->avatarImage.get(), e->id);
        if (chinese) {
            // Only sides 0 to 2 get a name here; later elements keep the text they have.
            if (i < 3) MenuWidgets::SetText(e->nameText, MenuWidgets::SideName(e->id));
        } else if (pd && i < pd->countrys.size()) {
            MenuWidgets::SetText(e->nameText, pd->countrys[i].name);
        }
    }
}

}  // namespace toyfront
