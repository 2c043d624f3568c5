/*
 * Shows seven days of rewards and lets the player take today's by watching a video. Awake gathers
 * the day views into two lists in day order and fills in amounts and icons once; RefreshData later
 * changes just the pages and the sign button. A press starts the video without a callback, so the
 * window learns the result from OnActivitySign. Meanwhile a timer replays a hint as long as
 * today's reward is open.
 */
#include "windows/features/UISevenDaySign.h"

#include <fmt/format.h>

#include <string>
#include <utility>

#include "game/activity/ActivityManager.h"
#include "game/ads/VideoManager.h"
#include "game/player/PlayerManager.h"
#include "platform/core/Delegate.h"
#include "platform/core/Log.h"
#include "platform/uikit/Timers.h"
#include "platform/uikit/UIButton.h"
#include "platform/uikit/UILoader.h"
#include "shell/EventManager.h"
#include "game/CommonHelper.h"
#include "ui/PanelManager.h"
#include "windows/main/UIMain.h"

namespace diceboard {

using platform::uikit::EventListener;
using platform::uikit::Timers;
using platform::uikit::UIObject;
using Plain = platform::Delegate<void()>;

namespace {

// RefreshData indexes ctrlList up to this count without a check, so Awake must have put that many
// day views in the lists.
constexpr int kDays = 7;
constexpr double kHintSeconds = 3;

std::shared_ptr<UIMain> MainWindow() {
    return std::dynamic_pointer_cast<UIMain>(PanelManager::Instance().GetFUI("MainUI"));
}

// Cash kinds are cents; the others plain numbers.
std::string Amount(const ACTIVITY_SC_REWARD_LIST& row) {
    if (row.mold() == 4 || row.mold() == 5) {
        return CommonHelper::MoneyNormal(row.money(), false);
    }
    return fmt::format("{0}", row.money());
}

std::string Icon(const ACTIVITY_SC_REWARD_LIST& row) {
    return fmt::format("ui://Icon/{0}", row.mold());
}

}  // namespace

std::shared_ptr<UISevenDaySign> UISevenDaySign::Open() {
    auto go = Cash::FUISevenDaySign::CreateGObject();
    if (go == nullptr) {  // the package is not loaded
        platform::Log::Errorf("[UISevenDaySign] no component {0}",
                              Cash::FUISevenDaySign::UIResName);
        return nullptr;
    }
    return PanelManager::Instance().ShowPanel<UISevenDaySign>(std::move(go), LayerEnum::Panel, 3);
}

void UISevenDaySign::Awake(std::shared_ptr<UIObject> go) {
    Cash::FUISevenDaySign::Awake(std::move(go));
    if (NodeGO == nullptr) {
        return;
    }
    if (auto main = MainWindow()) {
        main->SetMoneyTopLayer(true);
    }
    data = ActivityManager::Instance().Data;
    // The first six days share one view type and can be looped over. Day seven has its own type
    // with two icons, so it is added by hand afterwards, which also keeps the lists in day order.
    const std::vector<std::shared_ptr<Cash::FUISignCom_pp>> days{dayBtn01, dayBtn02, dayBtn03,
                                                                 dayBtn04, dayBtn05, dayBtn06};
    for (const auto& day : days) {
        ctrlList.push_back(day->ctrl);
        dayList.push_back(day->dayText);
    }
    ctrlList.push_back(dayBtn07->ctrl);
    dayList.push_back(dayBtn07->dayText);
    for (int i = 0; i < kDays; ++i) {
        dayList[static_cast<std::size_t>(i)]->set_text(CommonHelper::N2S(i + 1));
    }
    const auto sign = data ? data->signData : nullptr;
    if (sign != nullptr) {
        const auto& rewards = sign->list();
        // Bounded by both lists, so a short record is harmless: four rewards fill days 1 to 4 and
        // leave the others as they were. Day seven is filled only when the record has at least
        // seven rows.
        for (std::size_t i = 0; i < days.size() && i < rewards.size(); ++i) {
            days[i]->nameText->nameText->set_text(Amount(rewards[i]));
            days[i]->iconLoader->set_url(Icon(rewards[i]));
        }
        if (rewards.size() >= kDays) {
            const auto& last = rewards[kDays - 1];
            dayBtn07->nameText->nameText->set_text(Amount(last));
            dayBtn07->iconLoader1->set_url(Icon(last));
            dayBtn07->iconLoader2->set_url(Icon(last));
        }
    }
    // Must come after the lists are filled, because it sets a page on each of the seven
    // controllers.
    RefreshData();
    signBtn->self->onClick.Add(EventListener::Callback0::Of<&UISevenDaySign::OnClickSign>(this));
    closeBtn->self->onClick.Add(EventListener::Callback0::Lambda([this] { RemoveSelf(); }));
    EventManager::Instance().AddEventListener(EventEnum::OnActivitySign,
                                              Plain::Of<&UISevenDaySign::RefreshData>(this));
    Timers::Instance().Add(kHintSeconds, 0, Timers::Callback::Of<&UISevenDaySign::AniCtrl>(this));
}

void UISevenDaySign::Dispose() {
    EventManager::Instance().RemoveEventListener(EventEnum::OnActivitySign,
                                                 Plain::Of<&UISevenDaySign::RefreshData>(this));
    // The repeating timer holds a plain this pointer, so it has to be taken off before the window
    // goes away.
    Timers::Instance().Remove(Timers::Callback::Of<&UISevenDaySign::AniCtrl>(this));
    Cash::FUISevenDaySign::Dispose();
    // Looked up again rather than kept from Awake, as the main window may have closed in the
    // meantime; the cast then gives null and nothing is lowered.
    if (auto main = MainWindow()) {
        main->SetMoneyTopLayer(false);
    }
}

void UISevenDaySign::RefreshData() {
    // Fetched again on each event, which also renews the pointer that AniCtrl reads.
    data = ActivityManager::Instance().Data;
    const auto sign = data ? data->signData : nullptr;
    if (sign == nullptr || NodeGO == nullptr) {
        return;
    }
    const bool taken = sign->today_sign() == 1;
    signBtn->ctrl->set_selectedIndex(taken ? 4 : 3);
    signBtn->self->set_touchable(!taken);
    for (int i = 1; i <= kDays; ++i) {
        // Days before sign_in keep page 2, later days get 0, and the day itself is 1 while open or
        // 3 once taken. With sign_in at 3 and not yet taken, days 1 to 7 get 2, 2, 1, 0, 0, 0, 0.
        int page = 2;
        if (i == sign->sign_in()) {
            page = taken ? 3 : 1;
        } else if (i > sign->sign_in()) {
            page = 0;
        }
        ctrlList[static_cast<std::size_t>(i - 1)]->set_selectedIndex(page);
    }
}

void UISevenDaySign::OnClickSign() {
    // Raised before the video is requested, so it is already set for whatever the call sets off.
    PlayerManager::Instance().isShowGet = true;
    VideoManager::Instance().ShowAD(kSignVideo, nullptr, {});
}

void UISevenDaySign::AniCtrl(const std::any& /*param*/) {
    const auto sign = data ? data->signData : nullptr;
    // The timer keeps running after the reward is taken, and this test is what silences it.
    // Without a record there is no hint either.
    if (sign != nullptr && sign->today_sign() != 1) {
        t0->Play();
    }
}

}  // namespace diceboard
