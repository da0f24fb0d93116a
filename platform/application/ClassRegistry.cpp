/*
 * Keeps one process-wide list of class entries, each pairing a class name with a factory, in the
 * order of first registration. Lookup is a linear search for the exact name.
 */
#include "application/ClassRegistry.h"

#include <algorithm>

namespace {

std::vector<TClassEntry>& Registry()
{
    // A function-local static is built on first use, so registration from other static
    // initialisers finds it ready.
    static std::vector<TClassEntry> registry;
    return registry;
}

}

void RegisterClasses(const std::vector<TClassEntry>& classes)
{
    for (const TClassEntry& entry : classes) {
        // The first registration of a name wins, even for a name repeated within the same call,
        // since FindClass already sees the earlier entry.
        if (!FindClass(entry.name))
            Registry().push_back(entry);
    }
}

const TClassEntry* FindClass(const std::string& name)
{
    const auto& registry = Registry();
    const auto found = std::find_if(registry.begin(), registry.end(),
                                    [&](const TClassEntry& entry) { return entry.name == name; });
    // The pointer refers into the vector, which a later registration may reallocate.
    return found == registry.end() ? nullptr : &*found;
}

std::vector<std::string> RegisteredClassNames()
{
    std::vector<std::string> names;
    for (const TClassEntry& entry : Registry())
        names.push_back(entry.name);
    return names;
}

void ClearClassRegistry()
{
    Registry().clear();
}
