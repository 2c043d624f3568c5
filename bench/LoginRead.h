#pragma once

// The login request body read: unpack the body, then build its record. One
// definition for the case of today's codec and for the same case built against
// an earlier checkout (baseline/), so that both measure the same work.
#include <benchmark/benchmark.h>

#include "messages/LOGIN.h"
#include "sproto/Pack.h"

namespace diceboard::bench {

inline LOGIN_CS_PROTO LoginRequest() {
    LOGIN_CS_PROTO login;
    login.set_openid("KQZ7f3a9c2e41b8");
    login.set_sid("a-login-token-of-typical-length-0123456789");
    login.set_platform("test");
    login.set_cookie(0);
    return login;
}

inline sproto::Bytes PackedLoginRequestBody() {
    return sproto::Pack(LoginRequest().encode());
}

inline void ReadLoginRequestBody(const sproto::Bytes& packed) {
    sproto::Bytes plain = sproto::Unpack(packed);
    benchmark::DoNotOptimize(LOGIN_CS_PROTO(plain));
}

inline void ReadLoginRequestBodies(const sproto::Bytes& packed, int count) {
    for (int i = 0; i < count; ++i) {
        ReadLoginRequestBody(packed);
    }
}

}  // namespace diceboard::bench
