/*
 * Builds a physics dice from its skin template, throws it and returns it to rest by a timer. Init
 * comes before the first throw: without a node the null checks skip the scene work, while the
 * timer and OnShowPoint still run.
 */
#include "game/board/Dice.h"

#include "game/board/DiceManager.h"
#include "game/board/MapManager.h"
#include "platform/scene/NodeTemplate.h"
#include "shell/EventManager.h"
#include "shell/RandomHelper.h"
#include "shell/TextFormat.h"
#include "game/CommonHelper.h"

namespace diceboard {

using platform::scene::NodeTemplate;
using platform::scene::Rigidbody;
using Timers = platform::uikit::Timers;

Dice::Dice(int skinId) : skinId(skinId) {}

// Add and Remove must both take their callback from here, since the timer is found again by the
// same method and object.
Timers::Callback Dice::ResetCallback() {
    return Timers::Callback::Of<&Dice::ResetData>(this);
}

void Dice::Init() {
    initPos = {-20, 0.1f, -2};
    auto handle = NodeTemplate::Load(
        MapManager::TemplatePath(FormatText(DiceManager::Instance().skinPath, {skinId})));
    if (handle == nullptr) {
        return;  // logged by the loader
    }
    // A failed load leaves selfTf, Skin and Body null, which is why the other methods test them.
    selfTf = CommonHelper::Normal(handle->Instantiate());
    selfTf->localScale = {0.1f, 0.1f, 0.1f};
    selfTf->set_position(initPos);
    Skin = selfTf->FindChild("Skin");
    Body = selfTf->GetComponent<Rigidbody>();
}

bool Dice::Active() const {
    return Skin != nullptr && Skin->activeSelf();
}

void Dice::set_Active(bool value) {
    if (Skin != nullptr) {
        Skin->SetActive(value);
    }
}

void Dice::OnHurlDice() {
    set_Active(true);
    if (Body != nullptr) {
        Body->useGravity = true;
        Body->AddForce({0, 60, 350});
    }
    // Endless, but the reset removes it at its first call: once per throw.
    Timers::Instance().Add(3, 0, ResetCallback());
}

void Dice::ResetData(const std::any& /*param*/) {
    if (Body != nullptr) {
        Body->useGravity = false;
        Body->centerOfMass = {0, 10, 0};
    }
    if (selfTf != nullptr) {
        const float x = static_cast<float>(RandomHelper::RandomNumber(0, 90));
        const float y = static_cast<float>(RandomHelper::RandomNumber(0, 90));
        const float z = static_cast<float>(RandomHelper::RandomNumber(0, 90));
        selfTf->localEulerAngles = {x, y, z};
        selfTf->set_position(initPos);
    }
    // Sleep comes after the move, so that motion left from the throw does not carry the dice away
    // from initPos.
    if (Body != nullptr) {
        Body->Sleep();
    }
    Timers::Instance().Remove(ResetCallback());
    EventManager::Instance().TriggerEvent(EventEnum::OnShowPoint);
}

}  // namespace diceboard
