/*
 * Builds a table file in memory from rows, by way of a wrapper message that is encoded and packed,
 * and writes such bytes to disk.
 */
#pragma once

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "sproto/Pack.h"

namespace diceboard::test {

// A table file as the build writes it: the packed encoding of a wrapper.
template <class Wrap, class Row = typename std::remove_cvref_t<
                          decltype(std::declval<Wrap>().data())>::value_type>
std::vector<std::uint8_t> TableFile(std::vector<Row> rows) {
    Wrap wrap;
    wrap.set_data(std::move(rows));
    return sproto::Pack(wrap.encode());
}

// Creates missing parent directories first, since opening the stream would not, and replaces what
// the file held before.
inline void WriteBytes(const std::filesystem::path& file, const std::vector<std::uint8_t>& bytes) {
    std::filesystem::create_directories(file.parent_path());
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
}

}  // namespace diceboard::test
