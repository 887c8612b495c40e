/*
 * Sends one HTTPS POST with libcurl and hands back the status and the body. Each call makes its
 * own easy handle and header list, which unique_ptr frees on every return. It sets the URL,
 * headers, body, time limit and the trusted authorities, then performs the request. Only a
 * transport failure is a failure: any HTTP status, 4xx and 5xx included, is an answer for the
 * caller to judge.
 */
#include "https_post.hpp"

#include <curl/curl.h>

#include <memory>

namespace velk::bench {

namespace {

// libcurl's write callback: it appends each chunk to the body, and returning the full byte count
// tells libcurl the chunk was taken.
size_t keep(char* data, size_t size, size_t count, void* body) {
    static_cast<std::string*>(body)->append(data, size * count);
    return size * count;
}

}  // namespace

Result<HttpsAnswer> post(const HttpsPost& request, std::chrono::milliseconds limit) {
    const std::unique_ptr<CURL, decltype(&curl_easy_cleanup)> handle(curl_easy_init(),
                                                                     curl_easy_cleanup);
    if (!handle) return failure("libcurl cannot make a handle");
    curl_slist* headers = nullptr;
    if (request.authorization)
        headers = curl_slist_append(headers, ("Authorization: " + *request.authorization).c_str());
    // A bare "Content-Type:" removes the header libcurl would add for a POST by itself.
    headers = curl_slist_append(
        headers, request.json_body ? "Content-Type: application/json" : "Content-Type:");
    const std::unique_ptr<curl_slist, decltype(&curl_slist_free_all)> header_list(
        headers, curl_slist_free_all);

    HttpsAnswer answer;
    CURL* curl = handle.get();
    curl_easy_setopt(curl, CURLOPT_URL, request.url.c_str());
    curl_easy_setopt(curl, CURLOPT_HTTPHEADER, headers);
    // COPYPOSTFIELDS copies the text, so the temporary from value_or may end with this line; an
    // empty body still makes a POST.
    curl_easy_setopt(curl, CURLOPT_COPYPOSTFIELDS, request.json_body.value_or("").c_str());
    // The limit covers the whole transfer, connecting included.
    curl_easy_setopt(curl, CURLOPT_TIMEOUT_MS, static_cast<long>(limit.count()));
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, keep);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, &answer.body);
    if (const auto* file = std::get_if<std::filesystem::path>(&request.trusted)) {
        curl_easy_setopt(curl, CURLOPT_CAINFO, file->c_str());
    } else {
        const std::string& pem = std::get<std::string>(request.trusted);
        // CURL_BLOB_COPY has libcurl keep its own copy of the PEM, so `anchor` may end with this
        // block, before the perform.
        curl_blob anchor{const_cast<char*>(pem.data()), pem.size(), CURL_BLOB_COPY};
        curl_easy_setopt(curl, CURLOPT_CAINFO_BLOB, &anchor);
        // Without the built-in bundle, as velk pins the exit.
        curl_easy_setopt(curl, CURLOPT_CAINFO, nullptr);
        curl_easy_setopt(curl, CURLOPT_CAPATH, nullptr);
    }
    if (const CURLcode sent = curl_easy_perform(curl); sent != CURLE_OK)
        return failure("POST " + request.url + ": " + curl_easy_strerror(sent));
    curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &answer.status);
    return answer;
}

}  // namespace velk::bench
