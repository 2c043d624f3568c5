#pragma once

#include <charconv>
#include <optional>
#include <string>
#include <string_view>

namespace diceboard::platform::uikit {

// A transition's <setPage controller="c" page="n" time="t"/> reaches the transition as a
// label at time t whose name no layout label can have: the mark, the controller's name,
// ':' and the page. Kept in time order among the labels, it turns the controller of the
// transition's component to that page when the play head passes it.
inline constexpr std::string_view kPageSetMark = "\x1fsetPage:";

struct PageSet {
    std::string controller;
    int page = 0;
};

inline std::string PageSetLabelName(std::string_view controller, int page) {
    return std::string(kPageSetMark) + std::string(controller) + ":" + std::to_string(page);
}

// The page set a label name carries; none for a label of the layout's own.
inline std::optional<PageSet> ReadPageSetLabel(std::string_view name) {
    if (!name.starts_with(kPageSetMark)) {
        return std::nullopt;
    }
    name.remove_prefix(kPageSetMark.size());
    const std::size_t colon = name.rfind(':');
    if (colon == std::string_view::npos) {
        return std::nullopt;
    }
    PageSet set;
    set.controller = std::string(name.substr(0, colon));
    const std::string_view page = name.substr(colon + 1);
    auto [end, ec] = std::from_chars(page.data(), page.data() + page.size(), set.page);
    if (ec != std::errc() || end != page.data() + page.size() || set.page < 0) {
        return std::nullopt;
    }
    return set;
}

}  // namespace diceboard::platform::uikit
