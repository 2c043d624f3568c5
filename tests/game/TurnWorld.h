/*
 * Builds a ready-made board turn for tests and a log of what the turn does. Free functions make
 * table rows and server messages, and Deliver puts such a message on the event bus. The fixture
 * writes tables and sounds under root_, starts the managers on them, and registers listeners that
 * append to two parallel lists: the event's text and the frame it fired in. A test then delivers
 * messages, advances time with Step or StepUntil, and reads the outcome through Count, FrameOf,
 * Only and the sound, haptics, label and pawn readers. Time has to pass through Step, since
 * nothing else here moves the frame counter.
 */
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "BoardWorld.h"
#include "common/AudioFiles.h"
#include "game/ads/VideoManager.h"
#include "game/board/DiceManager.h"
#include "game/board/RewardFlow.h"
#include "game/player/PlayerManager.h"
#include "platform/audio/AudioOutput.h"
#include "platform/haptics/Haptics.h"
#include "platform/uikit/UIPackage.h"
#include "platform/uikit/UIRoot.h"
#include "sdk/StatSDK.h"
#include "shell/PoolManager.h"
#include "game/SoundManager.h"
#include "ui/FUI.h"
#include "ui/LayerManager.h"
#include "ui/PanelManager.h"
#include "views/Main/FUIShowPoint.h"
#include "views/MaskComponent.h"
#include "windows/board/UIRunEffect.h"
#include "windows/board/UIShowPoint.h"
#include "windows/common/UITips.h"

namespace diceboard::gametest {

inline EventDB EventRow(int id, std::string name, int shock) {
    EventDB row;
    row.set_id(id);
    row.set_event_name(std::move(name));
    row.set_shock(shock);
    return row;
}

inline GoalDB GoalRow(int id, int goal, int prop, int num) {
    GoalDB row;
    row.set_id(id);
    row.set_goal(goal);
    row.set_prop(prop);
    row.set_num(num);
    return row;
}

// Id and key are both set from `key`, so a row keeps one number whichever of the two it is looked
// up by.
inline TipsTableDB TipRow(int key, std::string text) {
    TipsTableDB row;
    row.set_id(key);
    row.set_key(key);
    row.set_type(1);
    row.set_text(std::move(text));
    return row;
}

inline VoiceDB VoiceRow(int id, int type, int key, std::string voice) {
    VoiceDB row;
    row.set_id(id);
    row.set_type(type);
    row.set_key(key);
    row.set_voice(std::move(voice));
    return row;
}

// A server message as the connection hands it to the bus.
template <class T>
void Deliver(std::shared_ptr<T> message) {
    // The id comes from the static type T, so pass a pointer to the concrete message type; through
    // a base pointer the message would go out under another id.
    EventManager::Instance().TriggerProto(IdOf<T>(), std::move(message));
}

// `add` and `total` are written as given and not checked against each other, so a test that gains
// 50 on top of 100 has to pass 50 and 150.
inline std::shared_ptr<KORVAN_SC_GRID_GOLD_PROTO> Gold(int grid, int add, int total) {
    auto m = std::make_shared<KORVAN_SC_GRID_GOLD_PROTO>();
    m->set_grid_id(grid);
    m->set_add_gold(add);
    m->set_gold(total);
    return m;
}

inline std::shared_ptr<KORVAN_SC_GRID_DIAMOND_PROTO> Diamond(int grid, int add, int total) {
    auto m = std::make_shared<KORVAN_SC_GRID_DIAMOND_PROTO>();
    m->set_grid_id(grid);
    m->set_add_diamond(add);
    m->set_diamond(total);
    return m;
}

inline std::shared_ptr<KORVAN_SC_GRID_TURN_PROTO> Lap(int grid, int laps) {
    auto m = std::make_shared<KORVAN_SC_GRID_TURN_PROTO>();
    m->set_grid_id(grid);
    m->set_map_turn_num(laps);
    return m;
}

inline std::shared_ptr<KORVAN_SC_GRID_GAMEROOM_PROTO> GameRoom(int grid) {
    auto m = std::make_shared<KORVAN_SC_GRID_GAMEROOM_PROTO>();
    m->set_grid_id(grid);
    return m;
}

// Unlike Diamond, this carries only the gain and leaves the new total unset.
inline std::shared_ptr<KORVAN_SC_GRID_NIMBRA_PROTO> Envelope(int grid, int add) {
    auto m = std::make_shared<KORVAN_SC_GRID_NIMBRA_PROTO>();
    m->set_grid_id(grid);
    m->set_add_diamond(add);
    return m;
}

// The dice result; a point of 0 is left out, as the server leaves it out of a refusal.
inline std::shared_ptr<KORVAN_SC_DICE_PROTO> DiceResult(int point, int num = 1, int errCode = 0) {
    auto m = std::make_shared<KORVAN_SC_DICE_PROTO>();
    m->set_errCode(errCode);
    if (point != 0) {
        m->set_point(point);
    }
    // A num of 0 is left unset in the same way, while errCode is always written, even as 0.
    if (num != 0) {
        m->set_num(num);
    }
    return m;
}

// The board of BoardWorld with everything a turn shows: the shipped Common, DiceAni and
// Main packages on fresh layers and window manager, the event, goal, text and voice
// tables of the turn, the sound manager with the hop and gain sounds, the pool, player
// and dice managers, and in place of the main screen's bottom bar its two answers to
// the turn: the point display on OnShowPoint and the input on OnOpenRun. The pawn
// stands on cell 5 of map 1. Every event is recorded with the frame it fired in.
class TurnWorld : public BoardWorld {
  protected:
    explicit TurnWorld(bool withBoard = true) {
        Tables({EventRow(1, "Start", 0), EventRow(2, "Game Room", 1), EventRow(3, "Turntable", 1),
                EventRow(4, "Slot", 1), EventRow(5, "Attack", 1), EventRow(8, "Envelope", 0)},
               {GoalRow(1, 1, 3, 5), GoalRow(2, 3, 4, 1)});
        // Each file gets the same short generated wave. The names have to agree with the voice
        // rows written in Tables, for example "hop.mp3" under effect.
        for (const char* file : {"effect/hop.mp3", "effect/bubble.mp3", "role/w_gameroom.mp3",
                                 "role/n_gameroom.mp3", "role/w_envelope.mp3"}) {
            test::WriteBytes(root_ / "Assets/Res/Sound" / file, diceboard::testing::WaveFile(0.1));
        }
        // These records are static and outlive a test, so they are emptied before anything here
        // can play; otherwise Sounds and Pulses would also report what an earlier test in the
        // process left.
        platform::audio::AudioOutput::Clear();
        platform::haptics::Haptics::Clear();
        StatSDK::_instance.reset();
        StatSDK::SetSettings({"0123456789ABCDEF0123456789ABCDEF", "com.bramil.dice.board",
                              root_ / "analytics.jsonl"});

        FUI::children.clear();
        for (const char* package : {"Common", "DiceAni", "Main"}) {
            auto file = std::filesystem::path(DICEBOARD_UI_LAYOUT_DIR) / package /
                        (std::string(package) + "_fui.bytes");
            // EXPECT rather than ASSERT, because gtest's fatal assertions return from the function
            // and cannot be used in a constructor. A package that fails to load is reported by
            // name and the set-up goes on.
            EXPECT_NE(platform::uikit::UIPackage::AddPackageFile(file), nullptr) << package;
        }
        LayerManager::Instance().Init();
        PanelManager::Instance().Init();
        MaskComponent::Install();
        // The recorders first, so that an event nested in another's listeners comes after it.
        auto& bus = EventManager::Instance();
        for (EventEnum e :
             {EventEnum::OnKORVAN_DICE_UPDATA, EventEnum::OnShowPoint, EventEnum::OnArrowTag,
              EventEnum::OnArrowHide, EventEnum::OnTurnNum, EventEnum::OnBeginMove,
              EventEnum::OnOpenRun, EventEnum::OnTurnTag, EventEnum::OnTurnNumText,
              EventEnum::OnUpdateGold, EventEnum::OnUpdateDiam}) {
            Timed(e);
        }
        // These two events carry a number, which becomes part of the recorded text: a gain of 50
        // is logged as the event's text followed by " 50". Count and FrameOf compare whole
        // strings, so they need that number too.
        for (EventEnum e : {EventEnum::OnShowGoldAni, EventEnum::OnShowDiamAni}) {
            std::string text(ToString(e));
            // The lambda keeps its own copy of the text, since the loop's variable is gone by the
            // time the event fires.
            bus.AddEventListener(text, platform::Delegate<void(int)>::Lambda([this, text](int n) {
                                     events.push_back(text + " " + std::to_string(n));
                                     frames.push_back(frame);
                                 }));
        }
        // A view being opened is logged as "open " plus the string the event carries, not under
        // the event's own name.
        bus.AddEventListener<std::string>(
            EventEnum::OnOpenView,
            platform::Delegate<void(std::string)>::Lambda([this](std::string n) {
                events.push_back("open " + n);
                frames.push_back(frame);
            }));

        PoolManager::Instance().Init();
        PlayerManager::Instance().Init();
        DiceManager::Instance().Init();
        VideoManager::Instance().Init();
        RewardFlow::Instance().Init();  // as the mini-game manager starts it
        auto& sound = SoundManager::Instance();
        // Both hooks are set before Init, so the sound manager has its answers from the start.
        sound.soundSetting = [] { return 1; };
        sound.roleId = [] { return 1; };
        sound.Init();
        bus.AddEventListener(EventEnum::OnShowPoint, platform::Delegate<void()>::Lambda([] {
                                 PanelManager::Instance().ShowPanel<UIShowPoint>(
                                     Main::FUIShowPoint::CreateGObject(), LayerEnum::Tips, 0);
                             }));
        bus.AddEventListener(EventEnum::OnOpenRun, platform::Delegate<void()>::Lambda([] {
                                 GameManager::Instance().set_IsOpen(true);
                             }));

        {
            platform::LogCapture quiet;  // the board's pictures are not needed
            // The map is sent even when withBoard is false; that flag only skips building the
            // board from it.
            SendMap(1, 5);
            if (withBoard) {
                BuildBoard();
            }
        }
        // Whatever the set-up fired is dropped, so a test starts with an empty log. Both lists are
        // cleared together because an index into one is used in the other.
        events.clear();
        frames.clear();
    }

    // Runs before the BoardWorld destructor, so the managers are disposed while the base's members
    // still exist. The static records are cleared again so that nothing carries over to the next
    // test.
    ~TurnWorld() override {
        VideoManager::Instance().Dispose();
        PanelManager::Instance().Dispose();
        PoolManager::Instance().Dispose();
        FUI::SetMatteFactory(nullptr);
        FUI::children.clear();
        StatSDK::_instance.reset();
        platform::haptics::Haptics::Clear();
        platform::audio::AudioOutput::Clear();
    }

    // The turn's tables, beside the map table of the board.
    void Tables(std::vector<EventDB> eventRows, std::vector<GoalDB> goals) {
        const auto db = root_ / "Assets/Res/DB";
        test::WriteBytes(db / "EventDB.bytes", test::TableFile<EventDBWrap>(std::move(eventRows)));
        test::WriteBytes(db / "GoalDB.bytes", test::TableFile<GoalDBWrap>(std::move(goals)));
        test::WriteBytes(
            db / "TipsTableDB.bytes",
            test::TableFile<TipsTableDBWrap>(std::vector{
                TipRow(48, "Lap complete!"), TipRow(87, "No dice left in this offer."),
                TipRow(164, "Free dice added!"),
                TipRow(KorvanManager::kDiceRefusedTip, "The roll did not go through.")}));
        std::vector<AddPlaceDB> placements;
        for (int id : {39, 47, 48, 53}) {
            placements.emplace_back();
            placements.back().set_id(id);
        }
        test::WriteBytes(db / "AddPlaceDB.bytes",
                         test::TableFile<AddPlaceDBWrap>(std::move(placements)));
        // The type 2 rows hold only the tail of a name, such as "_gameroom.mp3", while the files
        // on disk are w_gameroom.mp3 and n_gameroom.mp3 under role. The type 3 rows hold complete
        // file names.
        test::WriteBytes(db / "VoiceDB.bytes",
                         test::TableFile<VoiceDBWrap>(std::vector{
                             VoiceRow(1, 2, 2, "_gameroom.mp3"), VoiceRow(7, 2, 8, "_envelope.mp3"),
                             VoiceRow(16, 3, 0, "hop.mp3"), VoiceRow(20, 3, 0, "bubble.mp3")}));
        // Init comes after all the writes, so the tables it loads are the ones just written.
        platform::LogCapture quiet;
        DBManager::Instance().Init();
    }

    // Frames of 1/60 s, counted.
    void Step(int n = 1) {
        for (int i = 0; i < n; ++i) {
            // Counted before the frame runs, so an event fired during the first step is logged
            // with frame 1, and 0 means before any step. Calling Frames directly advances the game
            // without counting.
            ++frame;
            Frames(1);
        }
    }
    // Frames until the event has fired `times` times; false after `seconds` of game time.
    bool StepUntil(const std::string& event, double seconds = 10, int times = 1) {
        // With the default 10 seconds this allows 600 steps. The check precedes each step, so an
        // event already in the log returns at once without advancing time. `times` counts from the
        // start of the log, not from this call: to wait for a second firing, pass 2.
        for (int i = 0; i < static_cast<int>(seconds * 60); ++i) {
            if (Count(event) >= times) {
                return true;
            }
            Step();
        }
        // Looks once more, because the last step of the loop may have been the one that fired the
        // event.
        return Count(event) >= times;
    }
    int Count(const std::string& event) const {
        return static_cast<int>(std::count(events.begin(), events.end(), event));
    }
    // The frame the event first fired in; -1 when it has not.
    int FrameOf(const std::string& event) const {
        auto it = std::find(events.begin(), events.end(), event);
        // The position found in `events` is used directly as the index into `frames`.
        return it == events.end() ? -1 : frames[it - events.begin()];
    }
    // The events in the order they fired, with `only` those named.
    std::vector<std::string> Only(const std::vector<std::string>& names) const {
        // The order of `names` does not matter and repeated events are kept, so the result shows
        // both sequence and count.
        std::vector<std::string> out;
        for (const auto& e : events) {
            if (std::find(names.begin(), names.end(), e) != names.end()) {
                out.push_back(e);
            }
        }
        return out;
    }

    // The sounds played so far, by file name.
    static std::vector<std::string> Sounds() {
        std::vector<std::string> out;
        for (const auto& p : platform::audio::AudioOutput::played()) {
            // The folder is dropped, so "effect/hop.mp3" is reported as "hop.mp3", and files of
            // the same name in different folders count as one.
            out.push_back(std::filesystem::path(p.clip).filename().string());
        }
        return out;
    }
    static int Played(const std::string& file) {
        auto all = Sounds();
        return static_cast<int>(std::count(all.begin(), all.end(), file));
    }
    static const std::vector<platform::haptics::Haptics::Pulse>& Pulses() {
        return platform::haptics::Haptics::played();
    }
    static bool InputOpen() { return platform::uikit::UIRoot::Instance()->touchable(); }
    // The pass labels made so far, oldest first.
    static std::vector<std::shared_ptr<FUI>> Labels() {
        auto& list = PanelManager::Instance().panelList;
        // Uses find because operator[] would add an empty "RunEffect" entry to the panel manager's
        // own list. The vector returned is a copy that shares ownership, so its labels stay alive
        // while the test holds it.
        auto it = list.find("RunEffect");
        return it == list.end() ? std::vector<std::shared_ptr<FUI>>{} : it->second;
    }
    static std::string LabelText(const std::shared_ptr<FUI>& label) {
        // A label of another type, or one whose parts are not there, gives an empty string, so a
        // test fails on a comparison instead of crashing.
        auto run = std::dynamic_pointer_cast<UIRunEffect>(label);
        return run && run->iconCom && run->iconCom->numText ? run->iconCom->numText->text() : "";
    }
    // The pawn's point, and where it stands on a cell.
    static platform::scene::Vector3 Pawn() {
        // Dereferences the role and its object without a check, so call it only when the pawn
        // exists.
        return RoleManager::Instance().selfRole->RoleObj->position();
    }
    static platform::scene::Vector3 StandOn(int cell) {
        auto p = Cell(cell)->SelfTF->position();
        // Only the height changes: a cell at y 1.0 gives 1.925, with x and z as they are. The
        // result can be compared with Pawn().
        p.y += 0.925f;
        return p;
    }

    // For events without an argument; one that carries a value needs a listener of its own
    // signature, as the gold and diamond ones have in the constructor.
    void Timed(EventEnum name) {
        std::string text(ToString(name));
        EventManager::Instance().AddEventListener(text, platform::Delegate<void()>::Lambda([this, text] {
            events.push_back(text);
            frames.push_back(frame);
        }));
    }

    int frame = 0;
    // Entry i belongs to entry i of `events`. Code that adds to one list must add to the other, or
    // FrameOf reports the wrong frame or reads past the end.
    std::vector<int> frames;
};

}  // namespace diceboard::gametest
