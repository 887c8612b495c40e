#include "net/https_request.hpp"

#include <curl/curl.h>

#include <memory>
#include <string_view>
#include <utility>

#ifndef _WIN32
#include "platform/environment.hpp"
#endif

namespace velk {

namespace {

struct EasyCleanup {
    void operator()(CURL* handle) const { curl_easy_cleanup(handle); }
};
struct UrlCleanup {
    void operator()(CURLU* url) const { curl_url_cleanup(url); }
};
struct HeaderListCleanup {
    void operator()(curl_slist* list) const { curl_slist_free_all(list); }
};
using EasyHandle = std::unique_ptr<CURL, EasyCleanup>;
using UrlHandle = std::unique_ptr<CURLU, UrlCleanup>;
using HeaderList = std::unique_ptr<curl_slist, HeaderListCleanup>;

struct Transfer {
    CURL* handle = nullptr;
    // Set once the final answer's header block is complete: a failure after
    // that point lies in the body, not in reaching the server.
    bool answered = false;
    int status = 0;
    std::string body;
};

size_t on_header(char* data, size_t size, size_t count, void* user) {
    auto& transfer = *static_cast<Transfer*>(user);
    const size_t length = size * count;
    const std::string_view line(data, length);
    if (line == "\r\n" || line == "\n") {
        long code = 0;
        curl_easy_getinfo(transfer.handle, CURLINFO_RESPONSE_CODE, &code);
        // Interim 1xx blocks come before the real answer.
        if (code >= 200) {
            transfer.answered = true;
            transfer.status = static_cast<int>(code);
        }
    }
    return length;
}

size_t on_body(char* data, size_t size, size_t count, void* user) {
    std::string& body = static_cast<Transfer*>(user)->body;
    const size_t length = size * count;
    // Taking less than was offered makes libcurl abort the transfer.
    if (length > https_body_cap - body.size()) return 0;
    body.append(data, length);
    return length;
}

// Parses the URL the way the transfer will use it; only https passes.
UrlHandle parse_https_url(const std::string& text) {
    UrlHandle url(curl_url());
    if (!url || curl_url_set(url.get(), CURLUPART_URL, text.c_str(), 0) != CURLUE_OK) return {};
    char* scheme = nullptr;
    if (curl_url_get(url.get(), CURLUPART_SCHEME, &scheme, 0) != CURLUE_OK) return {};
    const bool https = curl_strequal(scheme, "https") != 0;
    curl_free(scheme);
    if (!https) return {};
    return url;
}

bool add_header(HeaderList& list, const std::string& line) {
    curl_slist* const grown = curl_slist_append(list.get(), line.c_str());
    if (grown == nullptr) return false;
    static_cast<void>(list.release());
    list.reset(grown);
    return true;
}

bool carries_body(const HttpsRequest& request) {
    return request.json_body && request.method != HttpMethod::Get;
}

bool set_method_and_body(CURL* handle, const HttpsRequest& request) {
    bool ok = true;
    switch (request.method) {
        case HttpMethod::Get:
            ok = curl_easy_setopt(handle, CURLOPT_HTTPGET, 1L) == CURLE_OK;
            break;
        case HttpMethod::Post:
            ok = curl_easy_setopt(handle, CURLOPT_POST, 1L) == CURLE_OK;
            break;
        case HttpMethod::Delete:
            ok = curl_easy_setopt(handle, CURLOPT_CUSTOMREQUEST, "DELETE") == CURLE_OK;
            break;
    }
    if (!ok) return false;
    if (carries_body(request)) {
        const auto size = static_cast<curl_off_t>(request.json_body->size());
        return curl_easy_setopt(handle, CURLOPT_POSTFIELDSIZE_LARGE, size) == CURLE_OK &&
               curl_easy_setopt(handle, CURLOPT_COPYPOSTFIELDS, request.json_body->c_str()) ==
                   CURLE_OK;
    }
    if (request.method == HttpMethod::Post) {
        return curl_easy_setopt(handle, CURLOPT_POSTFIELDSIZE_LARGE, curl_off_t{0}) == CURLE_OK &&
               curl_easy_setopt(handle, CURLOPT_COPYPOSTFIELDS, "") == CURLE_OK;
    }
    return true;
}

bool set_headers(CURL* handle, const HttpsRequest& request, HeaderList& headers) {
    if (request.authorization && !add_header(headers, "Authorization: " + *request.authorization))
        return false;
    // An empty value removes a header libcurl would add on its own: the form
    // content type of a POST and the 100-continue handshake of a large body.
    const char* content_type =
        carries_body(request) ? "Content-Type: application/json" : "Content-Type:";
    if (!add_header(headers, content_type) || !add_header(headers, "Expect:")) return false;
    return curl_easy_setopt(handle, CURLOPT_HTTPHEADER, headers.get()) == CURLE_OK;
}

// Schannel has no folder of CA files, and libcurl refuses the option for it.
bool clear_ca_folder(CURL* handle) {
#ifdef _WIN32
    static_cast<void>(handle);
    return true;
#else
    return curl_easy_setopt(handle, CURLOPT_CAPATH, nullptr) == CURLE_OK;
#endif
}

bool set_trust(CURL* handle, const HttpsRequest& request) {
    if (request.trust_anchor_pem) {
        curl_blob anchor{};
        anchor.data = const_cast<char*>(request.trust_anchor_pem->data());
        anchor.len = request.trust_anchor_pem->size();
        anchor.flags = CURL_BLOB_COPY;
        // Clearing the file and folder leaves the anchor as the only trusted
        // certificate. Revocation is moot under a pin, and Schannel would refuse
        // a private CA's certificate that names no place to check it.
        return curl_easy_setopt(handle, CURLOPT_CAINFO_BLOB, &anchor) == CURLE_OK &&
               curl_easy_setopt(handle, CURLOPT_CAINFO, nullptr) == CURLE_OK &&
               clear_ca_folder(handle) &&
               curl_easy_setopt(handle, CURLOPT_SSL_OPTIONS,
                                static_cast<long>(CURLSSLOPT_NO_REVOKE)) == CURLE_OK;
    }
#ifdef _WIN32
    // Schannel verifies through the system's chain engine and trust store.
    return true;
#else
    // OpenSSL's default store, with the overrides OpenSSL itself honours; libcurl
    // only has its built-in paths and does not read these variables.
    const auto file = environment_variable("SSL_CERT_FILE");
    if (file && !file->empty() &&
        curl_easy_setopt(handle, CURLOPT_CAINFO, file->c_str()) != CURLE_OK)
        return false;
    const auto folder = environment_variable("SSL_CERT_DIR");
    if (folder && !folder->empty() &&
        curl_easy_setopt(handle, CURLOPT_CAPATH, folder->c_str()) != CURLE_OK)
        return false;
    return true;
#endif
}

// Proxies are left to libcurl, which reads https_proxy and HTTPS_PROXY (only
// http_proxy lacks the upper-case form), then all_proxy and ALL_PROXY, and skips
// the hosts in no_proxy or NO_PROXY. Nothing here sets a proxy.
bool configure(CURL* handle, CURLU* url, const HttpsRequest& request,
               std::chrono::milliseconds limit, Transfer& transfer, HeaderList& headers) {
    const auto set = [handle](CURLoption option, auto value) {
        return curl_easy_setopt(handle, option, value) == CURLE_OK;
    };
    return set(CURLOPT_CURLU, url) && set(CURLOPT_PROTOCOLS_STR, "https") &&
           set(CURLOPT_FOLLOWLOCATION, 0L) &&
           set(CURLOPT_HTTP_VERSION, static_cast<long>(CURL_HTTP_VERSION_1_1)) &&
           set(CURLOPT_TIMEOUT_MS, static_cast<long>(limit.count())) && set(CURLOPT_NOSIGNAL, 1L) &&
           set(CURLOPT_SUPPRESS_CONNECT_HEADERS, 1L) && set(CURLOPT_HEADERFUNCTION, &on_header) &&
           set(CURLOPT_HEADERDATA, &transfer) && set(CURLOPT_WRITEFUNCTION, &on_body) &&
           set(CURLOPT_WRITEDATA, &transfer) && set_method_and_body(handle, request) &&
           set_headers(handle, request, headers) && set_trust(handle, request);
}

}  // namespace

std::string describe(const HttpsFailure& failure) {
    std::string text;
    switch (failure.kind) {
        case HttpsFailureKind::Builder:
            text = "builder error";
            break;
        case HttpsFailureKind::Send:
            text = "error sending request";
            break;
        case HttpsFailureKind::Body:
            text = "request or response body error";
            break;
        case HttpsFailureKind::Decode:
            text = "error decoding response body";
            break;
    }
    if (failure.url) text += " for url (" + *failure.url + ")";
    return text;
}

std::expected<HttpsResponse, HttpsFailure> send_https(const HttpsRequest& request,
                                                      std::chrono::milliseconds limit) {
    const auto fail = [&request](HttpsFailureKind kind) {
        return std::unexpected(HttpsFailure{kind, request.url});
    };
    EasyHandle handle(curl_easy_init());
    if (!handle) return std::unexpected(HttpsFailure{HttpsFailureKind::Builder, std::nullopt});
    const UrlHandle url = parse_https_url(request.url);
    if (!url) return fail(HttpsFailureKind::Builder);

    Transfer transfer;
    transfer.handle = handle.get();
    HeaderList headers;
    if (!configure(handle.get(), url.get(), request, limit, transfer, headers))
        return std::unexpected(HttpsFailure{HttpsFailureKind::Builder, std::nullopt});

    const CURLcode result = curl_easy_perform(handle.get());
    if (!transfer.answered) return fail(HttpsFailureKind::Send);
    HttpsResponse response{transfer.status, std::move(transfer.body)};
    if (result != CURLE_OK) response.body = fail(HttpsFailureKind::Body);
    return response;
}

}  // namespace velk
