/*
 * Runs a promotion banner as one coroutine: wait, download the list, parse it, pick a game,
 * download and decode its picture, then show it. _stage records how far the sequence has got, and
 * _sequence and _download are what Cancel() needs to stop it. Hiding the object midway returns the
 * stage to Idle so that OnEnable() can start afresh, whereas Shown and Stopped are kept. Parsed
 * games live in tempBase, and the chosen one's store link in bannerAppURL, which the tap handler
 * opens.
 */
#include "game/plugins/CrossPromoBanner.h"

#include <algorithm>
#include <cctype>
#include <memory>
#include <optional>
#include <utility>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Runtime.h"
#include "engine/core/Transform.h"
#include "engine/platform/Application.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Image.h"
#include "game/hostshell/NativeAdPicture.h"
#include "game/plugins/NetworkSettings.h"
#include "game/plugins/PromotionLinks.h"

namespace toyfront {

using engine::Log;

namespace {

bool IsFetchable(std::string_view url) {
    if (url.substr(0, 8) != "https://" && url.substr(0, 7) != "http://") return false;
    // Spaces, control characters and DEL are refused. The cast matters where char is signed: bytes
    // from 0x80 up would be negative and fail the test too.
    return std::none_of(url.begin(), url.end(),
                        [](char c) { return static_cast<unsigned char>(c) <= 0x20 || c == 0x7f; });
}

std::string_view Trim(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
    return s;
}

// A picture address of the list: absolute http(s), or relative to the list's own address
// ("a.png" beside the list, "/pics/a.png" on its host). Empty when it is neither.
std::string PictureAddress(std::string_view img, const std::string& listUrl) {
    if (img.empty()) return {};
    if (IsFetchable(img)) return std::string(img);
    const std::size_t colon = img.find(':');
    // A colon ahead of any slash marks a scheme, so "data:x" is refused, while "pics/a:b.png" is
    // still a relative path.
    if (colon != std::string_view::npos && img.find('/') > colon) return {};  // another scheme
    if (img.substr(0, 2) == "//" || !IsFetchable(listUrl)) return {};
    const std::size_t hostStart = listUrl.find("//") + 2;
    const std::size_t pathStart = std::min(listUrl.find_first_of("/?#", hostStart), listUrl.size());
    std::string base;
    if (img.front() == '/') {
        base = listUrl.substr(0, pathStart);
    } else {
        // Query and fragment are cut off first, so that a slash inside them is not taken for the
        // end of the directory.
        const std::string path =
            listUrl.substr(0, std::min(listUrl.find_first_of("?#", hostStart), listUrl.size()));
        const std::size_t slash = path.rfind('/');
        // A list at "/ads/list.txt" turns "a.png" into "/ads/a.png". If the list address has no
        // path, the last slash found belongs to "//" and lies before pathStart, so a "/" is added
        // after the host.
        base = slash != std::string::npos && slash >= pathStart ? path.substr(0, slash + 1) : path + "/";
    }
    std::string out = base + std::string(img);
    return IsFetchable(out) ? out : std::string();
}

std::string Lower(std::string s) {
    for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

std::string Replace(std::string s, std::string_view what, const std::string& with) {
    // The search resumes behind the inserted text, so a replacement that contains the placeholder
    // is not expanded again.
    for (std::size_t at = s.find(what); at != std::string::npos; at = s.find(what, at + with.size()))
        s.replace(at, what.size(), with);
    return s;
}

}  // namespace

engine::WebRequest::Options& CrossPromoBanner::listOptions() {
    // One shared object, returned by reference: a change applies to later list requests of every
    // banner.
    static engine::WebRequest::Options o{
        .timeoutSeconds = 10.f, .connectTimeoutSeconds = 5.f, .maxBytes = kMaxListBytes, .maxRedirects = 3};
    return o;
}

engine::WebRequest::Options& CrossPromoBanner::pictureOptions() {
    static engine::WebRequest::Options o{.timeoutSeconds = 15.f,
                                         .connectTimeoutSeconds = 5.f,
                                         .maxBytes = kMaxPictureBytes,
                                         .maxRedirects = 3};
    return o;
}

void CrossPromoBanner::Awake() {
    // An address set on the component takes precedence over the one in the network settings.
    if (bannerServerURL.empty()) bannerServerURL = NetworkSettings::Current().bannerServerURL;
}

void CrossPromoBanner::Start() {
    _started = true;
    if (showOnStart) Show();
}

void CrossPromoBanner::OnEnable() {
    // _started keeps an enable that comes before Start() from launching the sequence early. A
    // banner already Shown or Stopped is not fetched again.
    if (_started && showOnStart && _stage == Stage::Idle) Show();
}

void CrossPromoBanner::OnDisable() {
    if (_stage == Stage::Waiting || _stage == Stage::List || _stage == Stage::Picture) {
        Cancel();
        _stage = Stage::Idle;
    }
}

void CrossPromoBanner::OnDestroy() {
    Cancel();
}

void CrossPromoBanner::Cancel() {
    if (_sequence) StopCoroutine(_sequence);
    _sequence = {};
    if (_download != 0)
        if (engine::Runtime* rt = engine::Runtime::TryCurrent())
            rt->GetSystem<engine::WebRequest>().Cancel(_download);
    _download = 0;
}

void CrossPromoBanner::Show() {
    Cancel();
    _sequence = StartCoroutine(BannerSequence());
}

std::string CrossPromoBanner::GetCompanyName() {
    const std::string& id = engine::Application::identifier();
    const std::size_t first = id.find('.');
    if (first == std::string::npos) return {};
    const std::size_t second = id.find('.', first + 1);
    // For "com.example.game" the dots are at 3 and 11, so 7 characters from index 4 are taken.
    // With a single dot the rest of the identifier is returned, and with none an empty string.
    return id.substr(first + 1, second == std::string::npos ? std::string::npos : second - first - 1);
}

std::string CrossPromoBanner::ListUrl() const {
    return Replace(Replace(bannerServerURL, "{0}", PromotionLinks::QueryValue(GetCompanyName())), "{1}",
                   "android");
}

engine::GameObject* CrossPromoBanner::CanvasBanner() const {
    engine::Image* img = uiBannerImg.get();
    if (!img || !img->transform()->parent()) return nullptr;
    return img->transform()->parent()->gameObject();
}

engine::Coroutine CrossPromoBanner::BannerSequence() {
    _stage = Stage::Waiting;
    // Zero and negative delays, including -1, become 0.15 seconds.
    co_await engine::WaitForSeconds(delay > 0 ? delay : 0.15f);

    _stage = Stage::List;
    auto& web = engine::Runtime::Current().GetSystem<engine::WebRequest>();
    // Shared between coroutine and callback, so the callback still has somewhere valid to write if
    // the coroutine has been stopped meanwhile.
    auto list = std::make_shared<std::optional<engine::WebResponse>>();
    _download = web.GetText(
        ListUrl(), [list](const engine::WebResponse& r) { *list = r; }, listOptions());
    while (!list->has_value()) co_await engine::NextFrame{};
    // The transfer is over, so Cancel() must no longer act on its id.
    _download = 0;
    if (!(*list)->ok || (*list)->body.empty()) {
        if (!(*list)->ok) Log::Info("promotion list not loaded: ", (*list)->error);
        _stage = Stage::Stopped;
        co_return;
    }
    Init((*list)->body);
    if (tempBase.empty()) {
        Log::Info("promotion list has no game to show");
        _stage = Stage::Stopped;
        co_return;
    }

    _stage = Stage::Picture;
    // With 4 games a draw of 0.99 gives index 3; a draw of exactly 1 would give 4, which the clamp
    // brings back to 3. The empty list was ruled out above, so the upper bound is at least 0.
    const int pick = std::clamp(static_cast<int>(engine::Random::EffectRange(0.f, 1.f) * tempBase.size()), 0,
                                static_cast<int>(tempBase.size()) - 1);
    // Copied, since tempBase could be refilled while the coroutine waits for the picture.
    const CrossGame game = tempBase[static_cast<std::size_t>(pick)];
    auto picture = std::make_shared<std::optional<engine::WebResponse>>();
    _download = web.GetPicture(
        game.img, [picture](const engine::WebResponse& r) { *picture = r; }, pictureOptions());
    while (!picture->has_value()) co_await engine::NextFrame{};
    _download = 0;
    std::string error = (*picture)->error;
    std::shared_ptr<engine::Sprite> sprite;
    // The header's pixel size is checked before a byte is decoded.
    if ((*picture)->ok) sprite = NativeAdPicture::Decode((*picture)->body, "promo:" + game.bundle, error);
    // Read only now, because the image may have been destroyed during the downloads.
    engine::Image* img = uiBannerImg.get();
    if (!sprite || !img) {
        Log::Info("promotion picture of ", game.bundle, " not shown: ", sprite ? "no banner image" : error);
        _stage = Stage::Stopped;
        co_return;
    }
    // The picture is set before the view is activated, so the banner does not appear with its
    // previous content.
    img->setSprite(std::move(sprite));
    if (engine::GameObject* view = CanvasBanner()) view->SetActive(true);
    bannerAppURL = game.GetUrl();
    _stage = Stage::Shown;
}

void CrossPromoBanner::Init(std::string_view text) {
    tempBase.clear();
    const std::string listUrl = ListUrl();
    int lineNumber = 0;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find_first_of("\r\n", start);
        if (end == std::string_view::npos) end = text.size();
        const std::string_view line = Trim(text.substr(start, end - start));
        start = end + 1;
        // A CR LF pair ends one line, not two.
        if (end < text.size() && text[end] == '\r' && start < text.size() && text[start] == '\n') ++start;
        // Blank lines are counted too, so the number in a warning matches the line in the list.
        ++lineNumber;
        if (line.empty()) continue;
        if (tempBase.size() >= kMaxGames) {
            Log::Warning("promotion list: more than ", kMaxGames, " games, the rest is ignored");
            break;
        }
        std::vector<std::string_view> fields;
        // Using <= lets a trailing separator yield a last empty field: "a;b;" has length 4 and
        // gives "a", "b" and "", which reads as a missing store id.
        for (std::size_t f = 0; f <= line.size();) {
            std::size_t sep = line.find_first_of(";,", f);
            if (sep == std::string_view::npos) sep = line.size();
            fields.push_back(Trim(line.substr(f, sep - f)));
            f = sep + 1;
        }
        CrossGame game;
        if (fields.size() >= 2) {
            game.img = PictureAddress(fields[0], listUrl);
            game.bundle = std::string(fields[1]);
            if (fields.size() >= 3) game.iosId = std::string(fields[2]);
        }
        // True for an empty id as well, so the third field stays optional.
        const bool idOk = std::all_of(game.iosId.begin(), game.iosId.end(),
                                      [](char c) { return std::isdigit(static_cast<unsigned char>(c)); });
        if (fields.size() < 2 || !IsFetchable(game.img) || !PromotionLinks::IsPackageName(game.bundle) ||
            !idOk) {
            Log::Warning("promotion list line ", lineNumber,
                         " skipped (not \"picture address; package name[; store id]\"): '",
                         PromotionLinks::Excerpt(line), "'");
            continue;
        }
        tempBase.push_back(std::move(game));
    }
    RemoveThis();
}

void CrossPromoBanner::RemoveThis() {
    if (!removeThisApp) return;
    const std::string self = Lower(engine::Application::identifier());
    auto it =
        std::find_if(tempBase.begin(), tempBase.end(), [&](const CrossGame& g) { return g.bundle == self; });
    // This can empty the list, which is why BannerSequence() checks tempBase after Init().
    if (it != tempBase.end()) tempBase.erase(it);
}

void CrossPromoBanner::BtnBanner() {
    Log::Info("OPEN ", PromotionLinks::Excerpt(bannerAppURL));
    PromotionLinks::Open(bannerAppURL);
    // Hidden whatever became of the link. _stage stays Shown, so enabling the object again does
    // not bring up a new banner.
    if (engine::GameObject* view = CanvasBanner()) view->SetActive(false);
}

}  // namespace toyfront
