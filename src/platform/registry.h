#pragma once
// One registry of component types, plain records and enumerations: their fields and their
// operations by name. Scene loading, copying objects, dumping state, UI bindings and delayed
// calls all go through it.
//
//   engine::RegisterComponent<KRT_MainMenu>("KRT_MainMenu")
//       .Field("NextScene", &KRT_MainMenu::NextScene)
//       .Op("PlayBtn", &KRT_MainMenu::PlayBtn);
#include <cstdint>
#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <utility>
#include <vector>

#include "platform/assets.h"
#include "platform/behaviour.h"
#include "platform/math.h"
#include "platform/object.h"

namespace engine {

using Json = nlohmann::ordered_json;

class FieldCodec;

// Reports bad data with its location and resolves references once every object exists.
class LoadContext {
 public:
  virtual ~LoadContext() = default;
  virtual void Error(std::string_view message) = 0;
  // `assign` gets the referenced object (a scene object or a component), or none for null;
  // it returns false when the object is of the wrong kind. `value` is part of the document
  // being loaded, which outlives the load; `codec` names the expected kind in messages.
  virtual void DeferReference(const Json& value, const FieldCodec& codec,
                              std::function<bool(Object*)> assign) = 0;
  // A field name or a list index on the way to the value being read. The name is not copied:
  // it is a key of the document or a registered field's, both alive until the PopField.
  void PushField(std::string_view name) { path_.push_back({name, kNoIndex}); }
  void PushIndex(size_t index) { path_.push_back({{}, index}); }
  void PopField() { path_.pop_back(); }
  std::string FieldPath() const;

 private:
  static constexpr size_t kNoIndex = static_cast<size_t>(-1);
  struct Part {
    std::string_view name;
    size_t index;  // kNoIndex for a name
  };
  std::vector<Part> path_;
};

// Names references when fields are written out.
class WriteContext {
 public:
  virtual ~WriteContext() = default;
  // An implementation has to be ready for null, because RefCodec passes on the result of get()
  // without checking it.
  virtual Json Reference(const Object* target) = 0;
};

// Converts one type of field to and from JSON behind an untyped pointer. Implementations cast
// `field` without a check, so it must point to exactly the type the codec was chosen for.
class FieldCodec {
 public:
  virtual ~FieldCodec() = default;
  virtual std::string TypeName() const = 0;
  // Bad data is reported through the context and leaves the field as it was.
  virtual void Read(const Json& value, void* field, LoadContext& context) const = 0;
  virtual Json Write(const void* field, WriteContext& context) const = 0;
  // For asset names: the kind of asset ("sprite", "clip", "template", ...); else none.
  virtual const char* AssetKind() const { return nullptr; }
  // For lists: the codec of an element; else none.
  virtual const FieldCodec* ElementCodec() const { return nullptr; }
};

struct FieldInfo {
  std::string name;
  // Not owned: Field() stores the address of a codec returned by CodecOf, which has to outlive
  // this entry.
  const FieldCodec* codec = nullptr;
  // Maps the address of an object to the address of this member. `self` must be a pointer to the
  // type the field was registered on, converted to void*; for a component, TypeInfo::self produces
  // it.
  std::function<void*(void* self)> access;
};

struct OperationInfo {
  std::string name;
  // When false, `call` still takes an int but the wrapper drops it, so both kinds of operation
  // share one signature.
  bool takesArgument = false;
  std::function<void(void* self, int argument)> call;
};

// Bits that HooksOf combines into TypeInfo::hooks: a type overriding just Awake and Update gets 1
// | 8 = 9. A new hook needs a bit here and a matching line in HooksOf, otherwise its overrides are
// not marked.
enum Hook : uint32_t {
  kHookAwake = 1u << 0,
  kHookOnEnable = 1u << 1,
  kHookStart = 1u << 2,
  kHookUpdate = 1u << 3,
  kHookLateUpdate = 1u << 4,
  kHookFixedUpdate = 1u << 5,
  kHookOnDisable = 1u << 6,
  kHookOnDestroy = 1u << 7,
  kHookCollisionEnter = 1u << 8,
  kHookTriggerEnter = 1u << 9,
  kHookTriggerStay = 1u << 10,
  kHookTriggerExit = 1u << 11,
  kHookTriggerEnter2D = 1u << 12,
  kHookTriggerExit2D = 1u << 13,
};

class TypeInfo {
 public:
  std::string name;
  // Lower runs first within each hook; equal orders run in creation order.
  int executionOrder = 0;
  uint32_t hooks = 0;
  const TypeInfo* base = nullptr;
  std::function<std::unique_ptr<Component>()> create;  // components only
  std::function<void*(Component*)> self;               // components only
  // The component as a behaviour, or none: what dynamic_cast tells, without its search of the
  // class hierarchy (a scene change asks it of every component of two scenes).
  Behaviour* (*asBehaviour)(Component*) = nullptr;
  std::vector<FieldInfo> fields;
  std::vector<OperationInfo> operations;

  // RegisterRecord leaves `create` empty, which is what tells a record from a component.
  bool IsComponent() const { return static_cast<bool>(create); }
  // Own fields after the base type's.
  std::vector<const FieldInfo*> AllFields() const;
  const FieldInfo* FindField(std::string_view fieldName) const;
  const OperationInfo* FindOperation(std::string_view operationName) const;
  bool IsOrDerivesFrom(std::string_view typeName) const;
};

struct EnumInfo {
  std::string name;
  std::vector<std::pair<std::string, int>> values;
};

class Registry {
 public:
  // The caller fills in the returned entry afterwards: RegisterComponent sets its hooks and
  // factories, and TypeBuilder adds the fields and operations.
  static TypeInfo& Add(std::type_index type, std::string name);
  static const TypeInfo* Find(std::string_view name);
  static const TypeInfo* Find(std::type_index type);
  static void AddEnum(std::type_index type, EnumInfo info);
  static const EnumInfo* FindEnum(std::type_index type);
  static std::vector<const TypeInfo*> Components();
};

namespace codecs {
const FieldCodec& Bool();
const FieldCodec& Int();
const FieldCodec& Float();
const FieldCodec& Double();
const FieldCodec& String();
const FieldCodec& Vector2();
const FieldCodec& Vector3();
const FieldCodec& ColorCodec();
const FieldCodec& Asset(const char* kind);

// RecordCodec and EnumCodec hand over their registry lookup unchecked, so the description is null
// for a type that was not registered, and these four functions have to deal with that.
Json WriteRecord(const TypeInfo* type, const void* record, WriteContext& context);
void ReadRecord(const TypeInfo* type, const Json& value, void* record, LoadContext& context);
bool ReadEnum(const EnumInfo* info, const Json& value, int& out, LoadContext& context);
Json WriteEnum(const EnumInfo* info, int value);
}  // namespace codecs

// Declared ahead of its definition because VectorCodec calls it for its elements, while CodecOf in
// turn instantiates VectorCodec.
template <class M>
const FieldCodec& CodecOf();

namespace detail {

// These traits recognise a template instance and expose what it was built from, so that CodecOf
// can choose a codec: IsRef<Ref<U>>::Target is U, and IsVector<std::vector<E>>::Element is E.
template <class T>
struct IsRef : std::false_type {};
template <class U>
struct IsRef<Ref<U>> : std::true_type {
  using Target = U;
};
template <class T>
struct IsVector : std::false_type {};
template <class E, class A>
struct IsVector<std::vector<E, A>> : std::true_type {
  using Element = E;
};
template <class T>
struct IsAsset : std::false_type {};
template <class Tag>
struct IsAsset<AssetRef<Tag>> : std::true_type {
  static constexpr const char* kind = AssetKind<Tag>::name;
};

template <class U>
class RefCodec final : public FieldCodec {
 public:
  std::string TypeName() const override {
    if constexpr (std::is_same_v<U, GameObject>) {
      return "scene object";
    } else {
      const TypeInfo* info = Registry::Find(typeid(U));
      return info ? info->name : "component";
    }
  }
  void Read(const Json& value, void* field, LoadContext& context) const override {
    auto* ref = static_cast<Ref<U>*>(field);
    context.DeferReference(value, *this, [ref](Object* target) {
      if (!target) {
        *ref = nullptr;
        return true;
      }
      if (auto* typed = dynamic_cast<U*>(target)) {
        *ref = typed;
        return true;
      }
      if constexpr (std::is_base_of_v<Component, U>) {
        if (auto* object = dynamic_cast<GameObject*>(target)) {
          if (auto* component = object->GetComponent<U>()) {
            *ref = component;
            return true;
          }
        }
      }
      if constexpr (std::is_same_v<U, GameObject>) {
        if (auto* component = dynamic_cast<Component*>(target)) {
          *ref = &component->gameObject();
          return true;
        }
      }
      return false;
    });
  }
  Json Write(const void* field, WriteContext& context) const override {
    return context.Reference(static_cast<const Ref<U>*>(field)->get());
  }
};

template <class E>
class VectorCodec final : public FieldCodec {
  // std::vector<bool> packs its flags into bits, so there would be no element address to hand to
  // the element's codec.
  static_assert(!std::is_same_v<E, bool>, "use std::vector<int> for flags");

 public:
  std::string TypeName() const override {
    std::string name = "list of ";
    name += CodecOf<E>().TypeName();  // not "a" + b: g++ 12 warns falsely on that at -O2
    return name;
  }
  void Read(const Json& value, void* field, LoadContext& context) const override {
    if (!value.is_array()) {
      std::string message = "expected ";
      message += TypeName();
      message += ", got ";
      message += value.type_name();
      context.Error(message);
      return;
    }
    auto* list = static_cast<std::vector<E>*>(field);
    list->clear();
    list->resize(value.size());
    for (size_t i = 0; i < value.size(); ++i) {
      context.PushIndex(i);
      CodecOf<E>().Read(value[i], &(*list)[i], context);
      context.PopField();
    }
  }
  const FieldCodec* ElementCodec() const override { return &CodecOf<E>(); }
  Json Write(const void* field, WriteContext& context) const override {
    Json out = Json::array();
    for (const E& element : *static_cast<const std::vector<E>*>(field)) {
      out.push_back(CodecOf<E>().Write(&element, context));
    }
    return out;
  }
};

template <class E>
class EnumCodec final : public FieldCodec {
 public:
  std::string TypeName() const override {
    const EnumInfo* info = Registry::FindEnum(typeid(E));
    return info ? info->name : "enumeration";
  }
  void Read(const Json& value, void* field, LoadContext& context) const override {
    // ReadEnum works on a plain int because it does not know E; the field is assigned only when it
    // reports success, so a rejected value leaves the field alone.
    int raw = 0;
    if (codecs::ReadEnum(Registry::FindEnum(typeid(E)), value, raw, context)) {
      *static_cast<E*>(field) = static_cast<E>(raw);
    }
  }
  Json Write(const void* field, WriteContext&) const override {
    return codecs::WriteEnum(Registry::FindEnum(typeid(E)),
                             static_cast<int>(*static_cast<const E*>(field)));
  }
};

template <class R>
class RecordCodec final : public FieldCodec {
 public:
  std::string TypeName() const override {
    // Looked up on each call rather than when the codec is built, so a record may be registered
    // after the types that have fields of it.
    const TypeInfo* info = Registry::Find(typeid(R));
    return info ? info->name : "record";
  }
  void Read(const Json& value, void* field, LoadContext& context) const override {
    codecs::ReadRecord(Registry::Find(typeid(R)), value, field, context);
  }
  Json Write(const void* field, WriteContext& context) const override {
    return codecs::WriteRecord(Registry::Find(typeid(R)), field, context);
  }
};

template <class T>
uint32_t HooksOf() {
  if constexpr (!std::is_base_of_v<Behaviour, T>) {
    return 0;
  } else {
    uint32_t hooks = 0;
    auto mark = [&hooks](bool overridden, Hook hook) {
      if (overridden) hooks |= hook;
    };
    // The type of &T::Awake names the class that declares Awake: it stays a pointer to a member of
    // Behaviour when merely inherited, and changes once T or a class between them declares its
    // own. Comparing types therefore detects overrides without creating an object. Each hook must
    // be accessible and not overloaded in T, or the expression does not compile.
    mark(!std::is_same_v<decltype(&T::Awake), decltype(&Behaviour::Awake)>, kHookAwake);
    mark(!std::is_same_v<decltype(&T::OnEnable), decltype(&Behaviour::OnEnable)>, kHookOnEnable);
    mark(!std::is_same_v<decltype(&T::Start), decltype(&Behaviour::Start)>, kHookStart);
    mark(!std::is_same_v<decltype(&T::Update), decltype(&Behaviour::Update)>, kHookUpdate);
    mark(!std::is_same_v<decltype(&T::LateUpdate), decltype(&Behaviour::LateUpdate)>,
         kHookLateUpdate);
    mark(!std::is_same_v<decltype(&T::FixedUpdate), decltype(&Behaviour::FixedUpdate)>,
         kHookFixedUpdate);
    mark(!std::is_same_v<decltype(&T::OnDisable), decltype(&Behaviour::OnDisable)>,
         kHookOnDisable);
    mark(!std::is_same_v<decltype(&T::OnDestroy), decltype(&Behaviour::OnDestroy)>,
         kHookOnDestroy);
    mark(!std::is_same_v<decltype(&T::OnCollisionEnter), decltype(&Behaviour::OnCollisionEnter)>,
         kHookCollisionEnter);
    mark(!std::is_same_v<decltype(&T::OnTriggerEnter), decltype(&Behaviour::OnTriggerEnter)>,
         kHookTriggerEnter);
    mark(!std::is_same_v<decltype(&T::OnTriggerStay), decltype(&Behaviour::OnTriggerStay)>,
         kHookTriggerStay);
    mark(!std::is_same_v<decltype(&T::OnTriggerExit), decltype(&Behaviour::OnTriggerExit)>,
         kHookTriggerExit);
    mark(!std::is_same_v<decltype(&T::OnTriggerEnter2D), decltype(&Behaviour::OnTriggerEnter2D)>,
         kHookTriggerEnter2D);
    mark(!std::is_same_v<decltype(&T::OnTriggerExit2D), decltype(&Behaviour::OnTriggerExit2D)>,
         kHookTriggerExit2D);
    return hooks;
  }
}

}  // namespace detail

// Matches the exact type, without conversions. Ref, asset and vector types are classes too, so
// their tests must come before the final record branch, which accepts any class.
template <class M>
const FieldCodec& CodecOf() {
  if constexpr (std::is_same_v<M, bool>) {
    return codecs::Bool();
  } else if constexpr (std::is_same_v<M, int32_t>) {
    return codecs::Int();
  } else if constexpr (std::is_same_v<M, float>) {
    return codecs::Float();
  } else if constexpr (std::is_same_v<M, double>) {
    return codecs::Double();
  } else if constexpr (std::is_same_v<M, std::string>) {
    return codecs::String();
  } else if constexpr (std::is_same_v<M, Vec2>) {
    return codecs::Vector2();
  } else if constexpr (std::is_same_v<M, Vec3>) {
    return codecs::Vector3();
  } else if constexpr (std::is_same_v<M, Color>) {
    return codecs::ColorCodec();
  } else if constexpr (std::is_enum_v<M>) {
    // A function-local static gives one codec per type, whose address stays valid for the
    // FieldInfo entries that store it.
    static const detail::EnumCodec<M> codec;
    return codec;
  } else if constexpr (detail::IsRef<M>::value) {
    static const detail::RefCodec<typename detail::IsRef<M>::Target> codec;
    return codec;
  } else if constexpr (detail::IsAsset<M>::value) {
    return codecs::Asset(detail::IsAsset<M>::kind);
  } else if constexpr (detail::IsVector<M>::value) {
    static const detail::VectorCodec<typename detail::IsVector<M>::Element> codec;
    return codec;
  } else {
    // Unsupported non-class types, such as int64_t, stop the build here. An unregistered class
    // still compiles, and its missing description shows only when the codec is used.
    static_assert(std::is_class_v<M>, "field type has no codec");
    static const detail::RecordCodec<M> codec;
    return codec;
  }
}

template <class T>
class TypeBuilder {
 public:
  explicit TypeBuilder(TypeInfo& info) : info_(info) {}

  // C is deduced separately from T because the address of an inherited member has the base class
  // in its type: &Derived::x is an M Base::* when Base declares x.
  template <class C, class M>
    requires std::is_base_of_v<C, T>
  TypeBuilder& Field(std::string name, M C::*member) {
    // The pointer is cast back to T* before the member pointer is applied, which lets the compiler
    // adjust the address for members inherited from C.
    info_.fields.push_back({std::move(name), &CodecOf<M>(), [member](void* self) -> void* {
                              return &(static_cast<T*>(self)->*member);
                            }});
    return *this;
  }
  template <class C>
    requires std::is_base_of_v<C, T>
  TypeBuilder& Op(std::string name, void (C::*operation)()) {
    info_.operations.push_back({std::move(name), false, [operation](void* self, int) {
                                  (static_cast<T*>(self)->*operation)();
                                }});
    return *this;
  }
  template <class C>
    requires std::is_base_of_v<C, T>
  TypeBuilder& Op(std::string name, void (C::*operation)(int)) {
    info_.operations.push_back({std::move(name), true, [operation](void* self, int argument) {
                                  (static_cast<T*>(self)->*operation)(argument);
                                }});
    return *this;
  }
  TypeBuilder& Order(int executionOrder) {
    info_.executionOrder = executionOrder;
    return *this;
  }
  // Fields and operations of a registered base type come first.
  template <class B>
    requires std::is_base_of_v<B, T>
  TypeBuilder& Base() {
    // The base is looked up right now and only its address is kept, so registration order matters:
    // base first, then derived.
    info_.base = Registry::Find(typeid(B));
    assert(info_.base && "register the base type first");
    return *this;
  }
  const TypeInfo& info() const { return info_; }

 private:
  TypeInfo& info_;
};

// Registering a type again replaces its fields and operations. A name already taken by another
// type is logged as an error (and then belongs to the later type).
template <class T>
TypeBuilder<T> RegisterComponent(std::string name) {
  static_assert(std::is_base_of_v<Component, T>);
  TypeInfo& info = Registry::Add(typeid(T), std::move(name));
  info.hooks = detail::HooksOf<T>();
  info.create = [] { return std::unique_ptr<Component>(std::make_unique<T>()); };
  info.self = [](Component* component) -> void* { return static_cast<T*>(component); };
  if constexpr (std::is_base_of_v<Behaviour, T>) {
    info.asBehaviour = [](Component* component) -> Behaviour* { return static_cast<T*>(component); };
  } else {
    info.asBehaviour = [](Component*) -> Behaviour* { return nullptr; };
  }
  return TypeBuilder<T>(info);
}

template <class T>
TypeBuilder<T> RegisterRecord(std::string name) {
  // A list of records is filled by resizing it and then reading into each element, which needs a
  // default constructor.
  static_assert(std::is_default_constructible_v<T>);
  return TypeBuilder<T>(Registry::Add(typeid(T), std::move(name)));
}

template <class E>
void RegisterEnum(std::string name, std::vector<std::pair<std::string, int>> values) {
  static_assert(std::is_enum_v<E>);
  Registry::AddEnum(typeid(E), EnumInfo{std::move(name), std::move(values)});
}

namespace detail {
// AddComponent<T> works for unregistered types too: they get an entry without fields.
template <class T>
const TypeInfo& TypeFor() {
  // An existing registration wins, so its name and fields are kept. Otherwise the type is
  // registered under its typeid name, whose spelling depends on the compiler and should not be
  // relied on in data. The returned reference is to the registry's entry, not to the temporary
  // builder.
  if (const TypeInfo* info = Registry::Find(typeid(T))) return *info;
  return RegisterComponent<T>(typeid(T).name()).info();
}
}  // namespace detail

}  // namespace engine
