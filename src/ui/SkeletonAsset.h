#pragma once

#include <memory>
#include <string_view>

#include "platform/skeleton/SkeletonData.h"

namespace diceboard {

// Skeleton data files of the asset bundles ("..._SkeletonData.asset"): XML text of the
// form <skeleton name="..."><animation name="..." duration="s"><event name="..."
// time="s"/></animation></skeleton>, as a package layout writes its skeletons.
class SkeletonAsset {
  public:
    // nullptr (and an error line) when the text is not such a file.
    static std::shared_ptr<platform::skeleton::SkeletonData> Parse(std::string_view text,
                                                                   std::string_view path);
    // Read through the asset manager; nullptr (logged) when missing or malformed.
    static std::shared_ptr<platform::skeleton::SkeletonData> Load(std::string_view path);
};

}  // namespace diceboard
