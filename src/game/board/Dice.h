#pragma once

#include <any>
#include <memory>

#include "platform/scene/Node.h"
#include "platform/scene/Rigidbody.h"
#include "platform/uikit/Timers.h"

namespace diceboard {

// A physics dice in the 3D scene: a node made from the dice template of its skin,
// thrown by a force and put back a few seconds later. The board turn shows its rolls in
// the dice windows; nothing there builds or throws one.
class Dice : public std::enable_shared_from_this<Dice> {
  public:
    explicit Dice(int skinId);
    Dice(const Dice&) = delete;
    Dice& operator=(const Dice&) = delete;

    int skinId = 0;
    std::shared_ptr<platform::scene::Node> selfTf;
    std::shared_ptr<platform::scene::Rigidbody> Body;
    // The child "Skin".
    std::shared_ptr<platform::scene::Node> Skin;
    // Where the dice rests.
    platform::scene::Vector3 initPos{-20, 0.1f, -2};

    // Builds the node from the template (logged, and nothing built, when it is missing).
    void Init();
    // Whether the skin shows.
    bool Active() const;
    void set_Active(bool value);
    // Throws the dice; it is put back 3 s later.
    void OnHurlDice();
    // Back to rest with a random turn, then OnShowPoint; also the throw's timer callback.
    void ResetData(const std::any& param);

  private:
    platform::uikit::Timers::Callback ResetCallback();
};

}  // namespace diceboard
