/*
 * Prepares the client side of TLS connections on OpenSSL: a shared context with the trusted CAs, a
 * name check for each connection, and the text for a failed handshake. SetExpectedPeer has to run
 * before the handshake, because the certificate check reads the name or address from the SSL
 * object at that point. DescribeTlsFailure is useful only afterwards, once the verify result is
 * stored.
 */
#include "platform/http/TlsContext.h"

#include <map>
#include <stdexcept>

#include "platform/http/TlsSettings.h"

namespace diceboard::platform::http {

std::shared_ptr<boost::asio::ssl::context> ClientTlsContext(const std::string& ca_file) {
    namespace ssl = boost::asio::ssl;
    // The resolved path is also the cache key, so an empty ca_file and a call that names the extra
    // CA file itself share one context.
    const std::string& path = ca_file.empty() ? TlsSettings::ExtraCaFile() : ca_file;
    // Main thread only, like every caller.
    static std::map<std::string, std::shared_ptr<ssl::context>> contexts;
    auto found = contexts.find(path);
    if (found != contexts.end()) {
        return found->second;
    }
    auto context = std::make_shared<ssl::context>(ssl::context::tls_client);
    context->set_options(ssl::context::default_workarounds | ssl::context::no_sslv2 |
                         ssl::context::no_sslv3 | ssl::context::no_tlsv1 |
                         ssl::context::no_tlsv1_1);
    context->set_verify_mode(ssl::verify_peer);
    boost::system::error_code ec;
    context->set_default_verify_paths(ec);
    if (!path.empty()) {
        context->load_verify_file(path, ec);
        if (ec) {
            throw std::runtime_error("cannot load CA file " + path + ": " + ec.message());
        }
    }
    // A failed load has thrown before this, so the bad path is not cached and the next call reads
    // the file again.
    contexts.emplace(path, context);
    return context;
}

bool SetExpectedPeer(SSL* ssl, const std::string& host, bool host_is_address) {
    X509_VERIFY_PARAM* param = SSL_get0_param(ssl);
    // An address is compared with the certificate's IP entries; SNI is left out because it carries
    // DNS names only.
    if (host_is_address) {
        return X509_VERIFY_PARAM_set1_ip_asc(param, host.c_str()) == 1;
    }
    // "*.example.com" may still match a host, but a wildcard inside a label, such as
    // "w*.example.com", does not.
    X509_VERIFY_PARAM_set_hostflags(param, X509_CHECK_FLAG_NO_PARTIAL_WILDCARDS);
    return SSL_set_tlsext_host_name(ssl, host.c_str()) == 1 &&
           X509_VERIFY_PARAM_set1_host(param, host.c_str(), host.size()) == 1;
}

std::string DescribeTlsFailure(SSL* ssl, const std::string& error_message) {
    long result = SSL_get_verify_result(ssl);
    if (result != X509_V_OK) {
        return error_message + " (" + X509_verify_cert_error_string(result) + ")";
    }
    return error_message;
}

}  // namespace diceboard::platform::http
