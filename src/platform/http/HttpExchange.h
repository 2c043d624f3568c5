#pragma once

// Platform-internal: the shared shape of one HTTP exchange. Boost-free, so that
// HttpClient.cpp stays light; each stream kind lives in its own translation unit.
#include <memory>

#include "platform/http/HttpClient.h"
#include "platform/http/Url.h"

namespace diceboard::platform::http {

// Start an exchange over plain TCP / TLS. The callback runs from the event loop.
void StartPlainExchange(const Url& url, HttpRequest request, HttpClient::Callback callback,
                        const HttpOptions& options);
void StartTlsExchange(const Url& url, HttpRequest request, HttpClient::Callback callback,
                      const HttpOptions& options);

// Runs a user callback; an exception from it is logged rather than thrown into the loop.
void DeliverResponse(const HttpClient::Callback& callback, const HttpRequest& request,
                     const HttpResponse& response);

}  // namespace diceboard::platform::http
