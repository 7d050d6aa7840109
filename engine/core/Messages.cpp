/*
 * Looks the target up by name, passes the message on and turns the number the object returns into
 * a yes or no.
 */
#include "engine/core/Messages.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

namespace engine {

bool SendMessage(const std::string& objectName, const std::string& method, const std::string& text) {
    GameObject* target = GameObject::Find(objectName);
    if (!target) {
        Log::Warning("SendMessage: no active object named '", objectName, "' for ", method);
        return false;
    }
    return target->SendMessage(method, text) > 0;
}

}  // namespace engine
