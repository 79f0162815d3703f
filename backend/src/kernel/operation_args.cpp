/*
 * Turns positional JSON arguments into C++ values. The typed readers fetch the element through
 * required(), or through value() where it may be absent, map null to an empty value, and throw an
 * ArgumentError on any other type. The argument array is held by reference, so it must outlive the
 * reader and the references that value() and required() hand out.
 */
#include "kernel/operation_args.h"

namespace mathloom {
namespace {
// A static object, because value() returns a reference and needs something that outlives the call
// when the index is past the end.
const nlohmann::json kNull;
}

const nlohmann::json& OperationArgs::value(std::size_t index) const {
  return index < array_.size() ? array_[index] : kNull;
}

const nlohmann::json& OperationArgs::required(std::size_t index) const {
  if (index >= array_.size())
    throw ArgumentError(operation_ + ": argument " + std::to_string(index + 1) + " is missing");
  return array_[index];
}

// Counts from 1 for the reader: the number 5 at index 0, read by text(), gives "argument 1 must be
// a string, got number".
void OperationArgs::wrongType(std::size_t index, std::string_view expected) const {
  throw ArgumentError(operation_ + ": argument " + std::to_string(index + 1) + " must be " + std::string(expected) +
                      ", got " + value(index).type_name());
}

std::string OperationArgs::text(std::size_t index) const {
  const auto& v = required(index);
  if (v.is_null()) return {};
  if (!v.is_string()) wrongType(index, "a string");
  return v.get<std::string>();
}

std::string OperationArgs::shortText(std::size_t index, std::size_t maxBytes) const {
  std::string v = text(index);
  // Bytes count, not characters: with a limit of 256, 128 two-byte letters pass and 129 are
  // refused.
  if (v.size() > maxBytes)
    throw ArgumentError(operation_ + ": argument " + std::to_string(index + 1) + " is too long (at most " +
                        std::to_string(maxBytes) + " bytes)");
  return v;
}

std::optional<std::string> OperationArgs::optionalId(std::size_t index) const {
  const auto& v = value(index);
  if (v.is_null()) return std::nullopt;
  if (!v.is_string()) wrongType(index, "a string or null");
  return v.get<std::string>();
}

bool OperationArgs::boolean(std::size_t index) const {
  const auto& v = required(index);
  if (v.is_null()) return false;
  if (!v.is_boolean()) wrongType(index, "a boolean");
  return v.get<bool>();
}

nlohmann::json OperationArgs::list(std::size_t index) const {
  const auto& v = required(index);
  if (v.is_null()) return nlohmann::json::array();
  if (!v.is_array()) wrongType(index, "an array");
  return v;
}

nlohmann::json OperationArgs::object(std::size_t index) const {
  const auto& v = required(index);
  if (v.is_null()) return nlohmann::json::object();
  if (!v.is_object()) wrongType(index, "an object");
  return v;
}

}  // namespace mathloom
