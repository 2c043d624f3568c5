/*
 * Converts event values to their names and back through one table indexed by the enum's number.
 * The names serve as the keys of the event bus, so both directions must agree on the exact
 * spelling.
 */
#include "shell/EventEnum.h"

#include <array>

namespace diceboard {
namespace {

// The order must follow the enum: OnOpenView is 65, so its text stands at index 65. A swapped pair
// would still compile and send events under the wrong key. The odd spellings are part of the keys
// as well.
constexpr std::array<std::string_view, kEventEnumCount> kNames = {
    "OnAddMoneyTips",
    "OnNewProp",
    "OnShowGoldAni",
    "OnShowDiamAni",
    "OnUpdateGold",
    "OnUpdateDiam",
    "OnUpdatePlayer",
    "OnAddShield",
    "OnMultipleDiam",
    "OnMultipleGold",
    "OnDiamondBack",
    "OnKORVAN_DICE_UPDATA",
    "OnKORVAN_MAP_UPDATA",
    "OnTurnNum",
    "OnTurnNumText",
    "OnTurnTag",
    "OnNextTurn",
    "OnEnergy",
    "OnOpenRun",
    "OnShowPoint",
    "OnBeginMove",
    "OnHistoryMaxData",
    "OnJackpot",
    "OnTigerDataBack",
    "OnTigerStart",
    "OnTigerReduce",
    "OnTigerStop",
    "OnWheelData",
    "OnGameRoomData",
    "OnBuildReform",
    "OnBuildUpRefersh",
    "OnBuildGetRedCall",
    "OnBuildFreeGoldCall",
    "OnBuildState",
    "OnClickScreen",
    "OnClickScreenEnd",
    "OnGetGold",
    "OnMainState",
    "OnSimulationDice",
    "OnGridChange",
    "OnGridPreview",
    "OnThemeChange",
    "OnThemePreview",
    "OnRoleChange",
    "OnMonenyUpAni",
    "OnArrowTag",
    "OnArrowHide",
    "OnPropList",
    "OnSelectGrid",
    "OnUpGridProp",
    "OnTaskList",
    "OnAchieveList",
    "OnTaskActive",
    "OnActivityBase",
    "OnActivitySign",
    "OnActivityAim",
    "OnFreeAD",
    "OnActivityNoble",
    "OnActivityPrivilege",
    "OnPiggybank",
    "OnActivityClock",
    "OnActivityBonus",
    "OnLvCtrlUpdata",
    "OnMapAward",
    "OnGuideStep",
    "OnOpenView",
    "OnCloseView",
    "OnShowLeft",
    "OnShowBottom",
    "OnCmdCall",
    "OnSoundSet",
    "OnAddAmz",
    "OnAddPP",
    "OnLottery",
    "OnLuckySpin",
    "OnOrderList",
    "OnMoneyAdd",
    "OnOrderActive",
    "VideoPlayOver",
    "OnPreviewAward",
    "OnPuzzles",
    "OnVideoLoading",
    "OnMoneyEventClose",
    "ResultViewCall",
    "PuzzlesTask",
    "OnOpenPuzzle",
};

}  // namespace

// An enum can hold a number outside its list through a cast, so the range is checked before
// indexing. The returned view points to a literal and stays valid.
std::string_view ToString(EventEnum value) {
    int i = static_cast<int>(value);
    if (i < 0 || i >= kEventEnumCount) {
        return {};
    }
    return kNames[static_cast<std::size_t>(i)];
}

// The match is exact and case-sensitive, found by a linear search; an empty name gives nullopt.
std::optional<EventEnum> ParseEventEnum(std::string_view name) {
    for (std::size_t i = 0; i < kNames.size(); ++i) {
        if (kNames[i] == name) {
            return static_cast<EventEnum>(i);
        }
    }
    return std::nullopt;
}

}  // namespace diceboard
