/*
 * Asks for the network time and for the connection state in two separate requests, each answered
 * through its own callback.
 */
#include "game/plugins/Example.h"

#include <string>

#include "engine/core/Log.h"
#include "engine/ui/Text.h"
#include "game/plugins/NetworkTimeFormat.h"
#include "game/plugins/UTime.h"

namespace toyfront {

void Example::Start() {
    engine::Ref<engine::Text> text = Time;
    UTime::GetUtcTimeAsync([text](bool success, const std::string& error, std::chrono::sys_seconds t) {
        // Resolved when the answer arrives, not when it was asked for, because the text may be
        // gone by then.
        engine::Text* shown = text.get();
        if (!shown) return;
        shown->setText(success ? "Network time (UTC+0) = " + NetworkTimeFormat::FormatUtc(t) +
                                     "\nTo local time = " + NetworkTimeFormat::FormatLocal(t)
                               : error);
    });
    UTime::HasConnection(
        [](bool connection) { engine::Log::Info("Connection: ", connection ? "True" : "False"); });
}

}  // namespace toyfront
