/*
 * Lists the privilege table's rows with what is left of each, and plays a rewarded video when a
 * use button is pressed. RefreshData copies the server's record into stateList and redraws the
 * list, whose renderer also collects the time texts. TimdDown then lowers the timed entries of
 * that copy each second and writes them straight into those texts, without a redraw. A finished
 * video brings just a toast; the new state comes with the next record through OnActivityPrivilege.
 */
#include "windows/features/UIPrivilege.h"

#include <algorithm>
#include <string>

#include "config/DBManager.h"
#include "game/activity/ActivityManager.h"
#include "game/ads/VideoManager.h"
#include "platform/core/Delegate.h"
#include "platform/uikit/Controller.h"
#include "platform/uikit/Timers.h"
#include "platform/uikit/UIButton.h"
#include "platform/uikit/UIComponent.h"
#include "platform/uikit/UIList.h"
#include "platform/uikit/UILoader.h"
#include "shell/EventManager.h"
#include "shell/TextFormat.h"
#include "game/CommonHelper.h"
#include "windows/common/CloseWindow.h"
#include "windows/common/UITips.h"

namespace diceboard {

namespace {

using Plain = platform::Delegate<void()>;
using platform::uikit::EventContext;
using platform::uikit::EventListener;
using platform::uikit::Timers;
using platform::uikit::UIComponent;
using platform::uikit::UIList;
using platform::uikit::UIObject;

// The first two are values of a row's type, while kGoldMaster is a row id. The video number is the
// base plus the row id, so row 1 plays video 31 and row 4 plays video 34.
constexpr int kCounted = 1;
constexpr int kTimed = 2;
constexpr int kGoldMaster = 4;
constexpr int kFirstPrivilegeVideo = 30;

// The part of a "first|second" text; the whole text when it has no such part.
std::string TipsPart(const std::string& tips, std::size_t part) {
    // Splits at the first bar: "a|b" gives "a" for part 0 and "b" for part 1. Without a bar, part
    // 0 is the whole text and part 1 is empty.
    const auto bar = tips.find('|');
    if (bar == std::string::npos) {
        return part == 0 ? tips : std::string();
    }
    return part == 0 ? tips.substr(0, bar) : tips.substr(bar + 1);
}

// A missing child, or one that is not a text field, is passed over, so item layouts may leave a
// field out.
void SetText(const std::shared_ptr<UIComponent>& item, const char* name, const std::string& text) {
    if (auto child = item->GetChild(name)) {
        if (auto field = child->asTextField()) {
            field->set_text(text);
        }
    }
}

}  // namespace

void UIPrivilege::Awake(std::shared_ptr<UIObject> go) {
    Cash::FUIPrivilege::Awake(std::move(go));
    if (NodeGO == nullptr) {
        return;
    }
    for (const auto& row : DBManager::Instance().GetActivityPrivilegeDB()) {
        confDict.emplace(row.id(), row);  // the first row of an id, as every lookup
    }
    // The renderer has to be set before RefreshData below, since setting the item count draws the
    // items through it.
    listNode->itemRenderer = UIList::ItemRenderer::Of<&UIPrivilege::ItemRenderer>(this);
    if (closeBtn && closeBtn->self) {
        closeBtn->self->onClick.Add(EventListener::Callback0::Of<&UIPrivilege::OnClickClose>(this));
    }
    EventManager::Instance().AddEventListener(EventEnum::OnActivityPrivilege,
                                              Plain::Of<&UIPrivilege::RefreshData>(this));
    Timers::Instance().Add(1, 0, Timers::Callback::Of<&UIPrivilege::TimdDown>(this));
    RefreshData();
}

void UIPrivilege::Dispose() {
    EventManager::Instance().RemoveEventListener(EventEnum::OnActivityPrivilege,
                                                 Plain::Of<&UIPrivilege::RefreshData>(this));
    Timers::Instance().Remove(Timers::Callback::Of<&UIPrivilege::TimdDown>(this));
    Cash::FUIPrivilege::Dispose();
}

void UIPrivilege::RefreshData() {
    data = ActivityManager::Instance().Data;
    const auto record = data ? data->privilegeData : nullptr;
    if (record != nullptr) {
        // The order is the pairing with the table: entry 0 belongs to row id 1 and entry 3 to row
        // id 4, the gold master. A new state has to go in at its row's place.
        stateList = {record->gamble_king(), record->recover_up(), record->limit_up(),
                     record->gold_master()};
    } else {
        stateList = {0, 0, 0, 0};
    }
    // The renderer appends to timeList, so the old entries must go before the redraw; otherwise
    // TimdDown would find the texts of the previous drawing at the front.
    timeList.clear();
    listNode->set_numItems(static_cast<int>(confDict.size()));
}

int UIPrivilege::StateAt(int index) const {
    if (stateList.empty() || index < 0) {
        return 0;
    }
    // An index past the end reads the last entry: with four states, index 5 gives stateList[3].
    // Negative indexes and an empty list give 0.
    return stateList[std::min<std::size_t>(static_cast<std::size_t>(index), stateList.size() - 1)];
}

const ActivityPrivilegeDB* UIPrivilege::Row(int id) const {
    auto it = confDict.find(id);
    return it == confDict.end() ? nullptr : &it->second;
}

int UIPrivilege::GoldMasterNum() const {
    const auto record = data ? data->privilegeData : nullptr;
    return record ? record->gold_master_num() : 0;
}

void UIPrivilege::ItemRenderer(int index, std::shared_ptr<UIObject> object) {
    auto item = object ? object->asCom() : nullptr;
    if (item == nullptr) {
        return;
    }
    // Items pair with the rows by position; a table whose ids skip one draws that item
    // from the row the position names, or leaves it as it is.
    const ActivityPrivilegeDB* row = Row(index + 1);
    if (row == nullptr) {
        return;
    }
    const int state = StateAt(index);
    SetText(item, "nameText", row->name());
    if (auto loader = item->GetChild("iconLoader")) {
        if (auto icon = loader->asLoader()) {
            icon->set_url(FormatText("ui://Icon/privilege{0}", {row->id()}));
        }
    }
    SetText(item, "descText", row->desc());
    std::shared_ptr<platform::uikit::UITextField> timeText02;
    if (auto child = item->GetChild("timeText02")) {
        timeText02 = child->asTextField();
    }
    // Pushed even when null, so that an item without the field still takes its place and the later
    // ones keep their index.
    timeList.push_back(timeText02);

    auto useObject = item->GetChild("useBtn");
    auto useBtn = useObject ? useObject->asButton() : nullptr;
    if (useBtn == nullptr) {
        return;
    }
    useBtn->onClick.Set(EventListener::Callback::Of<&UIPrivilege::OnClickUse>(this));
    // The row id, stored as an int; OnClickUse reads it back with any_cast<int>, so another type
    // here would make the press do nothing.
    useBtn->data = index + 1;
    auto buttonCtrl = useBtn->GetController("ctrl");
    auto itemCtrl = item->GetController("ctrl");

    // A timed privilege cannot be started again while it runs: any time left turns the button to
    // page 1 and makes it deaf to touches.
    if (row->type() == kTimed) {
        buttonCtrl->set_selectedIndex(state != 0 ? 1 : 0);
        useBtn->set_touchable(state == 0);
    } else if (row->type() == kCounted) {
        // Uses left give page 0 and a live button. With none left, the gold master goes to page 1
        // and stays pressable, while other counted rows go to page 2 and are blocked.
        if (state != 0) {
            useBtn->set_touchable(true);
            buttonCtrl->set_selectedIndex(0);
        } else if (row->id() == kGoldMaster) {
            buttonCtrl->set_selectedIndex(1);
            useBtn->set_touchable(true);
        } else {
            buttonCtrl->set_selectedIndex(2);
            useBtn->set_touchable(false);
        }
    }

    // The item's own page follows what is left: 0 shows a number of uses, 1 a time, 2 nothing
    // active. The gold master with nothing left keeps its page and shows its progress instead, for
    // example "(3/10)".
    if (state != 0 && row->type() == kCounted) {
        itemCtrl->set_selectedIndex(0);
        if (timeText02) {
            timeText02->set_text(FormatText("{0}", {state}));
        }
    } else if (state != 0) {
        itemCtrl->set_selectedIndex(1);
        if (timeText02) {
            timeText02->set_text(CommonHelper::Int2Time(state, "", "Completed"));
        }
    } else if (row->id() != kGoldMaster) {
        itemCtrl->set_selectedIndex(2);
    } else {
        SetText(item, "timeText01", "");
        SetText(item, "timeText03", "");
        if (timeText02) {
            timeText02->set_text(FormatText("({0}/10)", {GoldMasterNum()}));
        }
        // Replaces the touchable value set above: at a count of 0 a press is let through to
        // OnClickUse, which answers with a tip; from 1 on the button is blocked.
        useBtn->set_touchable(GoldMasterNum() == 0);
    }
}

void UIPrivilege::TimdDown(const std::any& /*param*/) {
    for (std::size_t i = 0; i < stateList.size(); ++i) {
        const ActivityPrivilegeDB* row = Row(static_cast<int>(i) + 1);
        // Counted rows are skipped because their state is a number of uses, not seconds. The test
        // for 0 or less keeps a finished countdown from going negative.
        if (row == nullptr || row->type() != kTimed || stateList[i] <= 0) {
            continue;
        }
        --stateList[i];
        if (i < timeList.size() && timeList[i]) {
            // Just the text is written here; the page and the button of the item stay as drawn
            // until the next RefreshData.
            timeList[i]->set_text(CommonHelper::Int2Time(stateList[i], "", "Completed"));
        }
    }
}

void UIPrivilege::OnClickUse(EventContext& context) {
    if (context.sender == nullptr || !context.sender->data.has_value()) {
        return;
    }
    const int* id = std::any_cast<int>(&context.sender->data);
    if (id == nullptr) {
        return;
    }
    // Kept for SendCall, which runs after the video and gets no argument.
    tagMold = *id;
    const ActivityPrivilegeDB* row = Row(tagMold);
    // The gold master with no count and no uses left plays no video; the second part of its tip is
    // shown instead.
    if (tagMold == kGoldMaster && GoldMasterNum() < 1 && StateAt(tagMold - 1) == 0) {
        if (row != nullptr) {
            UITips::Instance()->ClickTips(TipsPart(row->tips(), 1), 1);
        }
        return;
    }
    std::weak_ptr<FUI> weak = weak_from_this();
    VideoManager::Instance().ShowAD(kFirstPrivilegeVideo + tagMold, [weak] {
        // The grant comes a frame later; a window closed meanwhile shows nothing.
        if (auto window = std::static_pointer_cast<UIPrivilege>(weak.lock())) {
            window->SendCall();
        }
    });
}

// Shows the toast and changes no state. The gold master uses the first part of its tip, and stays
// silent while its count is 0.
void UIPrivilege::SendCall() {
    const ActivityPrivilegeDB* row = Row(tagMold);
    if (row == nullptr) {
        return;
    }
    if (tagMold != kGoldMaster) {
        UITips::Instance()->ClickTips(row->tips(), 1);
    } else if (GoldMasterNum() > 0) {
        UITips::Instance()->ClickTips(TipsPart(row->tips(), 0), 1);
    }
}

void UIPrivilege::OnClickClose() {
    CloseWindow(shared_from_this());
}

}  // namespace diceboard
