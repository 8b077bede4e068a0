// window_probe [OPTIONS] PROGRAM [ARGS...]: starts a game on the X server of $DISPLAY and
// measures it from outside, the way a player meets it. Prints one "name=value" line a figure:
//   mapped_ms        launch to its first top-level window mapped
//   frame_ms         launch to the last change of the window's pixels before they rest 500 ms
//   rss_kb, private_dirty_kb, libraries   2 s after launch, from /proc
// and with the options:
//   --idle S         idle_switches: context switches of all its threads over S seconds
//   --start KEYS     key presses (X keysym names, comma-separated) sent after the idle time,
//                    each followed by a rest, e.g. F10,Down,Return to start a game from its menu
//   --keys N         N arrow keys, each sent as an X test event once the window rests:
//                    key_p50_ms, key_p95_ms, key_max_ms from the event to the first change of
//                    the window's pixels; cpu_us_per_move and switches_per_move over them, and
//                    cpu_us_per_move_thread for each thread name
// A key that changes nothing (the board's edge) is not counted; the next one goes the other way.
// The program is ended afterwards.

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XShm.h>
#include <X11/extensions/XTest.h>
#include <signal.h>
#include <sys/ipc.h>
#include <sys/shm.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

double millisecondsSince(Clock::time_point start) {
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// The program being measured, ended on every way out.
pid_t probed = 0;

[[noreturn]] void fail(const std::string& what) {
    std::fprintf(stderr, "window_probe: %s\n", what.c_str());
    if (probed > 0) {
        kill(probed, SIGTERM);
    }
    std::exit(1);
}

// The window's pixels, read through shared memory so a poll costs microseconds.
class WindowPixels {
public:
    WindowPixels(Display* display, Window window) : display_(display), window_(window) {}
    WindowPixels(const WindowPixels&) = delete;
    WindowPixels& operator=(const WindowPixels&) = delete;
    ~WindowPixels() { release(); }

    // A fingerprint of what the window shows now; its size is part of it.
    std::size_t fingerprint() {
        XWindowAttributes attributes;
        if (XGetWindowAttributes(display_, window_, &attributes) == 0) {
            fail("the window went away");
        }
        if (image_ == nullptr || attributes.width != image_->width ||
            attributes.height != image_->height) {
            allocate(attributes);
        }
        if (attributes.map_state != IsViewable ||
            XShmGetImage(display_, window_, image_, 0, 0, AllPlanes) == 0) {
            return 0;
        }
        const std::string_view bytes(image_->data,
                                     static_cast<std::size_t>(image_->bytes_per_line) *
                                         static_cast<std::size_t>(image_->height));
        return std::hash<std::string_view>{}(bytes) ^
               (static_cast<std::size_t>(image_->width) << 20U) ^
               static_cast<std::size_t>(image_->height);
    }

private:
    void allocate(const XWindowAttributes& attributes) {
        release();
        image_ =
            XShmCreateImage(display_, attributes.visual, static_cast<unsigned>(attributes.depth),
                            ZPixmap, nullptr, &shm_, static_cast<unsigned>(attributes.width),
                            static_cast<unsigned>(attributes.height));
        if (image_ == nullptr) {
            fail("no shared-memory image from the X server");
        }
        shm_.shmid = shmget(IPC_PRIVATE,
                            static_cast<std::size_t>(image_->bytes_per_line) *
                                static_cast<std::size_t>(image_->height),
                            IPC_CREAT | 0600);
        shm_.shmaddr = image_->data = static_cast<char*>(shmat(shm_.shmid, nullptr, 0));
        shm_.readOnly = False;
        XShmAttach(display_, &shm_);
        XSync(display_, False);
        shmctl(shm_.shmid, IPC_RMID, nullptr);  // gone once both sides detach
    }
    void release() {
        if (image_ != nullptr) {
            XShmDetach(display_, &shm_);
            XDestroyImage(image_);
            shmdt(shm_.shmaddr);
            image_ = nullptr;
        }
    }

    Display* display_;
    Window window_;
    XShmSegmentInfo shm_{};
    XImage* image_ = nullptr;
};

// Polls until the pixels have not changed for `rest`, or `limit` has gone; returns the time of
// the last change seen, from `since`.
double millisecondsToRest(WindowPixels& pixels, Clock::time_point since,
                          std::chrono::milliseconds rest, std::chrono::milliseconds limit) {
    std::size_t last = pixels.fingerprint();
    Clock::time_point lastChange = Clock::now();
    while (Clock::now() - lastChange < rest && Clock::now() - since < limit) {
        std::this_thread::sleep_for(std::chrono::microseconds(200));
        const std::size_t now = pixels.fingerprint();
        if (now != last) {
            last = now;
            lastChange = Clock::now();
        }
    }
    return std::chrono::duration<double, std::milli>(lastChange - since).count();
}

// Every thread of a process: CPU time in nanoseconds and context switches so far, in all and
// by thread name.
struct ThreadTotals {
    long long cpuNanoseconds = 0;
    long long switches = 0;
    std::map<std::string, long long> cpuByName;
};
ThreadTotals threadTotals(pid_t process) {
    ThreadTotals totals;
    const std::filesystem::path tasks = "/proc/" + std::to_string(process) + "/task";
    std::error_code error;
    for (const auto& task : std::filesystem::directory_iterator(tasks, error)) {
        std::ifstream schedstat(task.path() / "schedstat");
        long long onCpu = 0;
        if (schedstat >> onCpu) {
            totals.cpuNanoseconds += onCpu;
        }
        std::ifstream comm(task.path() / "comm");
        std::string name;
        std::getline(comm, name);
        totals.cpuByName[name] += onCpu;
        std::ifstream status(task.path() / "status");
        std::string line;
        while (std::getline(status, line)) {
            if (line.find("ctxt_switches:") != std::string::npos) {
                totals.switches += std::stoll(line.substr(line.find(':') + 1));
            }
        }
    }
    return totals;
}

long smapsKilobytes(pid_t process, const std::string& field) {
    std::ifstream rollup("/proc/" + std::to_string(process) + "/smaps_rollup");
    std::string line;
    while (std::getline(rollup, line)) {
        if (line.rfind(field + ":", 0) == 0) {
            return std::stol(line.substr(field.size() + 1));
        }
    }
    return -1;
}

// The shared libraries the process maps: distinct files whose name holds ".so".
std::size_t mappedLibraries(pid_t process) {
    std::ifstream maps("/proc/" + std::to_string(process) + "/maps");
    std::set<std::string> libraries;
    std::string line;
    while (std::getline(maps, line)) {
        const auto slash = line.find('/');
        if (slash != std::string::npos && line.find(".so", slash) != std::string::npos) {
            libraries.insert(line.substr(slash));
        }
    }
    return libraries.size();
}

void pressKey(Display* display, const std::string& name) {
    const KeySym symbol = XStringToKeysym(name.c_str());
    const KeyCode code = symbol == NoSymbol ? 0 : XKeysymToKeycode(display, symbol);
    if (code == 0) {
        fail("no key called " + name);
    }
    XTestFakeKeyEvent(display, code, True, CurrentTime);
    XTestFakeKeyEvent(display, code, False, CurrentTime);
    XFlush(display);
}

double percentile(std::vector<double> values, double fraction) {
    std::sort(values.begin(), values.end());
    const auto index =
        static_cast<std::size_t>(fraction * static_cast<double>(values.size() - 1) + 0.5);
    return values[index];
}

struct Options {
    int idleSeconds = 0;
    std::vector<std::string> startKeys;
    int keys = 0;
    char** program = nullptr;
};

Options parse(int argc, char* argv[]) {
    Options options;
    int i = 1;
    for (; i < argc && std::strncmp(argv[i], "--", 2) == 0; i += 2) {
        if (i + 1 >= argc) {
            fail(std::string("no value for ") + argv[i]);
        }
        const std::string option = argv[i];
        if (option == "--idle") {
            options.idleSeconds = std::atoi(argv[i + 1]);
        } else if (option == "--keys") {
            options.keys = std::atoi(argv[i + 1]);
        } else if (option == "--start") {
            std::stringstream keys(argv[i + 1]);
            for (std::string key; std::getline(keys, key, ',');) {
                options.startKeys.push_back(key);
            }
        } else {
            fail("unknown option " + option);
        }
    }
    if (i >= argc) {
        fail("usage: window_probe [--idle S] [--start KEYS] [--keys N] PROGRAM [ARGS...]");
    }
    options.program = argv + i;
    return options;
}

// Waits for the program's first top-level window of a real size to be mapped.
Window waitForMappedWindow(Display* display, pid_t child) {
    for (;;) {
        if (XPending(display) == 0) {
            if (waitpid(child, nullptr, WNOHANG) == child) {
                fail("the program ended before it showed a window");
            }
            std::this_thread::sleep_for(std::chrono::microseconds(100));
            continue;
        }
        XEvent event;
        XNextEvent(display, &event);
        if (event.type != MapNotify || event.xmap.override_redirect) {
            continue;
        }
        XWindowAttributes attributes;
        if (XGetWindowAttributes(display, event.xmap.window, &attributes) != 0 &&
            attributes.width > 50 && attributes.height > 50) {
            return event.xmap.window;
        }
    }
}

// Arrow keys one at a time, each timed to the first change it makes.
void measureKeys(Display* display, WindowPixels& pixels, pid_t child, int count) {
    const char* const arrows[] = {"Left", "Right", "Up", "Down"};
    int arrow = 0;
    int misses = 0;
    std::vector<double> latencies;
    const ThreadTotals before = threadTotals(child);
    while (static_cast<int>(latencies.size()) < count) {
        const std::size_t resting = pixels.fingerprint();
        const Clock::time_point sent = Clock::now();
        pressKey(display, arrows[arrow]);
        std::optional<double> latency;
        while (!latency && Clock::now() - sent < std::chrono::milliseconds(400)) {
            if (pixels.fingerprint() != resting) {
                latency = millisecondsSince(sent);
            }
        }
        if (latency) {
            latencies.push_back(*latency);
            arrow ^= 1;  // the opposite key slides the same tile back
            misses = 0;
        } else if (++misses > 4) {
            fail("no arrow key changes the window");
        } else {
            arrow = (arrow + 2) % 4;  // the board's edge: the other axis
        }
        millisecondsToRest(pixels, Clock::now(), std::chrono::milliseconds(150),
                           std::chrono::milliseconds(2000));
    }
    const ThreadTotals after = threadTotals(child);
    const double moves = static_cast<double>(latencies.size());
    std::printf("key_p50_ms=%.2f\nkey_p95_ms=%.2f\nkey_max_ms=%.2f\n", percentile(latencies, 0.5),
                percentile(latencies, 0.95), percentile(latencies, 1.0));
    std::printf("cpu_us_per_move=%.0f\nswitches_per_move=%.1f\n",
                static_cast<double>(after.cpuNanoseconds - before.cpuNanoseconds) / 1000.0 / moves,
                static_cast<double>(after.switches - before.switches) / moves);
    for (const auto& [name, cpu] : after.cpuByName) {
        const auto earlier = before.cpuByName.find(name);
        const long long spent = cpu - (earlier == before.cpuByName.end() ? 0 : earlier->second);
        std::printf("cpu_us_per_move_thread=%.0f %s\n", static_cast<double>(spent) / 1000.0 / moves,
                    name.c_str());
    }
}

// Everything measured once the window is mapped.
void measureWindow(Display* display, Window window, pid_t child, Clock::time_point start,
                   const Options& options) {
    WindowPixels pixels(display, window);
    std::printf("frame_ms=%.1f\n", millisecondsToRest(pixels, start, std::chrono::milliseconds(500),
                                                      std::chrono::milliseconds(10000)));
    std::this_thread::sleep_until(start + std::chrono::seconds(2));
    std::printf("rss_kb=%ld\nprivate_dirty_kb=%ld\nlibraries=%zu\n", smapsKilobytes(child, "Rss"),
                smapsKilobytes(child, "Private_Dirty"), mappedLibraries(child));

    if (options.idleSeconds > 0) {
        const ThreadTotals before = threadTotals(child);
        std::this_thread::sleep_for(std::chrono::seconds(options.idleSeconds));
        std::printf("idle_switches=%lld\n", threadTotals(child).switches - before.switches);
    }
    if (!options.startKeys.empty() || options.keys > 0) {
        XSetInputFocus(display, window, RevertToParent, CurrentTime);
        XSync(display, False);
    }
    for (const std::string& key : options.startKeys) {
        pressKey(display, key);
        std::this_thread::sleep_for(std::chrono::milliseconds(500));
    }
    if (options.keys > 0) {
        measureKeys(display, pixels, child, options.keys);
    }
}

}  // namespace

int main(int argc, char* argv[]) {
    const Options options = parse(argc, argv);
    Display* display = XOpenDisplay(nullptr);
    if (display == nullptr) {
        fail("cannot open the X display");
    }
    const Window root = DefaultRootWindow(display);
    XSelectInput(display, root, SubstructureNotifyMask);
    XSync(display, False);

    const Clock::time_point start = Clock::now();
    const pid_t child = fork();
    if (child == 0) {
        execvp(options.program[0], options.program);
        std::perror("window_probe: exec");
        _exit(127);
    }
    probed = child;
    const Window window = waitForMappedWindow(display, child);
    std::printf("mapped_ms=%.1f\n", millisecondsSince(start));
    measureWindow(display, window, child, start, options);
    std::fflush(stdout);
    kill(child, SIGTERM);
    waitpid(child, nullptr, 0);
    XCloseDisplay(display);
    return 0;
}
