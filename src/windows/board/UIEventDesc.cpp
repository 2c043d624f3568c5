/*
 * Describes a tapped cell in a bubble placed above it. SetData positions the bubble and then fills
 * it from the event table or, for a cell without an event, from the prop table. If the lookup
 * finds no row, the bubble closes itself instead of showing empty fields. From Awake to Dispose it
 * also listens for the next press of the screen, which closes it too.
 */
#include "windows/board/UIEventDesc.h"

#include "config/DBManager.h"
#include "config/IconAddress.h"
#include "config/TableLookup.h"
#include "game/board/PropManager.h"
#include "platform/core/Log.h"
#include "platform/uikit/UIRoot.h"
#include "shell/EventManager.h"
#include "game/CommonHelper.h"
#include "windows/common/CloseWindow.h"

namespace diceboard {

using Plain = platform::Delegate<void()>;

void UIEventDesc::Awake(std::shared_ptr<platform::uikit::UIObject> go) {
    Common::FUIEventDesc::Awake(std::move(go));
    EventManager::Instance().AddEventListener(EventEnum::OnClickScreen,
                                              Plain::Of<&UIEventDesc::OnClickScreen>(this));
}

void UIEventDesc::Dispose() {
    EventManager::Instance().RemoveEventListener(EventEnum::OnClickScreen,
                                                 Plain::Of<&UIEventDesc::OnClickScreen>(this));
    Common::FUIEventDesc::Dispose();
}

void UIEventDesc::OnClickScreen() {
    Close();
}

void UIEventDesc::Close() {
    CloseWindow(shared_from_this());
}

void UIEventDesc::SetData(const std::shared_ptr<MapGrid>& grid) {
    // Close may release the last reference to the window while this method is still running, so
    // one is held here until it returns.
    auto keep = shared_from_this();
    if (NodeGO == nullptr || grid == nullptr) {
        return;
    }
    if (grid->SelfTF) {
        const auto point = CommonHelper::W2F(grid->SelfTF->position());
        const auto root = platform::uikit::UIRoot::Instance();
        // With a root 750 wide and a bubble 300 wide, x is 225. With the cell's point at y 600 and
        // a height of 200, y is 320, so the lower edge lies at 520, 80 above the point. A cell
        // without a transform leaves the bubble where it is.
        NodeGO->SetXY((root->width() - NodeGO->width()) / 2,
                      point.y - NodeGO->height() - kAboveCell);
    }
    const auto& db = DBManager::Instance();
    // An event takes precedence: a cell that has both an event and a prop shows the event. An
    // `EventId` of 0 means there is none.
    if (grid->EventId != 0) {
        const auto row = TableLookup::EventAtPosition(db.GetEventDB(), grid->EventId);
        if (!row) {
            platform::Log::Warningf("[UIEventDesc] cell {0}: no event row {1}", grid->GridId,
                                    grid->EventId);
            Close();
            return;
        }
        // The icon is chosen by the row's own id, which need not equal the cell's `EventId` used
        // to find the row.
        icon->set_url(IconAddress::Event(row->id()));
        nameText->set_text(row->event_name());
        descText->set_text(row->event_describe());
        return;
    }
    const auto& props = PropManager::Instance();
    // Without prop data the id is 0; if the table has no row for it, the bubble closes below.
    const int propId = props.Data ? props.Data->GetGridProp(grid->GridId) : 0;
    const auto prop = TableLookup::Prop(db.GetPropDB(), propId);
    if (!prop) {
        platform::Log::Warningf("[UIEventDesc] cell {0}: nothing to describe (prop {1})",
                                grid->GridId, propId);
        Close();
        return;
    }
    icon->set_url(IconAddress::Reward(prop->prop_id()));
    nameText->set_text(prop->name());
    descText->set_text(prop->text());
}

}  // namespace diceboard
