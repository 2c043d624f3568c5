#include "windows/passing/InputLock.h"

#include "platform/uikit/UIRoot.h"

namespace diceboard {

void SetInputOpen(bool open) {
    platform::uikit::UIRoot::Instance()->set_touchable(open);
}

}  // namespace diceboard
