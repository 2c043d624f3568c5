#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace diceboard {

// The postal address of the phone prize, kept only in the stored settings under
// "Address1231". It is stored as a flat JSON object of its five named parts, so a comma
// typed inside a part stays in that part; a value in the older form, the parts joined by
// ",", is still read (a comma inside a part of that form cannot be told apart). Personal
// data: nothing here logs a part.
struct PostalAddress {
    static constexpr std::string_view kKey = "Address1231";

    std::string firstName;
    std::string lastName;
    std::string streetAddress;
    std::string email;
    std::string phone;

    // Every part filled.
    bool Complete() const;

    // The stored text as it is kept; empty when there is none.
    std::string Encode() const;
    // A stored text in either form; a missing part is empty.
    static PostalAddress Decode(std::string_view text);

    // Something is stored under the key (the address button shows it as filled).
    static bool Stored();
    // The stored address; std::nullopt when none is stored.
    static std::optional<PostalAddress> Load();
    void Save() const;

    // What the phone-prize payout request carries in its `address`: the five parts and
    // the chosen phone style, as one JSON object.
    std::string PayoutText(int phoneStyle) const;
};

}  // namespace diceboard
