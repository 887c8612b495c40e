#pragma once

#include <httplib.h>

#include "account_book.hpp"

namespace velk::demo {

// The account service's routes, plus the web site's account page, which the
// demo serves from the same address.
void add_account_service_routes(httplib::Server& server, AccountBook& book);

}  // namespace velk::demo
