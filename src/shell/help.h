// The texts of --help, --version and --list.
#pragma once

#include <string>

namespace shell {

std::string HelpText();
std::string VersionText();
// One line per visualisation: ITEM<TAB>NAME<TAB>DEMO.
std::string ListText();

}  // namespace shell
