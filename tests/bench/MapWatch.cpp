/*
 * Connects to the given X display, asks for substructure events on the chosen screen's root window
 * and looks up the _NET_WM_PID atom; Ready() turns true only when all of that succeeds. WaitForMap
 * drains events without blocking. Between events it sleeps on the connection's file descriptor for
 * at most 50 ms at a time, so the child can be checked in between. For each map notification it
 * asks the server for the window's pid property. Replies, errors and events from xcb are held in
 * unique_ptrs that free them.
 */
#include "MapWatch.h"

#include <xcb/xcb.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <memory>

#include <poll.h>

namespace {

constexpr char kPidAtomName[] = "_NET_WM_PID";
// How often the process is looked at while no event comes.
constexpr std::chrono::milliseconds kAliveCheck(50);

// xcb hands back replies, errors and events allocated with malloc, so they are released with free,
// never with delete.
struct FreeDeleter {
    void operator()(void* reply) const { std::free(reply); }
};
template <class T>
using Reply = std::unique_ptr<T, FreeDeleter>;

}

MapWatch::MapWatch(const std::string& display)
{
    // xcb_connect fills this with the screen that the display string names, or 0 when it names
    // none.
    int screenNumber = 0;
    connection_ = xcb_connect(display.c_str(), &screenNumber);
    if (xcb_connection_has_error(connection_))
        return;
    xcb_screen_iterator_t screens = xcb_setup_roots_iterator(xcb_get_setup(connection_));
    // Steps to the screen numbered screenNumber; a number past the last root leaves rem at 0 and
    // the watch not ready.
    for (int i = 0; i < screenNumber && screens.rem > 0; ++i)
        xcb_screen_next(&screens);
    if (screens.rem == 0)
        return;
    const uint32_t events = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
    const xcb_void_cookie_t selected =
        xcb_change_window_attributes_checked(connection_, screens.data->root, XCB_CW_EVENT_MASK, &events);
    // The checked request makes a refused selection come back as an error here rather than as an
    // event later; any error leaves the watch not ready.
    const Reply<xcb_generic_error_t> error(xcb_request_check(connection_, selected));
    // only_if_exists is 0, so the server creates the atom when no client has made it yet.
    const Reply<xcb_intern_atom_reply_t> atom(xcb_intern_atom_reply(
        connection_, xcb_intern_atom(connection_, 0, std::strlen(kPidAtomName), kPidAtomName), nullptr));
    if (error || !atom)
        return;
    pidAtom_ = atom->atom;
    ready_ = true;
}

MapWatch::~MapWatch()
{
    xcb_disconnect(connection_);
}

std::optional<MapWatch::Clock::time_point> MapWatch::WaitForMap(pid_t pid, Clock::time_point deadline,
                                                                const std::function<bool()>& stillRunning)
{
    while (Clock::now() < deadline) {
        const Reply<xcb_generic_event_t> event(xcb_poll_for_event(connection_));
        if (!event) {
            if (xcb_connection_has_error(connection_) || !stillRunning())
                return std::nullopt;
            WaitForInput(std::min(deadline, Clock::now() + kAliveCheck));
            continue;
        }
        // Taken before the round trip that asks whose window it is.
        const Clock::time_point seen = Clock::now();
        // The top bit of response_type only marks an event sent by another client, so it is masked
        // off before the comparison; every other kind of event is dropped.
        if ((event->response_type & 0x7f) != XCB_MAP_NOTIFY)
            continue;
        const auto* mapped = reinterpret_cast<const xcb_map_notify_event_t*>(event.get());
        // Override-redirect windows are skipped. WindowPid is a blocking round trip; events that
        // arrive during it stay queued for later turns.
        if (!mapped->override_redirect && WindowPid(mapped->window) == pid)
            return seen;
    }
    return std::nullopt;
}

std::optional<pid_t> MapWatch::WindowPid(unsigned window) const
{
    const Reply<xcb_get_property_reply_t> reply(xcb_get_property_reply(
        connection_, xcb_get_property(connection_, 0, window, pidAtom_, XCB_ATOM_CARDINAL, 0, 1), nullptr));
    // A window without the property, of another format or with an empty value gives none, which
    // never equals the pid being sought.
    if (!reply || reply->format != 32 || xcb_get_property_value_length(reply.get()) < 4)
        return std::nullopt;
    return static_cast<pid_t>(*static_cast<const uint32_t*>(xcb_get_property_value(reply.get())));
}

bool MapWatch::WaitForInput(Clock::time_point until) const
{
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(until - Clock::now());
    pollfd watched{xcb_get_file_descriptor(connection_), POLLIN, 0};
    // A deadline already past is clamped to a timeout of 0, because a negative timeout would make
    // poll wait without end.
    return ::poll(&watched, 1, static_cast<int>(std::max<long long>(0, left.count()))) > 0;
}
