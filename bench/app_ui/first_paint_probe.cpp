// Starts a viewer and waits for its picture to appear on the X display: the
// one way of telling the first paint that works for every viewer alike. The
// picture carries marker squares, each of its own colour (one at its top-left
// corner and one at its bottom-right, say); the probe grabs the screen every
// few milliseconds and stops at the first grab that shows enough pixels of
// every colour named (a comma between them). It prints the milliseconds from
// the start to that grab and the viewer's peak resident memory, then ends
// the viewer.
//
//   bench_first_paint_probe RRGGBB[,RRGGBB...] MIN_PIXELS TIMEOUT_MS [SETTLE_MS] -- COMMAND...
//
// A viewer that paints the top rows of a picture while the rest is read has
// not read all of it at its first paint: with SETTLE_MS the probe waits,
// after the picture shows, until the peak has not grown for that long, so
// the peak is that of the whole picture shown. With FIRST_PAINT_PROBE_SMAPS
// set to a file name, the viewer's /proc/PID/smaps is copied there before
// it ends.
#include <signal.h>
#include <sys/resource.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

namespace {

// JPEG and smooth scaling move a colour a little.
constexpr int kTolerance = 40;
// Every pixel of a grab is not needed: a marker of a few dozen pixels
// across is found on a grid of this step.
constexpr int kStep = 2;

struct Colour {
  int r, g, b;
};

bool Near(unsigned long pixel, const Colour& c) {
  const int pr = static_cast<int>((pixel >> 16) & 0xFF);
  const int pg = static_cast<int>((pixel >> 8) & 0xFF);
  const int pb = static_cast<int>(pixel & 0xFF);
  return std::abs(pr - c.r) < kTolerance && std::abs(pg - c.g) < kTolerance &&
         std::abs(pb - c.b) < kTolerance;
}

std::vector<Colour> ParseColours(const char* text) {
  std::vector<Colour> colours;
  std::string rest(text);
  for (std::size_t at = 0; at <= rest.size();) {
    const std::size_t comma = std::min(rest.find(',', at), rest.size());
    const unsigned long v = std::strtoul(rest.substr(at, comma - at).c_str(), nullptr, 16);
    colours.push_back({static_cast<int>((v >> 16) & 0xFF), static_cast<int>((v >> 8) & 0xFF),
                       static_cast<int>(v & 0xFF)});
    at = comma + 1;
  }
  return colours;
}

long PeakRssKib(pid_t pid) {
  // VmHWM is the peak resident set so far.
  char path[64];
  std::snprintf(path, sizeof path, "/proc/%d/status", static_cast<int>(pid));
  FILE* file = std::fopen(path, "r");
  if (file == nullptr) return -1;
  char line[256];
  long kib = -1;
  while (std::fgets(line, sizeof line, file) != nullptr) {
    if (std::strncmp(line, "VmHWM:", 6) == 0) kib = std::strtol(line + 6, nullptr, 10);
  }
  std::fclose(file);
  return kib;
}

void CopySmaps(pid_t pid, const char* to) {
  char path[64];
  std::snprintf(path, sizeof path, "/proc/%d/smaps", static_cast<int>(pid));
  FILE* in = std::fopen(path, "r");
  FILE* out = std::fopen(to, "w");
  char buffer[4096];
  std::size_t n = 0;
  while (in != nullptr && out != nullptr && (n = std::fread(buffer, 1, sizeof buffer, in)) > 0) {
    std::fwrite(buffer, 1, n, out);
  }
  if (in != nullptr) std::fclose(in);
  if (out != nullptr) std::fclose(out);
}

long MillisecondsSince(std::chrono::steady_clock::time_point start) {
  return static_cast<long>(std::chrono::duration_cast<std::chrono::milliseconds>(
                               std::chrono::steady_clock::now() - start)
                               .count());
}

}  // namespace

int main(int argc, char** argv) {
  const bool settles = argc >= 7 && std::strcmp(argv[5], "--") == 0;
  const int commandAt = settles ? 6 : 5;
  if (argc <= commandAt || std::strcmp(argv[commandAt - 1], "--") != 0) {
    std::fprintf(stderr,
                 "usage: %s RRGGBB[,RRGGBB...] MIN_PIXELS TIMEOUT_MS [SETTLE_MS] -- COMMAND...\n",
                 argv[0]);
    return 2;
  }
  const long settleMs = settles ? std::strtol(argv[4], nullptr, 10) : 0;
  const std::vector<Colour> colours = ParseColours(argv[1]);
  const long minPixels = std::strtol(argv[2], nullptr, 10);
  const long timeoutMs = std::strtol(argv[3], nullptr, 10);

  Display* display = XOpenDisplay(nullptr);
  if (display == nullptr) {
    std::fprintf(stderr, "no X display\n");
    return 2;
  }
  const Window root = DefaultRootWindow(display);
  XWindowAttributes attributes;
  XGetWindowAttributes(display, root, &attributes);

  const auto start = std::chrono::steady_clock::now();
  const pid_t child = fork();
  if (child == 0) {
    execvp(argv[commandAt], argv + commandAt);
    _exit(127);
  }
  long found = -1;
  long peak = -1;
  for (;;) {
    if (MillisecondsSince(start) > timeoutMs) break;
    int status = 0;
    if (waitpid(child, &status, WNOHANG) == child) {
      std::fprintf(stderr, "the viewer ended before its picture showed\n");
      return 1;
    }
    const long rss = PeakRssKib(child);
    if (rss > peak) peak = rss;
    XImage* grab =
        XGetImage(display, root, 0, 0, attributes.width, attributes.height, AllPlanes, ZPixmap);
    if (grab != nullptr) {
      std::vector<long> hits(colours.size(), 0);
      std::size_t seen = 0;
      for (int y = 0; y < grab->height && seen < colours.size(); y += kStep) {
        for (int x = 0; x < grab->width; x += kStep) {
          const unsigned long pixel = XGetPixel(grab, x, y);
          for (std::size_t i = 0; i < colours.size(); ++i) {
            if (Near(pixel, colours[i]) && ++hits[i] == minPixels) ++seen;
          }
        }
      }
      XDestroyImage(grab);
      if (seen == colours.size()) {
        found = MillisecondsSince(start);
        break;
      }
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  if (found >= 0 && settleMs > 0) {
    auto grew = std::chrono::steady_clock::now();
    while (MillisecondsSince(grew) < settleMs && MillisecondsSince(start) < timeoutMs) {
      const long now = PeakRssKib(child);
      if (now > peak) {
        peak = now;
        grew = std::chrono::steady_clock::now();
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
  }
  const long rss = PeakRssKib(child);
  if (rss > peak) peak = rss;
  if (const char* smaps = std::getenv("FIRST_PAINT_PROBE_SMAPS")) CopySmaps(child, smaps);
  kill(child, SIGTERM);
  int status = 0;
  struct rusage usage {};
  wait4(child, &status, 0, &usage);
  // The kernel's own figure for the whole life of the child, in KiB.
  if (usage.ru_maxrss > peak) peak = usage.ru_maxrss;
  XCloseDisplay(display);
  if (found < 0) {
    std::fprintf(stderr, "the picture did not show within %ld ms\n", timeoutMs);
    return 1;
  }
  std::printf("%ld %ld\n", found, peak);
  return 0;
}
