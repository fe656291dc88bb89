// libcurl is opened on the first call of one of its functions, not at the program's start: it
// and the libraries it needs (TLS, Kerberos, LDAP, SSH and more) took half of the time the
// dynamic loader spent before main, for transfers that most runs never make. The functions
// HostHttp calls are defined here and go to the library's own; without the library they fail
// as libcurl does when it can't start (null handles, CURLE_FAILED_INIT).
#include <curl/curl.h>
#include <dlfcn.h>

#include <cstdarg>

namespace {

void* curlLibrary() {
    static void* const library = dlopen("libcurl.so.4", RTLD_NOW | RTLD_LOCAL);
    return library;
}

template <class Function>
Function curlFunction(const char* name) {
    void* library = curlLibrary();
    return library ? reinterpret_cast<Function>(dlsym(library, name)) : nullptr;
}

}  // namespace

// The library's function of the same name, looked up once.
#define PV_CURL_REAL(name) static const auto real = curlFunction<decltype(&::name)>(#name)

CURLcode curl_global_init(long flags) {
    PV_CURL_REAL(curl_global_init);
    return real ? real(flags) : CURLE_FAILED_INIT;
}

curl_version_info_data* curl_version_info(CURLversion stamp) {
    PV_CURL_REAL(curl_version_info);
    return real ? real(stamp) : nullptr;
}

void curl_free(void* pointer) {
    PV_CURL_REAL(curl_free);
    if (real) real(pointer);
}

CURL* curl_easy_init(void) {
    PV_CURL_REAL(curl_easy_init);
    return real ? real() : nullptr;
}

void curl_easy_cleanup(CURL* curl) {
    PV_CURL_REAL(curl_easy_cleanup);
    if (real) real(curl);
}

CURLcode curl_easy_pause(CURL* curl, int bitmask) {
    PV_CURL_REAL(curl_easy_pause);
    return real ? real(curl, bitmask) : CURLE_FAILED_INIT;
}

// libcurl's own declarations end their named arguments with an enum, which a compiler may promote
// when it is passed through "...": it is an int on every ABI libcurl is built for.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wvarargs"

// The one argument after the option is of the type the option's number range stands for.
CURLcode curl_easy_setopt(CURL* curl, CURLoption option, ...) {
    PV_CURL_REAL(curl_easy_setopt);
    if (!real) return CURLE_FAILED_INIT;
    va_list arguments;
    va_start(arguments, option);
    CURLcode result;
    if (option < CURLOPTTYPE_OBJECTPOINT)
        result = real(curl, option, va_arg(arguments, long));
    else if (option < CURLOPTTYPE_FUNCTIONPOINT)
        result = real(curl, option, va_arg(arguments, void*));
    else if (option < CURLOPTTYPE_OFF_T)
        result = real(curl, option, va_arg(arguments, void (*)()));
    else if (option < CURLOPTTYPE_BLOB)
        result = real(curl, option, va_arg(arguments, curl_off_t));
    else
        result = real(curl, option, va_arg(arguments, void*));
    va_end(arguments);
    return result;
}

// Every kind of information is written through one pointer.
CURLcode curl_easy_getinfo(CURL* curl, CURLINFO info, ...) {
    PV_CURL_REAL(curl_easy_getinfo);
    if (!real) return CURLE_FAILED_INIT;
    va_list arguments;
    va_start(arguments, info);
    const CURLcode result = real(curl, info, va_arg(arguments, void*));
    va_end(arguments);
    return result;
}

#pragma GCC diagnostic pop

const char* curl_easy_strerror(CURLcode code) {
    PV_CURL_REAL(curl_easy_strerror);
    return real ? real(code) : "libcurl could not be loaded";
}

struct curl_slist* curl_slist_append(struct curl_slist* list, const char* text) {
    PV_CURL_REAL(curl_slist_append);
    return real ? real(list, text) : nullptr;
}

void curl_slist_free_all(struct curl_slist* list) {
    PV_CURL_REAL(curl_slist_free_all);
    if (real) real(list);
}

CURLM* curl_multi_init(void) {
    PV_CURL_REAL(curl_multi_init);
    return real ? real() : nullptr;
}

CURLMcode curl_multi_cleanup(CURLM* multi) {
    PV_CURL_REAL(curl_multi_cleanup);
    return real ? real(multi) : CURLM_BAD_HANDLE;
}

CURLMcode curl_multi_add_handle(CURLM* multi, CURL* curl) {
    PV_CURL_REAL(curl_multi_add_handle);
    return real ? real(multi, curl) : CURLM_BAD_HANDLE;
}

CURLMcode curl_multi_remove_handle(CURLM* multi, CURL* curl) {
    PV_CURL_REAL(curl_multi_remove_handle);
    return real ? real(multi, curl) : CURLM_BAD_HANDLE;
}

CURLMcode curl_multi_perform(CURLM* multi, int* running) {
    PV_CURL_REAL(curl_multi_perform);
    return real ? real(multi, running) : CURLM_BAD_HANDLE;
}

CURLMcode curl_multi_poll(CURLM* multi, struct curl_waitfd* extra, unsigned int count, int timeoutMs, int* ready) {
    PV_CURL_REAL(curl_multi_poll);
    return real ? real(multi, extra, count, timeoutMs, ready) : CURLM_BAD_HANDLE;
}

CURLMcode curl_multi_wait(CURLM* multi, struct curl_waitfd* extra, unsigned int count, int timeoutMs, int* ready) {
    PV_CURL_REAL(curl_multi_wait);
    return real ? real(multi, extra, count, timeoutMs, ready) : CURLM_BAD_HANDLE;
}

CURLMcode curl_multi_timeout(CURLM* multi, long* milliseconds) {
    PV_CURL_REAL(curl_multi_timeout);
    return real ? real(multi, milliseconds) : CURLM_BAD_HANDLE;
}

CURLMsg* curl_multi_info_read(CURLM* multi, int* left) {
    PV_CURL_REAL(curl_multi_info_read);
    return real ? real(multi, left) : nullptr;
}

CURLU* curl_url(void) {
    PV_CURL_REAL(curl_url);
    return real ? real() : nullptr;
}

void curl_url_cleanup(CURLU* url) {
    PV_CURL_REAL(curl_url_cleanup);
    if (real) real(url);
}

CURLUcode curl_url_set(CURLU* url, CURLUPart what, const char* part, unsigned int flags) {
    PV_CURL_REAL(curl_url_set);
    return real ? real(url, what, part, flags) : CURLUE_BAD_HANDLE;
}

CURLUcode curl_url_get(CURLU* url, CURLUPart what, char** part, unsigned int flags) {
    PV_CURL_REAL(curl_url_get);
    return real ? real(url, what, part, flags) : CURLUE_BAD_HANDLE;
}
#undef PV_CURL_REAL
