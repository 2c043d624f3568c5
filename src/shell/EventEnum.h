#pragma once

#include <optional>
#include <string_view>

namespace diceboard {

// The client event names. The key of an event on the bus is the value's name.
enum class EventEnum : int {
    OnAddMoneyTips = 0,
    OnNewProp = 1,
    OnShowGoldAni = 2,
    OnShowDiamAni = 3,
    OnUpdateGold = 4,
    OnUpdateDiam = 5,
    OnUpdatePlayer = 6,
    OnAddShield = 7,
    OnMultipleDiam = 8,
    OnMultipleGold = 9,
    OnDiamondBack = 10,
    OnKORVAN_DICE_UPDATA = 11,
    OnKORVAN_MAP_UPDATA = 12,
    OnTurnNum = 13,
    OnTurnNumText = 14,
    OnTurnTag = 15,
    OnNextTurn = 16,
    OnEnergy = 17,
    OnOpenRun = 18,
    OnShowPoint = 19,
    OnBeginMove = 20,
    OnHistoryMaxData = 21,
    OnJackpot = 22,
    OnTigerDataBack = 23,
    OnTigerStart = 24,
    OnTigerReduce = 25,
    OnTigerStop = 26,
    OnWheelData = 27,
    OnGameRoomData = 28,
    OnBuildReform = 29,
    OnBuildUpRefersh = 30,
    OnBuildGetRedCall = 31,
    OnBuildFreeGoldCall = 32,
    OnBuildState = 33,
    OnClickScreen = 34,
    OnClickScreenEnd = 35,
    OnGetGold = 36,
    OnMainState = 37,
    OnSimulationDice = 38,
    OnGridChange = 39,
    OnGridPreview = 40,
    OnThemeChange = 41,
    OnThemePreview = 42,
    OnRoleChange = 43,
    OnMonenyUpAni = 44,
    OnArrowTag = 45,
    OnArrowHide = 46,
    OnPropList = 47,
    OnSelectGrid = 48,
    OnUpGridProp = 49,
    OnTaskList = 50,
    OnAchieveList = 51,
    OnTaskActive = 52,
    OnActivityBase = 53,
    OnActivitySign = 54,
    OnActivityAim = 55,
    OnFreeAD = 56,
    OnActivityNoble = 57,
    OnActivityPrivilege = 58,
    OnPiggybank = 59,
    OnActivityClock = 60,
    OnActivityBonus = 61,
    OnLvCtrlUpdata = 62,
    OnMapAward = 63,
    OnGuideStep = 64,
    OnOpenView = 65,
    OnCloseView = 66,
    OnShowLeft = 67,
    OnShowBottom = 68,
    OnCmdCall = 69,
    OnSoundSet = 70,
    OnAddAmz = 71,
    OnAddPP = 72,
    OnLottery = 73,
    OnLuckySpin = 74,
    OnOrderList = 75,
    OnMoneyAdd = 76,
    OnOrderActive = 77,
    VideoPlayOver = 78,
    OnPreviewAward = 79,
    OnPuzzles = 80,
    OnVideoLoading = 81,
    OnMoneyEventClose = 82,
    ResultViewCall = 83,
    PuzzlesTask = 84,
    OnOpenPuzzle = 85,
};

inline constexpr int kEventEnumCount = 86;

class PLAYERINFO_SC_DIAMOND_MULTIPLE_PROTO;
class PLAYERINFO_SC_GOLD_DOUBLE_PROTO;
class PLAYERINFO_SC_DIAMOND_BACK_PROTO;

// What an event carries: the one parameter list of its listeners and its triggers.
enum class EventPayload : int {
    None,
    Int,
    TwoInts,
    Text,
    DiamondMultiple,
    GoldDouble,
    DiamondBack,
    // No event carries it.
    Unlisted,
};

// The payload of each event; the bus refuses, at compile time, a listener or a trigger of
// another kind under an EventEnum value written in the code.
constexpr EventPayload PayloadOf(EventEnum value) {
    switch (value) {
        case EventEnum::OnAddMoneyTips:  // 1 gold or 2 diamonds, then the amount
            return EventPayload::TwoInts;
        case EventEnum::OnShowGoldAni:
        case EventEnum::OnShowDiamAni:
        case EventEnum::OnMainState:
        case EventEnum::OnGridPreview:
        case EventEnum::OnThemePreview:
        case EventEnum::OnMonenyUpAni:
        case EventEnum::OnSelectGrid:
        case EventEnum::OnCmdCall:
        case EventEnum::VideoPlayOver:
            return EventPayload::Int;
        case EventEnum::OnOpenView:
        case EventEnum::OnCloseView:
        case EventEnum::OnMoneyEventClose:  // the window that asked for the preview
            return EventPayload::Text;
        case EventEnum::OnMultipleDiam:
            return EventPayload::DiamondMultiple;
        case EventEnum::OnMultipleGold:
            return EventPayload::GoldDouble;
        case EventEnum::OnDiamondBack:
            return EventPayload::DiamondBack;
        default:
            return EventPayload::None;
    }
}

// The value's name ("OnOpenView"); empty for a value outside the list.
std::string_view ToString(EventEnum value);

// The value named `name`, if there is one.
std::optional<EventEnum> ParseEventEnum(std::string_view name);

}  // namespace diceboard
