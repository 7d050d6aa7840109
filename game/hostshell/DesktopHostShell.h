#pragma once
// The host shell built into the desktop game, standing in for the Android host application:
//   "TestADShowVideo" / "ADShowVideo"   a full-screen advert with a countdown (advertSeconds of
//                                       real time): watched to the end answers callMsg, closed
//                                       early (CloseAdvert) answers callFail
//   "ADShowAlert"                       a toast
//   "onReady"                           callSHowPP "show": the privacy consent at launch
//   "onChannelInfo"                     callChannel with content/host/channel.json
//   "YinSiZhengCe"                      the privacy text on screen
//   "YinSiZhengCeVal"                   callYSVal with content/host/privacy.txt ("-1" without it)
//   "ADShowQuit"                        quits the game
//   "onLogout"                          a log line and a toast
//   "ADShowNative" / "TestADShowNative" callNaviteData with content/host/native.json, if present,
//                                       at the home screens (position "106"); its pictures
//                                       "host-picture:NAME" come from content/host/pictures. Any
//                                       other position (battle, results, loading, pop-ups) takes
//                                       it down again (hideNavite), so no house advert covers a
//                                       battle or a panel. Once the player closes it
//                                       ("reportAdclose"), the next waits houseAdvertEverySeconds
//                                       of real time
//   "onReqOperate"                      callAcceptOperate with one of the two promotions, at the
//                                       chance "operateChance" (0..1) of channel.json
//   "onAbPath"                          callAbPath with an empty list
// Keys F7 and F8 offer the "Random props" and "Lucky bag rain" promotions (callAcceptOperate).
// Vibrations, advert reports and the rest are logged. Answers reach the game a frame later at
// the earliest. A request for a video while one is showing joins it: each request is answered
// once, all with the outcome of the advert on screen.
//
// The files are read once, when the shell is made; a missing or unreadable file is logged and the
// shell answers as if the host had nothing (channel "" — the game's defaults —, policy "-1", no
// native advert).
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <random>
#include <string>

#include "game/hostshell/DesktopHostView.h"
#include "game/hostshell/HostAnswerQueue.h"
#include "game/hostshell/HostTransport.h"

namespace toyfront {

class DesktopHostShell final : public HostTransport {
public:
    struct Config {
        std::filesystem::path hostDir;  // where channel.json, privacy.txt and native.json are
        float advertSeconds = 5;        // real seconds
        float toastSeconds = 2;
        std::uint32_t seed = 1;               // of the shell's own draws (never the game's random stream)
        float houseAdvertEverySeconds = 120;  // real seconds between two house adverts
    };
    static constexpr std::size_t kMaxFileBytes = 1u << 20;

    // content/host of the game's content directory.
    static std::filesystem::path DefaultHostDir();

    // Without a view the shell uses a HeadlessHostView.
    explicit DesktopHostShell(Config config, std::unique_ptr<DesktopHostView> view = nullptr);

    void Call(const std::string& operation, const std::string& parameter) override;
    void Poll(std::vector<HostMessage>& out) override;
    const char* kind() const override { return "desktop"; }

    // Time passing (Poll does it with the frame's unscaled time).
    void Advance(float unscaledSeconds);
    // Whether the house advert is shown at this native-advert position.
    static bool ShowsHouseAdvertAt(const std::string& position);
    // The player closed the advert before the end.
    void CloseAdvert();
    void ClosePrivacyText();

    DesktopHostView& view() { return *_view; }
    bool advertShowing() const { return _videoRequests > 0; }
    float operateChance() const { return _operateChance; }
    const std::string& channelRecord() const { return _channel; }

private:
    void FinishAdvert(bool watched);
    void LoadFiles();

    Config _config;
    std::unique_ptr<DesktopHostView> _view;
    HostAnswerQueue _answers;
    std::string _channel;                 // "" when there is no usable record
    std::optional<std::string> _privacy;  // none without the file
    std::optional<std::string> _native;
    float _operateChance = 0;
    std::minstd_rand _random;
    int _videoRequests = 0;  // requests the advert on screen will answer
    float _advertLeft = 0;
    float _sinceHouseAdvert = 1e9f;  // real seconds since the player closed one
    bool _houseAdvertUp = false;
};

}  // namespace toyfront
