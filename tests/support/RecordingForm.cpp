/*
 * The main window's published methods are taken, and each non-empty handler is replaced by one
 * that appends the method's name to a static log, if one is set, and then calls the original with
 * the same arguments.
 */
#include "RecordingForm.h"

#include <type_traits>
#include <utility>
#include <variant>

namespace {

TMethodHandler Recorded(const std::string& name, const TMethodHandler& handler)
{
    return std::visit(
        [&name](const auto& call) -> TMethodHandler {
            using Call = std::decay_t<decltype(call)>;
            // An empty handler stays empty, so a binding that had no handler still has none.
            if constexpr (std::is_same_v<Call, std::monostate>) {
                return call;
            } else {
                // The wrapper is built as the same alternative type, so it fits wherever the
                // original did; name and call are captured by value.
                return Call([name, call](auto&&... arguments) {
                    // Log() is read at each call, so calls made while no log is set record
                    // nothing.
                    if (RecordingForm::Log())
                        RecordingForm::Log()->push_back(name);
                    call(std::forward<decltype(arguments)>(arguments)...);
                });
            }
        },
        handler);
}

}

std::vector<std::string>*& RecordingForm::Log()
{
    // One pointer for the whole process, shared by every RecordingForm.
    static std::vector<std::string>* log = nullptr;
    return log;
}

std::vector<TPublishedMethod> RecordingForm::PublishedMethods()
{
    std::vector<TPublishedMethod> methods = TForm1::PublishedMethods();
    for (TPublishedMethod& method : methods)
        method.handler = Recorded(method.name, method.handler);
    return methods;
}
