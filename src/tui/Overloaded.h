#pragma once

namespace nimbrel::tui {

// A visitor made of lambdas, one per alternative.
template <class... Handlers>
struct Overloaded : Handlers... {
  using Handlers::operator()...;
};

}  // namespace nimbrel::tui
