// Messages posted by the page: parsed with the token check, then answered
// as the page would receive the arguments back.
#include <cstddef>
#include <cstdint>
#include <string>

#include "fuzz_support.h"
#include "shell/bridge_message.h"

using namespace mathloom;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  fuzz::requireReadersAgree(text);
  const auto call = parseBridgeMessage(text, "token");
  if (!call) return 0;
  fuzz::require(call->args.is_array(), "arguments that are not an array were accepted");
  const std::string answer = bridgeAnswerText(call->args);
  fuzz::require(parseJson(answer).has_value(), "an answer does not read back");
  return 0;
}
