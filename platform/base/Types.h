#ifndef QUORIX_PLATFORM_BASE_TYPES_H
#define QUORIX_PLATFORM_BASE_TYPES_H

#include <cstdint>
#include <functional>
#include <string>
#include <variant>

// The root of the class library's objects: what event handlers receive as
// their sender.
class TObject {
public:
    virtual ~TObject() = default;
};

// A point in a control's own coordinates: origin at its lower-left pixel, y up.
struct TPoint {
    std::int32_t X = 0;
    std::int32_t Y = 0;

    bool operator==(const TPoint& other) const { return X == other.X && Y == other.Y; }
    bool operator!=(const TPoint& other) const { return !(*this == other); }
};

// Mouse buttons as the handlers see them: button 1 (primary) is 1, button 2 is 0.
enum class TMouseButton : int { mbRight = 0, mbLeft = 1, mbMiddle = 2 };

enum TShiftFlag : unsigned { ssShift = 1u, ssAlt = 2u, ssCtrl = 4u, ssLeft = 8u, ssRight = 16u, ssMiddle = 32u, ssDouble = 64u };
using TShiftState = unsigned;

enum class TCloseAction { caNone, caHide, caFree, caMinimize };

// The modal result that dialogs return for OK.
constexpr std::uint32_t mrOK = 0x8032;
constexpr std::uint32_t mrCancel = 0x8033;

using TNotifyEvent = std::function<void(TObject* sender)>;
using TMouseEvent = std::function<void(TObject* sender, TMouseButton button, TShiftState shift, std::int32_t x, std::int32_t y)>;
using TMouseMoveEvent = std::function<void(TObject* sender, TShiftState shift, std::int32_t x, std::int32_t y)>;
using TCloseEvent = std::function<void(TObject* sender, TCloseAction& action)>;

// A method of a form as the design can reach it by name. Methods that are
// published but have no event signature (the form's own helpers) hold
// std::monostate: they can be named, but never bound to an event.
using TMethodHandler = std::variant<std::monostate, TNotifyEvent, TMouseEvent, TMouseMoveEvent, TCloseEvent>;

struct TPublishedMethod {
    std::string name;   // as the class lists it, in upper case
    TMethodHandler handler;
};

#endif
