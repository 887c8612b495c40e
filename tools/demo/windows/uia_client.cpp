// Asks a window for its UI Automation provider, as a screen reader does when it starts reading a
// window: Qt turns its accessibility on only then. Usage: velk-uia-client {window title}
#include <windows.h>

#include <iostream>
#include <string>

namespace {

// The object id of a UI Automation request (UiaRootObjectId), which MinGW-w64's C++ headers
// cannot declare.
constexpr LPARAM ui_automation_root = -25;
constexpr UINT answer_limit_ms = 10000;

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::cerr << "usage: velk-uia-client {window title}\n";
        return 2;
    }
    const HWND window = FindWindowA(nullptr, argv[1]);
    if (window == nullptr) {
        std::cerr << "no window has that title\n";
        return 1;
    }
    DWORD_PTR answer = 0;
    if (SendMessageTimeoutW(window, WM_GETOBJECT, 0, ui_automation_root, SMTO_ABORTIFHUNG,
                            answer_limit_ms, &answer) == 0) {
        std::cerr << "the window did not answer (error " << GetLastError() << ")\n";
        return 1;
    }
    return 0;
}
