#pragma once
// The platform's library loader. On Windows the system's own lookup finds
// the library; here a Windows library name maps to one of our loadable
// modules ("shell32.dll" -> "libshell32.so"), looked for in a fixed list of
// folders, never on a search path the environment could change.

#include "loader.h"

#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace declare {

class SystemLoader : public Loader {
public:
    explicit SystemLoader(std::vector<std::filesystem::path> folders);

    // The folders of the running program: the installed layout next to the
    // executable (<prefix>/lib/navoreth beside <prefix>/bin), and, for a
    // program run from its build tree, the folders the modules are built in.
    static SystemLoader& standard();
    static std::vector<std::filesystem::path> standardFolders();

    // "shell32.dll" -> "libshell32.so".
    static std::string moduleFileName(std::string_view library);

    void* bind(std::string_view library, std::string_view routine) override;

private:
    void* load(const std::string& library);
    static void* lookUp(void* module, const std::string& routine);

    std::vector<std::filesystem::path> folders_;
    std::map<std::string, void*> loaded_;  // kept loaded for the rest of the run
};

}  // namespace declare
