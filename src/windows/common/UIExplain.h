#pragma once

#include <functional>
#include <memory>
#include <string>

#include "views/Common/FUIExplain.h"

namespace diceboard {

// The explanation box: a title and a rich text, closed by a tap anywhere on it.
class UIExplain : public Common::FUIExplain {
  public:
    using Action = std::function<void()>;

    // Runs when the box is tapped, before it closes.
    Action callback;

    // Opens a new box (layer Tips, panel type 3) and fills it.
    static std::shared_ptr<UIExplain> Show(const std::string& title, const std::string& content,
                                           Action callback);
    void SetData(const std::string& title, const std::string& content, Action callback);

    void Awake(std::shared_ptr<platform::uikit::UIObject> go) override;

    void OnClickClose();
};

}  // namespace diceboard
