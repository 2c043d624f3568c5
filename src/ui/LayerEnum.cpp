/*
 * Gives each layer its enumerator's spelling, which LayerManager::Build uses as the container's
 * name.
 */
#include "ui/LayerEnum.h"

namespace diceboard {

std::string_view ToString(LayerEnum layer) {
    switch (layer) {
        case LayerEnum::None:
            return "None";
        case LayerEnum::BackGround:
            return "BackGround";
        case LayerEnum::Panel:
            return "Panel";
        case LayerEnum::Tips:
            return "Tips";
        case LayerEnum::Top:
            return "Top";
        case LayerEnum::TopSlefDispose:
            return "TopSlefDispose";
    }
    // Reached only by a value cast from outside the enumerators.
    return {};
}

}  // namespace diceboard
