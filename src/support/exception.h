// The library's exception types.
#pragma once

#include <initializer_list>
#include <stdexcept>
#include <string>
#include <string_view>

#include "support/text.h"

namespace support {

class ESupportException : public std::runtime_error {
 public:
  explicit ESupportException(const std::string& message) : std::runtime_error(message) {}
  // The message is FormatPercentText of the format and arguments (UTF-8, as all our text).
  static ESupportException CreateFormatted(std::string_view format, std::initializer_list<PercentArg> args) {
    return ESupportException(FormatPercentText(format, args));
  }
  // Lets a logging layer see the exception first; this program installs none.
  virtual bool LogHook() const { return false; }
};

// Raised by the deflate layer with zlib's result code in the message.
class EZipException : public std::runtime_error {
 public:
  explicit EZipException(const std::string& message) : std::runtime_error(message) {}
};

// A stream that cannot do what was asked of it (for THeapMemoryStream: no memory).
class EStreamError : public std::runtime_error {
 public:
  explicit EStreamError(const std::string& message) : std::runtime_error(message) {}
};

}  // namespace support
