#include "shell/answer_parts.h"

#include <algorithm>

namespace mathloom {

std::vector<std::string> splitAtCharacters(std::string_view text, std::size_t partBytes) {
  partBytes = std::max<std::size_t>(partBytes, 4);
  std::vector<std::string> parts;
  while (!text.empty()) {
    std::size_t cut = std::min(partBytes, text.size());
    // Back to the start of the character the cut would split (continuation bytes are 10xxxxxx).
    while (cut < text.size() && cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80) --cut;
    if (cut == 0) cut = std::min(partBytes, text.size());  // not UTF-8: cut where the size says
    parts.emplace_back(text.substr(0, cut));
    text.remove_prefix(cut);
  }
  return parts;
}

std::string AnswerParts::keep(std::vector<std::string> parts) {
  Answer answer{nextId_++, {}, parts.size()};
  answer.parts.reserve(parts.size());
  for (auto& part : parts) answer.parts.emplace_back(std::move(part));
  const std::string text =
      R"({"answerParts":{"id":)" + std::to_string(answer.id) + R"(,"count":)" + std::to_string(answer.parts.size()) + "}}";
  answers_.push_back(std::move(answer));
  while (answers_.size() > kMaxAnswers) answers_.pop_front();
  return text;
}

std::optional<std::string> AnswerParts::take(std::uint64_t id, std::size_t index) {
  const auto it = std::find_if(answers_.begin(), answers_.end(), [id](const Answer& a) { return a.id == id; });
  if (it == answers_.end() || index >= it->parts.size() || !it->parts[index]) return std::nullopt;
  std::optional<std::string> part = std::move(it->parts[index]);
  it->parts[index].reset();
  if (--it->left == 0) answers_.erase(it);
  return part;
}

}  // namespace mathloom
