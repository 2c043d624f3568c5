#pragma once

#include <memory>
#include <optional>
#include <string>

#include "config/Tables.h"
#include "messages/KORVAN.h"
#include "messages/PLAYERINFO.h"
#include "platform/uikit/EventContext.h"
#include "platform/uikit/Timers.h"
#include "platform/uikit/UIObject.h"
#include "views/Common/FUIRandomEvent.h"

namespace diceboard {

// The random event window ("RandomEvent"): the outcome of a random-event cell and its
// claim; the same window shows the text of a prop that a prop cell placed and confirms
// the placement with a tap. The turn has been released when it opens.
class UIRandomEvent : public Common::FUIRandomEvent {
  public:
    // The random event shown.
    std::optional<RandomEventDB> data;
    // The choice request.
    KORVAN_CS_GRID_RAND_PROTO sendProto;
    // The prop whose placement is confirmed.
    int placePropId = 0;
    // The claim: mold 1 for events that give dice, else without fields.
    PLAYERINFO_CS_GET_MONEY_PROTO getProto;
    // The prop the event gives.
    std::optional<PropDB> propData;

    void Awake(std::shared_ptr<platform::uikit::UIObject> go) override;
    void Dispose() override;

    // The event whose key is eventId; otherID is the prop the event gives. Without a row
    // the window shows nothing and its button only closes it.
    void SetRandom(int eventId, int otherID);
    // A placed prop's text; a tap anywhere on the window confirms the placement.
    void ShowPlaceResult(int propId, const std::string& content);
    // A second fill-in that also sets the button's and the badge's visibility.
    void SetData(int eventId, int otherID);

    // The board redraws its cells' props this long after a placement.
    static constexpr double kPlaceDelay = 0.5;

  private:
    void OnClick(platform::uikit::EventContext& context);
    void OnClickGet();
    void PropSend();
    void OnMultipleDiam(std::shared_ptr<PLAYERINFO_SC_DIAMOND_MULTIPLE_PROTO> record);
    // The event's prop as its prize: title, icon and the new-prop notice.
    void ShowEventProp(int otherID);
    void Close();
};

}  // namespace diceboard
