#pragma once
// A long answer crosses to the page in parts. WebKit copies a reply's text
// several times on its way (into the engine's value, the message to the web
// process, the page's string), each copy on one process's main thread after
// the other; the library list of ten thousand notes (16 MB) took over 100 ms
// so. In parts, the page takes in one part while the shell sends the next.
// The call is answered {"answerParts":{"id":n,"count":k}}; the page then
// asks for each part with the call "AnswerPart" [n, i], is answered with the
// part's text, and reads the parts joined as the answer.
// Main thread only (messages are read there).

#include <cstddef>
#include <cstdint>
#include <deque>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace mathloom {

// The text cut into parts of about `partBytes` (at least 4) bytes, never
// inside a UTF-8 sequence: the page reads each part as a string of its own.
std::vector<std::string> splitAtCharacters(std::string_view text, std::size_t partBytes);

class AnswerParts {
 public:
  // Answers up to this long are sent as they are: a megabyte crosses in a few milliseconds.
  static constexpr std::size_t kPartBytes = std::size_t{1} << 20;
  // Answers whose parts the page never asked for (it was reloaded meanwhile) are dropped beyond this many.
  static constexpr std::size_t kMaxAnswers = 4;

  // Keeps the parts; answers the text the call is answered with in their place.
  std::string keep(std::vector<std::string> parts);
  // Part `index` of answer `id`, handed out once; none when not held.
  std::optional<std::string> take(std::uint64_t id, std::size_t index);

  std::size_t answersHeld() const { return answers_.size(); }

 private:
  struct Answer {
    std::uint64_t id;
    std::vector<std::optional<std::string>> parts;
    std::size_t left;
  };
  std::deque<Answer> answers_;
  std::uint64_t nextId_ = 1;
};

}  // namespace mathloom
