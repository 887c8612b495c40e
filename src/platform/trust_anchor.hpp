#pragma once

#include <string>
#include <string_view>

#include "platform/result.hpp"

namespace velk {

// The first certificate in PEM text, written back as PEM on its own, so that
// exactly that certificate is trusted whatever else the text holds. Fails with
// the PEM reader's description when the text yields no certificate.
Result<std::string> read_trust_anchor(std::string_view pem_text);

}  // namespace velk
