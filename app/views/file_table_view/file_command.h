#pragma once
// The description that the "file" command gives of a file.

#include <string>

namespace brivane {

// Runs `file -b -- path` found on the search path, with the path as an argument of its own (no
// shell), waits for it and answers its whole standard output; its error output is discarded.
// A command that cannot be started answers "".
std::string describe_file(const std::string& path);

}  // namespace brivane
