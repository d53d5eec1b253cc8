/*
 * Converts parsed JSON into field values: integers, floats, colours, curves and references to
 * objects. readFields matches the keys of a JSON object to a component's field list and hands each
 * value to its reader. Problems go to the ReadContext, with a FieldScope supplying the key or
 * index, and reading carries on, so one pass can report many mistakes. A refused integer or colour
 * leaves its target as it was, whereas a curve is replaced by the keys that could be read.
 */
#include "platform/content/FieldTraits.h"

#include <algorithm>
#include <cstdlib>
#include <string>
#include <utility>

#include "platform/content/JsonText.h"

namespace engine {

// The names carry their article so that they fit straight after "found" in a message.
const char* jsonKindName(const Json& j) {
  switch (j.type()) {
    case Json::value_t::null: return "null";
    case Json::value_t::boolean: return "a boolean";
    case Json::value_t::number_integer:
    case Json::value_t::number_unsigned: return "an integer";
    case Json::value_t::number_float: return "a number";
    case Json::value_t::string: return "a string";
    case Json::value_t::array: return "an array";
    case Json::value_t::object: return "an object";
    // JSON text has no binary values, so this kind serves as a marker for a repeated key or a
    // number that could not be held.
    case Json::value_t::binary: return givenTwice(j) ? "a key given twice" : "a number out of range";
    default: return "something else";
  }
}

void FieldTraits<int>::read(int& v, const Json& j, ReadContext& ctx) {
  // is_number_integer is also true for unsigned values, which need their own branch:
  // 18446744073709551615 taken as a signed 64-bit number would become -1 and pass the range test.
  if (j.is_number_integer() && !j.is_number_unsigned()) {
    const auto n = j.get<std::int64_t>();
    if (n >= INT32_MIN && n <= INT32_MAX) {
      v = static_cast<int>(n);
      return;
    }
  } else if (j.is_number_unsigned()) {
    if (j.get<std::uint64_t>() <= static_cast<std::uint64_t>(INT32_MAX)) {
      v = static_cast<int>(j.get<std::uint64_t>());
      return;
    }
  } else if (j.is_number_float()) {
    // 1e3 is written as a float but is a whole number.
    const double d = j.get<double>();
    // 1.5 is refused here, while a huge whole value such as 1e39 passes and falls through to the
    // range message below.
    if (std::floor(d) != d) return ctx.error("expected an integer, found a number");
    if (d >= INT32_MIN && d <= INT32_MAX) {
      v = static_cast<int>(d);
      return;
    }
  } else if (!outOfRangeNumber(j)) {
    // A number marked as out of range skips this and gets the range message instead of one about
    // its kind.
    return ctx.error(std::string("expected an integer, found ") + jsonKindName(j));
  }
  // Reached by whole numbers outside the limits, such as 2147483648, one above the largest
  // allowed.
  ctx.error("integer out of range: " + numberText(j) + " (the limits are " + std::to_string(INT32_MIN) + " and " +
            std::to_string(INT32_MAX) + ")");
}

// Called for a value that does not fit a float. A number can then only be too large, so it gets
// the range message; anything else is named by its kind.
void FieldTraits<float>::reportMisfit(const Json& j, ReadContext& ctx) {
  if (j.is_number() || outOfRangeNumber(j)) return ctx.error("number out of range: " + numberText(j));
  ctx.error(std::string("expected a number, found ") + jsonKindName(j));
}

// Stops at the first bad element, when earlier ones are already written to out. Callers therefore
// pass a local array and copy it only on success.
bool readNumbers(const Json& j, float* out, std::size_t n, ReadContext& ctx) {
  if (!j.is_array() || j.size() != n) {
    ctx.error("expected an array of " + std::to_string(n) + " numbers, found " + jsonKindName(j) +
              (j.is_array() ? " of " + std::to_string(j.size()) : std::string()));
    return false;
  }
  for (std::size_t i = 0; i < n; ++i) {
    if (FieldTraits<float>::fits(j[i], out[i])) continue;
    if (j[i].is_number() || outOfRangeNumber(j[i]))
      ctx.error("element " + std::to_string(i) + ": number out of range: " + numberText(j[i]));
    else ctx.error("element " + std::to_string(i) + " is not a number");
    return false;
  }
  return true;
}

void FieldTraits<Color>::read(Color& v, const Json& j, ReadContext& ctx) {
  if (j.is_string()) {
    const std::string& s = j.get_ref<const std::string&>();
    // The cast matters because isxdigit is undefined for negative values, which a non-ASCII byte
    // can be where char is signed.
    const bool ok = (s.size() == 7 || s.size() == 9) && s[0] == '#' &&
                    std::all_of(s.begin() + 1, s.end(), [](char c) { return std::isxdigit(static_cast<unsigned char>(c)); });
    if (!ok) return ctx.error("expected a colour like \"#RRGGBB\" or \"#RRGGBBAA\", found \"" + s + "\"");
    auto digit = [&](std::size_t at) {
      const char c = s[at];
      // Setting bit 0x20 turns a capital letter into a small one, so 'B' and 'b' both give 1 + 10
      // = 11.
      return c <= '9' ? c - '0' : (c | 0x20) - 'a' + 10;  // checked above to be a hex digit
    };
    // Two digits make 0 to 255, scaled to 0 to 1: "#FF8000" gives 1, about 0.502 and 0, with alpha
    // 1 as no fourth pair is given.
    auto channel = [&](std::size_t at) { return static_cast<float>(digit(at) * 16 + digit(at + 1)) / 255.0f; };
    v = {channel(1), channel(3), channel(5), s.size() == 9 ? channel(7) : 1.0f};
    return;
  }
  if (j.is_array() && j.size() == 3) {
    float f[3];
    if (readNumbers(j, f, 3, ctx)) v = {f[0], f[1], f[2], 1.0f};
    return;
  }
  // Everything else ends up here, so a value of the wrong kind or length is told that 4 numbers
  // are expected.
  float f[4];
  if (readNumbers(j, f, 4, ctx)) v = {f[0], f[1], f[2], f[3]};
}

// A bad key is reported and left out, and the curve is still made from the others.
void FieldTraits<Curve>::read(Curve& v, const Json& j, ReadContext& ctx) {
  if (!j.is_array()) return ctx.error(std::string("expected an array of keys, found ") + jsonKindName(j));
  std::vector<CurveKey> keys;
  for (std::size_t i = 0; i < j.size(); ++i) {
    FieldScope scope(ctx, elementLabel(i));
    const Json& k = j[i];
    if (!k.is_array() || (k.size() != 2 && k.size() != 4)) {
      ctx.error("a key is [time, value] or [time, value, inTangent, outTangent]");
      continue;
    }
    float f[4] = {0, 0, 0, 0};
    if (!readNumbers(k, f, k.size(), ctx)) continue;
    keys.push_back({f[0], f[1], f[2], f[3]});
  }
  // Keys given without tangents get straight segments between them.
  bool anyTangent = false;
  // Looks at the JSON rather than the keys read, so a refused four-number key counts too. Once one
  // key has tangents, keys given as pairs keep tangents of 0.
  for (std::size_t i = 0; i < j.size(); ++i) anyTangent = anyTangent || (j[i].is_array() && j[i].size() == 4);
  if (!anyTangent && keys.size() >= 2) {
    for (std::size_t i = 0; i < keys.size(); ++i) {
      // The lower bound on the time step prevents a division by zero when two keys share a time.
      // Keys (0, 0), (1, 2), (3, 2) have slopes 2 and 0, so the middle key gets 2 coming in and 0
      // going out.
      const float in = i > 0 ? (keys[i].value - keys[i - 1].value) / std::max(1e-6f, keys[i].time - keys[i - 1].time) : 0.0f;
      const float out =
          i + 1 < keys.size() ? (keys[i + 1].value - keys[i].value) / std::max(1e-6f, keys[i + 1].time - keys[i].time) : in;
      // The first key has no segment before it and takes the slope after it; the last key likewise
      // reuses the slope before it.
      keys[i].inTangent = i > 0 ? in : out;
      keys[i].outTangent = out;
    }
  }
  v = Curve(std::move(keys));
}

// Tangents are written for each key, so reading the result back does not replace them with
// straight segments.
Json FieldTraits<Curve>::write(const Curve& v) {
  Json a = Json::array();
  for (const auto& k : v.keys()) a.push_back(Json::array({k.time, k.value, k.inTangent, k.outTangent}));
  return a;
}

// Null is returned both for a JSON null and for a failure, so callers need isNull to tell an
// intended empty reference from a reported error.
SceneObject* readObjectReference(const Json& j, ReadContext& ctx, bool& isNull) {
  isNull = j.is_null();
  if (isNull) return nullptr;
  if (!j.is_string()) {
    ctx.error(std::string("expected a reference (\"@id\" or \"$Template\"), found ") + jsonKindName(j));
    return nullptr;
  }
  const std::string& s = j.get_ref<const std::string&>();
  // A lone "@" or "$" is refused here because no name follows it.
  if (s.size() < 2 || (s[0] != '@' && s[0] != '$')) {
    ctx.error("expected a reference (\"@id\" or \"$Template\"), found \"" + s + "\"");
    return nullptr;
  }
  SceneObject* o = s[0] == '@' ? ctx.findObject(std::string_view(s).substr(1)) : ctx.findTemplate(std::string_view(s).substr(1));
  if (!o) ctx.error(s[0] == '@' ? "no object with id '" + s.substr(1) + "'" : "no template named '" + s.substr(1) + "'");
  return o;
}

namespace {

// Fields once named in another engine's words: content that still uses an old name is told the new one.
constexpr std::pair<std::string_view, std::string_view> kRenamedFields[] = {
    {"anchorMin", "anchorLowerLeft"},
    {"anchorMax", "anchorUpperRight"},
    {"anchoredPosition", "offsetFromAnchors"},
    {"sizeDelta", "sizeBeyondAnchors"},
    {"raycastTarget", "pointerTarget"},
    {"useGravity", "fallsUnderGravity"},
    {"isKinematic", "movesOnlyWhenPlaced"},
    {"collisionDetectionMode", "contactTesting"},
    {"prefab", "template"},
};

const FieldInfo* fieldNamed(const std::vector<FieldInfo>& fields, std::string_view key) {
  for (const auto& f : fields)
    if (f.answersTo(key)) return &f;
  return nullptr;
}

// The new name is suggested only if this component has such a field: "useGravity" on a type
// without "fallsUnderGravity" is simply unknown.
std::string unknownFieldMessage(const std::vector<FieldInfo>& fields, std::string_view key) {
  for (const auto& [old, now] : kRenamedFields)
    if (key == old && fieldNamed(fields, now)) return "renamed to '" + std::string(now) + "'";
  return "unknown field";
}

}  // namespace

// owner must point to an object of the type the field list was made for, as its type is lost in
// the void pointer. Fields without a key in the JSON are not touched.
void readFields(void* owner, const std::vector<FieldInfo>& fields, const Json& j, ReadContext& ctx,
                std::span<const std::string_view> reservedKeys) {
  for (const auto& [key, value] : j.items()) {
    // Reserved keys are left to the caller and are not reported as unknown.
    if (std::find(reservedKeys.begin(), reservedKeys.end(), key) != reservedKeys.end()) continue;
    const FieldInfo* field = fieldNamed(fields, key);
    FieldScope scope(ctx, key);
    // Checked before the lookup result, so a repeated key is reported as such even if no field has
    // that name.
    if (givenTwice(value)) {
      ctx.error("given twice");
      continue;
    }
    if (!field) {
      ctx.error(unknownFieldMessage(fields, key));
      continue;
    }
    field->read(owner, value, ctx);
  }
}

}  // namespace engine
