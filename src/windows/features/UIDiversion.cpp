/*
 * Runs the promotion window from the record PlayerManager holds. Awake binds the buttons, starts a
 * one-second timer, keeps the record, loads its picture and reports the showing. LeftTimeCall
 * counts down and then switches the controller to its second page. A tap on the picture or the
 * install button opens the record's link and is reported too.
 */
#include "windows/features/UIDiversion.h"

#include <string>

#include "game/player/PlayerManager.h"
#include "messages/PLAYERINFO.h"
#include "platform/app/UrlOpener.h"
#include "platform/core/Log.h"
#include "platform/uikit/Controller.h"
#include "platform/uikit/Timers.h"
#include "platform/uikit/UIButton.h"
#include "platform/uikit/UILoader.h"
#include "platform/uikit/UITextField.h"
#include "shell/DeviceUtil.h"
#include "game/CommonHelper.h"
#include "windows/common/RemoveRecorded.h"

namespace diceboard {

using platform::uikit::EventListener;
using platform::uikit::Timers;
using Click = EventListener::Callback0;

namespace {

constexpr const char* kWindow = "Diversion";

// A missing record and a missing key both give an empty string, so callers need no check of their
// own.
std::string Member(const std::shared_ptr<const ServerTable>& record, const char* key) {
    return record ? record->Text(key).value_or("") : "";
}

}  // namespace

void UIDiversion::Awake(std::shared_ptr<platform::uikit::UIObject> go) {
    Diversion::FUIDiversion::Awake(std::move(go));
    if (NodeGO == nullptr) {
        return;
    }
    if (installBtn) {
        installBtn->self->onClick.Add(Click::Of<&UIDiversion::OnClickLike>(this));
    }
    if (iconLoader) {
        iconLoader->onClick.Add(Click::Of<&UIDiversion::OnClickLike>(this));
    }
    if (closeBtn) {
        closeBtn->self->onClick.Add(Click::Of<&UIDiversion::OnClickClose>(this));
    }
    if (ctrl) {
        ctrl->set_selectedIndex(0);
    }
    // Five ticks a second apart, matching the starting value of leftTIme; a change to one needs
    // the other changed too.
    Timers::Instance().Add(1, 5, Timers::Callback::Of<&UIDiversion::LeftTimeCall>(this));
    bookInfo = PlayerManager::Instance().logoInfo;
    CommonHelper::LoadHead(iconLoader, Member(bookInfo, "logo"));
    Report(1);
}

void UIDiversion::Dispose() {
    // Needed when the window closes before the countdown has ended, as the timer would still be
    // aimed at this window.
    Timers::Instance().Remove(Timers::Callback::Of<&UIDiversion::LeftTimeCall>(this));
    Diversion::FUIDiversion::Dispose();
}

void UIDiversion::LeftTimeCall(const std::any& /*param*/) {
    --leftTIme;
    // From 5, the first four ticks write 4, 3, 2 and 1; the fifth reaches 0 and changes the page
    // instead of the text.
    if (leftTIme <= 0) {
        if (ctrl) {
            ctrl->set_selectedIndex(1);
        }
        Timers::Instance().Remove(Timers::Callback::Of<&UIDiversion::LeftTimeCall>(this));
        return;
    }
    if (timeBtn && timeBtn->leftTime) {
        timeBtn->leftTime->set_text(std::to_string(leftTIme));
    }
}

// Type 1 is sent on showing and type 2 on a tap; without a record the id goes out as 0.
void UIDiversion::Report(int type) const {
    PLAYERINFO_CS_LOGO_COUNT_PROTO report;
    report.set_ad_id(bookInfo ? bookInfo->Int("id").value_or(0) : 0);
    report.set_imei(DeviceUtil::DeviceIdentifier());
    report.set_type(type);
    CommonHelper::SendData(report);
}

void UIDiversion::OnClickLike() {
    platform::app::UrlOpener::OpenURL(Member(bookInfo, "link"));
    Report(2);
}

void UIDiversion::OnClickClose() {
    platform::Log::Error((NodeGO ? NodeGO->resourceName() : std::string()) + "----------------Close");
    RemoveSelf();
    // Another promotion window, if one is recorded; this one has closed itself already.
    RemoveRecorded(kWindow);
}

}  // namespace diceboard
