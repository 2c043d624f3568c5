/*
 * Turns a typed line into a debug command. Init binds the console to the main window's input, and
 * from then on each text change reaches OnChanged, which waits for a line break, asks GMAccess,
 * splits the line and then stores the number or sends it. The handlers go through Instance(), so
 * the same handler objects serve each window the console is bound to. Without a bound input the
 * handlers return at once.
 */
#include "windows/debug/CMDComponent.h"

#include <vector>

#include "platform/core/Log.h"
#include "platform/uikit/UIButton.h"
#include "platform/uikit/UIRuntime.h"
#include "shell/EventManager.h"
#include "shell/ServerTable.h"
#include "game/CommonHelper.h"
#include "ui/PanelManager.h"
#include "views/Main/FUIGMBtn.h"
#include "views/Main/FUIMainUI.h"
#include "windows/debug/GMAccess.h"

namespace diceboard {

using platform::Log;

namespace {

// Split at every blank; neighbouring blanks give empty parts.
std::vector<std::string_view> SplitAtBlanks(std::string_view line) {
    // The parts are views into the caller's line. "7 100" gives "7" and "100", while "7  100" with
    // two blanks gives "7", "" and "100", so its second part reads as 0.
    std::vector<std::string_view> parts;
    while (true) {
        std::size_t blank = line.find(' ');
        parts.push_back(line.substr(0, blank));
        if (blank == std::string_view::npos) {
            return parts;
        }
        line.remove_prefix(blank + 1);
    }
}

}  // namespace

CMDComponent::CMDComponent()
    : onChanged_(Handler::Lambda([] { CMDComponent::Instance().OnChanged(); })),
      openGM_(Handler::Lambda([] { CMDComponent::Instance().OpenGM(); })),
      focusIn_(Handler::Lambda([] { CMDComponent::Instance().FocusInFun(); })),
      focusOut_(Handler::Lambda([] { CMDComponent::Instance().FocusOutFun(); })),
      sendClick_(Handler::Lambda([] { CMDComponent::Instance().OnClickSendBtn(); })) {}

void CMDComponent::Init() {
    Data.clear();
    Bind();
}

void CMDComponent::Bind() {
    // The cast gives null when "MainUI" is not open or is another kind of window; the input is
    // then null too and any old binding is released.
    auto main =
        std::dynamic_pointer_cast<Main::FUIMainUI>(PanelManager::Instance().GetFUI("MainUI"));
    auto input = main ? main->gmText : nullptr;
    // Binding again to the same input would add the key handler a second time.
    if (input != nullptr && input == gmText) {
        return;
    }
    // A restart opens a new main window: the console follows it.
    Dispose();
    gmText = std::move(input);
    if (gmText == nullptr) {
        return;
    }
    gmText->onChanged.Set(onChanged_);
    platform::uikit::UIRuntime::Get().onKeyDown.Add(openGM_);
    if (main->gmBtn != nullptr && main->gmBtn->self != nullptr) {
        main->gmBtn->self->onClick.Set(sendClick_);
    }
    gmText->RequestFocus();
}

void CMDComponent::Dispose() {
    if (gmText != nullptr) {
        gmText->onChanged.Remove(onChanged_);
        gmText->onFocusIn.Remove(focusIn_);
        gmText->onFocusOut.Remove(focusOut_);
    }
    platform::uikit::UIRuntime::Get().onKeyDown.Remove(openGM_);
    gmText = nullptr;
}

void CMDComponent::OnClickSendBtn() {
    if (gmText == nullptr) {
        return;
    }
    // The button supplies the line break that OnChanged waits for. If setting the text already ran
    // the command, the second call finds an emptied input and returns.
    gmText->set_text(gmText->text() + "\n");
    OnChanged();
}

void CMDComponent::OnChanged() {
    if (gmText == nullptr) {
        return;
    }
    // A copy, because the views in line and parts must outlive the changes to the input.
    const std::string text = gmText->text();
    const std::size_t end = text.find('\n');
    if (text.empty() || end == std::string::npos) {
        return;
    }
    const std::string_view line = std::string_view(text).substr(0, end);
    if (!GMAccess::IsGm()) {
        Log::Warningf("[CMD] debug commands are off for this server entry; dropped: {}", line);
        gmText->set_text("");
        return;
    }
    std::vector<std::string_view> parts = SplitAtBlanks(line);
    // "2 5" stores 5, so GetCode(2) gives 5; "7 100" sends type 7 with number 100. A line with one
    // part runs nothing but is still cleared below, and parts after the second are ignored.
    if (parts.size() >= 2) {
        const int type = Conver2Int(parts[0]);
        const int num = Conver2Int(parts[1]);
        if (type == 2) {
            Data[2] = num;
        } else {
            sendProto.set_type(type);
            sendProto.set_num(num);
            CommonHelper::SendData(sendProto);
        }
        EventManager::Instance().TriggerEvent(EventEnum::OnCmdCall, type);
    }
    gmText->set_text("");
}

void CMDComponent::OpenGM() {
    if (gmText != nullptr) {
        gmText->RequestFocus();
    }
}

void CMDComponent::FocusInFun() {
    if (gmText != nullptr) {
        gmText->set_text("");
    }
}

void CMDComponent::FocusOutFun() {
    if (gmText != nullptr) {
        gmText->set_text("");
    }
}

int CMDComponent::GetCode(int code) const {
    auto it = Data.find(code);
    return it == Data.end() ? 0 : it->second;
}

int CMDComponent::Conver2Int(std::string_view text) {
    return ServerTable::ParseInt(text).value_or(0);
}

}  // namespace diceboard
