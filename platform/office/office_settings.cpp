/*
 * Fills in what the settings leave open: how many offices this machine can carry, which program to
 * start, and which cache and temporary folders stand behind empty fields. The folder methods look
 * the value up again on each call.
 */
#include "platform/office/office_settings.h"

#include "platform/foundation/file_system.h"

#include <sched.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <thread>

namespace brivane {

namespace {

std::string environment(const char* name) {
  const char* value = std::getenv(name);
  return value ? value : "";
}

// The cores this process may run on (a CPU affinity set narrows them).
std::size_t usable_cores() {
  cpu_set_t set;
  CPU_ZERO(&set);
  if (sched_getaffinity(0, sizeof set, &set) == 0) {
    return static_cast<std::size_t>(CPU_COUNT(&set));
  }
  return std::thread::hardware_concurrency();
}

// Reads name, number and unit triples until the wanted one; 0 means the figure could not be read.
std::uint64_t available_memory() {
  std::ifstream info("/proc/meminfo");
  std::string name;
  std::uint64_t kilobytes = 0;
  std::string unit;
  while (info >> name >> kilobytes >> unit) {
    if (name == "MemAvailable:") return kilobytes << 10;
  }
  return 0;
}

constexpr std::uint64_t memory_per_office = std::uint64_t{600} << 20;

}  // namespace

std::size_t OfficeSettings::offices_for_machine(std::size_t at_most) {
  auto offices = usable_cores() / 2;
  // An unknown amount of memory sets no cap. With 16 usable cores and 3000 MiB available, 8
  // offices become 5.
  if (const auto memory = available_memory(); memory > 0) {
    offices = std::min<std::size_t>(offices, memory / memory_per_office);
  }
  if (at_most > 0) offices = std::min(offices, at_most);
  // One core or little memory divides down to 0, hence the floor.
  return std::max<std::size_t>(offices, 1);
}

std::string OfficeSettings::default_executable() {
  return std::string(BRIVANE_LIBREOFFICE_PROGRAM) + "/soffice";
}

std::string OfficeSettings::resolved_cache_folder() const {
  return cache_folder.empty() ? fs::user_cache_folder() : cache_folder;
}

std::string OfficeSettings::resolved_temp_folder() const {
  if (!temp_folder.empty()) return temp_folder;
  const auto tmp = environment("TMPDIR");
  // A relative TMPDIR is passed over for /tmp.
  return tmp.empty() || tmp[0] != '/' ? "/tmp" : tmp;
}

}  // namespace brivane
