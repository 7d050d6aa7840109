#pragma once
// A banner for one of the publisher's other games: downloads the list of promoted games, picks
// one at random, downloads its picture and shows it; a tap opens that game's store page.
//
// Everything it reads comes from outside and is held to caps: the list and the picture are
// downloads of bounded size and time, a picture is refused by the pixel size its header claims
// before anything is decoded, a list line that is not "picture address; package name[; other
// store id]" (an http(s) or relative picture address, a package name, a numeric id) is skipped
// with a log line, and only store and https addresses are ever opened.
// The choice among the games uses the effect random stream, so it never shifts a seeded battle.
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Coroutine.h"
#include "engine/core/Ref.h"
#include "engine/platform/WebRequest.h"

namespace engine {
class GameObject;
class Image;
}  // namespace engine

namespace toyfront {

class CrossPromoBanner final : public engine::Behaviour {
public:
    struct CrossGame {
        std::string img;     // picture address
        std::string bundle;  // package name of the promoted game
        std::string iosId;   // its id in the other platform's store; "" when absent
        std::string GetUrl() const { return "market://details?id=" + bundle; }
    };

    static constexpr std::size_t kMaxListBytes = 64u << 10;
    static constexpr std::size_t kMaxPictureBytes = 1u << 20;
    static constexpr std::size_t kMaxGames = 200;

    bool showOnStart = true;
    float delay = 0;  // seconds before the first request; -1 when the banner does not start by itself
    bool removeThisApp = true;
    std::string bannerServerURL;  // {0} publisher part of the identifier, {1} platform
    std::string bannerAppURL;     // store link of the game shown
    engine::Ref<engine::Image> uiBannerImg;
    std::vector<CrossGame> tempBase;

    // Transfer caps of the list and the picture (tests shorten the time-out).
    static engine::WebRequest::Options& listOptions();
    static engine::WebRequest::Options& pictureOptions();

    void Awake() override;
    void Start() override;
    // A sequence cut short by the page being hidden starts again when it is shown again.
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

    // Starts the banner sequence (again, if it ran before).
    void Show();
    // The banner's tap: opens the shown game's store page and hides the banner.
    void BtnBanner();
    // Parses a list body into tempBase (skipping and logging bad lines), then RemoveThis().
    // A picture address may be relative to the list's address.
    void Init(std::string_view text);
    // With removeThisApp, drops the first listed game that is this one.
    void RemoveThis();
    // The second dot-separated part of the application identifier: "example" for com.example.game.
    static std::string GetCompanyName();
    // The list address for this identifier and platform.
    std::string ListUrl() const;
    // The object whose activation shows and hides the banner: the banner picture's parent.
    engine::GameObject* CanvasBanner() const;

    // Where the sequence is, for tests and the log: idle, waiting, fetching the list or the
    // picture, shown, or stopped (nothing to show).
    enum class Stage { Idle, Waiting, List, Picture, Shown, Stopped };
    Stage stage() const { return _stage; }

private:
    engine::Coroutine BannerSequence();
    void Cancel();

    Stage _stage = Stage::Idle;
    bool _started = false;
    engine::CoroutineHandle _sequence;
    engine::WebRequest::Id _download = 0;
};

}  // namespace toyfront
