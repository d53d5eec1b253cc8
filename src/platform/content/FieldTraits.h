#pragma once
#include <algorithm>
#include <cmath>
#include <concepts>
#include <cstdint>
#include <limits>
#include <map>
#include <nlohmann/json.hpp>
#include <span>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "platform/content/ReadContext.h"
#include "platform/core/BlockPool.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/SceneObject.h"
#include "platform/math/Color.h"
#include "platform/math/Curve.h"
#include "platform/math/Rotation.h"
#include "platform/math/Vector.h"

// How each kind of scene-data field is read from JSON, copied into a clone and written out.
// A type gets these operations by a FieldTraits specialisation; enums by an EnumNames one
// (ENGINE_ENUM), records by a static describe(engine::Fields<Record>&).
namespace engine {

// Content trees: nlohmann's JSON with its nodes from the block pool. A parsed scene is tens of
// thousands of small map nodes, arrays and strings made one after the other and freed together.
using Json = nlohmann::basic_json<std::map, std::vector, std::string, bool, std::int64_t, std::uint64_t, double, PoolAllocator>;

template <class T>
class Fields;

template <class T>
struct EnumNames;  // specialised by ENGINE_ENUM

template <class T>
struct FieldTraits;

template <class T>
concept Record = requires(Fields<T>& f) {
  T::describe(f);
};

template <class T>
concept NamedEnum = std::is_enum_v<T> && requires {
  EnumNames<T>::values();
};

template <class T>
concept ComponentClass = std::is_base_of_v<Component, T>;

template <class T>
concept HasFieldTraits = requires(T& v, const T& c, const Json& j, ReadContext& ctx, const CloneMap& map) {
  FieldTraits<T>::read(v, j, ctx);
  FieldTraits<T>::copy(v, c, map);
  { FieldTraits<T>::write(c) } -> std::convertible_to<Json>;
};

const char* jsonKindName(const Json& j);

// Values that hold no references go into a clone as they are.
template <class T>
struct CopiedAsIs {
  static void copy(T& d, const T& s, const CloneMap&) { d = s; }
};

template <>
struct FieldTraits<bool> : CopiedAsIs<bool> {
  static void read(bool& v, const Json& j, ReadContext& ctx) {
    if (!j.is_boolean()) return ctx.error(std::string("expected true or false, found ") + jsonKindName(j));
    v = j.get<bool>();
  }
  static Json write(const bool& v) { return v; }
};

// Numbers name the value when it does not fit the field: a float beyond ±3.4e38 would be
// infinite, an integer beyond 32 bits would wrap, and a number too large for a double (1e400)
// comes as a marker from the JSON reader.
template <>
struct FieldTraits<int> : CopiedAsIs<int> {
  static void read(int& v, const Json& j, ReadContext& ctx);
  static Json write(const int& v) { return v; }
};

template <>
struct FieldTraits<float> : CopiedAsIs<float> {
  static void read(float& v, const Json& j, ReadContext& ctx) {
    if (!fits(j, v)) reportMisfit(j, ctx);
  }
  static Json write(const float& v) { return v; }
  // A number that fits a float is stored; false for anything to report.
  static bool fits(const Json& j, float& v) {
    if (!j.is_number()) return false;
    const double d = j.get<double>();
    if (!(std::fabs(d) <= static_cast<double>(std::numeric_limits<float>::max()))) return false;
    v = static_cast<float>(d);
    return true;
  }
  // "expected a number, found a string", "number out of range: 1e+39".
  static void reportMisfit(const Json& j, ReadContext& ctx);
};

template <>
struct FieldTraits<std::string> : CopiedAsIs<std::string> {
  static void read(std::string& v, const Json& j, ReadContext& ctx) {
    if (!j.is_string()) return ctx.error(std::string("expected a string, found ") + jsonKindName(j));
    v = j.get_ref<const std::string&>();
  }
  static Json write(const std::string& v) { return v; }
};

// Reads an array of exactly n numbers.
bool readNumbers(const Json& j, float* out, std::size_t n, ReadContext& ctx);

template <int N>
struct VectorTraits : CopiedAsIs<glm::vec<N, float, glm::defaultp>> {
  using V = glm::vec<N, float, glm::defaultp>;
  static void read(V& v, const Json& j, ReadContext& ctx) {
    float f[N];
    if (readNumbers(j, f, N, ctx))
      for (int i = 0; i < N; ++i) v[i] = f[i];
  }
  static Json write(const V& v) {
    Json a = Json::array();
    for (int i = 0; i < N; ++i) a.push_back(v[i]);
    return a;
  }
};
template <>
struct FieldTraits<Vec2> : VectorTraits<2> {};
template <>
struct FieldTraits<Vec3> : VectorTraits<3> {};
template <>
struct FieldTraits<Vec4> : VectorTraits<4> {};

// Rotations are written as Euler angles in degrees.
template <>
struct FieldTraits<Quat> : CopiedAsIs<Quat> {
  static void read(Quat& v, const Json& j, ReadContext& ctx) {
    float f[3];
    if (readNumbers(j, f, 3, ctx)) v = fromEuler(f[0], f[1], f[2]);
  }
  static Json write(const Quat& v) { return FieldTraits<Vec3>::write(toEuler(v)); }
};

// [r, g, b], [r, g, b, a] or "#RRGGBB" / "#RRGGBBAA".
template <>
struct FieldTraits<Color> : CopiedAsIs<Color> {
  static void read(Color& v, const Json& j, ReadContext& ctx);
  static Json write(const Color& v) { return Json::array({v.r, v.g, v.b, v.a}); }
};

// [[time, value], ...] or [[time, value, inTangent, outTangent], ...].
template <>
struct FieldTraits<Curve> : CopiedAsIs<Curve> {
  static void read(Curve& v, const Json& j, ReadContext& ctx);
  static Json write(const Curve& v);
};

template <NamedEnum E>
struct FieldTraits<E> : CopiedAsIs<E> {
  static void read(E& v, const Json& j, ReadContext& ctx) {
    if (!j.is_string()) return ctx.error(std::string("expected a name, found ") + jsonKindName(j));
    const auto name = j.get<std::string>();
    for (const auto& [n, value] : EnumNames<E>::values())
      if (name == n) {
        v = value;
        return;
      }
    std::string known;
    for (const auto& [n, value] : EnumNames<E>::values()) known += (known.empty() ? "" : ", ") + std::string(n);
    ctx.error("unknown value '" + name + "' (one of: " + known + ")");
  }
  static Json write(const E& v) {
    for (const auto& [n, value] : EnumNames<E>::values())
      if (v == value) return n;
    return static_cast<std::int64_t>(v);
  }
};

template <class T>
struct FieldTraits<std::vector<T>> {
  static void read(std::vector<T>& v, const Json& j, ReadContext& ctx) {
    if (!j.is_array()) return ctx.error(std::string("expected an array, found ") + jsonKindName(j));
    v.clear();
    v.resize(j.size());
    for (std::size_t i = 0; i < j.size(); ++i) {
      FieldScope scope(ctx, elementLabel(i));
      FieldTraits<T>::read(v[i], j[i], ctx);
    }
  }
  static void copy(std::vector<T>& d, const std::vector<T>& s, const CloneMap& map) {
    d.resize(s.size());
    for (std::size_t i = 0; i < s.size(); ++i) FieldTraits<T>::copy(d[i], s[i], map);
  }
  static Json write(const std::vector<T>& v) {
    Json a = Json::array();
    for (const auto& e : v) a.push_back(FieldTraits<T>::write(e));
    return a;
  }
};

// References: null, "@id" for an object of the same file, "$Template" for a template root.
SceneObject* readObjectReference(const Json& j, ReadContext& ctx, bool& isNull);

template <>
struct FieldTraits<Ref<SceneObject>> {
  static void read(Ref<SceneObject>& v, const Json& j, ReadContext& ctx) {
    bool isNull = false;
    SceneObject* o = readObjectReference(j, ctx, isNull);
    v = o;
  }
  static void copy(Ref<SceneObject>& d, const Ref<SceneObject>& s, const CloneMap& map) { d = map.mapObject(s.get()); }
  static Json write(const Ref<SceneObject>& v) { return v ? Json(v->path()) : Json(nullptr); }
};

template <class T>
const char* componentTypeName() {
  if constexpr (requires { T::staticType(); }) return T::staticType().name;
  else return "component";
}

template <ComponentClass T>
struct FieldTraits<Ref<T>> {
  static void read(Ref<T>& v, const Json& j, ReadContext& ctx) {
    bool isNull = false;
    SceneObject* o = readObjectReference(j, ctx, isNull);
    if (!o) return;
    int found = 0;
    if (T* only = o->getOnlyComponent<T>(found)) {
      v = only;
      return;
    }
    // Appended piece by piece: GCC 12 warns falsely about "literal" + std::string here.
    std::string message = "'";
    message += j.get_ref<const std::string&>();
    message += found == 0 ? "' has no " : "' has several ";
    message += componentTypeName<T>();
    if (found != 0) message += " components (ambiguous)";
    ctx.error(std::move(message));
  }
  static void copy(Ref<T>& d, const Ref<T>& s, const CloneMap& map) { d = dynamic_cast<T*>(map.mapComponent(s.get())); }
  static Json write(const Ref<T>& v) { return v ? Json(v->sceneObject().path()) : Json(nullptr); }
};

// Field operations on an object of some record or component class, type-erased.
struct FieldInfo {
  std::string name;
  std::vector<std::string> formerNames;  // keys older content may still use
  std::function<void(void* owner, const Json&, ReadContext&)> read;
  std::function<void(void* dst, const void* src, const CloneMap&)> copy;
  std::function<Json(const void* owner)> write;

  // Accepts an older key for this field.
  FieldInfo& formerName(std::string key) {
    formerNames.push_back(std::move(key));
    return *this;
  }
  bool answersTo(std::string_view key) const {
    return name == key || (!formerNames.empty() && std::find(formerNames.begin(), formerNames.end(), key) != formerNames.end());
  }
};

struct MethodInfo {
  std::string name;
  std::function<void(void* owner)> call;
};

// Builder a class's describe function fills in.
template <class C>
class Fields {
 public:
  Fields(std::vector<FieldInfo>& fields, std::vector<MethodInfo>* methods) : fields_(fields), methods_(methods) {}

  template <class T, class Owner>
  requires std::is_base_of_v<Owner, C> FieldInfo& field(const char* name, T Owner::*member) {
    static_assert(HasFieldTraits<T>, "no FieldTraits for this field type");
    FieldInfo info;
    info.name = name;
    info.read = [member](void* o, const Json& j, ReadContext& ctx) { FieldTraits<T>::read(static_cast<C*>(o)->*member, j, ctx); };
    info.copy = [member](void* d, const void* s, const CloneMap& map) {
      FieldTraits<T>::copy(static_cast<C*>(d)->*member, static_cast<const C*>(s)->*member, map);
    };
    info.write = [member](const void* o) { return FieldTraits<T>::write(static_cast<const C*>(o)->*member); };
    fields_.push_back(std::move(info));
    return fields_.back();
  }

  // A field whose values must keep within limits (see FieldLimits.h): a value read without error
  // is checked, and an error names it. Limits may also refuse the JSON before it is read (a list
  // too long to read at all).
  template <class T, class Owner, class Limits>
  requires std::is_base_of_v<Owner, C> && requires(const Limits& l, const T& v, const Json& j, ReadContext& ctx) {
    l.check(v, ctx);
    { l.admits(j, ctx) } -> std::same_as<bool>;
  }
  FieldInfo& field(const char* name, T Owner::*member, Limits limits) {
    FieldInfo& info = field(name, member);
    info.read = [member, limits](void* o, const Json& j, ReadContext& ctx) {
      if (!limits.admits(j, ctx)) return;
      T& v = static_cast<C*>(o)->*member;
      const std::size_t errors = ctx.errors().size();
      FieldTraits<T>::read(v, j, ctx);
      if (ctx.errors().size() == errors) limits.check(v, ctx);
    };
    return info;
  }

  template <class Owner>
  requires std::is_base_of_v<Owner, C> Fields& method(const char* name, void (Owner::*m)()) {
    if (methods_) methods_->push_back({name, [m](void* o) { (static_cast<C*>(o)->*m)(); }});
    return *this;
  }

 private:
  std::vector<FieldInfo>& fields_;
  std::vector<MethodInfo>* methods_;
};

// Reads a JSON object into a record or component through its field list; reports unknown keys.
void readFields(void* owner, const std::vector<FieldInfo>& fields, const Json& j, ReadContext& ctx,
                std::span<const std::string_view> reservedKeys = {});

template <class T>
const std::vector<FieldInfo>& recordFields() {
  static const std::vector<FieldInfo> fields = [] {
    std::vector<FieldInfo> list;
    Fields<T> builder(list, nullptr);
    T::describe(builder);
    return list;
  }();
  return fields;
}

template <Record T>
struct FieldTraits<T> {
  static void read(T& v, const Json& j, ReadContext& ctx) {
    if (!j.is_object()) return ctx.error(std::string("expected an object, found ") + jsonKindName(j));
    readFields(&v, recordFields<T>(), j, ctx);
  }
  static void copy(T& d, const T& s, const CloneMap& map) {
    for (const auto& f : recordFields<T>()) f.copy(&d, &s, map);
  }
  static Json write(const T& v) {
    Json o = Json::object();
    for (const auto& f : recordFields<T>()) o[f.name] = f.write(&v);
    return o;
  }
};

}  // namespace engine

// Names the values of an enum for content files. Use at global scope:
//   ENGINE_ENUM(my::Mode, {"Play", my::Mode::Play}, {"Skip", my::Mode::Skip})
#define ENGINE_ENUM(Type, ...)                                           \
  template <>                                                            \
  struct engine::EnumNames<Type> {                                       \
    static std::span<const std::pair<const char*, Type>> values() {      \
      static const std::pair<const char*, Type> table[] = {__VA_ARGS__}; \
      return table;                                                      \
    }                                                                    \
  };
