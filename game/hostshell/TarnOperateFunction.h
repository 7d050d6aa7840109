#pragma once
// Opens the promotion the host shell offers ("callAcceptOperate"): one instance of the
// lucky-bag-rain or random-props template under this component's object, activated. Types other
// than the two of TarnOperate, and a missing template, do nothing.
#include <string>

#include "engine/core/Behaviour.h"

namespace engine {
class Template;
}

namespace toyfront {

class TarnOperateFunction final : public engine::Behaviour {
public:
    // The two promotion templates (resources; not owned). Null leaves that type without effect.
    const engine::Template* LBR = nullptr;
    const engine::Template* RP = nullptr;

    void AcceptOperate(const std::string& type);
};

}  // namespace toyfront
