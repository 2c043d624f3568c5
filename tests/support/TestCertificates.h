#pragma once

#include <string>

namespace diceboard::testing {

// A certificate and its private key, both PEM.
struct TestCertificate {
    std::string cert_pem;
    std::string key_pem;
};

// Certificates made fresh in each test process (nothing to expire, no key in
// the tree): a test CA that clients are told to trust, and three server
// certificates.
class TestCertificates {
  public:
    static const TestCertificates& Get();

    std::string ca_pem;
    std::string ca_file;         // ca_pem written to a temporary file for the clients' CA setting
    TestCertificate server;      // 127.0.0.1 and localhost, issued by the test CA
    TestCertificate wrong_host;  // "wrong-host.invalid" only, issued by the test CA
    TestCertificate untrusted;   // 127.0.0.1 and localhost, issued by a CA nobody trusts

  private:
    TestCertificates();
};

}  // namespace diceboard::testing
