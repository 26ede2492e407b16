#pragma once
// Tests that use the session bus run on a private one: main() starts the test program again
// under dbus-run-session, so no test reaches the user's own session.

#include <unistd.h>

#include <cstdlib>
#include <vector>

namespace brivane::test {

// Call first in main(). Returns only inside the private session (or when dbus-run-session is
// missing: then bus tests fail instead of touching the user's bus).
inline void run_on_private_session_bus(int argc, char** argv) {
  if (std::getenv("BRIVANE_PRIVATE_BUS")) return;
  setenv("BRIVANE_PRIVATE_BUS", "1", 1);
  unsetenv("DBUS_SESSION_BUS_ADDRESS");
  std::vector<char*> args{const_cast<char*>("dbus-run-session"), const_cast<char*>("--")};
  for (int i = 0; i < argc; ++i) args.push_back(argv[i]);
  args.push_back(nullptr);
  execvp("dbus-run-session", args.data());
}

}  // namespace brivane::test
