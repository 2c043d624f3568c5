#pragma once

#include <memory>

#include "game/board/MapGrid.h"
#include "platform/uikit/UIObject.h"
#include "views/Common/FUIEventDesc.h"

namespace diceboard {

// The bubble over a tapped cell: the name and description of the cell's event, or of
// the prop lying on it. The next press of the screen closes it.
class UIEventDesc : public Common::FUIEventDesc {
  public:
    void Awake(std::shared_ptr<platform::uikit::UIObject> go) override;
    void Dispose() override;

    // Centred across the screen, its lower edge this far above the cell's point. A cell
    // with nothing to describe closes the bubble.
    void SetData(const std::shared_ptr<MapGrid>& grid);

    static constexpr double kAboveCell = 80;

  private:
    void OnClickScreen();
    void Close();
};

}  // namespace diceboard
