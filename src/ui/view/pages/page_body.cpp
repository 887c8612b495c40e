#include "ui/view/pages/page_body.hpp"

#include "ui/view/pages/account_page.hpp"
#include "ui/view/pages/app_info_page.hpp"
#include "ui/view/pages/choice_page.hpp"
#include "ui/view/pages/exit_page.hpp"
#include "ui/view/pages/port_forwarding_page.hpp"
#include "ui/view/pages/settings_page.hpp"

namespace velk {

PageView* page_body(Page page, const Dispatch& dispatch, const Clock& clock) {
    switch (page) {
        case Page::Exit:
            return new ExitPage(dispatch);
        case Page::Account:
            return new AccountPage(dispatch, clock);
        case Page::Settings:
            return new SettingsPage(dispatch);
        case Page::Protocol:
            return protocol_page(dispatch);
        case Page::Obfuscation:
            return obfuscation_page(dispatch);
        case Page::PortForwarding:
            return new PortForwardingPage(dispatch);
        case Page::AppInfo:
            return app_info_page();
        case Page::Home:
            break;
    }
    return new PageView;
}

}  // namespace velk
