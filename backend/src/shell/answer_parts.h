#pragma once
// A long answer crosses to the page in parts. WebKit copies a reply's text
// several times on its way (into the engine's value, the message to the web
// process, the page's string), each copy on one process's main thread after
// the other; the library list of ten thousand notes (16 MB) took over 100 ms
// so. In parts, the page takes in one part while the shell sends the next.
// The call is answered {"answerParts":{"id":n,"count":k}}; the page then
// asks for each part with the call "AnswerPart" [n, i], is answered with the
// part's text, and reads the parts joined as the answer.
// A list answer (an object whose largest member is an array holding most of
// it) is cut between that array's elements instead, so that each part is a
// JSON text of its own the page reads as it arrives, while the shell sends
// the next: the page never holds the whole text nor reads it in one go (the
// list of ten thousand notes took 40-80 ms to read so, a freeze of several
// frames). The call is then answered {"answerParts":{"id":n,"count":k,
// "into":"<member>"}}: the first part is the answer with that member's array
// holding only its first elements, and each later part is a JSON array of
// the elements that follow, in order.
// AnswerParts is used on the main thread only (messages are read there);
// the answers are cut on the call's task.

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

struct CutAnswer {
  std::vector<std::string> parts;
  // The JSON text of the member name whose array the later parts continue;
  // empty when the parts are pieces of one text.
  std::string into;
};

// A list answer cut between the elements of its largest member array, into
// parts of about `partBytes` bytes (the first also holds the rest of the
// answer); any other text cut by `splitAtCharacters`.
CutAnswer cutAnswer(std::string_view text, std::size_t partBytes);

class AnswerParts {
 public:
  // Answers up to this long are sent as they are: a megabyte crosses in a few milliseconds.
  static constexpr std::size_t kPartBytes = std::size_t{1} << 20;
  // Answers whose parts the page never asked for (it was reloaded meanwhile) are dropped beyond this many.
  static constexpr std::size_t kMaxAnswers = 4;

  // Keeps the parts; answers the text the call is answered with in their place.
  std::string keep(std::vector<std::string> parts, std::string_view into = {});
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
