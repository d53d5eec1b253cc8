#include "platform/content/JsonText.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <set>

#include "platform/core/CharConv.h"

namespace engine {

namespace {

// Binary values cannot come from JSON text, so one in a content tree can only be a marker.
constexpr std::uint64_t kOutOfRangeSubtype = 0x4e;
constexpr std::uint64_t kGivenTwiceSubtype = 0x4f;

// Finds the keys an object of the text gives more than once, as JSON pointers into the tree.
class DuplicateKeyFinder {
 public:
  std::vector<std::string> found;

  void value() {
    // A value ended: the next one in an array has the next index.
    if (!levels_.empty() && !levels_.back().object) ++levels_.back().index;
  }
  void open(bool object) { levels_.push_back({object, 0, {}, {}}); }
  void close() {
    levels_.pop_back();
    value();
  }
  void key(const std::string& k) {
    Level& level = levels_.back();
    level.key = k;
    if (!level.keys.insert(k).second) found.push_back(pointer());
  }

 private:
  struct Level {
    bool object;
    std::size_t index;  // of the value being read, in an array
    std::string key;
    std::set<std::string> keys;
  };
  std::vector<Level> levels_;

  std::string pointer() const {
    std::string p;
    for (const Level& level : levels_) {
      p += '/';
      if (!level.object) {
        p += std::to_string(level.index);
        continue;
      }
      for (const char c : level.key) p += c == '~' ? "~0" : c == '/' ? "~1" : std::string(1, c);
    }
    return p;
  }
};

struct OverflowedNumber {
  std::size_t index;  // among all the number tokens of the text, in order
  std::string text;
};

// Finds the number tokens that overflow a double and blanks them to 0 in place. Only called on a
// text that failed with an overflow, so the common path pays nothing.
std::vector<OverflowedNumber> blankOverflowedNumbers(std::string& text) {
  std::vector<OverflowedNumber> found;
  std::size_t index = 0;
  bool inString = false;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (inString) {
      if (c == '\\') ++i;
      else if (c == '"') inString = false;
      continue;
    }
    if (c == '"') {
      inString = true;
      continue;
    }
    if (c != '-' && (c < '0' || c > '9')) continue;
    std::size_t end = i;
    while (end < text.size() && (std::isdigit(static_cast<unsigned char>(text[end])) || text[end] == '-' || text[end] == '+' ||
                                 text[end] == '.' || text[end] == 'e' || text[end] == 'E'))
      ++end;
    std::string token = text.substr(i, end - i);
    // strtod is what the JSON reader uses; an overflow comes back infinite.
    if (std::isinf(std::strtod(token.c_str(), nullptr))) {
      text.replace(i, end - i, end - i, ' ');
      text[i] = '0';
      found.push_back({index, std::move(token)});
    }
    ++index;
    i = end - 1;
  }
  return found;
}

// Builds the tree as nlohmann's own reader does, in the same pass finding the keys given twice
// and putting the markers where blanked numbers were.
class ContentReader {
 public:
  ContentReader(Json& out, const std::vector<OverflowedNumber>& numbers) : dom_(out, true), numbers_(numbers) {}

  bool null() { return value(), dom_.null(); }
  bool boolean(bool v) { return value(), dom_.boolean(v); }
  bool number_integer(Json::number_integer_t v) { return value(), marked() || dom_.number_integer(v); }
  bool number_unsigned(Json::number_unsigned_t v) { return value(), marked() || dom_.number_unsigned(v); }
  bool number_float(Json::number_float_t v, const std::string& s) { return value(), marked() || dom_.number_float(v, s); }
  bool string(std::string& v) { return value(), dom_.string(v); }
  bool binary(Json::binary_t& v) { return value(), dom_.binary(v); }
  bool start_object(std::size_t n) { return twice_.open(true), dom_.start_object(n); }
  bool key(std::string& v) { return twice_.key(v), dom_.key(v); }
  bool end_object() { return twice_.close(), dom_.end_object(); }
  bool start_array(std::size_t n) { return twice_.open(false), dom_.start_array(n); }
  bool end_array() { return twice_.close(), dom_.end_array(); }
  template <class Exception>
  bool parse_error(std::size_t at, const std::string& token, const Exception& e) {
    return dom_.parse_error(at, token, e);
  }

  // Puts a marker in place of each value whose key its object gives twice, so that the reader of
  // that object reports it with its object path and field.
  void markDuplicateKeys(Json& tree) const {
    for (const std::string& p : twice_.found)
      tree[Json::json_pointer(p)] = Json::binary_t(std::vector<std::uint8_t>{}, kGivenTwiceSubtype);
  }

 private:
  void value() { twice_.value(); }
  // True when this number token is one of the blanked ones: its marker goes in instead.
  bool marked() {
    const std::size_t index = count_++;
    if (next_ >= numbers_.size() || numbers_[next_].index != index) return false;
    const std::string& text = numbers_[next_++].text;
    Json::binary_t marker(std::vector<std::uint8_t>(text.begin(), text.end()), kOutOfRangeSubtype);
    dom_.binary(marker);
    return true;
  }

  nlohmann::detail::json_sax_dom_parser<Json> dom_;
  DuplicateKeyFinder twice_;
  const std::vector<OverflowedNumber>& numbers_;
  std::size_t count_ = 0;
  std::size_t next_ = 0;
};

// Reads the text into the tree with its markers; throws as Json::parse does, leaving `out` as it was.
void readContentTree(const std::string& text, const std::vector<OverflowedNumber>& numbers, Json& out) {
  Json tree;
  ContentReader reader(tree, numbers);
  Json::sax_parse(text, &reader);
  reader.markDuplicateKeys(tree);
  out = std::move(tree);
}

void reportMalformed(const std::string& path, const std::string& text, const Json::parse_error& e,
                     std::vector<ContentError>& errors) {
  std::string what = e.what();
  const auto colon = what.rfind(": ");
  if (colon != std::string::npos) what = what.substr(colon + 2);
  const std::size_t at = e.byte > 0 ? e.byte - 1 : 0;
  errors.push_back({path, "", "", "malformed JSON at " + describeOffset(text, at) + ": " + what});
}

}  // namespace

std::string describeOffset(const std::string& text, std::size_t offset) {
  std::size_t line = 1, column = 1;
  for (std::size_t i = 0; i < offset && i < text.size(); ++i) {
    if (text[i] == '\n') {
      ++line;
      column = 1;
    } else {
      ++column;
    }
  }
  return "line " + std::to_string(line) + ", column " + std::to_string(column);
}

bool parseContentJson(const std::string& path, const std::string& text, Json& out, std::vector<ContentError>& errors) {
  try {
    readContentTree(text, {}, out);
    return true;
  } catch (const Json::parse_error& e) {
    reportMalformed(path, text, e, errors);
    return false;
  } catch (const Json::out_of_range&) {
    // A number too large for a double: read again with such numbers marked.
  }
  std::string blanked = text;
  const std::vector<OverflowedNumber> numbers = blankOverflowedNumbers(blanked);
  try {
    readContentTree(blanked, numbers, out);
    return true;
  } catch (const Json::parse_error& e) {
    reportMalformed(path, text, e, errors);
  } catch (const Json::exception& e) {
    errors.push_back({path, "", "", std::string("malformed JSON: ") + e.what()});
  }
  return false;
}

std::string floatText(float v) {
  // Whole numbers of a sensible size as they are written in content: 100000, not 1e+05.
  if (std::floor(v) == v && std::fabs(v) < 1e7f) return std::to_string(static_cast<long>(v));
  char text[32];
  const auto [end, ec] = toChars(text, text + sizeof text, v);
  return ec == std::errc{} ? std::string(text, end) : std::string("?");
}

std::string numberText(const Json& j) {
  if (const auto* text = outOfRangeNumber(j)) return std::string(text->begin(), text->end());
  return j.dump();
}

bool givenTwice(const Json& j) {
  return j.is_binary() && j.get_binary().has_subtype() && j.get_binary().subtype() == kGivenTwiceSubtype;
}

const std::vector<std::uint8_t>* outOfRangeNumber(const Json& j) {
  if (!j.is_binary()) return nullptr;
  const Json::binary_t& b = j.get_binary();
  return b.has_subtype() && b.subtype() == kOutOfRangeSubtype ? &b : nullptr;
}

}  // namespace engine
