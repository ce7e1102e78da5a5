#pragma once
// Overload{lambdas...}: one visitor from several lambdas, for std::visit over the input events.

namespace engine {

template <class... F>
struct Overload : F... {
  using F::operator()...;
};
template <class... F>
Overload(F...) -> Overload<F...>;

}  // namespace engine
