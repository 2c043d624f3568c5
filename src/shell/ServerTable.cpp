/*
 * Keeps configuration members in a list searched from front to back, which preserves their order.
 * Both Set overloads go through Put, which keeps keys unique, and the readers go through Find.
 */
#include "shell/ServerTable.h"

#include <charconv>

namespace diceboard {

void ServerTable::Set(std::string key, std::string text) {
    Put(Member{std::move(key), std::move(text), nullptr});
}

void ServerTable::Set(std::string key, std::shared_ptr<const ServerTable> table) {
    // An object member has an empty text, so Text returns that rather than none, while Int returns
    // none.
    Put(Member{std::move(key), {}, std::move(table)});
}

void ServerTable::Put(Member member) {
    for (auto& m : members_) {
        if (m.key == member.key) {
            m = std::move(member);
            return;
        }
    }
    members_.push_back(std::move(member));
}

const ServerTable::Member* ServerTable::Find(std::string_view key) const {
    for (const auto& m : members_) {
        if (m.key == key) {
            // Points into members_, so it holds only until the next Set.
            return &m;
        }
    }
    return nullptr;
}

std::optional<std::string> ServerTable::Text(std::string_view key) const {
    const Member* m = Find(key);
    if (m == nullptr) {
        return std::nullopt;
    }
    return m->text;
}

std::optional<int> ServerTable::Int(std::string_view key) const {
    const Member* m = Find(key);
    if (m == nullptr) {
        return std::nullopt;
    }
    return ParseInt(m->text);
}

std::shared_ptr<const ServerTable> ServerTable::Table(std::string_view key) const {
    const Member* m = Find(key);
    return m == nullptr ? nullptr : m->table;
}

std::optional<int> ServerTable::ParseInt(std::string_view text) {
    auto blank = [](char c) { return c == ' ' || (c >= '\t' && c <= '\r'); };
    while (!text.empty() && blank(text.front())) {
        text.remove_prefix(1);
    }
    while (!text.empty() && blank(text.back())) {
        text.remove_suffix(1);
    }
    if (!text.empty() && text.front() == '+') {
        // from_chars takes a minus but no plus, so the plus is removed here; the check below keeps
        // \"+-5\" from passing as -5.
        text.remove_prefix(1);
        if (!text.empty() && text.front() == '-') {
            return std::nullopt;
        }
    }
    if (text.empty()) {
        return std::nullopt;
    }
    int value = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The whole text must be used up: \"12a\" stops at the a and gives none, as does 2147483648,
    // which overflows a 32-bit int.
    if (error != std::errc() || end != text.data() + text.size()) {
        return std::nullopt;
    }
    return value;
}

}  // namespace diceboard
