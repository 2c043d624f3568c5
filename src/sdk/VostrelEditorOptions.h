#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace diceboard {

// What the desktop substitute fakes of the plug-in's remote switch: when (in
// seconds of game time after `init`) it reports the switch and with which
// value, and when the invite code arrives. The default reports off after
// 1.5 s, then the invite code, and on after 8 s.
struct VostrelEditorOptions {
    struct SwitchReport {
        double delay = 0;
        bool isOpen = false;
    };

    std::vector<SwitchReport> switchReports{{1.5, false}, {8.0, true}};
    double inviteCodeDelay = 1.5;
    std::string inviteCode = "test_inviteCode";
    // Whether a rewarded video and an interstitial are ready to show; false stands for
    // a phone without adverts.
    bool advertsReady = true;

    // The setting's text:
    //   "" or "default"    off after 1.5 s, on after 8 s
    //   "on"               on at once (the first frame)
    //   "never"            off after 1.5 s, never on
    //   "1.5:off,8:on"     any list of <seconds>:<on|off>
    // The invite code comes after 1.5 s in every case. None for a malformed text.
    static std::optional<VostrelEditorOptions> Parse(std::string_view setting);

    // From the environment variable DICEBOARD_SDK_SWITCH (same texts); a
    // malformed value is logged and the default used.
    static VostrelEditorOptions FromEnvironment();
    static constexpr const char* kEnvironmentVariable = "DICEBOARD_SDK_SWITCH";
};

}  // namespace diceboard
