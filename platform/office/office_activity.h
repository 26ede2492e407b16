#pragma once
// OfficeActivity: what the office is busy with while the caller waits.

namespace brivane {

enum class OfficeActivity { idle, starting, detecting, loading, storing, closing, quitting };

}  // namespace brivane
