/*
 * Keeps the process-wide tables of types and enums, and the codecs that carry field values between
 * JSON and memory. Registry::Add hands out a TypeInfo to fill in, which is later found by name or
 * by type index. ReadRecord takes each JSON key, finds the field along the base chain and lets its
 * codec write through the field's accessor; WriteRecord goes the other way over all fields. A
 * codec reports a bad value to the LoadContext and leaves the field as it was, so the remaining
 * fields are still read.
 */
#include "platform/registry.h"

#include <cmath>
#include <limits>
#include <map>
#include <spdlog/fmt/fmt.h>

#include "platform/json.h"
#include "platform/log.h"

namespace engine {

namespace {
// The types map owns the TypeInfo objects; order and byName only point at them. Each sits behind a
// unique_ptr and no entry is removed, so those addresses hold for as long as the tables do.
struct Tables {
  std::map<std::type_index, std::unique_ptr<TypeInfo>> types;
  std::vector<TypeInfo*> order;  // registration order, for listing
  // A name belongs to the type registered under it last, so a re-registration wins.
  std::map<std::string, TypeInfo*, std::less<>> byName;
  std::map<std::type_index, EnumInfo> enums;
};
// Built on first call, so registrations that run during static initialization find the tables
// ready.
Tables& tables() {
  static Tables instance;
  return instance;
}

// The second half of the "expected ..., got ..." messages: the JSON type and a shortened copy of
// the value.
std::string Got(const Json& value) { return fmt::format("{} {}", value.type_name(), JsonExcerpt(value, 37)); }
}  // namespace

// The parts "items", index 2 and "size" give "items[2].size".
std::string LoadContext::FieldPath() const {
  std::string path;
  for (const Part& part : path_) {
    if (part.index != kNoIndex) {
      path += '[';
      path += std::to_string(part.index);
      path += ']';
    } else {
      // No dot goes before the first part, nor before a name that already starts with a bracket.
      if (!path.empty() && (part.name.empty() || part.name.front() != '[')) path += '.';
      path += part.name;
    }
  }
  return path;
}

// Fields of the base come first. The pointers lead into the fields vectors, so they last only
// until one of these types is registered again or gains a field.
std::vector<const FieldInfo*> TypeInfo::AllFields() const {
  std::vector<const FieldInfo*> all = base ? base->AllFields() : std::vector<const FieldInfo*>{};
  for (const FieldInfo& field : fields) all.push_back(&field);
  return all;
}

// The type's own fields are searched before those of its base, so a field of the same name in a
// derived type hides the inherited one.
const FieldInfo* TypeInfo::FindField(std::string_view fieldName) const {
  for (const FieldInfo& field : fields) {
    if (field.name == fieldName) return &field;
  }
  return base ? base->FindField(fieldName) : nullptr;
}

const OperationInfo* TypeInfo::FindOperation(std::string_view operationName) const {
  for (const OperationInfo& operation : operations) {
    if (operation.name == operationName) return &operation;
  }
  return base ? base->FindOperation(operationName) : nullptr;
}

// A type counts as derived from itself.
bool TypeInfo::IsOrDerivesFrom(std::string_view typeName) const {
  for (const TypeInfo* type = this; type; type = type->base) {
    if (type->name == typeName) return true;
  }
  return false;
}

// Gives back an emptied TypeInfo, for the caller to fill with fields, operations, base and
// execution order.
TypeInfo& Registry::Add(std::type_index type, std::string name) {
  Tables& t = tables();
  auto& slot = t.types[type];
  // Only a type seen for the first time joins the listing; a repeated registration keeps its place
  // in the order.
  if (!slot) {
    slot = std::make_unique<TypeInfo>();
    t.order.push_back(slot.get());
  }
  // A name taken by another type is a mistake (two modules, one name). The name then belongs
  // to the latest registration, so test helpers of different files can share one.
  if (auto taken = t.byName.find(name); taken != t.byName.end() && taken->second != slot.get()) {
    log::Error(fmt::format("Registry: type name \"{}\" is registered a second time, by another type; "
                           "scene files now get the later one",
                           name));
  }
  // Same object on re-registration: live components keep pointing at it.
  if (!slot->name.empty() && slot->name != name) t.byName.erase(slot->name);
  slot->name = std::move(name);
  t.byName[slot->name] = slot.get();
  // Clears what an earlier registration filled in; otherwise its fields and operations would be
  // listed twice.
  slot->fields.clear();
  slot->operations.clear();
  slot->base = nullptr;
  slot->executionOrder = 0;
  return *slot;
}

const TypeInfo* Registry::Find(std::string_view name) {
  const auto& byName = tables().byName;
  auto it = byName.find(name);
  return it == byName.end() ? nullptr : it->second;
}

const TypeInfo* Registry::Find(std::type_index type) {
  auto it = tables().types.find(type);
  return it == tables().types.end() ? nullptr : it->second.get();
}

void Registry::AddEnum(std::type_index type, EnumInfo info) { tables().enums[type] = std::move(info); }

// The pointer stays valid when other enums are added, and adding the same enum again overwrites
// the entry it points to.
const EnumInfo* Registry::FindEnum(std::type_index type) {
  auto it = tables().enums.find(type);
  return it == tables().enums.end() ? nullptr : &it->second;
}

std::vector<const TypeInfo*> Registry::Components() {
  std::vector<const TypeInfo*> out;
  for (const TypeInfo* type : tables().order) {
    if (type->IsComponent()) out.push_back(type);
  }
  return out;
}

namespace codecs {

namespace {
// One codec for all single-value types: check_ decides whether a JSON value is acceptable, and
// convert_ sees only values that passed, so it needs no error path of its own.
template <class T, class Check, class Convert>
class ScalarCodec final : public FieldCodec {
 public:
  ScalarCodec(const char* name, Check check, Convert convert)
      : name_(name), check_(check), convert_(convert) {}
  std::string TypeName() const override { return name_; }
  void Read(const Json& value, void* field, LoadContext& context) const override {
    if (!check_(value)) {
      context.Error(fmt::format("expected {}, got {}", name_, Got(value)));
      return;
    }
    *static_cast<T*>(field) = convert_(value);
  }
  Json Write(const void* field, WriteContext&) const override { return *static_cast<const T*>(field); }

 private:
  // The text is not copied, so it has to outlive the codec, as the string literals given to
  // MakeScalar do.
  const char* name_;
  Check check_;
  Convert convert_;
};

// Lets callers name just T while the types of the two callables are deduced; a lambda's type
// cannot be written out.
template <class T, class Check, class Convert>
ScalarCodec<T, Check, Convert> MakeScalar(const char* name, Check check, Convert convert) {
  return ScalarCodec<T, Check, Convert>(name, check, convert);
}

bool IsInt32(const Json& value) {
  // Unsigned values are handled first because is_number_integer is true for them as well, and a
  // very large one would turn negative as int64_t. So 2147483648 is refused and -2147483648
  // accepted, while 3.0 is a floating-point number and refused.
  if (value.is_number_unsigned()) return value.get<uint64_t>() <= static_cast<uint64_t>(std::numeric_limits<int32_t>::max());
  if (!value.is_number_integer()) return false;
  const int64_t v = value.get<int64_t>();
  return v >= std::numeric_limits<int32_t>::min() && v <= std::numeric_limits<int32_t>::max();
}

// A number a float can hold: larger ones would turn into infinity on the way in.
bool IsFloat(const Json& value) {
  return value.is_number() && std::fabs(value.get<double>()) <= std::numeric_limits<float>::max();
}

// The count must match exactly, and one bad element refuses the whole list, so a vector or color
// is never half written.
bool FloatList(const Json& value, size_t count) {
  if (!value.is_array() || value.size() != count) return false;
  for (const Json& element : value) {
    if (!IsFloat(element)) return false;
  }
  return true;
}

class Vec2Codec final : public FieldCodec {
 public:
  std::string TypeName() const override { return "[x, y]"; }
  void Read(const Json& value, void* field, LoadContext& context) const override {
    if (!FloatList(value, 2)) return context.Error(fmt::format("expected [x, y], got {}", Got(value)));
    *static_cast<Vec2*>(field) = {value[0].get<float>(), value[1].get<float>()};
  }
  Json Write(const void* field, WriteContext&) const override {
    const Vec2& v = *static_cast<const Vec2*>(field);
    return Json::array({v.x, v.y});
  }
};

class Vec3Codec final : public FieldCodec {
 public:
  std::string TypeName() const override { return "[x, y, z]"; }
  void Read(const Json& value, void* field, LoadContext& context) const override {
    if (!FloatList(value, 3)) return context.Error(fmt::format("expected [x, y, z], got {}", Got(value)));
    *static_cast<Vec3*>(field) = {value[0].get<float>(), value[1].get<float>(), value[2].get<float>()};
  }
  Json Write(const void* field, WriteContext&) const override {
    const Vec3& v = *static_cast<const Vec3*>(field);
    return Json::array({v.x, v.y, v.z});
  }
};

// Three numbers mean an opaque color with alpha 1. Writing gives four, so [1, 0, 0] comes back as
// [1, 0, 0, 1].
class ColorCodecImpl final : public FieldCodec {
 public:
  std::string TypeName() const override { return "[r, g, b, a]"; }
  void Read(const Json& value, void* field, LoadContext& context) const override {
    if (FloatList(value, 3)) {
      *static_cast<Color*>(field) = {value[0].get<float>(), value[1].get<float>(), value[2].get<float>(), 1};
    } else if (FloatList(value, 4)) {
      *static_cast<Color*>(field) = {value[0].get<float>(), value[1].get<float>(), value[2].get<float>(),
                                     value[3].get<float>()};
    } else {
      context.Error(fmt::format("expected [r, g, b] or [r, g, b, a], got {}", Got(value)));
    }
  }
  Json Write(const void* field, WriteContext&) const override {
    const Color& c = *static_cast<const Color*>(field);
    return Json::array({c.r, c.g, c.b, c.a});
  }
};

class AssetCodec final : public FieldCodec {
 public:
  explicit AssetCodec(std::string kind) : kind_(std::move(kind)) {}
  std::string TypeName() const override { return "asset name"; }
  const char* AssetKind() const override { return kind_.c_str(); }
  void Read(const Json& value, void* field, LoadContext& context) const override {
    // Every AssetRef<Tag> has the same layout: one name.
    auto* asset = static_cast<AssetRef<SpriteTag>*>(field);
    // Null and the empty name both mean no asset: null clears the name here, and Write turns an
    // empty name back into null.
    if (value.is_null()) {
      asset->name.clear();
    } else if (value.is_string()) {
      asset->name = value.get<std::string>();
    } else {
      context.Error(fmt::format("expected an asset name, got {}", Got(value)));
    }
  }
  Json Write(const void* field, WriteContext&) const override {
    const auto* asset = static_cast<const AssetRef<SpriteTag>*>(field);
    return asset->name.empty() ? Json(nullptr) : Json(asset->name);
  }

 private:
  std::string kind_;
};
}  // namespace

// Like the other accessors below, returns a function-local static: built on first use and shared,
// so the reference can be kept for the process.
const FieldCodec& Bool() {
  static const auto codec = MakeScalar<bool>(
      "boolean", [](const Json& v) { return v.is_boolean(); }, [](const Json& v) { return v.get<bool>(); });
  return codec;
}
const FieldCodec& Int() {
  static const auto codec = MakeScalar<int32_t>(
      "32-bit integer", IsInt32, [](const Json& v) { return static_cast<int32_t>(v.get<int64_t>()); });
  return codec;
}
const FieldCodec& Float() {
  static const auto codec = MakeScalar<float>(
      "number within float range", IsFloat, [](const Json& v) { return v.get<float>(); });
  return codec;
}
// Needs no range test like the one for Float, though integers beyond 2^53 may be rounded.
const FieldCodec& Double() {
  static const auto codec = MakeScalar<double>(
      "number", [](const Json& v) { return v.is_number(); }, [](const Json& v) { return v.get<double>(); });
  return codec;
}
const FieldCodec& String() {
  static const auto codec = MakeScalar<std::string>(
      "string", [](const Json& v) { return v.is_string(); },
      [](const Json& v) { return v.get<std::string>(); });
  return codec;
}
const FieldCodec& Vector2() {
  static const Vec2Codec codec;
  return codec;
}
const FieldCodec& Vector3() {
  static const Vec3Codec codec;
  return codec;
}
const FieldCodec& ColorCodec() {
  static const ColorCodecImpl codec;
  return codec;
}
const FieldCodec& Asset(const char* kind) {
  // One codec per kind, made on first use and kept for the process.
  static std::map<std::string, std::unique_ptr<AssetCodec>, std::less<>> codecs;
  auto it = codecs.find(kind);
  if (it == codecs.end()) it = codecs.emplace(kind, std::make_unique<AssetCodec>(kind)).first;
  return *it->second;
}

// An unregistered type gives an empty object. When a derived field shares its name with one of the
// base, the derived value is written last and wins, which matches what FindField picks on reading.
Json WriteRecord(const TypeInfo* type, const void* record, WriteContext& context) {
  Json out = Json::object();
  if (!type) return out;
  for (const FieldInfo* field : type->AllFields()) {
    // The accessor takes a non-const record, hence the cast; the codec then gets the field as
    // const and only reads it.
    out[field->name] = field->codec->Write(field->access(const_cast<void*>(record)), context);
  }
  return out;
}

// Only keys present in the JSON are touched, so a field left out keeps the value the record
// already had.
void ReadRecord(const TypeInfo* type, const Json& value, void* record, LoadContext& context) {
  if (!type) {
    context.Error("record type is not registered");
    return;
  }
  if (!value.is_object()) {
    context.Error(fmt::format("expected a {} object, got {}", type->name, Got(value)));
    return;
  }
  for (const auto& [key, member] : value.items()) {
    const FieldInfo* field = type->FindField(key);
    // Pushed before the lookup, so that an unknown key also shows up in the error's path; both
    // branches reach the matching PopField.
    context.PushField(key);
    if (!field) {
      context.Error(fmt::format("{} has no field \"{}\"", type->name, key));
    } else {
      field->codec->Read(member, field->access(record), context);
    }
    context.PopField();
  }
}

bool ReadEnum(const EnumInfo* info, const Json& value, int& out, LoadContext& context) {
  // An integer is taken as it stands, even if no name is registered for it or the enum itself is
  // unknown.
  if (IsInt32(value)) {
    out = value.get<int>();
    return true;
  }
  if (value.is_string() && info) {
    for (const auto& [name, number] : info->values) {
      // Names must match exactly, including upper and lower case.
      if (name == value.get<std::string>()) {
        out = number;
        return true;
      }
    }
  }
  // Nothing matched, so out stays as it was and the message lists the choices, such as "expected
  // Mode (Off, On), got ...".
  std::string names;
  if (info) {
    for (const auto& entry : info->values) names += (names.empty() ? "" : ", ") + entry.first;
  }
  context.Error(fmt::format("expected {} ({}), got {}", info ? info->name : "an enumeration value",
                            names.empty() ? "an integer" : names, Got(value)));
  return false;
}

// Where two names share a number, the first listed is written. A number without a name is written
// as an integer, which ReadEnum accepts again.
Json WriteEnum(const EnumInfo* info, int value) {
  if (info) {
    for (const auto& [name, number] : info->values) {
      if (number == value) return name;
    }
  }
  return value;
}

}  // namespace codecs
}  // namespace engine
