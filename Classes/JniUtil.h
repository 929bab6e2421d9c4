#pragma once

#include <cstdint>
#include <string>

class HostBridge;

/// Notifications from the game to its host, and the one call the host makes into the game.
class JniUtil {
public:
    JniUtil() = delete;

    /// The host's bridge class, as JNI names it.
    static constexpr const char* kClassPath = "org/ironhold/IAPJni";

    static void vibrate(std::int64_t ms);
    /// `level` is scene * 10 + stage.
    static void startLevel(int level);
    /// `won` is 1 for a win, 0 for a loss.
    static void finishLevel(int level, int won);
    static void payGold(int amount, int left, int reason);
    /// Asks the host for its quit dialog.
    static void showDialog();

    /// Where the calls go; null restores the default, which only logs them. Not owned.
    static void setHostBridge(HostBridge* bridge);
    static HostBridge* getHostBridge();

    /// The host reports its version name (any thread): queued for the main thread, empty text ignored.
    static void setGameVersion(const std::string& versionName);
};
