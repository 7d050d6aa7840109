#pragma once
// The panel layer after start-up (PanelFixture) plus what the reward panels need of a test: the
// panel layer's clock set by the test, reward notices recorded and held open until the test
// closes them, and the coin pop-up counted.
#include <chrono>
#include <functional>
#include <vector>

#include "engine/core/Random.h"
#include "engine/store/Settings.h"
#include "game/panels/BrawnManager.h"
#include "game/panels/RewardNotice.h"
#include "tests/panels/PanelFixture.h"

namespace toyfront::test {

class RewardFixture : public PanelFixture {
protected:
    struct Notice {
        int type = 0;
        int count = 0;
        std::function<void()> cellBack;
    };

    RewardFixture() {
        engine::Random::InitState(7);
        SetNow(2026, 3, 14, 10, 0);
        BrawnManager::Instance().clock = [this] { return now; };
        RewardNotice::showRoute = [this](int type, int count, std::function<void()> cellBack) {
            notices.push_back({type, count, std::move(cellBack)});
        };
        RewardNotice::offerCoinsRoute = [this] { ++coinOffers; };
        RewardNotice::refreshHomeRoute = [this] { ++homeRefreshes; };
    }
    ~RewardFixture() override { RewardNotice::ResetRoutes(); }

    void SetNow(int y, unsigned m, unsigned d, int hour, int minute) {
        using namespace std::chrono;
        now = local_days(year(y) / month(m) / day(d)) + hours(hour) + minutes(minute);
    }
    // Closes the oldest open notice, as the player's tap on it would.
    void CloseNotice() {
        ASSERT_FALSE(openNotices() == 0) << "no notice is open";
        auto cb = std::move(notices[closed++].cellBack);
        if (cb) cb();
    }
    std::size_t openNotices() const { return notices.size() - closed; }
    // Total paid through notices, by type.
    int Paid(int type) const {
        int sum = 0;
        for (const Notice& n : notices)
            if (n.type == type) sum += n.count;
        return sum;
    }
    int Coins() { return BrawnManager::Instance().Coins(); }
    int Brawns() { return BrawnManager::Instance().Brawns(); }

    // Answers the waiting rewarded video.
    void AnswerVideo(bool watched) {
        host->Send(watched ? "callMsg" : "callFail", watched ? "1" : "closed");
        Frames(1);
    }

    std::chrono::local_seconds now{};
    std::vector<Notice> notices;
    std::size_t closed = 0;
    int coinOffers = 0;
    int homeRefreshes = 0;
};

}  // namespace toyfront::test
