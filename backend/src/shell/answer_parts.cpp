#include "shell/answer_parts.h"

#include <algorithm>
#include <cstring>

namespace mathloom {
namespace {

struct MemberArray {
  std::string_view name;  // the member name's JSON text, quotes included
  std::size_t open = 0;   // its '['
  std::size_t close = 0;  // its ']'
  std::vector<std::size_t> cuts;  // commas between elements where a part ends
};

// Just past the string that starts at `at` (a '"'), or npos when it never ends.
// Quotes are found with memchr (the previews are most of a library's bytes);
// one is escaped when an odd number of backslashes comes before it.
std::size_t stringEnd(std::string_view text, std::size_t at) {
  for (std::size_t from = at + 1; from < text.size();) {
    const void* found = std::memchr(text.data() + from, '"', text.size() - from);
    if (!found) break;
    const std::size_t quote = static_cast<const char*>(found) - text.data();
    std::size_t backslashes = 0;
    while (quote - backslashes > at + 1 && text[quote - backslashes - 1] == '\\') ++backslashes;
    if (backslashes % 2 == 0) return quote + 1;
    from = quote + 1;
  }
  return std::string_view::npos;
}

// The largest array that is a member of the top-level object, with the
// commas a part of about `partBytes` ends at; none when the text is no such
// object. One pass: strings are skipped whole, so brackets and commas inside
// them never count.
std::optional<MemberArray> largestMemberArray(std::string_view text, std::size_t partBytes) {
  std::size_t i = text.find_first_not_of(" \t\r\n");
  if (i == std::string_view::npos || text[i] != '{') return std::nullopt;
  int depth = 0;
  std::string_view lastName;
  std::optional<MemberArray> best, current;
  std::size_t partStart = 0;
  for (; i < text.size(); ++i) {
    const char c = text[i];
    if (c == '"') {
      const std::size_t end = stringEnd(text, i);
      if (end == std::string_view::npos) return std::nullopt;
      // In the top-level object the string before a '[' is that member's name.
      if (depth == 1) lastName = text.substr(i, end - i);
      i = end - 1;
    } else if (c == '{' || c == '[') {
      if (depth == 1 && c == '[') {
        current = MemberArray{lastName, i, 0, {}};
        partStart = 0;  // the first part also holds what comes before the array
      }
      ++depth;
    } else if (c == '}' || c == ']') {
      if (--depth < 0) return std::nullopt;
      if (depth == 1 && current) {
        current->close = i;
        if (!best || current->close - current->open > best->close - best->open) best = std::move(current);
        current.reset();
      }
      if (depth == 0) break;
    } else if (c == ',' && depth == 2 && current && i - partStart >= partBytes) {
      current->cuts.push_back(i);
      partStart = i + 1;
    }
  }
  if (depth != 0 || text.find_first_not_of(" \t\r\n", i + 1) != std::string_view::npos) return std::nullopt;
  return best;
}

}  // namespace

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

CutAnswer cutAnswer(std::string_view text, std::size_t partBytes) {
  const auto array = largestMemberArray(text, std::max<std::size_t>(partBytes, 4));
  // Only worth it where the array is most of the answer: else the first part would be most of it.
  if (!array || array->name.empty() || array->cuts.empty() || 2 * (array->close - array->open) < text.size())
    return {splitAtCharacters(text, partBytes), {}};
  CutAnswer cut{{}, std::string(array->name)};
  cut.parts.reserve(array->cuts.size() + 1);
  std::string& first = cut.parts.emplace_back();
  first.reserve(array->cuts.front() + text.size() - array->close);
  first.append(text.substr(0, array->cuts.front())).append(text.substr(array->close));
  for (std::size_t k = 0; k < array->cuts.size(); ++k) {
    const std::size_t from = array->cuts[k] + 1;
    const std::size_t to = k + 1 < array->cuts.size() ? array->cuts[k + 1] : array->close;
    std::string& part = cut.parts.emplace_back();
    part.reserve(to - from + 2);
    part.append("[").append(text.substr(from, to - from)).append("]");
  }
  return cut;
}

std::string AnswerParts::keep(std::vector<std::string> parts, std::string_view into) {
  Answer answer{nextId_++, {}, parts.size()};
  answer.parts.reserve(parts.size());
  for (auto& part : parts) answer.parts.emplace_back(std::move(part));
  std::string text =
      R"({"answerParts":{"id":)" + std::to_string(answer.id) + R"(,"count":)" + std::to_string(answer.parts.size());
  if (!into.empty()) text.append(R"(,"into":)").append(into);
  text += "}}";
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
