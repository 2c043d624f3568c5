// The sound manager: the voice table's rows played on one channel per type.
#include "game/SoundManager.h"

#include "config/DBManager.h"
#include "platform/core/Delegate.h"
#include "platform/scene/Node.h"
#include "shell/EventManager.h"

namespace diceboard {

using platform::audio::AudioClip;
using platform::audio::AudioSource;

namespace {

constexpr int kMusicType = 4;

bool IsPawnVoice(int type) {
    return type >= 0 && type <= 2;
}

}  // namespace

// The maps and channels stay as they are, so a pause made by QuitGame() outlasts the teardown, and
// InitMainScene() can resume the same sources unless Init() has replaced them.
void SoundManager::Dispose() {}

void SoundManager::Init() {
    clipDict = {};
    audioDict = {};
    cfgDict = {};
    auto owner = node();
    for (const auto& row : DBManager::Instance().GetVoiceDB()) {
        // Without a node no channel is made, yet the rows are still recorded; PlaySound() then
        // finds the row but no source and returns.
        if (!audioDict.contains(row.type()) && owner != nullptr) {
            audioDict[row.type()] = owner->AddComponent<AudioSource>();
        }
        cfgDict.try_emplace(row.id(), std::make_shared<const VoiceDB>(row));
    }
    EventManager::Instance().AddEventListener(
        EventEnum::OnRoleChange, platform::Delegate<void()>::Of<&SoundManager::RoleChange>(this));
    if (Setting() == 1) {
        PlaySound(22);
    }
}

std::string SoundManager::ClipPath(int type, const std::string& voice) const {
    if (IsPawnVoice(type)) {
        int role = roleId ? roleId() : 0;
        // The letter is joined straight to the file name with no separator: role 1 and voice
        // "step" give "Assets/Res/Sound/role/wstep", role 0 gives "Assets/Res/Sound/role/nstep".
        return (role == 1 ? "Assets/Res/Sound/role/w" : "Assets/Res/Sound/role/n") + voice;
    }
    if (type == 3) {
        return "Assets/Res/Sound/effect/" + voice;
    }
    if (type == kMusicType) {
        return "Assets/Res/Sound/bgm/" + voice;
    }
    return {};
}

void SoundManager::PlaySound(int id) {
    auto row = cfgDict.find(id);
    if (row == cfgDict.end()) {
        return;
    }
    const VoiceDB& cfg = *row->second;
    auto source = audioDict.find(cfg.type());
    if (source == audioDict.end() || source->second == nullptr) {
        return;  // no node to put a channel on
    }
    AudioSource& channel = *source->second;
    // Stopping comes before the setting is read, so a request made with sound off still silences
    // what the channel was playing.
    channel.Stop();
    if (Setting() == 0) {
        return;
    }
    auto clip = clipDict.find(id);
    if (clip == clipDict.end()) {
        std::string path = ClipPath(cfg.type(), cfg.voice());
        auto loaded = path.empty() ? nullptr : AudioClip::Load(path);
        // A failed load is stored as an empty clip, so later plays of the id do not try the file
        // again. The entry lasts until Init(), or until RoleChange() for a pawn voice.
        clip = clipDict.emplace(id, loaded ? loaded : AudioClip::Empty(path)).first;
    }
    if (cfg.type() == kMusicType) {
        channel.volume = 0.5f;
        channel.loop = true;
    } else {
        channel.volume = 1;
        channel.loop = false;
    }
    channel.clip = clip->second;
    channel.Play();
}

void SoundManager::PlayEventSound(int kind, int value) {
    int type = 0;
    switch (kind) {
        case 2:   // GAMEROOM
        case 3:   // TURNTABLE
        case 4:   // TIGER
        case 6:   // ATK
        case 7:   // STEAL
        case 8:   // SHIELD
        case 11:  // NimbraEvent
            type = 2;
            break;
        case 9:  // RANDOM
            type = 1;
            break;
        default:
            return;
    }
    // The table is searched in row order and the first match wins. Kind 9 with value 5 plays the
    // first row of type 1 and key 5; as types have separate channels, it does not cut a type-2
    // voice.
    for (const auto& row : DBManager::Instance().GetVoiceDB()) {
        if (row.type() == type && row.key() == value) {
            PlaySound(row.id());
            return;
        }
    }
}

void SoundManager::RoleChange() {
    // Clips are cached by row id alone, while a pawn voice's path also depends on the role.
    // Without this the next play would reuse the previous pawn's recording. Effects and music do
    // not depend on the role and stay loaded.
    std::erase_if(clipDict, [this](const auto& entry) {
        auto row = cfgDict.find(entry.first);
        return row != cfgDict.end() && IsPawnVoice(row->second->type());
    });
}

void SoundManager::set_IsMute(bool value) {
    if (Setting() == 0) {
        return;
    }
    PauseCtrl(value);
}

void SoundManager::PauseCtrl(bool isPause) {
    for (auto& [type, source] : audioDict) {
        if (source == nullptr) {
            continue;
        }
        if (isPause) {
            source->Pause();
        } else {
            source->UnPause();
        }
    }
}

}  // namespace diceboard
