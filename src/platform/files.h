// The program folder and the files in it.
#pragma once

#include <string>

namespace plat::files {

// The folder every game file lies in: the executable's folder by default,
// injectable for tests and the headless driver.
void SetProgramFolder(const std::string& folder);
const std::string& ProgramFolder();
// The full path of a file of the program folder.
std::string PathOf(const std::string& fileName);

}  // namespace plat::files
