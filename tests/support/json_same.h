#pragma once
// Two documents alike kind for kind, member order and bit for bit. operator== takes 1, 1u and
// 1.0 for one another, but the loader's codecs tell them apart.
#include <cstring>
#include <string>

#include "platform/json.h"

namespace test_support {

// False with `where` saying where they first differ.
inline bool SameJson(const engine::Json& a, const engine::Json& b, std::string& where) {
  using engine::Json;
  if (a.type() != b.type()) {
    where = "kinds differ: " + std::string(a.type_name()) + " and " + b.type_name();
    return false;
  }
  switch (a.type()) {
    case Json::value_t::object: {
      if (a.size() != b.size()) return (where = "member counts differ", false);
      auto ia = a.items().begin();
      for (const auto& item : b.items()) {
        if (ia.key() != item.key()) return (where = "key " + ia.key() + " against " + item.key(), false);
        if (!SameJson(ia.value(), item.value(), where)) return (where = item.key() + ": " + where, false);
        ++ia;
      }
      return true;
    }
    case Json::value_t::array:
      if (a.size() != b.size()) return (where = "lengths differ", false);
      for (std::size_t i = 0; i < a.size(); ++i) {
        if (!SameJson(a[i], b[i], where)) return (where = "[" + std::to_string(i) + "]: " + where, false);
      }
      return true;
    case Json::value_t::number_float: {
      const double x = a.get<double>();
      const double y = b.get<double>();
      if (std::memcmp(&x, &y, sizeof x) != 0) return (where = a.dump() + " against " + b.dump(), false);
      return true;
    }
    default:
      if (a != b) return (where = a.dump() + " against " + b.dump(), false);
      return true;
  }
}

}  // namespace test_support
