#ifndef QUORIX_PLATFORM_APPLICATION_CLASSREGISTRY_H
#define QUORIX_PLATFORM_APPLICATION_CLASSREGISTRY_H

#include <functional>
#include <memory>
#include <string>
#include <vector>

class TComponent;

using TComponentFactory = std::function<std::unique_ptr<TComponent>()>;

struct TClassEntry {
    std::string name;
    TComponentFactory create;
};

template <class T>
TClassEntry ClassOf()
{
    return {T::StaticClassName, [] { return std::unique_ptr<TComponent>(std::make_unique<T>()); }};
}

// Adds each class under its class name; a name already registered is passed over.
void RegisterClasses(const std::vector<TClassEntry>& classes);
const TClassEntry* FindClass(const std::string& name);
// The registered names, in the order of their registration.
std::vector<std::string> RegisteredClassNames();
// Empties the registry (tests build their own).
void ClearClassRegistry();

#endif
