#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace diceboard {

// A table of the server configuration: the "servers" object (server key to entry) or
// one entry ("host", "is_check", "is_gm", "logo", "score"). Members keep the order in
// which the configuration lists them. Every value is read through its text form, so a
// number may have come as a number or as a text; a member that is itself an object
// also carries its table.
class ServerTable {
  public:
    struct Member {
        std::string key;
        std::string text;
        std::shared_ptr<const ServerTable> table;
    };

    // Adds the member, or replaces the one of that key in its place.
    void Set(std::string key, std::string text);
    void Set(std::string key, std::shared_ptr<const ServerTable> table);

    bool Contains(std::string_view key) const { return Find(key) != nullptr; }
    // The value's text form; none when the key is missing.
    std::optional<std::string> Text(std::string_view key) const;
    // The value read as a 32-bit integer as the runtime's TryParse reads it (blanks
    // around, an optional sign, decimal digits); none when missing or not such a number.
    std::optional<int> Int(std::string_view key) const;
    // The member's table; nullptr when missing or not an object.
    std::shared_ptr<const ServerTable> Table(std::string_view key) const;

    const std::vector<Member>& members() const { return members_; }
    int Count() const { return static_cast<int>(members_.size()); }

    // A text read as Int() reads a value.
    static std::optional<int> ParseInt(std::string_view text);

  private:
    const Member* Find(std::string_view key) const;
    void Put(Member member);

    std::vector<Member> members_;
};

}  // namespace diceboard
