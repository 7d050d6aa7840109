/*
 * Sends one request to the host on start and keeps nothing.
 */
#include "game/hostshell/AdShowNotBtnView.h"

#include "game/hostshell/ClientIdeSystem.h"

namespace toyfront {

void AdShowNotBtnView::Start() {
    ClientIdeSystem::Control("showIconNavtive", "0_100");
}

}  // namespace toyfront
