#pragma once

#include <memory>
#include <optional>

#include "config/Tables.h"
#include "platform/uikit/EventContext.h"
#include "views/Main/FUIPropSynopsisEff.h"
#include "views/Main/FUIPropGetConfirmEff.h"
#include "views/Main/FUIPropUseEff.h"
#include "messages/KORVAN.h"

namespace diceboard {

// A prop card's description above the bottom bar; any tap on the screen closes it.
class UIPropDesc : public Main::FUIPropSynopsisEff {
  public:
    std::optional<PropDB> itemData;
    static std::shared_ptr<UIPropDesc> instance;
    static std::shared_ptr<UIPropDesc> Instance();

    void Awake(std::shared_ptr<platform::uikit::UIObject> go) override;
    void Dispose() override;
    void SetData(const PropDB& row);
    void OnClickGet(platform::uikit::EventContext& click);
    void OnClickStage();
};

// The offer of a prop card for a rewarded video; any tap on the screen closes it.
class UIPropGet : public Main::FUIPropGetConfirmEff {
  public:
    std::optional<PropDB> itemData;
    static std::shared_ptr<UIPropGet> instance;
    static std::shared_ptr<UIPropGet> Instance();

    void Awake(std::shared_ptr<platform::uikit::UIObject> go) override;
    void Dispose() override;
    void SetData(const PropDB& row);
    void SetData(int propId);
    void OnGetClick();
    void OnClickStage();
};

// A used card's icon flying to its target cell.
class UIPropUseEff : public Main::FUIPropUseEff {
  public:
    void Awake(std::shared_ptr<platform::uikit::UIObject> go) override;
    void ShowAni(const KORVAN_CS_USE_PROP_PROTO& message,
                 const std::shared_ptr<platform::uikit::UIObject>& icon);
    void OnComplete();

  private:
    bool done_ = false;
};

}  // namespace diceboard
