#pragma once

// Platform-internal (Asio): included by the TLS translation units only.
#include <openssl/ssl.h>
#include <openssl/x509v3.h>

#include <boost/asio/ssl/context.hpp>
#include <memory>
#include <string>

namespace diceboard::platform::http {

// A client context that verifies peers against the system store plus `ca_file`
// (or TlsSettings::ExtraCaFile() when empty). Contexts are shared per CA file.
// Throws std::runtime_error when the CA file cannot be loaded.
std::shared_ptr<boost::asio::ssl::context> ClientTlsContext(const std::string& ca_file);

// Sets SNI and the name (or address) the peer's certificate must carry.
// Returns false when OpenSSL refuses the name.
bool SetExpectedPeer(SSL* ssl, const std::string& host, bool host_is_address);

// Why a handshake failed, with the certificate check's own reason when it failed.
std::string DescribeTlsFailure(SSL* ssl, const std::string& error_message);

}  // namespace diceboard::platform::http
