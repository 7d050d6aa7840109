/*
 * Starts a test with both views installed, started and found, and with the host's call list
 * emptied. Record builds the JSON text a test hands to Receive, and Reports reads back the
 * parameters of the calls the views then made on the host.
 */
#pragma once
// The host fixture with both native-advert views installed and a 1280 x 720 screen.
#include <string>

#include "engine/render/RenderSystem.h"
#include "game/hostshell/ADCanvasIconInfo.h"
#include "game/hostshell/ADCanvasInfo.h"
#include "game/hostshell/NativeAdViews.h"
#include "game/panels/PanelTemplates.h"
#include "tests/hostshell/HostFixture.h"

namespace toyfront::test {

class NativeAdFixture : public HostFixture {
protected:
    NativeAdFixture() {
        rt.GetSystem<engine::RenderSystem>().setScreenSize({1280, 720});
        NativeAdViews::Install();
        rt.RunFrames(1);  // the views start
        full = engine::Object::FindObjectOfType<ADCanvasInfo>();
        icon = engine::Object::FindObjectOfType<ADCanvasIconInfo>();
        // Drops calls made during start-up, so a test counts only what it causes itself.
        host->ClearCalls();
    }

    // A record with one advert.
    static std::string Record(int creativeType, const std::string& images = "[]",
                              const std::string& extra = "", int code = 200,
                              const std::string& adId = "ad-7") {
        // images and extra go in as raw JSON. extra follows the closed adList, so it must bring
        // its own leading comma.
        return R"({"code": )" + std::to_string(code) + R"(, "adList": [{"adId": ")" + adId +
               R"(", "title": "Toy tanks", "source": "Toyfront", "clickBtnTxt": "Play", "creativeType": )" +
               std::to_string(creativeType) + R"(, "imgUrlList": )" + images + "}]" + extra + "}";
    }
    std::vector<std::string> Reports(const std::string& op) const { return host->ParametersOf(op); }

    ADCanvasInfo* full = nullptr;
    ADCanvasIconInfo* icon = nullptr;
};

}  // namespace toyfront::test
