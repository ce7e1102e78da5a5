#pragma once

// Application services: running platform, identity, opening addresses,
// quitting and the frame-pacing and power settings the game asks for.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class Application {
 public:
  enum class RuntimePlatform { LinuxPlayer, Android, IPhonePlayer, WindowsPlayer, OSXPlayer, Editor };
  enum class NetworkReachability { NotReachable, ReachableViaCarrierDataNetwork, ReachableViaLocalAreaNetwork };
  static constexpr int kSleepNever = -1;
  static constexpr int kSleepSystemSetting = -2;  // the default: the device decides

  // SetPlatform wins; otherwise the settings key "platform" (e.g. "Android");
  // otherwise LinuxPlayer.
  static RuntimePlatform Platform();
  static void SetPlatform(RuntimePlatform platform);
  static std::string_view PlatformName(RuntimePlatform platform);
  static std::optional<RuntimePlatform> PlatformFromName(std::string_view name);

  // The settings key "app_identifier".
  static std::string Identifier();

  // Only http and https addresses are accepted; they are recorded and, when the
  // desktop opener is on, handed to xdg-open. Anything else is refused and logged.
  static bool OpenURL(const std::string& url);
  static const std::vector<std::string>& OpenedUrls();
  static void ClearOpenedUrls();
  static void SetDesktopOpener(bool enabled);

  static void Quit();
  static bool QuitRequested();

  // Whether the escape key stands for a phone's back key: on Android, and on a desktop whose
  // front end says so.
  static bool HasBackKey();
  static void SetEscapeIsBackKey(bool enabled);
  // False while the window has lost the player's focus; always true headless.
  static bool IsFocused();
  static void SetFocused(bool focused);

  static int TargetFrameRate();  // -1: the platform default
  static void SetTargetFrameRate(int fps);
  static int VSyncCount();  // 1 by default: one frame per display refresh
  static void SetVSyncCount(int count);
  // Fullscreen as the game asks for it; the desktop window follows it, headless only records.
  static bool Fullscreen();
  static void SetFullscreen(bool fullscreen);
  static int SleepTimeout();  // kSleepNever keeps the screen on
  static void SetSleepTimeout(int timeout);

  static NetworkReachability InternetReachability();
  static void SetInternetReachability(NetworkReachability reachability);

  static void ResetForTests();
};

using RuntimePlatform = Application::RuntimePlatform;
using NetworkReachability = Application::NetworkReachability;

}  // namespace engine
