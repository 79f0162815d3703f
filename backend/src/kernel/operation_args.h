#pragma once
// Typed access to an operation's positional JSON arguments. A wrong type or a
// missing argument raises ArgumentError, which the operation table turns into
// a failure answer; only ids that may be omitted, and `value`, read a missing
// argument as null.

#include <nlohmann/json.hpp>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

namespace mathloom {

class ArgumentError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Bounds of texts that are small by nature, so that a runaway caller cannot
// store megabytes where a name or a colour belongs (and pay for them on
// every later read).
inline constexpr std::size_t kMaxNameBytes = 1024;     // a note's or a folder's name
inline constexpr std::size_t kMaxSettingBytes = 256;   // a colour, a skin, a font

class OperationArgs {
 public:
  OperationArgs(std::string_view operation, const nlohmann::json& array) : operation_(operation), array_(array) {}

  // A text; null reads as the empty text.
  std::string text(std::size_t index) const;
  // A text of at most `maxBytes` bytes; a longer one is refused.
  std::string shortText(std::size_t index, std::size_t maxBytes) const;
  // An id that may be null or omitted ("none", e.g. the library's top level).
  std::optional<std::string> optionalId(std::size_t index) const;
  // A boolean; null reads as false.
  bool boolean(std::size_t index) const;
  // A list; null reads as an empty list.
  nlohmann::json list(std::size_t index) const;
  // An object; null reads as an empty object.
  nlohmann::json object(std::size_t index) const;
  // Any value; missing reads as null.
  const nlohmann::json& value(std::size_t index) const;
  // Any value that must be there, null included.
  const nlohmann::json& required(std::size_t index) const;

 private:
  [[noreturn]] void wrongType(std::size_t index, std::string_view expected) const;

  std::string operation_;
  const nlohmann::json& array_;
};

}  // namespace mathloom
