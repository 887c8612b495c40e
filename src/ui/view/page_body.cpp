#include "ui/view/page_body.hpp"

#include "ui/view/exit_page.hpp"

namespace velk {

PageView* page_body(Page page, const Dispatch& dispatch) {
    switch (page) {
        case Page::Exit:
            return new ExitPage(dispatch);
        // The account and settings pages have no body yet.
        case Page::Account:
        case Page::Settings:
        case Page::Protocol:
        case Page::Obfuscation:
        case Page::PortForwarding:
        case Page::AppInfo:
        case Page::Home:
            break;
    }
    return new PageView;
}

}  // namespace velk
