#include "platform/screen_reader_notification.hpp"

#include <windows.h>
// After windows.h, which they need.
#include <oleauto.h>
#include <uiautomationcore.h>

#include <memory>

#include "platform/utf8_path.hpp"

namespace velk {
namespace {

// UI Automation's notification values, which MinGW-w64's headers lack.
constexpr int notification_kind_action_completed = 2;
constexpr int notification_kind_other = 4;
constexpr int notification_processing_important_most_recent = 1;
constexpr int notification_processing_all = 2;

using HostProviderFromHwnd = HRESULT(WINAPI*)(HWND, IRawElementProviderSimple**);
using RaiseNotificationEvent = HRESULT(WINAPI*)(IRawElementProviderSimple*, int, int, BSTR, BSTR);

struct UiAutomation {
    HostProviderFromHwnd host_provider_from_hwnd = nullptr;
    RaiseNotificationEvent raise_notification_event = nullptr;
};

template <typename Function>
Function resolve(HMODULE library, const char* name) {
    // Through the generic function type, which -Wcast-function-type lets pass.
    return reinterpret_cast<Function>(reinterpret_cast<void (*)()>(GetProcAddress(library, name)));
}

// Loaded at run time from the system folder, as Qt loads its own UI Automation calls: there is no
// import library for the notification, and Windows before 10 1709 lacks it.
const UiAutomation& ui_automation() {
    static const UiAutomation functions = [] {
        UiAutomation found;
        const HMODULE library =
            LoadLibraryExW(L"UIAutomationCore.dll", nullptr, LOAD_LIBRARY_SEARCH_SYSTEM32);
        if (library == nullptr) return found;
        found.host_provider_from_hwnd =
            resolve<HostProviderFromHwnd>(library, "UiaHostProviderFromHwnd");
        found.raise_notification_event =
            resolve<RaiseNotificationEvent>(library, "UiaRaiseNotificationEvent");
        return found;
    }();
    return functions;
}

struct Notification {
    int kind;
    int processing;
    const wchar_t* activity;
};

Notification notification(AnnouncementKind kind) {
    // A status may change with no request of the user's (a renewal failing); it is said at once,
    // and of several waiting only the newest, which is what holds now.
    if (kind == AnnouncementKind::Status)
        return {notification_kind_other, notification_processing_important_most_recent,
                L"velk.status"};
    // The answer to a request, good or bad: each one is news, none may be dropped.
    return {notification_kind_action_completed, notification_processing_all, L"velk.result"};
}

using SystemString = std::unique_ptr<OLECHAR, decltype(&SysFreeString)>;

}  // namespace

bool notify_screen_readers(std::uintptr_t window, std::string_view text, AnnouncementKind kind) {
    const UiAutomation& uia = ui_automation();
    if (uia.host_provider_from_hwnd == nullptr || uia.raise_notification_event == nullptr)
        return false;
    IRawElementProviderSimple* provider = nullptr;
    if (FAILED(uia.host_provider_from_hwnd(reinterpret_cast<HWND>(window), &provider)) ||
        provider == nullptr)
        return false;
    const Notification how = notification(kind);
    const std::wstring wide = wide_from_utf8(text);
    const SystemString display(SysAllocStringLen(wide.data(), static_cast<UINT>(wide.size())),
                               &SysFreeString);
    const SystemString activity(SysAllocString(how.activity), &SysFreeString);
    const HRESULT raised = uia.raise_notification_event(provider, how.kind, how.processing,
                                                        display.get(), activity.get());
    provider->Release();
    return SUCCEEDED(raised);
}

}  // namespace velk
