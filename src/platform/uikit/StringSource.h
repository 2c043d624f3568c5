#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "platform/uikit/PackageFormatError.h"

namespace diceboard::platform::uikit {

// The texts of one language, by string id. The file is XML:
//   <resources>
//     <string name="Login/LoginUI/loginText">Entrar</string>
//   </resources>
// An id names a text of a package layout as "<Package>/<Component>/<child>" unless the
// layout gives the child its own textId.
class StringSource {
  public:
    // Throws PackageFormatError when the text is not such a file.
    static StringSource Parse(std::string_view xml);

    std::optional<std::string> Get(std::string_view id) const;
    int count() const { return static_cast<int>(strings_.size()); }
    bool empty() const { return strings_.empty(); }

  private:
    std::map<std::string, std::string, std::less<>> strings_;
};

}  // namespace diceboard::platform::uikit
