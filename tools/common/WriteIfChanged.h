#pragma once

#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string>

namespace diceboard::tools {

// Writes a generated file. An unchanged file keeps its contents, so what includes
// it is not rebuilt, but gets a fresh time so the build sees it as up to date.
inline void WriteIfChanged(const std::filesystem::path& path, const std::string& text) {
    {
        std::ifstream in(path, std::ios::binary);
        if (in) {
            std::ostringstream old;
            old << in.rdbuf();
            if (old.str() == text) {
                in.close();
                std::filesystem::last_write_time(path,
                                                 std::filesystem::file_time_type::clock::now());
                return;
            }
        }
    }
    std::filesystem::create_directories(path.parent_path());
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << text;
    out.close();
    if (!out) {
        throw std::runtime_error("cannot write " + path.string());
    }
}

}  // namespace diceboard::tools
