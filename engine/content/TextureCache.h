#pragma once

#include "engine/base/Map.h"
#include "engine/content/Texture2D.h"

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

namespace engine {

class Scheduler;

/// Loads image files from the package once and keeps them as textures, by full path. A texture loaded
/// at once is checked and sized from the file's header and decodes its pixels when first drawn.
///
/// Asynchronous loads decode on worker threads, several files at once (where there are none, in the
/// browser, as they are delivered); their call-backs run on the main thread, in the order they were
/// asked for, from deliverAsyncLoads() in a frame after the one that asked.
class TextureCache {
public:
    static TextureCache* getInstance();

    TextureCache();
    ~TextureCache();
    TextureCache(const TextureCache&) = delete;
    TextureCache& operator=(const TextureCache&) = delete;

    /// The texture of an image file, loading it now if needed; null (recorded as a missing "image")
    /// when the file is missing or not a picture.
    Texture2D* addImage(std::string_view filename);
    /// Stores a texture made elsewhere under a key.
    void addTexture(Texture2D* texture, std::string_view key);
    /// The cached texture, without loading.
    Texture2D* getTextureForKey(std::string_view filename) const;

    using AsyncCallback = std::function<void(Texture2D* texture)>;
    /// Loads in the background; `callback` gets the texture, or null when it could not be loaded. The
    /// same file asked for again while it decodes is decoded once.
    void addImageAsync(std::string_view filename, AsyncCallback callback);
    /// Runs the call-backs of finished loads, oldest request first; a request made in the current frame
    /// waits for the next one. The director's scheduler calls this once per frame.
    void deliverAsyncLoads();
    /// Makes `scheduler` call deliverAsyncLoads() of the current instance every frame; asking for an
    /// asynchronous load does this with the director's scheduler.
    static void attachToScheduler(Scheduler& scheduler);
    /// When set, deliverAsyncLoads() waits for due decodes instead of leaving them to a later frame, so a
    /// fixed-clock run is the same every time (headless runs and tests).
    void setWaitForDecodes(bool wait) { _waitForDecodes = wait; }
    std::size_t pendingAsyncLoads() const { return _requests.size(); }

    void removeTextureForKey(std::string_view filename);
    void removeAllTextures();

private:
    struct Job;
    struct Request {
        std::string key;
        std::string filename;
        std::shared_ptr<Job> job;
        AsyncCallback callback;
        std::uint64_t frame;
    };

    std::string keyFor(std::string_view filename) const;
    Texture2D* loadNow(const std::string& key, std::string_view filename);
    void startWorker();
    void workerLoop();

    Map<std::string, Texture2D*> _textures;
    std::deque<Request> _requests;
    std::uint64_t _frame = 0;
    bool _waitForDecodes = false;

    std::mutex _mutex;
    std::condition_variable _wake;
    std::condition_variable _finished;
    std::deque<std::shared_ptr<Job>> _jobs;
    bool _stopping = false;
    static constexpr unsigned kMaxWorkers = 4;
    std::vector<std::thread> _workers;
};

} // namespace engine
