/*
 * Writes the chosen kind of time into a text each time RunMethod is called. Local time is set at
 * once; the network kinds start a request through UTime and leave the old text standing until its
 * answer arrives. On failure the error message takes the place of the time.
 */
#include "game/plugins/UTimeText.h"

#include <chrono>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/ui/Text.h"
#include "game/plugins/NetworkTimeFormat.h"
#include "game/plugins/UTime.h"
#include "game/profile/DateTimeText.h"

namespace toyfront {

void UTimeText::RunMethod() {
    if (!TimeText.get()) TimeText = gameObject()->GetComponent<engine::Text>();
    // The callbacks below capture this copy and not the component, so they stay valid when the
    // component is destroyed before the answer, and text.get() tells whether the text still
    // exists.
    engine::Ref<engine::Text> text = TimeText;
    if (!text.get()) return;
    switch (currentType) {
        case TypeTime::local: {
            const auto now = std::chrono::floor<std::chrono::seconds>(DateTimeText::Now());
            text->setText("Local time = " + NetworkTimeFormat::FormatLocal(now));
            break;
        }
        case TypeTime::internet:
            UTime::GetUtcTimeAsync(
                [text](bool success, const std::string& error, std::chrono::sys_seconds t) {
                    if (engine::Text* shown = text.get())
                        shown->setText(success ? "Network time (UTC+0) = " + NetworkTimeFormat::FormatUtc(t)
                                               : error);
                });
            break;
        case TypeTime::all:
            UTime::GetUtcTimeAsync(
                [text](bool success, const std::string& error, std::chrono::sys_seconds t) {
                    if (engine::Text* shown = text.get())
                        shown->setText(success ? "Network time (UTC+0) = " + NetworkTimeFormat::FormatUtc(t) +
                                                     "\nTo local time = " + NetworkTimeFormat::FormatLocal(t)
                                               : error);
                });
            // This is a second, separate request, and its result goes only to the log, so the two
            // answers may come in either order.
            UTime::HasConnection(
                [](bool connection) { engine::Log::Info("Connection: ", connection ? "True" : "False"); });
            break;
    }
}

}  // namespace toyfront
