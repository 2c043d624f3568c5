#pragma once

namespace diceboard {

// One call per cash-out page event; each is an important plug-in event.
class VostrelSDKUtils {
  public:
    static VostrelSDKUtils& getInstance();

    void stuffHomePageImpression();
    void stuffRewardPageImpression();
    void stuffRewardPageRewardBtnClick();
    void stuffRewardPageRewardSuccess();
    void stuffRewardPageImpressionFree();
    void stuffRewardPageRewardBtnClickFree();
    void stuffRewardPageRewardSuccessFree();
};

}  // namespace diceboard
