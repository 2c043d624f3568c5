// The login request body read of the earlier checkout, compiled with that
// checkout's headers into a namespace of its own. It is reached through the
// plain functions below, whose namespace the renaming leaves alone.
#include <cstdint>
#include <vector>

#include "../LoginRead.h"

namespace baseline {

std::vector<std::uint8_t> PackedLoginRequestBody() {
    return diceboard::bench::PackedLoginRequestBody();
}

void ReadLoginRequestBodies(const std::vector<std::uint8_t>& packed, int count) {
    diceboard::bench::ReadLoginRequestBodies(packed, count);
}

}  // namespace baseline
