#pragma once

#include <functional>
#include <map>
#include <memory>

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "shell/I_Manager.h"
#include "shell/MonoSingletonTemplate.h"

namespace diceboard {

class VoiceDB;

// Plays the game's sounds, each a row of the voice table played by its id: pawn voices
// (types 0 to 2), effects (3) and music (4). Each type has one channel, so a new sound
// of a type cuts the one before; the player's sound setting silences everything.
class SoundManager : public MonoSingletonTemplate<SoundManager>, public I_Manager {
  public:
    SoundManager() = default;

    // Voice row id to its loaded clip (filled on first play).
    std::map<int, std::shared_ptr<platform::audio::AudioClip>> clipDict;
    // Voice row type to the one source of that type, on this component's node.
    std::map<int, std::shared_ptr<platform::audio::AudioSource>> audioDict;
    // Voice row id to the row (a repeated id keeps the first row).
    std::map<int, std::shared_ptr<const VoiceDB>> cfgDict;

    // What is read of the game logic before every play: the player's sound setting
    // (0 off, 1 on) and the role id of the player's pawn (1 takes the "w" voices, any
    // other the "n" ones). The game logic installs them when it starts; until then the
    // setting reads 0 and the role id 0.
    std::function<int()> soundSetting;
    std::function<int()> roleId;

    // Does nothing; the game manager calls it last in its teardown.
    void Dispose() override;
    // Fresh maps, one new source per voice type, RoleChange on OnRoleChange, then the
    // home music (22) when sound is on. Sources of earlier runs stay on the node unused.
    void Init() override;

    // Stops the row's channel, then (sound on) plays the row's clip, loading it on first
    // use; an id without a row changes nothing.
    void PlaySound(int id);
    // The voice of a board event (an object with `Key` and `Value`).
    template <class Event>
    void PlayEventSound(const Event& event) {
        PlayEventSound(static_cast<int>(event.Key), static_cast<int>(event.Value));
    }
    // Event kinds 2, 3, 4, 6, 7, 8 and 11 play the first type-2 row whose key is the value,
    // kind 9 (random events) the first type-1 row; other kinds nothing.
    void PlayEventSound(int kind, int value);
    // Forgets the loaded pawn voices, so the next one comes from the current pawn's folder.
    void RoleChange();

    // Write-only: with sound on, true pauses every source and false resumes the paused
    // ones; with sound off nothing happens.
    void set_IsMute(bool value);
    // Pauses or resumes every source, whatever the sound setting.
    void PauseCtrl(bool isPause);

    // The asset path of a row's file; empty for a type without files.
    std::string ClipPath(int type, const std::string& voice) const;

  private:
    int Setting() const { return soundSetting ? soundSetting() : 0; }
};

}  // namespace diceboard
