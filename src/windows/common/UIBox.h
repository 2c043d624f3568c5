#pragma once

#include <functional>
#include <memory>
#include <string>

#include "views/Common/FUIBox.h"

namespace diceboard {

// The confirm box: a modal, centred box with a text, a confirm button and, when the
// caller gives a cancel action, a cancel button.
class UIBox : public Common::FUIBox {
  public:
    using Action = std::function<void()>;
    using Condition = std::function<bool()>;

    Action confirmCall;
    Action cancelCall;
    // When set and false after the confirm action, the box stays open.
    Condition confirmCond;

    // A new box each time (layer TopSlefDispose, panel type 3); fill it with Show.
    static std::shared_ptr<UIBox> Instance();

    // The text (or the text of the tip id) and the actions; the cancel button shows
    // only with a cancel action.
    void Show(const std::string& text, Action confirm, Action cancel);
    void Show(int tipId, Action confirm, Action cancel);
    // Show with a condition on the confirm, without the matte, playing "propAni".
    void PropShow(const std::string& text, Action confirm, Action cancel, Condition condition);

    void Awake(std::shared_ptr<platform::uikit::UIObject> go) override;

    void OnConfirm();
    void OnCancal();
};

}  // namespace diceboard
