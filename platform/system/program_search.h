#pragma once
// Finding the desktop's helper programs (mail composer, sound player) in a search path.

#include <string>

namespace brivane {

// The search path of the process: $PATH.
std::string process_search_path();
// The executable file named program in one of the folders of search_path (":"-separated), or
// "" when there is none.
std::string find_program(const std::string& program, const std::string& search_path);

}  // namespace brivane
