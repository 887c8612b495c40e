// Stands in for UIAutomationCore.dll in the Wine prefix of velk.exe's tests (Wine's own has no
// notifications) and answers as Windows does with a screen reader running: clients are listening,
// every window has a host provider, every event is taken. It exports what velk.exe and Qt 6.4's
// Windows platform call, and appends each notification to the demo root's
// state/uiautomationcore.log as one JSON object a line: its text, kind, processing, activity id
// and the title of the window it came from. The root comes from VELK_DEMO_ROOT.
#include <windows.h>
// After windows.h, which they need.
#include <oleauto.h>
#include <uiautomationclient.h>
#include <uiautomationcore.h>

#include <nlohmann/json.hpp>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

#include "demo_root.hpp"

namespace velk::demo {
namespace {

std::string utf8(const wchar_t* text, int length) {
    std::string bytes(WideCharToMultiByte(CP_UTF8, 0, text, length, nullptr, 0, nullptr, nullptr),
                      '\0');
    WideCharToMultiByte(CP_UTF8, 0, text, length, bytes.data(), static_cast<int>(bytes.size()),
                        nullptr, nullptr);
    return bytes;
}

std::string utf8(BSTR text) {
    return text == nullptr ? "" : utf8(text, static_cast<int>(SysStringLen(text)));
}

// UI Automation's names for the values of a notification; any other value as its number.
std::string named(int value, std::initializer_list<const char*> names) {
    if (value >= 0 && value < static_cast<int>(names.size())) return names.begin()[value];
    return std::to_string(value);
}

// What UiaHostProviderFromHwnd gives: a provider that knows its window and nothing else.
class HostProvider final : public IRawElementProviderSimple {
public:
    explicit HostProvider(HWND window) : window_(window) {}

    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID id, void** object) override {
        if (object == nullptr) return E_POINTER;
        if (id != __uuidof(IUnknown) && id != __uuidof(IRawElementProviderSimple)) {
            *object = nullptr;
            return E_NOINTERFACE;
        }
        *object = static_cast<IRawElementProviderSimple*>(this);
        AddRef();
        return S_OK;
    }
    ULONG STDMETHODCALLTYPE AddRef() override { return ++references_; }
    ULONG STDMETHODCALLTYPE Release() override {
        const ULONG left = --references_;
        if (left == 0) delete this;
        return left;
    }

    HRESULT STDMETHODCALLTYPE get_ProviderOptions(ProviderOptions* options) override {
        *options = ProviderOptions_ServerSideProvider;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE GetPatternProvider(PATTERNID, IUnknown** pattern) override {
        *pattern = nullptr;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE GetPropertyValue(PROPERTYID id, VARIANT* value) override {
        VariantInit(value);
        if (id == UIA_NativeWindowHandlePropertyId) {
            value->vt = VT_I4;
            value->lVal = static_cast<LONG>(reinterpret_cast<LONG_PTR>(window_));
        }
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE
    get_HostRawElementProvider(IRawElementProviderSimple** host) override {
        *host = nullptr;
        return S_OK;
    }

private:
    ~HostProvider() = default;

    HWND window_;
    std::atomic<ULONG> references_{1};
};

// The title of the window a provider names as its own, as a client would read it.
std::string window_title(IRawElementProviderSimple& provider) {
    VARIANT handle;
    if (FAILED(provider.GetPropertyValue(UIA_NativeWindowHandlePropertyId, &handle)) ||
        handle.vt != VT_I4)
        return "";
    const HWND window = reinterpret_cast<HWND>(static_cast<LONG_PTR>(handle.lVal));
    wchar_t title[256];
    return utf8(title, GetWindowTextW(window, title, 256));
}

std::optional<DemoRoot> demo_root() {
    wchar_t root[MAX_PATH];
    const DWORD length = GetEnvironmentVariableW(L"VELK_DEMO_ROOT", root, MAX_PATH);
    if (length == 0 || length >= MAX_PATH) return std::nullopt;
    return DemoRoot{std::filesystem::path(std::wstring(root, length))};
}

}  // namespace
}  // namespace velk::demo

using namespace velk::demo;

extern "C" {

__declspec(dllexport) BOOL WINAPI UiaClientsAreListening() {
    return TRUE;
}

__declspec(dllexport) HRESULT WINAPI
    UiaHostProviderFromHwnd(HWND window, IRawElementProviderSimple** provider) {
    if (provider == nullptr || !IsWindow(window)) return E_INVALIDARG;
    *provider = new HostProvider(window);
    return S_OK;
}

// No client here asks a window for its provider, so none is handed on.
__declspec(dllexport) LRESULT WINAPI
    UiaReturnRawElementProvider(HWND, WPARAM, LPARAM, IRawElementProviderSimple*) {
    return 0;
}

__declspec(dllexport) HRESULT WINAPI UiaRaiseAutomationEvent(IRawElementProviderSimple*, EVENTID) {
    return S_OK;
}

__declspec(dllexport) HRESULT WINAPI
    UiaRaiseAutomationPropertyChangedEvent(IRawElementProviderSimple*, PROPERTYID, VARIANT,
                                           VARIANT) {
    return S_OK;
}

__declspec(dllexport) HRESULT WINAPI
    UiaRaiseNotificationEvent(IRawElementProviderSimple* provider, int kind, int processing,
                              BSTR text, BSTR activity) {
    if (provider == nullptr) return E_INVALIDARG;
    const std::optional<DemoRoot> root = demo_root();
    if (!root) return E_FAIL;
    const nlohmann::ordered_json record = {
        {"text", utf8(text)},
        {"kind",
         named(kind, {"ItemAdded", "ItemRemoved", "ActionCompleted", "ActionAborted", "Other"})},
        {"processing", named(processing, {"ImportantAll", "ImportantMostRecent", "All",
                                          "MostRecent", "CurrentThenMostRecent"})},
        {"activity", utf8(activity)},
        {"window", window_title(*provider)},
    };
    std::ofstream(root->call_log("uiautomationcore"), std::ios::binary | std::ios::app)
        << record.dump() << '\n';
    return S_OK;
}

}  // extern "C"
