#pragma once
#include <string>
#include <vector>

#include "platform/content/ContentError.h"
#include "platform/content/FieldTraits.h"

namespace engine {

// Parses a content file's text. Malformed JSON is one error naming the line and column. A number
// too large for a double (1e400) does not stop the file: it is kept in the tree as a marker
// holding its text (see outOfRangeNumber), so the field reading it reports it with its object
// path and field like any other bad value.
bool parseContentJson(const std::string& path, const std::string& text, Json& out, std::vector<ContentError>& errors);

// A key its object gives more than once: the parsed tree holds this marker as its value, and
// whatever reads the object reports "given twice".
bool givenTwice(const Json& j);

// The text of a number that was out of range in the file, or nothing for any other value.
const std::vector<std::uint8_t>* outOfRangeNumber(const Json& j);

// A number as a message names it: as JSON writes it, or an out-of-range one as the file has it.
std::string numberText(const Json& j);

// A float in the shortest form that reads back the same: 0.001, 1e+38.
std::string floatText(float v);

// "line L, column C" of a byte offset in a text.
std::string describeOffset(const std::string& text, std::size_t offset);

}  // namespace engine
