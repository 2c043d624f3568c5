// The second half of the board turn: the pawn's hops over the path with the gains of the
// cells passed, the lap goal, and the events of the cell where the pawn stops.
#include <algorithm>
#include <functional>
#include <vector>

#include "config/DBManager.h"
#include "config/TableLookup.h"
#include "game/ads/VideoManager.h"
#include "game/board/KorvanManager.h"
#include "game/board/MapManager.h"
#include "game/board/RoleManager.h"
#include "game/ServerValue.h"
#include "game/player/PlayerManager.h"
#include "messages/ACTIVE.h"
#include "messages/KORVAN.h"
#include "platform/haptics/Haptics.h"
#include "platform/uikit/Tweens.h"
#include "platform/uikit/UIRoot.h"
#include "sdk/VostrelSDKUtils.h"
#include "shell/TextFormat.h"
#include "shell/EventManager.h"
#include "shell/PoolManager.h"
#include "game/SoundManager.h"
#include "game/CommonHelper.h"
#include "ui/PanelManager.h"
#include "ui/UIPackageManager.h"
#include "views/Common/FUIRandomEvent.h"
#include "views/GetShield/FUIGetShield.h"
#include "views/Main/FUIPlayEventAni.h"
#include "views/Main/FUIRedeff.h"
#include "views/Main/FUIRunEffect.h"
#include "windows/board/NewUIMoneyEvent.h"
#include "windows/board/ResultView.h"
#include "windows/board/UIGetShield.h"
#include "windows/board/UIGiftCards.h"
#include "windows/board/UIPlayEventAni.h"
#include "windows/board/UIRandomEvent.h"
#include "windows/board/UIRedeff.h"
#include "windows/board/UIRunEffect.h"
#include "windows/common/UITips.h"
#include "windows/minigames/UIGameroom.h"
#include "windows/minigames/UISlot.h"
#include "windows/minigames/UIWheel.h"

namespace diceboard {

using platform::scene::Node;
using platform::scene::Vector3;
using platform::uikit::EaseType;
using platform::uikit::Tweens;
using Timers = platform::uikit::Timers;
using UIVector3 = platform::uikit::Vector3;

namespace {

// The pawn stands this far above its cell's node.
constexpr float kPawnRaise = 0.925f;
// The hop sound and the vibration pulse.
constexpr int kHopSound = 16;
constexpr float kPulseIntensity = 0.85f;
constexpr float kPulseSharpness = 0.7f;

// Serves only events that carry no argument; ShowLastMoney passes a value with its events and so
// calls the bus itself.
void Fire(EventName<> name) {
    EventManager::Instance().TriggerEvent(name);
}

// Scene positions and tweens use different vector types, so BeginJump converts with this on the
// way into a tween and with FromTween on the way back, where the components are narrowed to float.
UIVector3 ToTween(const Vector3& v) {
    return {v.x, v.y, v.z};
}

Vector3 FromTween(const UIVector3& v) {
    return {static_cast<float>(v.x), static_cast<float>(v.y), static_cast<float>(v.z)};
}

// The banner animation of the kinds that show one before their window.
const char* BannerOf(KorvanEvent key) {
    // The returned string goes to PlayAni exactly as written here, so its spelling is part of the
    // contract. Null means the kind has no banner, and PlayEventTips then handles it directly.
    switch (key) {
        case KorvanEvent::GAMEROOM:
            return "gameroom";
        case KorvanEvent::TURNTABLE:
            return "wheel";
        case KorvanEvent::TIGER:
            return "solt";
        case KorvanEvent::ATK:
            return "attack";
        case KorvanEvent::STEAL:
            return "thief";
        case KorvanEvent::SHIELD:
            return "shield";
        case KorvanEvent::RANDOM:
            return "random";
        default:
            return nullptr;
    }
}

// Returns a copy of the first row with this id. Id 0 and an id without a row both give nullopt,
// which in PlayEventTips costs only the vibration; the event itself still plays.
std::optional<EventDB> EventRow(int eventId) {
    if (eventId == 0) {
        return std::nullopt;
    }
    for (const EventDB& row : DBManager::Instance().GetEventDB()) {
        if (row.id() == eventId) {
            return row;
        }
    }
    return std::nullopt;
}

}  // namespace

// Null when there is no own role yet. BeginJump keeps the result only as a weak pointer, so a
// running hop does not keep the node alive.
std::shared_ptr<Node> KorvanManager::PawnNode() {
    const auto& role = RoleManager::Instance().selfRole;
    return role ? role->RoleObj : nullptr;
}

// ---- the path --------------------------------------------------------------------

void KorvanManager::OnRoleMove() {
    if (isFrozen) {
        return;  // the roll had no cell: the pawn stays and the turn is over
    }
    // itemList, pathPoint and pathGrids_ are parallel: a cell enters all three or none, so
    // curPoint can index each of them. A new push or skip below has to keep them the same length.
    itemList.clear();
    pathPoint.clear();
    pathGrids_.clear();
    goldSum = 0;
    diamSum = 0;
    const auto& board = MapManager::Instance();
    for (int c : GridList) {
        auto cell = board.GetGrid(c, true);
        if (cell == nullptr || cell->SelfTF == nullptr) {
            continue;  // logged by the board; an empty board has no path
        }
        // This is a copy, so raising it leaves the cell where it is. A cell at height 1.0 gives a
        // pawn point at 1.925.
        Vector3 p = cell->SelfTF->position();
        p.y += kPawnRaise;
        pathPoint.push_back(p);
        itemList.push_back(cell);
        pathGrids_.push_back(c);
        if (const auto* events = EventsOf(c)) {
            for (const TyEventData& e : *events) {
                // Gains are totalled over the path before the first hop, so ShowLastMoney has the
                // full sums from the start. A plain int addition could overflow, which is
                // undefined in C++, hence the helper.
                if (e.Key == KorvanEvent::GOLD) {
                    goldSum = SaturatingAdd(goldSum, e.addNum);
                } else if (e.Key == KorvanEvent::DIAMOND) {
                    diamSum = SaturatingAdd(diamSum, e.addNum);
                }
            }
        }
    }
    if (pathPoint.empty()) {
        // Without a board to hop on, the turn's events still play and end it.
        DelayComplete();
        return;
    }
    curPoint = 0;
    BeginJump();
}

// Each hop's completion raises curPoint and calls this again, so the hops run strictly one after
// another. With three points, hops run for curPoint 0, 1 and 2, and the call with 3 ends the path.
void KorvanManager::BeginJump() {
    if (curPoint >= static_cast<int>(pathPoint.size())) {
        DelayComplete();
        // DelayComplete does not touch itemList, so its last entry is still the cell where the
        // pawn stopped.
        const auto& role = RoleManager::Instance().selfRole;
        if (role != nullptr && !itemList.empty()) {
            role->UpdateOrder(itemList.back()->GridId);
        }
        return;
    }
    tempList.assign(1, pathPoint[curPoint]);
    // The direction of this hop: from the cell before the target to the target.
    const int face = MapManager::Instance().GetNextFace(itemList[curPoint]->GridId - 1);
    moveTimer = (face == 1 || face == 4) ? 0.2f : 0.25f;

    std::weak_ptr<Node> pawn = PawnNode();
    const Vector3 target = tempList.front();
    Tweens::Instance()
        .Path(
            [pawn, target] {
                // If the pawn is gone, the path starts at its own target and the setter does
                // nothing. The tween can still complete, so the chain of hops reaches its end and
                // the turn is not left hanging.
                auto node = pawn.lock();
                return ToTween(node && !node->IsDestroyed() ? node->position() : target);
            },
            [pawn](const UIVector3& p) {
                if (auto node = pawn.lock(); node && !node->IsDestroyed()) {
                    node->set_position(FromTween(p));
                }
            },
            {ToTween(target)}, moveTimer)
        ->SetPathType(platform::uikit::PathType::Linear)
        ->SetPathMode(platform::uikit::PathMode::Full3D)
        ->SetResolution(10)
        ->SetEase(EaseType::Linear)
        ->OnWaypointChange([this](int index) { OnWaypointChange(index); })
        ->OnComplete([this] {
            ++curPoint;
            BeginJump();
        });
}

void KorvanManager::OnWaypointChange(int index) {
    // curPoint is still the index of the hop now starting, because it is raised only on
    // completion. The range check protects the two lookups below.
    if (index != 0 || curPoint < 0 || curPoint >= static_cast<int>(itemList.size())) {
        return;
    }
    const auto cell = itemList[curPoint];
    // Events are filed under the server's number, which can differ from the cell's GridId. If 45
    // resolves to the cell with GridId 5, the events must be looked up under 45, while the map
    // record is given 5.
    const int grid = pathGrids_[curPoint];
    if (const auto* found = EventsOf(grid)) {
        // The list is copied because found points into eventDict, and that pointer would dangle if
        // the dictionary were changed or emptied while the labels and tips are shown.
        const std::vector<TyEventData> events = *found;
        for (const TyEventData& e : events) {
            if (Data != nullptr && Data->map != nullptr) {
                Data->map->set_grid_id(cell->GridId);
            }
            if (e.Key == KorvanEvent::GOLD || e.Key == KorvanEvent::DIAMOND) {
                // The label comes from the pool, with CreateRunEffect as the factory. A null label
                // only loses the display of this gain; the totals were already counted in
                // OnRoleMove.
                auto label =
                    PoolManager::Instance().Get<UIRunEffect>([this] { return CreateRunEffect(); });
                if (label != nullptr) {
                    label->ShowAni(cell->SelfTF->position(), e.addNum);
                }
            } else if (e.Key == KorvanEvent::TURN) {
                UITips::Instance()->AddTipsData(48);
            }
        }
    }

    auto& board = MapManager::Instance();
    const auto& role = RoleManager::Instance().selfRole;
    // From the cell's own number: the server's may lie anywhere in the integer range.
    if (auto previous = board.GetGrid(cell->GridId - 1, true);
        previous != nullptr && role != nullptr) {
        // Both arguments use the number of the cell found, not GridId - 1, so they name a real
        // cell even when the lookup had to map the number onto the loop.
        role->ShowFace(board.GetNextFace(previous->GridId), previous->GridId);
    }
    SoundManager::Instance().PlaySound(kHopSound);

    // The skin bounces: up for the hop, the cell's landing, down again.
    std::weak_ptr<Node> skin = role ? role->Skin : nullptr;
    // Without a skin the getter reads 0 and the setter does nothing, yet the sequence still runs,
    // so the cell's landing action is played all the same.
    auto getY = [skin] {
        auto node = skin.lock();
        return node ? static_cast<double>(node->localPosition.y) : 0.0;
    };
    auto setY = [skin](double y) {
        if (auto node = skin.lock()) {
            node->localPosition.y = static_cast<float>(y);
        }
    };
    // The last 0.05 s of the hop is the fall. With moveTimer 0.2 the skin rises to 0.5 until 0.15
    // s, the cell reacts at 0.15 s, and the skin is back at 0 at 0.2 s, just as the hop ends.
    const double up = moveTimer - 0.05;
    auto& tweens = Tweens::Instance();
    tweens.NewSequence()
        ->Insert(0, tweens.To(getY, setY, 0.5, up))
        ->InsertCallback(up, [cell] { cell->RunAction(); })
        ->Insert(up, tweens.To(getY, setY, 0, 0.05));
}

// Both ways out lead to PathCompleteCall: without a lap goal through a single 0.5 s timer, with
// one through ContinuePlay, which the reward window is given as its callback.
void KorvanManager::DelayComplete() {
    Fire(EventEnum::OnArrowHide);
    if (!goalData) {
        Timers::Instance().Add(0.5, 1, pathComplete_);
        return;
    }
    // The roll locked the input, so it is released before the reward window opens; otherwise the
    // player could not take the reward and the turn would stop there.
    Fire(EventEnum::OnOpenRun);
    // The goal's reward window continues the path when the player takes the reward.
    if (goalData->prop() == 3 || goalData->prop() == 7) {
        // The preview amount is stored before the window is shown. Without player data this step
        // is skipped, but the window still opens and carries the turn on.
        auto preview = std::make_shared<ACTIVE_SC_EXPECT_MONEY_PROTO>();
        preview->set_add(goalData->num());
        if (const auto& player = PlayerManager::Instance().Data) {
            player->preViewData = preview;
        }
        ResultView::Show()->ShowGet(
            goalData->prop(), goalData->num(), [this] { ContinuePlay(); }, true);
    } else {
        UIGiftCards::Open()->SetData(goalData, [this] { ContinuePlay(); });
    }
    Fire(EventEnum::OnTurnTag);
}

// ---- the last cell ---------------------------------------------------------------

void KorvanManager::PathCompleteCall(const std::any& /*param*/) {
    Fire(EventEnum::OnArrowHide);
    // The goal windows and an empty path can lead here as well as the timer, so the timer is
    // dropped to keep the turn from being played a second time.
    Timers::Instance().Remove(pathComplete_);
    if (!eventDict.empty() && !GridList.empty()) {
        const int last = GridList.back();
        // Looked up like the path's cells, so a number past the loop finds its cell.
        auto cell = MapManager::Instance().GetGrid(last, true);
        const auto* found = EventsOf(last);
        std::vector<TyEventData> events;
        if (found != nullptr) {
            events = *found;
        }
        // A lap crossed on the way counts as much as one stopped on: its unlocks and its
        // map change come after the stop cell's own events, once they are over.
        bool lap = !lapsOfTurn_.empty();
        // Lap events are split off because the lap check must wait for the others. A cell with
        // GOLD and TURN gives own = {GOLD} and lap = true. With TURN alone, own is empty but the
        // branch below is still entered for the lap check.
        std::vector<TyEventData> own;
        for (const TyEventData& e : events) {
            if (e.Key == KorvanEvent::TURN) {
                lap = true;
            } else {
                own.push_back(e);
            }
        }
        if (cell == nullptr || (own.empty() && !lap)) {
            DelayOpenRun();  // no cell to play: the turn ends here
        } else {
            const std::optional<EventDB> row = EventRow(cell->EventId);
            // Counting starts afresh for this cell, so this has to come before the loop, where the
            // events may begin loading packages.
            eventLoads_ = 0;
            for (const TyEventData& e : own) {
                PlayEventTips(e, row);
            }
            if (lap) {
                // This must follow the loop: the check looks for open windows, loading packages
                // and trips, and before the events had started it would find none and run at once.
                LapCheckAfterEvents();
            }
        }
    }
    Fire(EventEnum::OnTurnNumText);
    // The turn is emptied last, since everything above reads it. The lap counts can go too,
    // because LapCheckAfterEvents has already copied them into pendingLaps_.
    goalData.reset();
    eventDict.clear();
    GridList.clear();
    lapsOfTurn_.clear();
}

void KorvanManager::PlayEventTips(const TyEventData& item,
                                  const std::optional<EventDB>& eventData) {
    Fire(EventEnum::OnArrowHide);
    SoundManager::Instance().PlayEventSound(item);
    // Kinds with a banner end in this branch: the window gets the whole item, and this method
    // itself neither calls SpecialEvents nor releases the dice button for them.
    if (const char* banner = BannerOf(item.Key)) {
        // The vibration needs both the row's shock flag and the player's setting; it is then three
        // pulses, 0.3 s apart.
        if (eventData && eventData->shock() == 1 && PlayerManager::Instance().IsShock) {
            Timers::Instance().Add(0.3, 3, hapticOne_);
        }
        auto window = PanelManager::Instance().ShowPanel<UIPlayEventAni>(
            Main::FUIPlayEventAni::CreateGObject(), LayerEnum::Tips, 2);
        window->PlayAni(banner, item);
        return;
    }
    switch (item.Key) {
        case KorvanEvent::TURN:
            CheckMapChange();
            break;
        case KorvanEvent::Prop:
        case KorvanEvent::NimbraEvent:
        case KorvanEvent::PP:
        case KorvanEvent::AMZ:
        case KorvanEvent::Gift:
        case KorvanEvent::PuzzleEvent:
            SpecialEvents(item.Key, item.Value, item.addNum);
            break;
        // The gains of gold and diamonds were already shown when the hop to this cell began, so
        // only the release is left.
        default:  // gold, diamonds, and any kind without a window
            DelayOpenRun();
            break;
    }
}

void KorvanManager::LoadEventPackage(const std::string& package,
                                     const std::function<void()>& open) {
    // A package already loaded opens its window within this call and is never counted.
    if (UIPackageManager::Instance().IsExist(package)) {
        open();
        return;
    }
    // Counted before the load is requested, so the count is right even if the callback comes at
    // once. While it is above 0, StopEventsOver holds the lap check back.
    ++eventLoads_;
    UIPackageManager::Instance().AddPackage(package, [this, open] {
        // A load from an earlier turn may finish after PathCompleteCall has set the count to 0.
        // The clamp keeps it from going negative, which would block the lap check, as that tests
        // for exactly 0.
        eventLoads_ = std::max(0, eventLoads_ - 1);
        open();
    });
}

void KorvanManager::SpecialEvents(KorvanEvent key, int value, int addV) {
    Fire(EventEnum::OnArrowHide);
    // The roll locked the input, and the windows opened below need the player's touch.
    platform::uikit::UIRoot::Instance()->set_touchable(true);
    switch (key) {
        case KorvanEvent::Prop: {
            auto row = TableLookup::Prop(DBManager::Instance().GetPropDB(), value);
            // An unknown prop or one without text shows no window, and the event goes straight to
            // the release. The gain fills {0}: a text "You get {0}" with addV 5 reads "You get 5".
            if (row && !row->happen_text().empty()) {
                auto window = PanelManager::Instance().ShowPanel<UIRandomEvent>(
                    Common::FUIRandomEvent::CreateGObject(), LayerEnum::Tips, 3);
                window->ShowPlaceResult(row->prop_id(), FormatText(row->happen_text(), {addV}));
            }
            break;
        }
        case KorvanEvent::NimbraEvent: {
            // The request is sent without waiting for a reply; the card is filled from the event's
            // own values.
            CommonHelper::SendData(KORVAN_CS_GRID_NIMBRA_PROTO{});
            auto card = PanelManager::Instance().ShowPanel<UIRedeff>(
                Main::FUIRedeff::CreateGObject(), LayerEnum::Panel, 3);
            card->SetData(value, addV);
            break;
        }
        case KorvanEvent::PP:
        case KorvanEvent::AMZ: {
            const int adId = key == KorvanEvent::PP ? 47 : 48;
            // When free, the ad is started directly, and the player's flags are set before that
            // call. Otherwise a window opens for the same ad id, and the flags stay as they are.
            if (MapManager::Instance().IsFreePP()) {
                auto& player = PlayerManager::Instance();
                player.isShowGet = true;
                player.isFreeVideo = key == KorvanEvent::PP;
                VideoManager::Instance().ShowAD(adId, nullptr, {444});
                VostrelSDKUtils::getInstance().stuffRewardPageImpressionFree();
            } else {
                NewUIMoneyEvent::Open()->SetData(adId, nullptr, {});
            }
            break;
        }
        case KorvanEvent::PuzzleEvent:
            NewUIMoneyEvent::Open()->SetData(53, nullptr, {});
            break;
        case KorvanEvent::SHIELD: {
            static const std::function<void()> openShield = [] {
                PanelManager::Instance().ShowPanel<UIGetShield>(
                    GetShield::FUIGetShield::CreateGObject(), LayerEnum::Top, 3);
            };
            LoadEventPackage("GetShield", openShield);
            break;
        }
        case KorvanEvent::RANDOM: {
            auto window = PanelManager::Instance().ShowPanel<UIRandomEvent>(
                Common::FUIRandomEvent::CreateGObject(), LayerEnum::Tips, 3);
            window->SetRandom(value, addV);
            break;
        }
        case KorvanEvent::Gift:
            UIGiftCards::Open()->SetData(std::nullopt, nullptr);
            break;
        case KorvanEvent::ATK:
        case KorvanEvent::STEAL:
            StartTrip(key);
            break;
        case KorvanEvent::TIGER:
            LoadEventPackage(std::string(Slot::FUISlot::UIPackageName), [] {
                PanelManager::Instance().ShowPanel<UISlot>(Slot::FUISlot::CreateGObject(),
                                                           LayerEnum::Panel, 2);
            });
            break;
        case KorvanEvent::TURNTABLE:
            LoadEventPackage(std::string(Wheel::FUIWheel::UIPackageName), [] {
                PanelManager::Instance().ShowPanel<UIWheel>(Wheel::FUIWheel::CreateGObject(),
                                                            LayerEnum::Panel, 2);
            });
            break;
        case KorvanEvent::GAMEROOM:
            LoadEventPackage(std::string(Gameroom::FUIGameroom::UIPackageName), [] {
                PanelManager::Instance().ShowPanel<UIGameroom>(
                    Gameroom::FUIGameroom::CreateGObject(), LayerEnum::Panel, 2);
            });
            break;
        default:
            break;
    }
    // Reached by every kind, including those without a window, and as soon as a window or load has
    // been started rather than when it closes.
    DelayOpenRun();
}

void KorvanManager::DelayOpenRun() {
    Fire(EventEnum::OnArrowHide);
    // On another player's board the release is withheld, so a call made there only hides the
    // arrow.
    if (!isOther()) {
        Fire(EventEnum::OnOpenRun);
    }
}

void KorvanManager::ShowLastMoney(int type, int addNum) {
    auto& bus = EventManager::Instance();
    // Gold sends the path's total and ignores addNum. Diamonds prefer a non-zero addNum: with
    // diamSum 30, an addNum of 5 sends 5 and an addNum of 0 sends 30. The sums outlast the turn,
    // since only the next OnRoleMove resets them. Other types send nothing.
    if (type == 1) {
        bus.TriggerEvent(EventEnum::OnShowGoldAni, goldSum);
    } else if (type == 2) {
        bus.TriggerEvent(EventEnum::OnShowDiamAni, addNum != 0 ? addNum : diamSum);
    }
}

void KorvanManager::HapticOne(const std::any& /*param*/) {
    platform::haptics::Haptics::PlayTransient(kPulseIntensity, kPulseSharpness);
}

std::shared_ptr<UIRunEffect> KorvanManager::CreateRunEffect() {
    return PanelManager::Instance().ShowPanel<UIRunEffect>(Main::FUIRunEffect::CreateGObject(),
                                                           LayerEnum::Tips, 1);
}

}  // namespace diceboard
