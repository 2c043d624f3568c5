#pragma once

#include "platform/uikit/UITextField.h"

namespace diceboard::platform::uikit {

// Text with markup; the markup is kept as written.
class UIRichText : public UITextField {
  public:
    UIRichText() : UITextField(ObjectKind::RichText) {}
};

}  // namespace diceboard::platform::uikit
