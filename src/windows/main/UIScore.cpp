/*
 * Collects a star rating and an optional comment in two steps. OnClickStar stores the rating in
 * tagIdx, OnClickOK turns to the feedback page, and the buttons there all end in SendScore, which
 * sends once and closes the window. Closing on the first page sends nothing. The feedback page's
 * close button appears only after a timer has run.
 */
#include "windows/main/UIScore.h"

#include "messages/PLAYERINFO.h"
#include "platform/uikit/Controller.h"
#include "platform/uikit/Timers.h"
#include "platform/uikit/Transition.h"
#include "platform/uikit/UIButton.h"
#include "platform/uikit/UITextInput.h"
#include "game/CommonHelper.h"
#include "windows/common/RemoveRecorded.h"
#include "windows/common/UITips.h"

namespace diceboard {

using platform::uikit::EventContext;
using platform::uikit::EventListener;
using platform::uikit::Timers;
using Click = EventListener::Callback0;

void UIScore::Awake(std::shared_ptr<platform::uikit::UIObject> go) {
    Common::FUIScore::Awake(std::move(go));
    if (NodeGO == nullptr || scoreCom == nullptr || feedbackCom == nullptr) {
        return;
    }
    starList.clear();
    int number = 1;
    // Numbers are handed out only to stars that exist, so the star at starList[i] always carries i
    // + 1, which the highlighting in OnClickStar depends on.
    for (const auto& star : {scoreCom->starBtn01, scoreCom->starBtn02, scoreCom->starBtn03,
                             scoreCom->starBtn04, scoreCom->starBtn05}) {
        if (star == nullptr) {
            continue;
        }
        star->self->data = number++;
        star->self->onClick.Add(EventListener::Callback::Of<&UIScore::OnClickStar>(this));
        starList.push_back(star->self);
    }
    scoreCom->closeBtn->self->onClick.Add(Click::Of<&UIScore::OnClose>(this));
    scoreCom->okBtn->self->onClick.Add(Click::Of<&UIScore::OnClickOK>(this));
    feedbackCom->closeBtn->self->onClick.Add(Click::Of<&UIScore::SendScore>(this));
    // Hidden until TimerCall shows it, kCloseDelay after the rating is confirmed.
    feedbackCom->closeBtn->self->set_visible(false);
    feedbackCom->goScoreBtn->self->onClick.Add(Click::Of<&UIScore::OnClickGo>(this));
    feedbackCom->thankBtn->self->onClick.Add(Click::Of<&UIScore::OnClickThank>(this));
}

// The window may close before the delay is over; removing the timer keeps it from calling into a
// disposed window.
void UIScore::Dispose() {
    Timers::Instance().Remove(Timers::Callback::Of<&UIScore::TimerCall>(this));
    Common::FUIScore::Dispose();
}

void UIScore::OnClose() {
    RemoveSelf();
}

void UIScore::OnClickStar(EventContext& context) {
    const int* number = context.sender ? std::any_cast<int>(&context.sender->data) : nullptr;
    if (number == nullptr) {
        return;
    }
    tagIdx = *number;
    // Lights the tapped star and those before it: for star 3 the positions 0, 1 and 2 are selected
    // and 3 and 4 cleared, so a lower second choice also works.
    for (int i = 0; i < static_cast<int>(starList.size()); ++i) {
        if (auto button =
                starList[static_cast<std::size_t>(i)]->TryAs<platform::uikit::UIButton>()) {
            button->set_selected(i < tagIdx);
        }
    }
    // The hint animation and its guide have done their work once a star is picked.
    if (scoreCom->t0) {
        scoreCom->t0->Stop();
    }
    if (scoreCom->guide) {
        scoreCom->guide->set_visible(false);
    }
}

void UIScore::OnClickOK() {
    // A tagIdx of 0 means no star has been picked yet; the player gets a tip and stays on the
    // page.
    if (tagIdx == 0) {
        UITips::Instance()->ClickTips(168);
        return;
    }
    ctrl->set_selectedIndex(1);
    // Four or five stars lead to feedback page 1, one to three to page 0.
    feedbackCom->ctrl->set_selectedIndex(tagIdx > 3 ? 1 : 0);
    Timers::Instance().Add(kCloseDelay, 1, Timers::Callback::Of<&UIScore::TimerCall>(this));
}

void UIScore::TimerCall(const std::any& /*param*/) {
    Timers::Instance().Remove(Timers::Callback::Of<&UIScore::TimerCall>(this));
    feedbackCom->closeBtn->self->set_visible(true);
}

void UIScore::SendScore() {
    // The window may be closed once only; a second tap during the close sends nothing.
    if (sent_) {
        return;
    }
    // Set before sending and closing, so a repeated call returns at the check above.
    sent_ = true;
    PLAYERINFO_CS_SCORE_PROTO score;
    score.set_score(tagIdx);
    // A layout without the input field still sends the score, with an empty comment.
    score.set_suggest(feedbackCom->inputText ? feedbackCom->inputText->text() : std::string());
    CommonHelper::SendData(score);
    RemoveSelf();
}

void UIScore::OnClickThank() {
    SendScore();
}

// The score goes out before the store opens. If it was already sent, SendScore does nothing and
// the store opens all the same.
void UIScore::OnClickGo() {
    SendScore();
    CommonHelper::OpenAppStore();
    // Another rating window, if any; this one has closed itself already.
    RemoveRecorded("Score");
}

}  // namespace diceboard
