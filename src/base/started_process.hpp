#pragma once
// What a successful program start gives back.

namespace varnelo {

/// A process that was started and released at once.
struct StartedProcess {};

}  // namespace varnelo
