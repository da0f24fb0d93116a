#ifndef QUORIX_TESTS_MAPWATCH_H
#define QUORIX_TESTS_MAPWATCH_H

#include <chrono>
#include <functional>
#include <optional>
#include <string>

#include <sys/types.h>

struct xcb_connection_t;

// Watches an X display for top-level windows being mapped. It listens to the
// root window's substructure, so without a window manager every window that a
// program shows reaches it directly, and tells the programs apart by the
// process id that Qt stores on each window (_NET_WM_PID).
class MapWatch {
public:
    using Clock = std::chrono::steady_clock;

    explicit MapWatch(const std::string& display);
    ~MapWatch();
    MapWatch(const MapWatch&) = delete;
    MapWatch& operator=(const MapWatch&) = delete;

    bool Ready() const { return ready_; }

    // The moment a top-level window of the process was seen mapped; none when
    // the deadline passed first or stillRunning() turned false.
    std::optional<Clock::time_point> WaitForMap(pid_t pid, Clock::time_point deadline,
                                                const std::function<bool()>& stillRunning);

private:
    std::optional<pid_t> WindowPid(unsigned window) const;
    bool WaitForInput(Clock::time_point until) const;

    xcb_connection_t* connection_ = nullptr;
    unsigned pidAtom_ = 0;
    bool ready_ = false;
};

#endif
