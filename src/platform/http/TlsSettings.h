#pragma once

#include <string>

namespace diceboard::platform::http {

// Trust for https:// and wss://. Peers are always checked against the system's
// trust store and their host name; a CA file set here is trusted in addition
// (a private deployment's own CA, or the test CA).
class TlsSettings {
  public:
    // Empty to trust the system store only. Main thread.
    static void SetExtraCaFile(std::string path);
    static const std::string& ExtraCaFile();
};

}  // namespace diceboard::platform::http
