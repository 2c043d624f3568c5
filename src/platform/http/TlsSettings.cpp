/*
 * Keeps the process-wide extra CA path in a function-local static, so it exists whenever first
 * asked for.
 */
#include "platform/http/TlsSettings.h"

namespace diceboard::platform::http {

namespace {

std::string& ExtraCa() {
    static std::string path;
    return path;
}

}  // namespace

void TlsSettings::SetExtraCaFile(std::string path) {
    ExtraCa() = std::move(path);
}

const std::string& TlsSettings::ExtraCaFile() {
    return ExtraCa();
}

}  // namespace diceboard::platform::http
