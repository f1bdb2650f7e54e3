#pragma once

// Use cases of the host's profile master: what a profile is used as in a construction (outer frame,
// vent, mullion, ...). The numbers are the host's; the system compares them with fixed values.

namespace PamUseCase {

enum EUseCase : int
{
    eUseCaseNone = 0,
};

} // namespace PamUseCase
