#pragma once

namespace diceboard {

// An empty component without fields; nothing uses it.
class IconAdTestComponent {
  public:
    IconAdTestComponent() = default;
};

}  // namespace diceboard
