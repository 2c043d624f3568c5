/*
 * Records calls to five SDK listener interfaces as text. One object implements them all, so calls
 * through different interfaces end up in a single list in the order they were made. Each override
 * turns its arguments into a string and passes it to Add, and a test can then compare whole lines.
 */
#pragma once

#include <string>
#include <vector>

#include "sdk/VostrelBannerAdListener.h"
#include "sdk/VostrelClientListener.h"
#include "sdk/VostrelInterstitialAdListener.h"
#include "sdk/VostrelPMaxListener.h"
#include "sdk/VostrelRewardedVideoAdListener.h"

namespace diceboard::testing {

// Listeners that write each call as "method(argument)" into one shared list.
struct CallLog {
    std::vector<std::string> calls;
};

class RecordingListeners : public VostrelClientListener,
                           public VostrelBannerAdListener,
                           public VostrelInterstitialAdListener,
                           public VostrelRewardedVideoAdListener,
                           public VostrelPMaxListener {
  public:
    void onStuffTurnChanged(bool isOpen) override {
        Add("onStuffTurnChanged", isOpen ? "true" : "false");
    }
    void onInviteCode(const std::string& c) override { Add("onInviteCode", c); }
    void onBannerShow(const std::string& e) override { Add("onBannerShow", e); }
    void onBannerClicked(const std::string& e) override { Add("onBannerClicked", e); }
    void onBannerClose(const std::string& e) override { Add("onBannerClose", e); }
    void onInterstitialAdShow(const std::string& e) override { Add("onInterstitialAdShow", e); }
    void onInterstitialAdClicked(const std::string& e) override {
        Add("onInterstitialAdClicked", e);
    }
    void onInterstitialAdClose(const std::string& e) override { Add("onInterstitialAdClose", e); }
    void onRewardedVideoAdPlayStart(const std::string& e) override {
        Add("onRewardedVideoAdPlayStart", e);
    }
    void onRewardedVideoAdClosed(const std::string& e) override {
        Add("onRewardedVideoAdClosed", e);
    }
    void onRewardedVideoAdPlayClicked(const std::string& e) override {
        Add("onRewardedVideoAdPlayClicked", e);
    }
    void onReward(const std::string& e) override { Add("onReward", e); }
    void onCreateStatus(const PMaxCreateStatus& s) override {
        // Joins four fields with commas and escapes nothing: status 1, type "x", conf_id 124 and
        // an empty err give "onCreateStatus(1,x,124,)".
        Add("onCreateStatus", std::to_string(s.status) + "," + s.type + "," +
                                  std::to_string(s.conf_id) + "," + s.err);
    }
    void onPMaxPush(const PMaxHistoryItem& h) override {
        // Keeps the id and the state only; a difference in another field of the item does not show
        // in the list.
        Add("onPMaxPush", std::to_string(h.id) + "," + h.state);
    }
    void onPMaxHistory(const std::vector<PMaxHistoryItem>& list) override {
        std::string ids;
        for (auto& h : list) {
            // The comma goes in front of every id but the first: ids 3 and 5 give "3,5", and an
            // empty list is recorded as "onPMaxHistory()".
            ids += (ids.empty() ? "" : ",") + std::to_string(h.id);
        }
        Add("onPMaxHistory", ids);
    }

    std::vector<std::string> calls;

  private:
    void Add(const std::string& method, const std::string& arg) {
        // An empty argument still gets its brackets, so onReward with "" becomes "onReward()".
        calls.push_back(method + "(" + arg + ")");
    }
};

}  // namespace diceboard::testing
