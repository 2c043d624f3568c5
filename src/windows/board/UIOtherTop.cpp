/*
 * Shows the target player's details and a running count of gold. GetView opens a bar and fills it
 * through Show; after that, each OnMonenyUpAni event reaches UpMoneyAni, which raises the total
 * and starts a one-second count towards it. Three fields carry the count: totalMoney is the goal,
 * shown_ the number on display with its fraction, and count_ the tween between them, of which at
 * most one should run.
 */
#include "windows/board/UIOtherTop.h"

#include <string>

#include "game/ServerValue.h"
#include "game/board/KorvanManager.h"
#include "platform/core/Delegate.h"
#include "platform/skeleton/AnimationState.h"
#include "platform/uikit/Tweens.h"
#include "shell/EventManager.h"
#include "shell/TextFormat.h"
#include "game/CommonHelper.h"
#include "ui/PanelManager.h"
#include "windows/board/UIVisitTop.h"

namespace diceboard {

using Complete = platform::skeleton::AnimationState::CompleteCallback;
using WithInt = platform::Delegate<void(int)>;

// Each call asks for a new bar. Both kinds are built on the same view object, and Show is virtual,
// so the visit bar can fill itself in its own way.
std::shared_ptr<UIOtherTop> UIOtherTop::GetView(int state) {
    if (state == 4) {
        auto bar = PanelManager::Instance().ShowPanel<UIVisitTop>(
            Main::FUIOtherTop::CreateGObject(), LayerEnum::Top, 0);
        bar->Show(state);
        return bar;
    }
    if (state != 1 && state != 2) {
        return nullptr;
    }
    auto bar = PanelManager::Instance().ShowPanel<UIOtherTop>(Main::FUIOtherTop::CreateGObject(),
                                                              LayerEnum::Top, 0);
    bar->Show(state);
    return bar;
}

void UIOtherTop::Awake(std::shared_ptr<platform::uikit::UIObject> go) {
    Main::FUIOtherTop::Awake(std::move(go));
    if (NodeGO == nullptr) {
        return;
    }
    SetMaskFullScreen(false);
    CommonHelper::SafeTopY(NodeGO);
    if (emoji) {
        emoji->animationState().AddComplete(Complete::Of<&UIOtherTop::EmojiComplete>(this));
    }
    // Dispose takes this listener and the emoji one off again by the same method and object; a
    // change to either binding has to be made in both places.
    EventManager::Instance().AddEventListener(EventEnum::OnMonenyUpAni,
                                              WithInt::Of<&UIOtherTop::UpMoneyAni>(this));
}

void UIOtherTop::Dispose() {
    if (count_ != nullptr) {
        // Stops the count before the view goes, so no further step writes to its text.
        count_->Kill();
        count_ = nullptr;
    }
    if (emoji) {
        emoji->animationState().RemoveComplete(Complete::Of<&UIOtherTop::EmojiComplete>(this));
    }
    Main::FUIOtherTop::Dispose();
    EventManager::Instance().RemoveEventListener(EventEnum::OnMonenyUpAni,
                                                 WithInt::Of<&UIOtherTop::UpMoneyAni>(this));
}

// Each part is checked on its own, so a view that lacks one still gets the others. Without a
// target the name is empty and the laps read 0.
void UIOtherTop::Show(int state) {
    if (otheTop != nullptr) {
        const auto& target = KorvanManager::Instance().TargetData;
        if (otheTop->nameText) {
            otheTop->nameText->set_text(target ? target->name() : "");
        }
        if (otheTop->turnNumText) {
            otheTop->turnNumText->set_text(std::to_string(target ? target->map_turn_num() : 0));
        }
        if (otheTop->moneyText) {
            // Resets the text alone; totalMoney and shown_ stay as they are, which is 0 on a new
            // bar.
            otheTop->moneyText->set_text("0");
        }
        if ((state == 1 || state == 2) && otheTop->ctrl) {
            otheTop->ctrl->set_selectedIndex(0);
        }
    }
    if (emoji) {
        emoji->set_visible(false);
    }
    if (descText) {
        descText->set_text("");
    }
}

void UIOtherTop::EmojiComplete(std::shared_ptr<platform::skeleton::TrackEntry> /*track*/) {}

// isWin matters for type 1 only. Any other type than 0 or 1 leaves the emoji as it is.
void UIOtherTop::PlayEmoji(int type, bool isWin) {
    const char* name = nullptr;
    if (type == 1) {
        name = isWin ? "nu" : "xiao";
    } else if (type == 0) {
        name = "ku";
    }
    if (name == nullptr || emoji == nullptr) {
        return;
    }
    emoji->set_visible(true);
    emoji->set_loop(false);
    emoji->set_animationName(name);
    emoji->set_playing(true);
}

// shown_ keeps the fraction while the text shows whole numbers: 123.4 reads "123". A count that is
// cut short can thus go on from the exact value.
void UIOtherTop::WriteMoney(double value) {
    shown_ = value;
    if (otheTop && otheTop->moneyText) {
        otheTop->moneyText->set_text(FormatText("{0:F0}", {value}));
    }
}

// Example: 100 comes in and the count has reached 40 when 50 more arrive. The total becomes 150,
// the old tween is killed, and a new one runs from 40 to 150 in one second.
void UIOtherTop::UpMoneyAni(int money) {
    totalMoney = SaturatingAdd(totalMoney, money);
    if (count_ != nullptr && !count_->completed() && !count_->killed()) {
        count_->Kill();  // the new count goes on from where this one stands
    } else {
        // With no count running, the text on display is the starting point, so a "0" written by
        // Show counts from 0.
        const std::string text =
            otheTop && otheTop->moneyText ? otheTop->moneyText->text() : std::string("0");
        try {
            // std::stod throws on text that doesn't begin with a number or is out of range; the
            // count then starts at 0.
            shown_ = std::stod(text);
        } catch (const std::exception&) {
            shown_ = 0;
        }
    }
    // The bar holds the tween and the tween holds these lambdas, so a shared pointer in them would
    // keep the bar alive in a circle.
    std::weak_ptr<UIOtherTop> weak = std::static_pointer_cast<UIOtherTop>(shared_from_this());
    count_ = platform::uikit::Tweens::Instance()
                 .To(
                     [weak] {
                         // Supplies the value the count starts from, which is why shown_ must be
                         // settled before the tween is made.
                         auto bar = weak.lock();
                         return bar ? bar->shown_ : 0.0;
                     },
                     [weak](double v) {
                         if (auto bar = weak.lock()) {
                             bar->WriteMoney(v);
                         }
                     },
                     totalMoney, 1.0)
                 ->SetEase(platform::uikit::EaseType::Linear);
}

}  // namespace diceboard
