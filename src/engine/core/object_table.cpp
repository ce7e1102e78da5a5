// Process-wide table of live objects: slot index plus generation per handle.
#include <vector>

#include "platform/object.h"

namespace engine {

namespace detail {
const Slot* liveSlots = nullptr;
std::size_t liveSlotCount = 0;
uint64_t destroyedObjects = 0;
}  // namespace detail

namespace {
using detail::Slot;

struct Table {
  std::vector<Slot> slots{Slot{}};  // slot 0 is never used, so index 0 means null
  std::vector<uint32_t> free;
};

Table& table() {
  static Table instance;
  return instance;
}
}  // namespace

Object::Object() {
  Table& t = table();
  uint32_t index;
  if (!t.free.empty()) {
    index = t.free.back();
    t.free.pop_back();
  } else {
    index = static_cast<uint32_t>(t.slots.size());
    t.slots.push_back(Slot{});
    detail::liveSlots = t.slots.data();
    detail::liveSlotCount = t.slots.size();
  }
  t.slots[index].object = this;
  handle_ = Handle{index, t.slots[index].generation};
}

Object::~Object() {
  Table& t = table();
  Slot& slot = t.slots[handle_.index];
  slot.object = nullptr;
  if (++slot.generation == 0) slot.generation = 1;
  t.free.push_back(handle_.index);
  ++detail::destroyedObjects;
}

}  // namespace engine
