// Tells, from the X server itself, when top-level windows are mapped, unmapped and drawn into, so
// that the benchmark sees a window come on screen without asking the program that shows it. Every
// line carries the CLOCK_MONOTONIC time in nanoseconds at which the event arrived:
//
//   ready                           the watch is in place; windows created from now on are seen
//   map NS WINDOW WIDTH HEIGHT PID  a top-level window was mapped, with its size and the process
//                                   that made it (its _NET_WM_PID; 0 if it has none)
//   unmap NS WINDOW
//   draw NS WINDOW                  something was drawn into the window (at most one line for
//                                   each batch of drawing that arrives before the watcher reads it)
#include <xcb/damage.h>
#include <xcb/xcb.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <memory>

namespace {

long long MonotonicNanoseconds()
{
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<long long>(now.tv_sec) * 1'000'000'000LL + now.tv_nsec;
}

struct TFree {
    void operator()(void* p) const { std::free(p); }
};
template <typename T>
using TReply = std::unique_ptr<T, TFree>;

int Fail(const char* why)
{
    std::fprintf(stderr, "brisvale_bench_watch: %s\n", why);
    return 1;
}

} // namespace

int main()
{
    int screenNumber = 0;
    xcb_connection_t* x = xcb_connect(nullptr, &screenNumber);
    if (xcb_connection_has_error(x) != 0) {
        return Fail("cannot connect to the X server (is DISPLAY set?)");
    }
    xcb_screen_iterator_t screens = xcb_setup_roots_iterator(xcb_get_setup(x));
    for (int i = 0; i < screenNumber && screens.rem > 0; ++i) {
        xcb_screen_next(&screens);
    }
    const xcb_window_t root = screens.data->root;

    const xcb_query_extension_reply_t* damage = xcb_get_extension_data(x, &xcb_damage_id);
    if (damage == nullptr || damage->present == 0) {
        return Fail("the X server has no DAMAGE extension");
    }
    TReply<xcb_damage_query_version_reply_t> version(xcb_damage_query_version_reply(
        x, xcb_damage_query_version(x, XCB_DAMAGE_MAJOR_VERSION, XCB_DAMAGE_MINOR_VERSION),
        nullptr));
    if (!version) {
        return Fail("the DAMAGE extension did not answer");
    }
    const auto damageNotify = static_cast<std::uint8_t>(damage->first_event + XCB_DAMAGE_NOTIFY);
    static constexpr char pidName[] = "_NET_WM_PID";
    TReply<xcb_intern_atom_reply_t> pidAtom(
        xcb_intern_atom_reply(x, xcb_intern_atom(x, 0, sizeof pidName - 1, pidName), nullptr));
    if (!pidAtom) {
        return Fail("the X server did not name _NET_WM_PID");
    }

    const std::uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
    TReply<xcb_generic_error_t> error(xcb_request_check(
        x, xcb_change_window_attributes_checked(x, root, XCB_CW_EVENT_MASK, &mask)));
    if (error) {
        return Fail("cannot watch the root window");
    }
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    std::printf("ready\n");

    while (xcb_generic_event_t* raw = xcb_wait_for_event(x)) {
        TReply<xcb_generic_event_t> event(raw);
        const long long now = MonotonicNanoseconds();
        const auto type = static_cast<std::uint8_t>(event->response_type & 0x7f);
        if (type == XCB_CREATE_NOTIFY) {
            // Watched for drawing from its creation, so that its first drawing cannot come before
            // the watch does.
            const auto* created = reinterpret_cast<xcb_create_notify_event_t*>(raw);
            if (created->parent == root) {
                xcb_damage_create(x, xcb_generate_id(x), created->window,
                                  XCB_DAMAGE_REPORT_LEVEL_NON_EMPTY);
                xcb_flush(x);
            }
        } else if (type == XCB_MAP_NOTIFY) {
            const auto* mapped = reinterpret_cast<xcb_map_notify_event_t*>(raw);
            if (mapped->event != root) {
                continue;
            }
            // Both asked at once: one round trip.
            const xcb_get_geometry_cookie_t asked = xcb_get_geometry(x, mapped->window);
            const xcb_get_property_cookie_t askedPid =
                xcb_get_property(x, 0, mapped->window, pidAtom->atom, XCB_ATOM_CARDINAL, 0, 1);
            TReply<xcb_get_geometry_reply_t> geometry(xcb_get_geometry_reply(x, asked, nullptr));
            TReply<xcb_get_property_reply_t> pid(xcb_get_property_reply(x, askedPid, nullptr));
            std::uint32_t pidValue = 0;
            if (pid && pid->format == 32 && xcb_get_property_value_length(pid.get()) == 4) {
                std::memcpy(&pidValue, xcb_get_property_value(pid.get()), sizeof pidValue);
            }
            if (geometry) {
                std::printf("map %lld 0x%x %u %u %u\n", now, mapped->window, geometry->width,
                            geometry->height, pidValue);
            }
        } else if (type == XCB_UNMAP_NOTIFY) {
            const auto* unmapped = reinterpret_cast<xcb_unmap_notify_event_t*>(raw);
            if (unmapped->event == root) {
                std::printf("unmap %lld 0x%x\n", now, unmapped->window);
            }
        } else if (type == damageNotify) {
            const auto* drawn = reinterpret_cast<xcb_damage_notify_event_t*>(raw);
            std::printf("draw %lld 0x%x\n", now, drawn->drawable);
            // Emptied again, so that the next drawing is reported too.
            xcb_damage_subtract(x, drawn->damage, XCB_NONE, XCB_NONE);
            xcb_flush(x);
        }
    }
    return Fail("the X server closed the connection");
}
