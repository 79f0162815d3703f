// Messages posted by the page: parsed with the token check, then answered
// as the page would receive the arguments back. Each is read twice, the
// second time with the strings the first one left behind.
#include <cstddef>
#include <cstdint>
#include <string>

#include "fuzz_support.h"
#include "shell/bridge_message.h"

using namespace mathloom;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  fuzz::requireReadersAgree(text);
  BridgeStrings strings(1 << 16, 8);
  const auto call = parseBridgeMessage(text, "token", strings);
  fuzz::require(strings.bytes() <= (1 << 16) && strings.size() <= 8, "the strings kept outgrew their bound");
  const auto again = parseBridgeMessage(text, "token", strings);
  // Names the message sends itself read the same whatever is kept.
  if (call) fuzz::require(again && again->args == call->args, "a message read differently the second time");
  if (!again) return 0;
  fuzz::require(again->args.is_array(), "arguments that are not an array were accepted");
  const std::string answer = bridgeAnswerText(again->args);
  fuzz::require(parseJson(answer).has_value(), "an answer does not read back");
  return 0;
}
