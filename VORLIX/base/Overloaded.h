#pragma once

namespace vorlix {

// One visitor made of several lambdas, for std::visit.
template <class... Fns>
struct Overloaded : Fns... {
  using Fns::operator()...;
};

}  // namespace vorlix
