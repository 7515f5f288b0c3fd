/*
 * Binds a routine in two steps: it gets the library's handle, loading the library only if no
 * handle is stored yet, and then looks the routine up in it. The loading and the lookup have one
 * version for Windows and one for other systems, where the library name first becomes a module
 * file name. Either step reports failure as a RuntimeError with its own status.
 */
#include "system_loader.h"

#include <automation/runtime_error.h>

#include <algorithm>
#include <cctype>

#ifdef _WIN32
#include <windows.h>
#else
#include <dlfcn.h>
#endif

namespace declare {

namespace {

// The run-time errors of a declared routine that cannot be bound.
constexpr automation::HResult kFileNotFound = static_cast<automation::HResult>(0x800A0035);
constexpr automation::HResult kEntryPointNotFound = static_cast<automation::HResult>(0x800A01C5);

// Being noreturn, this can end load() without a return statement after it.
[[noreturn]] void libraryNotFound(const std::string& library, const std::string& detail)
{
    std::string description = "File not found: " + library;
    if (!detail.empty())
        description += " (" + detail + ")";
    throw automation::RuntimeError(kFileNotFound, {}, description);
}

std::string lowered(std::string_view text)
{
    std::string result(text);
    std::transform(result.begin(), result.end(), result.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return result;
}

#ifndef _WIN32
bool isInside(const std::filesystem::path& path, const std::filesystem::path& folder)
{
    // The comparison goes by path component, not by character, so "/a/bc" does not count as inside
    // "/a/b".
    const auto [folderEnd, pathAt] = std::mismatch(folder.begin(), folder.end(), path.begin(), path.end());
    return folderEnd == folder.end();
}
#endif

}  // namespace

SystemLoader::SystemLoader(std::vector<std::filesystem::path> folders) : folders_(std::move(folders)) {}

SystemLoader& SystemLoader::standard()
{
    static SystemLoader loader(standardFolders());
    return loader;
}

std::vector<std::filesystem::path> SystemLoader::standardFolders()
{
#ifdef _WIN32
    // The Windows load() does not consult the folder list.
    return {};
#else
    std::error_code error;
    const std::filesystem::path executable = std::filesystem::canonical("/proc/self/exe", error);
    if (error)
        return {};
    // The two parent steps drop the file name and its folder: "/opt/x/bin/app" gives
    // "/opt/x/lib/navoreth".
    std::vector<std::filesystem::path> folders{executable.parent_path().parent_path() / "lib" / "navoreth"};
    // Only a program that runs from the build tree looks into it, as only it
    // carries the build tree's run path.
    const std::filesystem::path buildTree = std::filesystem::weakly_canonical(NAVORETH_BUILD_TREE, error);
    if (!error && isInside(executable, buildTree))
        folders.emplace_back(NAVORETH_BUILD_MODULE_FOLDER);
    return folders;
#endif
}

std::string SystemLoader::moduleFileName(std::string_view library)
{
    // Lowering comes first, so "SHELL32.DLL" loses its ending too; a name without ".dll" is kept
    // whole.
    std::string name = lowered(library);
    if (name.ends_with(".dll"))
        name.resize(name.size() - 4);
    return "lib" + name + ".so";
}

#ifdef _WIN32

void* SystemLoader::load(const std::string& library)
{
    HMODULE module = LoadLibraryA(library.c_str());
    if (!module)
        libraryNotFound(library, {});
    return module;
}

void* SystemLoader::lookUp(void* module, const std::string& routine)
{
    return reinterpret_cast<void*>(GetProcAddress(static_cast<HMODULE>(module), routine.c_str()));
}

#else

void* SystemLoader::load(const std::string& library)
{
    const std::string fileName = moduleFileName(library);
    for (const auto& folder : folders_) {
        const std::filesystem::path candidate = folder / fileName;
        std::error_code error;
        // A folder without the file is passed over, but a file that is there and fails to load
        // ends the search with the linker's message.
        if (!std::filesystem::is_regular_file(candidate, error))
            continue;
        // RTLD_NOW makes unresolved functions fail here rather than at a later call; RTLD_LOCAL
        // keeps the module's symbols out of the lookup for others.
        if (void* module = dlopen(candidate.c_str(), RTLD_NOW | RTLD_LOCAL))
            return module;
        libraryNotFound(library, dlerror());
    }
    libraryNotFound(library, {});
}

void* SystemLoader::lookUp(void* module, const std::string& routine) { return dlsym(module, routine.c_str()); }

#endif

void* SystemLoader::bind(std::string_view library, std::string_view routine)
{
    // The lowered key lets "Shell32.dll" and "shell32.dll" share one handle. A failed load throws
    // before anything is stored, so the next call tries again.
    const std::string key = lowered(library);
    auto found = loaded_.find(key);
    if (found == loaded_.end())
        found = loaded_.emplace(key, load(std::string(library))).first;
    if (void* address = lookUp(found->second, std::string(routine)))
        return address;
    throw automation::RuntimeError(kEntryPointNotFound, {},
                                   "Can't find DLL entry point " + std::string(routine) + " in " + std::string(library));
}

}  // namespace declare
