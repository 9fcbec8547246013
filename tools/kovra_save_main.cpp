/*
 * Passes the arguments after the program name to save_tool::Run and returns its exit code.
 */
#include <iostream>
#include <string>
#include <vector>

#include "tools/save_tool.h"

int main(int argc, char** argv) {
  const std::vector<std::string> args(argv + 1, argv + argc);
  return save_tool::Run(args, std::cout, std::cerr);
}
