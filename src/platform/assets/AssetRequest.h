#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/app/AsyncOperation.h"

namespace diceboard::platform {

// An asynchronous asset load: done on a later frame, with the file's bytes, or
// without them when the file is missing or the path was refused.
class AssetRequest : public app::AsyncOperation {
  public:
    explicit AssetRequest(std::string path) : path_(std::move(path)) {}

    const std::string& path() const { return path_; }
    bool found() const { return bytes.has_value(); }
    std::optional<std::string> text() const {
        if (!bytes) {
            return std::nullopt;
        }
        return std::string(bytes->begin(), bytes->end());
    }

    std::optional<std::vector<std::uint8_t>> bytes;

  private:
    std::string path_;
};

// An operation of the bundle manager (initialise, version update, download
// size, download): done on a later frame; `error` is empty on success.
class BundleOperation : public app::AsyncOperation {
  public:
    bool ok() const { return error.empty(); }
    std::string error;
    // The download size in bytes, for GetDownloadSize.
    std::int64_t size = 0;
};

}  // namespace diceboard::platform
