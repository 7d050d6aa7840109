// libFuzzer target for the readers of the two JSON records the host shell sends: the channel
// record ("callChannel") and the native-advert record ("callNaviteData"). Every input goes through
// both; an accepted native-advert record also goes through what the views make of it (the layout
// plan and the icon placement). Besides the sanitizers' own checks, the target traps when a reader accepts a
// record but leaves a value outside what its contract promises, or reads the same text differently twice.
#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "game/hostshell/ChannelRecordReader.h"
#include "game/hostshell/IconPlacement.h"
#include "game/hostshell/NativeAdPlan.h"
#include "game/hostshell/TarnelNaviteAdData.h"

namespace {

using namespace toyfront;

void Check(bool ok) {
    if (!ok) __builtin_trap();
}

void ChannelRecord(std::string_view text) {
    ChannelFields first;
    std::string error;
    const bool ok = ChannelRecordReader::Read(text, first, error);
    Check(ok == error.empty());
    // Whatever was read, and however far, the cache holds only values the game can use.
    Check(static_cast<int>(first.initChannel) >= 0 && static_cast<int>(first.initChannel) <= 25);
    Check(static_cast<int>(first.platform) >= 0 && static_cast<int>(first.platform) <= 6);
    Check(first.safeSize >= 0 && first.safeSize <= ChannelRecordReader::kMaxSafeSize);
    Check(first.mail.size() <= ChannelRecordReader::kMaxMailBytes);
    Check(!first.showAdView && !first.showAdIconView);
    ChannelFields second;
    std::string error2;
    Check(ChannelRecordReader::Read(text, second, error2) == ok && second == first && error2 == error);
}

void NativeRecord(std::string_view text) {
    std::string error;
    const auto record = TarnelNaviteAdData::FromJson(text, error);
    Check(record.has_value() == error.empty());
    if (!record) return;
    Check(record->adList.size() <= TarnelNaviteAdData::kMaxAdverts);
    for (const TarnelNaviteAdItem& a : record->adList) {
        Check(a.imgUrlList.size() <= TarnelNaviteAdData::kMaxListEntries);
        Check(a.title.size() <= TarnelNaviteAdData::kMaxStringBytes);
    }
    std::string error2;
    const auto again = TarnelNaviteAdData::FromJson(text, error2);
    Check(again && *again == *record);

    // The views' plan: shown only for an advert, every picture slot one of its addresses.
    const NativeAdPlan plan = NativeAdPlan::For(*record);
    if (plan.show) {
        Check(record->code == 200 && !record->adList.empty());
        const TarnelNaviteAdItem& ad = record->adList.front();
        Check(plan.adId == ad.adId);
        Check(plan.pictures.size() <= 1 + ad.imgUrlList.size());
        for (const std::string& url : plan.pictures)
            Check(url.empty() ||
                  std::find(ad.imgUrlList.begin(), ad.imgUrlList.end(), url) != ad.imgUrlList.end());
        Check(plan.closeColour.a == 0.f || record->config.isTest);
    } else {
        Check(plan.pictures.empty());
    }
    // The icon frame stays on a phone-sized screen whatever the offsets and names.
    for (const engine::Vector2 half :
         {engine::Vector2(60, 60), engine::Vector2(180, 125), engine::Vector2(900, 40)}) {
        const engine::Vector2 screen(1280, 720);
        const IconPlacement p = IconPlacement::Compute(half, record->icon, screen);
        const float cx = p.anchor.x * screen.x + p.position.x, cy = p.anchor.y * screen.y + p.position.y;
        Check(std::isfinite(cx) && std::isfinite(cy));
        if (half.x * 2 <= screen.x) Check(cx - half.x >= -0.5f && cx + half.x <= screen.x + 0.5f);
        if (half.y * 2 <= screen.y) Check(cy - half.y >= -0.5f && cy + half.y <= screen.y + 0.5f);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    ChannelRecord(text);
    NativeRecord(text);
    return 0;
}
