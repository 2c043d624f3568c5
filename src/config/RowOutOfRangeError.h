#pragma once

#include <stdexcept>
#include <string>

namespace diceboard {

// A row position outside a table's rows.
class RowOutOfRangeError : public std::out_of_range {
  public:
    explicit RowOutOfRangeError(const std::string& what) : std::out_of_range(what) {}
};

}  // namespace diceboard
