#pragma once
// The operate types the host shell may offer with "callAcceptOperate".
namespace toyfront {

struct TarnOperate {
    static constexpr const char* LBR = "Lucky bag rain";
    static constexpr const char* RP = "Random props";
};

}  // namespace toyfront
