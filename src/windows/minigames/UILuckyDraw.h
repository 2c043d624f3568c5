#pragma once

#include <any>
#include <map>
#include <memory>

#include "messages/ACTIVE.h"
#include "platform/uikit/EventContext.h"
#include "platform/uikit/UITextField.h"
#include "sproto/SprotoRecord.h"
#include "views/ENAddition/FUILuckyDraw.h"

namespace diceboard {

// The lucky draw: one row per rate of the draw with its countdown, its progress and its
// use button, which draws on that row while lucky gold is held. Nothing opens it yet.
class UILuckyDraw : public ENAddition::FUILuckyDraw {
  public:
    static constexpr const char* kName = "LuckyDraw";

    // The draw request, made once and sent again for each row.
    std::shared_ptr<ACTIVE_CS_LOTTERY_PROTO> sendProto;
    // The lucky-draw record.
    std::shared_ptr<ACTIVE_SC_LOTTERY_PROTO> data;
    // Row index -> the row's countdown text.
    std::map<int, std::shared_ptr<platform::uikit::UITextField>> timeDict;

    void Awake(std::shared_ptr<platform::uikit::UIObject> go) override;
    void Dispose() override;

    void RefreshData();
    void ItemRenderer(int index, std::shared_ptr<platform::uikit::UIObject> item);
    void OnLeftTime(const std::any& param);
    void OnClickUse(platform::uikit::EventContext& click);
    void ActivityLotteryAdd(std::shared_ptr<sproto::SprotoRecord> message);

  private:
    void OnClose();
};

}  // namespace diceboard
