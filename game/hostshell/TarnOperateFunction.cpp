/*
 * Maps the offered type text to one of two templates and opens an instance of it as a child of
 * this object.
 */
#include "game/hostshell/TarnOperateFunction.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Template.h"
#include "game/hostshell/HostJson.h"
#include "game/hostshell/TarnOperate.h"

namespace toyfront {

using engine::Log;

void TarnOperateFunction::AcceptOperate(const std::string& type) {
    Log::Info("接收到类型", HostJson::Excerpt(type), ",请求显示");
    const engine::Template* which = nullptr;
    if (type == TarnOperate::LBR) {
        Log::Info("福袋雨事件处理");
        which = LBR;
    } else if (type == TarnOperate::RP) {
        Log::Info("随机道具事件处理");
        which = RP;
    } else {
        return;
    }
    // The type was known, but its template was never set.
    if (!which) return;
    engine::GameObject* panel = engine::Object::Instantiate(*which, transform());
    // Activated explicitly, so the panel does not depend on the template's own active state.
    panel->SetActive(true);
}

}  // namespace toyfront
