#pragma once

#include <string>
#include <system_error>

namespace velk {

// The system's message for an OS error followed by " (os error N)". Codes are
// errno values here and Win32 error codes on Windows, which is what
// std::system_category() holds on each platform. Windows has no message for
// some codes; those read "Unknown error (os error N)".
std::string os_error_text(int code);

// The same for an error code. On Windows only a std::system_category() code
// is a Win32 error code; a code of another category reads as its category's
// message, as std::filesystem may report errno values, which as Win32 codes
// would name unrelated errors.
std::string os_error_text(const std::error_code& error);

// The error of the last failed system call, in std::system_category().
std::error_code last_os_error();

// True when the error means that the file, or a folder on its path, does not exist.
bool is_not_found(const std::error_code& error);

}  // namespace velk
