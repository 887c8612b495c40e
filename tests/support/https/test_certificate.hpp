#pragma once

#include "dev_certificate.hpp"

namespace velk::testing_support {

using TestCertificate = dev::Certificate;

}  // namespace velk::testing_support
