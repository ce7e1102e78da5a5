/*
 * Holds the application's platform, display, focus and quit settings in one process-wide state
 * object that Application's methods read and write. Most setters only record a value for others to
 * ask about. OpenURL does more: it checks the address, records it and, when the desktop opener is
 * enabled, starts a separate process for it.
 */
#include "platform/app.h"

#include "platform/log.h"
#include "platform/settings.h"

#include <spawn.h>
#include <sys/wait.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <cerrno>
#include <spdlog/fmt/fmt.h>
#include <system_error>
#include <thread>

// Handed to the spawned opener so that it inherits this process's environment.
extern char** environ;

namespace engine {

namespace {


// The initial values here are also what ResetForTests goes back to. `platform` stays empty until
// SetPlatform is called, which lets Platform fall back to the settings.
struct AppState {
  std::optional<RuntimePlatform> platform;
  std::vector<std::string> openedUrls;
  bool desktopOpener = false;
  bool quitRequested = false;
  bool escapeIsBack = false;
  bool focused = true;
  int targetFrameRate = -1;
  int vSyncCount = 1;
  bool fullscreen = false;
  int sleepTimeout = Application::kSleepSystemSetting;
  NetworkReachability reachability = NetworkReachability::ReachableViaLocalAreaNetwork;
  std::string warnedPlatformName;  // warn once per bad settings value, not per call
};

// Built on first use, so it is ready even when called during static initialisation.
AppState& State() {
  static AppState state;
  return state;
}

constexpr std::array<std::pair<RuntimePlatform, std::string_view>, 6> kPlatformNames{{
    {RuntimePlatform::LinuxPlayer, "LinuxPlayer"},
    {RuntimePlatform::Android, "Android"},
    {RuntimePlatform::IPhonePlayer, "IPhonePlayer"},
    {RuntimePlatform::WindowsPlayer, "WindowsPlayer"},
    {RuntimePlatform::OSXPlayer, "OSXPlayer"},
    {RuntimePlatform::Editor, "Editor"},
}};

// The length test must come first, because the comparison reads as many characters of `text` as
// `prefix` has. The casts keep negative char values away from tolower, where they are undefined.
bool StartsWithNoCase(std::string_view text, std::string_view prefix) {
  return text.size() >= prefix.size() &&
         std::equal(prefix.begin(), prefix.end(), text.begin(), [](char a, char b) {
           return std::tolower(static_cast<unsigned char>(a)) == std::tolower(static_cast<unsigned char>(b));
         });
}

// Returns why the address is refused, or nullptr when it may be opened.
const char* Refusal(const std::string& url) {
  std::size_t schemeLength = 0;
  if (StartsWithNoCase(url, "https://")) {
    schemeLength = 8;
  } else if (StartsWithNoCase(url, "http://")) {
    schemeLength = 7;
  } else {
    return "only http and https addresses are opened";
  }
  if (url.size() == schemeLength) return "the address has no host";
  const bool hasControlOrSpace = std::any_of(url.begin(), url.end(), [](char c) {
    const auto byte = static_cast<unsigned char>(c);
    // Space and the control codes lie at 0x20 and below, with delete at 0x7f. Without the cast,
    // UTF-8 bytes could be negative where char is signed and would be refused too.
    return byte <= 0x20 || byte == 0x7f;
  });
  if (hasControlOrSpace) return "the address holds spaces or control characters";
  return nullptr;
}

// Hands the address to the desktop as one argv entry; no shell ever sees it.
void LaunchDesktopOpener(const std::string& url) {
  // The argument array wants writable char pointers, so both strings are local copies.
  std::string program = "xdg-open";
  std::string argument = url;
  char* argv[] = {program.data(), argument.data(), nullptr};
  pid_t pid = 0;
  // The error is the return value, not errno. The program is looked up on PATH.
  const int error = ::posix_spawnp(&pid, program.c_str(), nullptr, nullptr, argv, environ);
  if (error != 0) {
    log::Error(fmt::format("Application: cannot start xdg-open for '{}': {}", url,
                           std::generic_category().message(error)));
    return;
  }
  // Reap the opener so it does not linger as a zombie.
  std::thread([pid] {
    // Waiting blocks until the opener exits, hence a thread of its own. It captures the pid by
    // value because the function returns long before that; a signal only restarts the wait.
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
  }).detach();
}

}  // namespace

// A platform set in code wins over the "platform" setting, and LinuxPlayer stands in when neither
// gives a known one. The setting is read at each call, so a changed value takes effect without a
// restart.
RuntimePlatform Application::Platform() {
  AppState& state = State();
  if (state.platform) return *state.platform;
  if (!Settings::Has("platform")) return RuntimePlatform::LinuxPlayer;
  const std::string name = Settings::Get("platform");
  if (const auto platform = PlatformFromName(name)) return *platform;
  // Compares with the last bad name, so a different bad name gets its own warning.
  if (state.warnedPlatformName != name) {
    state.warnedPlatformName = name;
    log::Warning(fmt::format("Application: unknown platform '{}' in settings; using LinuxPlayer", name));
  }
  return RuntimePlatform::LinuxPlayer;
}

void Application::SetPlatform(RuntimePlatform platform) { State().platform = platform; }

std::string_view Application::PlatformName(RuntimePlatform platform) {
  for (const auto& [value, name] : kPlatformNames) {
    if (value == platform) return name;
  }
  return "Unknown";
}

std::optional<RuntimePlatform> Application::PlatformFromName(std::string_view name) {
  for (const auto& [value, known] : kPlatformNames) {
    // Equal lengths turn the prefix test into a whole-name match without regard to case: "android"
    // is accepted, "Andro" is not.
    if (known.size() == name.size() && StartsWithNoCase(name, known)) return value;
  }
  return std::nullopt;
}

std::string Application::Identifier() { return Settings::Get("app_identifier"); }

// True means the address was accepted and recorded, not that a browser appeared: the opener may be
// off, and a failed start is only logged.
bool Application::OpenURL(const std::string& url) {
  if (const char* why = Refusal(url)) {
    log::Error(fmt::format("Application: refused to open '{}': {}", url, why));
    return false;
  }
  AppState& state = State();
  state.openedUrls.push_back(url);
  log::Info(fmt::format("Application: opening URL '{}'", url));
  if (state.desktopOpener) LaunchDesktopOpener(url);
  return true;
}

// Refers to the live list, so later calls to OpenURL and ClearOpenedUrls show through it.
const std::vector<std::string>& Application::OpenedUrls() { return State().openedUrls; }
void Application::ClearOpenedUrls() { State().openedUrls.clear(); }
void Application::SetDesktopOpener(bool enabled) { State().desktopOpener = enabled; }

void Application::Quit() {
  if (!State().quitRequested) log::Info("Application: quit requested");
  // Only raises a flag that stays up until ResetForTests; whoever runs the loop has to ask
  // QuitRequested.
  State().quitRequested = true;
}
bool Application::QuitRequested() { return State().quitRequested; }

bool Application::HasBackKey() { return Platform() == RuntimePlatform::Android || State().escapeIsBack; }
void Application::SetEscapeIsBackKey(bool enabled) { State().escapeIsBack = enabled; }
bool Application::IsFocused() { return State().focused; }
void Application::SetFocused(bool focused) { State().focused = focused; }

int Application::TargetFrameRate() { return State().targetFrameRate; }
void Application::SetTargetFrameRate(int fps) { State().targetFrameRate = fps; }
int Application::VSyncCount() { return State().vSyncCount; }
void Application::SetVSyncCount(int count) { State().vSyncCount = count; }
bool Application::Fullscreen() { return State().fullscreen; }
void Application::SetFullscreen(bool fullscreen) { State().fullscreen = fullscreen; }
int Application::SleepTimeout() { return State().sleepTimeout; }
void Application::SetSleepTimeout(int timeout) { State().sleepTimeout = timeout; }

Application::NetworkReachability Application::InternetReachability() { return State().reachability; }
void Application::SetInternetReachability(NetworkReachability reachability) { State().reachability = reachability; }

void Application::ResetForTests() { State() = AppState{}; }

}  // namespace engine
