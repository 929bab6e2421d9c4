/*
 * Packs each game notification into a HostCall and hands it to the installed bridge, or to a
 * logging one when none is installed. In the other direction, the host's version name is logged
 * and passed on to Channel.
 */
#include "JniUtil.h"

#include "Channel.h"
#include "HostBridge.h"

#include "engine/base/Log.h"
#include "engine/base/ProcessState.h"

#include <atomic>
#include <utility>

namespace {

// Arguments 12 and 1 become "12,1"; a call without arguments gives empty text.
std::string describeArgs(const HostCall& call)
{
    std::string text;
    for (std::int64_t arg : call.args) {
        if (!text.empty())
            text += ",";
        text += std::to_string(arg);
    }
    return text;
}

// Hosts without a JVM (desktop, headless, tests) still show what the game asked for.
class LoggingHostBridge final : public HostBridge {
public:
    void callStatic(const HostCall& call) override
    {
        engine::log("host: %s%s (%s)", call.method.c_str(), call.signature.c_str(), describeArgs(call).c_str());
    }
};

LoggingHostBridge loggingBridge;
// Null stands for the logging bridge. The atomic guards only the pointer: whoever installs a
// bridge must keep it alive while calls may still reach it.
std::atomic<HostBridge*> installedBridge{nullptr};

const engine::ProcessStatic restoreBridge("host bridge", [] { installedBridge.store(nullptr); });

// Every argument travels as 64 bits, so the signature's letters must match the values in number
// and order, as "(II)V" does for level and won.
void call(std::string method, std::string signature, std::vector<std::int64_t> args, std::string tag)
{
    JniUtil::getHostBridge()->callStatic({std::move(method), std::move(signature), std::move(args), std::move(tag)});
}

} // namespace

void JniUtil::vibrate(std::int64_t ms) { call("vibrate", "(J)V", {ms}, "callJni"); }

void JniUtil::startLevel(int level) { call("startLevel", "(I)V", {level}, "startLevel"); }

void JniUtil::finishLevel(int level, int won) { call("finishLevel", "(II)V", {level, won}, "finishLevel"); }

void JniUtil::payGold(int amount, int left, int reason)
{
    call("payGold", "(III)V", {amount, left, reason}, "payGold");
}

void JniUtil::showDialog() { call("showQuitDialog", "()V", {}, "callJni"); }

void JniUtil::setHostBridge(HostBridge* bridge) { installedBridge.store(bridge); }

HostBridge* JniUtil::getHostBridge()
{
    // Loaded once, so the pointer tested is the one returned even if another thread clears it
    // meanwhile.
    HostBridge* bridge = installedBridge.load();
    return bridge ? bridge : &loggingBridge;
}

void JniUtil::setGameVersion(const std::string& versionName)
{
    if (versionName.empty())
        return;
    engine::log("versionName:%s", versionName.c_str());
    Channel::send(ChannelDataType::VersionName, 0, versionName);
}
